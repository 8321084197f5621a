#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/entity_entry.h"

// A hash index over one table, built at compile time from the table itself, so that the
// table stays the one source of its rows. find gives what a scan of the rows in stored
// order gives, the first row whose whole text equals the text, in about one comparison.
template <std::size_t Slots>
class EntityIndex {
    static_assert((Slots & (Slots - 1)) == 0, "Slots must be a power of two");

  public:
    constexpr explicit EntityIndex(const EntityEntry* table) : table_(table), rowOfSlot_() {
        for (auto& row : rowOfSlot_) {
            row = kEmpty;
        }
        std::size_t rows = 0;
        for (const EntityEntry* row = table; row->value != 0; ++row) {  // the end row has 0
            insert(static_cast<std::int16_t>(row - table));
            ++rows;
        }
        if (rows * 2 > Slots) {
            throw "index too small for its table";  // fails the compile-time build
        }
    }

    const EntityEntry* find(const char* text) const {
        for (std::size_t slot = hash(text) & kMask; rowOfSlot_[slot] != kEmpty;
             slot = (slot + 1) & kMask) {
            const EntityEntry& row = table_[rowOfSlot_[slot]];
            if (std::strcmp(row.text, text) == 0) {
                return &row;
            }
        }
        return nullptr;
    }

  private:
    static constexpr std::int16_t kEmpty = -1;
    static constexpr std::size_t kMask = Slots - 1;

    static constexpr std::uint32_t hash(const char* text) {
        std::uint32_t h = 2166136261u;  // FNV-1a
        for (; *text; ++text) {
            h = (h ^ static_cast<unsigned char>(*text)) * 16777619u;
        }
        return h;
    }

    static constexpr bool sameText(const char* a, const char* b) {
        for (; *a && *a == *b; ++a, ++b) {
        }
        return *a == *b;
    }

    // A text already indexed keeps its earlier row: the first equal row wins.
    constexpr void insert(std::int16_t row) {
        const char* text = table_[row].text;
        std::size_t slot = hash(text) & kMask;
        for (; rowOfSlot_[slot] != kEmpty; slot = (slot + 1) & kMask) {
            if (sameText(table_[rowOfSlot_[slot]].text, text)) {
                return;
            }
        }
        rowOfSlot_[slot] = row;
    }

    const EntityEntry* table_;
    std::array<std::int16_t, Slots> rowOfSlot_;
};
