#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The binary profile file of the old desktop, so that a DELACER.INI written there loads
// here and the other way round. A file holds applications, each application keys, each
// key a value of 0 to 65,535 bytes. Names are compared exactly, case included.
//
// All integers are little-endian. The file starts with a 20-byte header (signature
// 0xFFFFFFFF, offset of the first application record, length of the file, 8 zero bytes);
// application records (20 bytes) and key records (24 bytes) are chained by offsets, and
// each names where its NUL-terminated name and its value lie.

struct ProfileKey {
    std::string name;   // without the NUL
    std::string value;  // any bytes; empty is a present value

    friend bool operator==(const ProfileKey& a, const ProfileKey& b) {
        return a.name == b.name && a.value == b.value;
    }
};

struct ProfileApplication {
    std::string name;
    std::vector<ProfileKey> keys;  // in file order

    friend bool operator==(const ProfileApplication& a, const ProfileApplication& b) {
        return a.name == b.name && a.keys == b.keys;
    }
};

struct ProfileContents {
    std::vector<ProfileApplication> applications;  // in file order

    // The first of that name, or null.
    const ProfileApplication* application(const std::string& name) const;
    const ProfileKey* key(const std::string& application, const std::string& key) const;
    // Replaces the value of the first key of that name, or appends the key (and the
    // application) when there is none.
    void setValue(const std::string& application, const std::string& key, std::string value);
};

// Longest value, and longest name without its NUL, that the 16-bit lengths can describe.
constexpr std::size_t kMostProfileValueBytes = 65535;
constexpr std::size_t kMostProfileNameBytes = 65534;

// Reads a profile file's bytes by following its offsets; the placement of the records is
// not relied on. Throws IAccessError naming what is damaged when the signature is wrong,
// an offset or a length points past the end, a name lacks its NUL, or a chain holds more
// records than the file has room for (a chain that loops). Reads nothing out of bounds.
ProfileContents parseProfile(const unsigned char* bytes, std::size_t size);

// The file's bytes in the usual placement: the header, then for each application its
// record and its name, and for each of its keys the key record, the key name and the
// value. Throws IInvalidParameter when a name or a value is too long for the format.
std::string serialiseProfile(const ProfileContents& contents);
