/*
 * Holds a colour as three bytes, packs it into one number and back, and compares colours by that
 * number.
 */
#pragma once

// An RGB colour, 8 bits per component.
class IColor {
  public:
    IColor(unsigned char red = 0, unsigned char green = 0, unsigned char blue = 0)
        : red_(red), green_(green), blue_(blue) {}

    unsigned char redMix() const { return red_; }
    unsigned char greenMix() const { return green_; }
    unsigned char blueMix() const { return blue_; }
    // 0x00RRGGBB, the form the settings profile stores.
    unsigned long asRGBLong() const {
        return (static_cast<unsigned long>(red_) << 16) |
               (static_cast<unsigned long>(green_) << 8) | blue_;
    }
    // Bits above the low 24 are dropped: 0x01FF8000 gives red 0xFF, green 0x80 and blue 0, and
    // asRGBLong then returns 0x00FF8000.
    static IColor fromRGBLong(unsigned long rgb) {
        return IColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }

    friend bool operator==(const IColor& a, const IColor& b) {
        return a.asRGBLong() == b.asRGBLong();
    }
    friend bool operator!=(const IColor& a, const IColor& b) { return !(a == b); }

  private:
    unsigned char red_, green_, blue_;
};
