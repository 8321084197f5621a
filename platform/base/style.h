#pragma once

// The style bits of a window or dialog class Owner, combined with |. Each class with styles
// names its own (`using Style = ::Style<IFrameWindow>;`), so the styles of one class cannot
// be handed to another; the class defines the bits as its static members.
template <class Owner>
class Style {
  public:
    constexpr explicit Style(unsigned long bits = 0) : bits_(bits) {}
    constexpr Style operator|(const Style& other) const { return Style(bits_ | other.bits_); }
    // True when every bit of other is set here.
    constexpr bool has(const Style& other) const { return (bits_ & other.bits_) == other.bits_; }
    constexpr unsigned long asUnsignedLong() const { return bits_; }

  private:
    unsigned long bits_;
};
