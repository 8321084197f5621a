#pragma once

#include <emmintrin.h>

#include <cstddef>

// Sixteen bytes at a time (SSE2, part of every x86-64 processor) for the byte passes' scans
// of plain runs. A mask has bit i set for byte i of the block; a selection has 0xFF in each
// chosen byte and 0 elsewhere.
namespace byte_blocks {

inline constexpr std::size_t kSize = 16;

using Block = __m128i;

inline Block load(const unsigned char* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline void store(unsigned char* bytes, Block block) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), block);
}

inline Block filledWith(unsigned char byte) {
    return _mm_set1_epi8(static_cast<char>(byte));
}

// The selection of the bytes of block that equal byte.
inline Block selectEqual(Block block, unsigned char byte) {
    return _mm_cmpeq_epi8(block, filledWith(byte));
}

inline Block either(Block a, Block b) {
    return _mm_or_si128(a, b);
}

// The bytes of replacement where selection chooses them, those of block elsewhere.
inline Block replaced(Block block, Block selection, Block replacement) {
    return _mm_or_si128(_mm_andnot_si128(selection, block), _mm_and_si128(selection, replacement));
}

// The mask of a selection; for any block, the positions of its bytes 0x80 to 0xFF.
inline unsigned maskOf(Block selection) {
    return static_cast<unsigned>(_mm_movemask_epi8(selection));
}

// The positions of the bytes of block that equal byte.
inline unsigned bytesEqualTo(Block block, unsigned char byte) {
    return maskOf(selectEqual(block, byte));
}

// The position of the lowest set bit of a mask that is not 0.
inline std::size_t firstOf(unsigned mask) {
    return static_cast<std::size_t>(__builtin_ctz(mask));
}

// The position of the first byte of bytes[0, count) that equals a or b; count when none does.
inline std::size_t firstEqual(const unsigned char* bytes, std::size_t count, unsigned char a,
                              unsigned char b) {
    std::size_t done = 0;
    for (; done + kSize <= count; done += kSize) {
        const Block block = load(bytes + done);
        if (const unsigned found = maskOf(either(selectEqual(block, a), selectEqual(block, b)))) {
            return done + firstOf(found);
        }
    }
    while (done < count && bytes[done] != a && bytes[done] != b) {
        ++done;
    }
    return done;
}

// The position of the first byte of bytes[0, count) that equals byte; count when none does.
inline std::size_t firstEqual(const unsigned char* bytes, std::size_t count, unsigned char byte) {
    return firstEqual(bytes, count, byte, byte);
}

}  // namespace byte_blocks
