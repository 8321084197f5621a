#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/entity_entry.h"

// A text of at most seven characters as one word: its bytes from the lowest up, then zeros,
// so that two texts are equal when their words are.
constexpr std::uint64_t wordOf(const char* text) {
    std::uint64_t word = 0;
    for (unsigned i = 0; text[i]; ++i) {
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    return word;
}

// A hash index, built at compile time, over a table whose texts all fit in a word: find
// gives what a scan of the rows in stored order gives, the first row whose text equals the
// text of the word, with no comparison of strings.
template <std::size_t Slots>
class WordIndex {
    static_assert((Slots & (Slots - 1)) == 0, "Slots must be a power of two");

  public:
    constexpr explicit WordIndex(const EntityEntry* table) : table_(table), rowOfSlot_(), words_() {
        for (auto& row : rowOfSlot_) {
            row = kEmpty;
        }
        std::size_t rows = 0;
        for (const EntityEntry* row = table; row->value != 0; ++row) {  // the end row has 0
            if (!fitsAWord(row->text)) {
                throw "text too long for a word";  // fails the compile-time build
            }
            insert(static_cast<std::int16_t>(row - table));
            ++rows;
        }
        if (rows * 2 > Slots) {
            throw "index too small for its table";
        }
    }

    const EntityEntry* find(std::uint64_t word) const {
        for (std::size_t slot = slotOf(word); rowOfSlot_[slot] != kEmpty;
             slot = (slot + 1) & kMask) {
            if (words_[slot] == word) {
                return &table_[rowOfSlot_[slot]];
            }
        }
        return nullptr;
    }

  private:
    static constexpr std::int16_t kEmpty = -1;
    static constexpr std::size_t kMask = Slots - 1;

    static constexpr bool fitsAWord(const char* text) {
        std::size_t length = 0;
        while (text[length]) {
            ++length;
        }
        return length < sizeof(std::uint64_t);
    }

    static constexpr std::size_t slotOf(std::uint64_t word) {
        return static_cast<std::size_t>((word * 0x9E3779B97F4A7C15ull) >> 40) & kMask;
    }

    // A text already indexed keeps its earlier row: the first equal row wins.
    constexpr void insert(std::int16_t row) {
        const std::uint64_t word = wordOf(table_[row].text);
        std::size_t slot = slotOf(word);
        for (; rowOfSlot_[slot] != kEmpty; slot = (slot + 1) & kMask) {
            if (words_[slot] == word) {
                return;
            }
        }
        rowOfSlot_[slot] = row;
        words_[slot] = word;
    }

    const EntityEntry* table_;
    std::array<std::int16_t, Slots> rowOfSlot_;
    std::array<std::uint64_t, Slots> words_;
};
