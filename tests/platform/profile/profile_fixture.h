#pragma once

#include <cstdint>
#include <string>

#include "platform/profile/profile_format.h"

// Profile files built byte by byte in the tests, with every offset written out.
class FileBytes {
  public:
    FileBytes& u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<char>((value >> shift) & 0xFF));
        return *this;
    }
    FileBytes& u16(std::uint16_t value) {
        bytes_.push_back(static_cast<char>(value & 0xFF));
        bytes_.push_back(static_cast<char>(value >> 8));
        return *this;
    }
    // A name with its NUL.
    FileBytes& name(const char* text) {
        bytes_ += text;
        bytes_.push_back('\0');
        return *this;
    }
    FileBytes& raw(const std::string& text) {
        bytes_ += text;
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// One application DELACER with an integer (QUOTES 1), a string (Extent "txt") and an empty
// value (Default), then a second application OTHER with QUOTES 7 and Only "x", in the
// usual placement:
//   0 header | 20 DELACER | 48 QUOTES | 83 Extent | 117 Default | 149 OTHER | 175 QUOTES
//   | 210 Only | 240 end
inline std::string twoApplicationFile() {
    FileBytes file;
    file.u32(0xFFFFFFFF).u32(20).u32(240).u32(0).u32(0);
    file.u32(149).u32(48).u32(0).u16(8).u16(8).u32(40).name("DELACER");
    file.u32(83).u32(0).u16(7).u16(7).u32(72).u16(4).u16(4).u32(79).name("QUOTES").u32(1);
    file.u32(117).u32(0).u16(7).u16(7).u32(107).u16(3).u16(3).u32(114).name("Extent").raw("txt");
    file.u32(0).u32(0).u16(8).u16(8).u32(141).u16(0).u16(0).u32(149).name("Default");
    file.u32(0).u32(175).u32(0).u16(6).u16(6).u32(169).name("OTHER");
    file.u32(210).u32(0).u16(7).u16(7).u32(199).u16(4).u16(4).u32(206).name("QUOTES").u32(7);
    file.u32(0).u32(0).u16(5).u16(5).u32(234).u16(1).u16(1).u32(239).name("Only").raw("x");
    return file.bytes();
}

inline ProfileContents twoApplicationContents() {
    return ProfileContents{{
        {"DELACER", {{"QUOTES", std::string("\1\0\0\0", 4)}, {"Extent", "txt"}, {"Default", ""}}},
        {"OTHER", {{"QUOTES", std::string("\7\0\0\0", 4)}, {"Only", "x"}}},
    }};
}

// The offsets of the fixture's fields that the damage table changes.
namespace fixture_at {
constexpr std::size_t firstApplication = 4;
constexpr std::size_t fileLength = 8;
constexpr std::size_t secondApplicationNext = 149;
constexpr std::size_t quotesNameLength = 48 + 8;
constexpr std::size_t quotesNameNul = 78;
constexpr std::size_t quotesValueOffset = 48 + 20;
constexpr std::size_t defaultNext = 117;
constexpr std::size_t onlyValueLength = 210 + 16;
constexpr std::size_t onlyNameOffset = 210 + 12;
}  // namespace fixture_at
