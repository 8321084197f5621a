#pragma once

#include <cstdint>
#include <cstring>

// Eight bytes at a time for the byte passes' fast paths. A mask has 0x80 in each byte
// position that matches, and 0 elsewhere; byte 0 of the text is the lowest byte of a word on
// this little-endian platform.
namespace byte_words {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
inline constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;

inline std::uint64_t load(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline void store(unsigned char* bytes, std::uint64_t word) {
    std::memcpy(bytes, &word, sizeof word);
}

// The positions of the zero bytes of word, exactly (no false positives).
inline std::uint64_t zeroBytes(std::uint64_t word) {
    return ~(((word & kLowBits) + kLowBits) | word | kLowBits);
}

// The positions of the bytes of word that equal byte.
inline std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char byte) {
    return zeroBytes(word ^ (kOnes * byte));
}

}  // namespace byte_words
