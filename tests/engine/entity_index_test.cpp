// The hash indexes over a table find exactly what a scan of the rows in stored order finds.
#include "engine/entity_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/table_set_437.h"
#include "engine/table_set_850.h"
#include "engine/tag_table.h"
#include "engine/word_index.h"

namespace {

// The lookup by definition: the first row whose whole text equals text.
const EntityEntry* scanRows(const EntityEntry* table, const char* text) {
    // The end row has value 0 and is tested before its text is compared, so a search for its text
    // " " gives nullptr.
    for (const EntityEntry* row = table; row->value != 0; ++row) {
        if (std::strcmp(row->text, text) == 0) {
            return row;
        }
    }
    return nullptr;
}

// Every row's text and its near misses: prefixes, one more character, other case.
std::vector<std::string> probesOf(const EntityEntry* table) {
    // " " is the text of the tag table's end row, so finding it would mean that the end row had
    // been put into the index.
    std::vector<std::string> probes = {"", "&", "&#", "&#X", " ", "<"};
    for (const EntityEntry* row = table; row->value != 0; ++row) {
        const std::string text = row->text;
        probes.push_back(text);
        // For the row "<BR" the probes are "<BR", "<B", "<BRx", "<BR0" and "<br". A near miss may
        // itself be the text of another row; the scan decides what is right.
        probes.push_back(text.substr(0, text.size() - 1));
        probes.push_back(text + "x");
        probes.push_back(text + "0");
        std::string swapped = text;
        for (char& c : swapped) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            } else if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        probes.push_back(swapped);
    }
    return probes;
}

template <std::size_t Slots>
void expectSameAsScan(const char* name, const EntityEntry* table) {
    const EntityIndex<Slots> index(table);
    for (const std::string& probe : probesOf(table)) {
        // Row addresses are compared, not texts: an index that gives a later row with the same
        // text fails here.
        EXPECT_EQ(index.find(probe.c_str()), scanRows(table, probe.c_str()))
            << name << ": " << probe;
    }
}

TEST(EntityIndex, FindsTheFirstEqualRowOfEveryTable) {
    expectSameAsScan<64>("tags", tagTable);
    expectSameAsScan<256>("437 named", tableSet437.named);
    expectSameAsScan<512>("437 decimal", tableSet437.decimal);
    expectSameAsScan<512>("437 hexadecimal", tableSet437.hexadecimal);
    expectSameAsScan<256>("850 named", tableSet850.named);
    expectSameAsScan<512>("850 decimal", tableSet850.decimal);
    expectSameAsScan<512>("850 hexadecimal", tableSet850.hexadecimal);
}

TEST(EntityIndex, ARepeatedTextGivesItsFirstRow) {
    // The two "&reg" rows differ in value only, so the value found tells which of them the index
    // kept.
    const EntityEntry table[] = {{"&reg", 1}, {"&x", 2}, {"&reg", 3}, {" ", 0}};
    const EntityIndex<8> index(table);
    ASSERT_NE(index.find("&reg"), nullptr);
    EXPECT_EQ(index.find("&reg")->value, 1);
    EXPECT_EQ(index.find("&x")->value, 2);
    EXPECT_EQ(index.find(" "), nullptr);  // the end row is never compared
}

TEST(WordIndex, FindsTheFirstEqualRowOfTheTagTable) {
    // constexpr has the compiler build this index; the one over the local table below is built at
    // run time.
    constexpr WordIndex<64> index(tagTable);
    for (const std::string& probe : probesOf(tagTable)) {
        // Near misses must stay apart after wordOf too, since the index sees only the word and the
        // scan compares the full text.
        EXPECT_EQ(index.find(wordOf(probe.c_str())), scanRows(tagTable, probe.c_str())) << probe;
    }
    const EntityEntry repeated[] = {{"<B", 1}, {"<I", 2}, {"<B", 3}, {" ", 0}};
    const WordIndex<8> first(repeated);
    ASSERT_NE(first.find(wordOf("<B")), nullptr);
    EXPECT_EQ(first.find(wordOf("<B"))->value, 1);
    EXPECT_EQ(first.find(wordOf(" ")), nullptr);  // the end row is never compared
}

}  // namespace
