#pragma once

// Points, sizes, rectangles and ranges of the window layer. Coordinates follow the old
// desktop's convention: x grows to the right, y grows UPWARD from the bottom edge of the
// desktop; a window's position is its lower-left corner. All values are pixels.

class IPoint {
  public:
    IPoint(long x = 0, long y = 0) : x_(x), y_(y) {}
    long x() const { return x_; }
    long y() const { return y_; }
    friend bool operator==(const IPoint& a, const IPoint& b) {
        return a.x_ == b.x_ && a.y_ == b.y_;
    }
    friend bool operator!=(const IPoint& a, const IPoint& b) { return !(a == b); }

  private:
    long x_, y_;
};

class ISize {
  public:
    ISize(long width = 0, long height = 0) : width_(width), height_(height) {}
    long width() const { return width_; }
    long height() const { return height_; }
    friend bool operator==(const ISize& a, const ISize& b) {
        return a.width_ == b.width_ && a.height_ == b.height_;
    }
    friend bool operator!=(const ISize& a, const ISize& b) { return !(a == b); }

  private:
    long width_, height_;
};

// A rectangle by its lower-left corner and size. The empty rectangle is the default.
class IRectangle {
  public:
    IRectangle() = default;
    IRectangle(const IPoint& minimum, const ISize& size) : origin_(minimum), size_(size) {}
    IPoint minXMinY() const { return origin_; }
    ISize size() const { return size_; }
    bool isEmpty() const { return size_.width() <= 0 || size_.height() <= 0; }

  private:
    IPoint origin_;
    ISize size_;
};

// A closed range of positions [lower, upper]; the text view reads it as "from lower up
// to upper" (upper exclusive as a text offset, see IMultiLineEdit::selectRange).
class IRange {
  public:
    IRange(long lower = 0, long upper = 0) : lower_(lower), upper_(upper) {}
    long lowerBound() const { return lower_; }
    long upperBound() const { return upper_; }

  private:
    long lower_, upper_;
};
