// The reference tables tied to their sources: the code pages' mappings of ISO 8859-1, the
// listed exceptions, and the order of the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/table_set_437.h"
#include "engine/table_set_850.h"

namespace {

// Unicode code points of the bytes 0x80 to 0xFF.
// clang-format off
constexpr std::uint16_t kUpperHalf437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on
// clang-format off
constexpr std::uint16_t kUpperHalf850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

struct SetSource {
    const char* name;
    // A reference and not a copy: a test below tells the two sets apart by the address of this
    // object.
    const ReferenceTableSet& tables;
    // Points to 128 entries; entry i belongs to byte 128 + i.
    const std::uint16_t* upperHalf;
    // Two kinds of entries share this map. Some characters are missing from the page: 437 has no
    // 192, so the table gives 133, the same letter in lower case. Others are in the page but get
    // another byte all the same, such as 160, which both pages hold at 255 and both tables turn
    // into 32.
    std::map<int, int> exceptions;  // number -> byte where the table leaves the code page
    // Counts the rows before the end row.
    std::size_t namedRows;
};

// Built on the first call and kept, so every test walks the same two entries. A further table set
// would need its own upper half, exceptions and row count here.
const std::vector<SetSource>& setSources() {
    static const std::vector<SetSource> sources = {
        {"437",
         tableSet437,
         kUpperHalf437,
         {{160, 32},  {164, 32},  {168, 32},  {169, 32},  {174, 32},  {175, 32},  {179, 32},
          {184, 32},  {185, 32},  {190, 32},  {222, 32},  {254, 32},  {166, 124}, {167, 21},
          {173, 45},  {180, 39},  {182, 20},  {192, 133}, {193, 160}, {194, 131}, {195, 65},
          {200, 138}, {202, 136}, {203, 137}, {204, 141}, {205, 161}, {206, 140}, {207, 139},
          {208, 68},  {210, 149}, {211, 162}, {212, 147}, {213, 79},  {215, 120}, {216, 79},
          {217, 151}, {218, 163}, {219, 150}, {221, 89},  {227, 97},  {240, 235}, {245, 111},
          {248, 237}, {253, 121}},
         125},
        {"850",
         tableSet850,
         kUpperHalf850,
         {{160, 32}, {167, 21}, {173, 45}, {182, 20}, {184, 32}},
         127},
    };
    return sources;
}

// Collects the rows up to the end row, which has the text " " and the value 0, and leaves that row
// out. The table carries no length, so the walk depends on this row being there. The copied rows
// still point to the table's own texts.
std::vector<EntityEntry> rowsOf(const EntityEntry* table) {
    std::vector<EntityEntry> rows;
    for (; !(std::string(table->text) == " " && table->value == 0); ++table) {
        rows.push_back(*table);
    }
    return rows;
}

// Lists the numbers in the order of the table rows, as the tests compare the two by index. The
// decimal list has 2 + 95 + 4 + 96 = 197 entries, and the hexadecimal one lacks 150 and 151, which
// makes 195. 127 is in neither.
std::vector<int> decimalNumbers(bool hexadecimal) {
    std::vector<int> numbers = {9, 10};
    for (int n = 32; n <= 126; ++n) {
        numbers.push_back(n);
    }
    numbers.push_back(146);
    numbers.push_back(149);
    if (!hexadecimal) {
        numbers.push_back(150);
        numbers.push_back(151);
    }
    for (int n = 160; n <= 255; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

// The byte the set gives the ISO 8859-1 character n; -1 when its code page lacks it.
int expectedByte(const SetSource& source, int n) {
    // These four have the same byte in both sets and do not depend on the code page.
    static const std::map<int, int> kPunctuation = {{146, 39}, {149, 254}, {150, 45}, {151, 196}};
    // Below 127 the number and the byte are the same in both sets.
    if (n < 127) {
        return n;
    }
    if (kPunctuation.count(n)) {
        return kPunctuation.at(n);
    }
    // Must come before the search. The 850 page holds 167 at byte 245, but its table gives 21, and
    // searching first would return 245.
    if (source.exceptions.count(n)) {
        return source.exceptions.at(n);
    }
    // Looks for the number among the code points. 233 is 0x00E9, found at index 2 in both pages,
    // so its byte is 130.
    for (int byte = 0; byte < 128; ++byte) {
        if (source.upperHalf[byte] == n) {
            return 128 + byte;
        }
    }
    return -1;
}

// Upper-case X and digits without leading zeros: 10 gives "&#XA" and 233 gives "&#XE9". The
// numbers used here end at 255, so the text fits the buffer easily.
std::string hexText(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "&#X%X", n);
    return text;
}

TEST(ReferenceTables, EveryTableEndsWithTheEndRowAndHasItsRowCount) {
    for (const SetSource& source : setSources()) {
        SCOPED_TRACE(source.name);
        EXPECT_EQ(rowsOf(source.tables.named).size(), source.namedRows);
        EXPECT_EQ(rowsOf(source.tables.decimal).size(), 197u);
        EXPECT_EQ(rowsOf(source.tables.hexadecimal).size(), 195u);
        for (const EntityEntry* table :
             {source.tables.named, source.tables.decimal, source.tables.hexadecimal}) {
            for (const EntityEntry& row : rowsOf(table)) {
                // With the next check this keeps real rows apart from the end row: none has its
                // value 0, and none can have its text " ".
                EXPECT_NE(row.value, 0) << row.text;
                EXPECT_EQ(row.text[0], '&') << row.text;
            }
        }
    }
}

TEST(ReferenceTables, DecimalRowsAreTheCodePageMappingWithItsExceptions) {
    for (const SetSource& source : setSources()) {
        SCOPED_TRACE(source.name);
        const std::vector<EntityEntry> rows = rowsOf(source.tables.decimal);
        const std::vector<int> numbers = decimalNumbers(false);
        // The loop uses one index for both lists, so it must not run when their lengths differ.
        ASSERT_EQ(rows.size(), numbers.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int n = numbers[i];
            // The right side is a std::string, so the characters are compared and not the
            // pointers. The texts carry no closing semicolon.
            EXPECT_EQ(rows[i].text, "&#" + std::to_string(n));
            const int expected = expectedByte(source, n);
            // Separates a gap in the expectations from a wrong table. A number that neither the
            // page nor the exceptions explain fails here with its own message.
            EXPECT_NE(expected, -1) << n << " is neither in the code page nor an exception";
            EXPECT_EQ(rows[i].value, expected) << rows[i].text;
        }
    }
}

// Takes the bytes from the decimal table of the same set and not from the code page. A wrong
// decimal byte repeated here is therefore found by the decimal test alone.
TEST(ReferenceTables, HexadecimalRowsRepeatTheDecimalRowsBut150And151) {
    for (const SetSource& source : setSources()) {
        SCOPED_TRACE(source.name);
        std::map<int, int> decimalValue;
        const std::vector<int> allNumbers = decimalNumbers(false);
        const std::vector<EntityEntry> decimalRows = rowsOf(source.tables.decimal);
        for (std::size_t i = 0; i < decimalRows.size(); ++i) {
            // Rows and numbers share their order, so the index links a row's byte to its number.
            decimalValue[allNumbers[i]] = decimalRows[i].value;
        }
        const std::vector<EntityEntry> rows = rowsOf(source.tables.hexadecimal);
        const std::vector<int> numbers = decimalNumbers(true);
        ASSERT_EQ(rows.size(), numbers.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].text, hexText(numbers[i]));
            EXPECT_EQ(rows[i].value, decimalValue[numbers[i]]) << rows[i].text;
        }
    }
}

// The character each name stands for; the names without one get their bytes below.
const std::map<std::string, int>& namedCharacters() {
    // The keys have no "&" and keep their case, because case can matter: "Agrave" is 192 and
    // "agrave" is 224. Two names may share a number, as "half" and "frac12" do with 189. Every
    // number here has to be one that decimalNumbers lists, since the byte is looked up through it.
    static const std::map<std::string, int> characters = {
        {"tab", 9},      {"TAB", 9},      {"amp", 38},     {"AMP", 38},     {"apos", 39},
        {"lt", 60},      {"LT", 60},      {"gt", 62},      {"GT", 62},      {"ast", 42},
        {"quot", 34},    {"QUOT", 34},    {"dollar", 36},  {"colon", 58},   {"comma", 44},
        {"commat", 64},  {"equals", 61},  {"excl", 33},    {"hyphen", 45},  {"lpar", 40},
        {"lsqb", 91},    {"percnt", 37},  {"period", 46},  {"plus", 43},    {"quest", 63},
        {"rpar", 41},    {"rsqb", 93},    {"semi", 59},    {"tilde", 126},  {"verbar", 124},
        {"half", 189},   {"copy", 169},   {"COPY", 169},   {"nbsp", 160},   {"iexcl", 161},
        {"cent", 162},   {"pound", 163},  {"yen", 165},    {"brvbar", 166}, {"sect", 167},
        {"laquo", 171},  {"not", 172},    {"shy", 173},    {"reg", 174},    {"deg", 176},
        {"plusmn", 177}, {"sup2", 178},   {"sup3", 179},   {"micro", 181},  {"para", 182},
        {"middot", 183}, {"sup1", 185},   {"raquo", 187},  {"frac14", 188}, {"frac12", 189},
        {"frac34", 190}, {"iquest", 191}, {"Agrave", 192}, {"Aacute", 193}, {"Acirc", 194},
        {"Atilde", 195}, {"Auml", 196},   {"Aring", 197},  {"AElig", 198},  {"Ccedil", 199},
        {"Egrave", 200}, {"Eacute", 201}, {"Ecirc", 202},  {"Euml", 203},   {"Igrave", 204},
        {"Iacute", 205}, {"Icirc", 206},  {"Iuml", 207},   {"ETH", 208},    {"Ntilde", 209},
        {"Ograve", 210}, {"Oacute", 211}, {"Ocirc", 212},  {"Otilde", 213}, {"Ouml", 214},
        {"Oslash", 216}, {"Ugrave", 217}, {"Uacute", 218}, {"Ucirc", 219},  {"Uuml", 220},
        {"Yacute", 221}, {"THORN", 222},  {"szlig", 223},  {"agrave", 224}, {"aacute", 225},
        {"acirc", 226},  {"atilde", 227}, {"auml", 228},   {"aring", 229},  {"aelig", 230},
        {"ccedil", 231}, {"egrave", 232}, {"eacute", 233}, {"ecirc", 234},  {"euml", 235},
        {"igrave", 236}, {"iacute", 237}, {"icirc", 238},  {"iuml", 239},   {"eth", 240},
        {"ntilde", 241}, {"ograve", 242}, {"oacute", 243}, {"ocirc", 244},  {"otilde", 245},
        {"ouml", 246},   {"oslash", 248}, {"ugrave", 249}, {"uacute", 250}, {"ucirc", 251},
        {"uuml", 252},   {"yacute", 253}, {"thorn", 254},  {"yuml", 255},
    };
    return characters;
}

struct NamedByte {
    // Written with the "&", unlike the keys of namedCharacters, because it is compared with the
    // whole row text.
    const char* text;
    int in437;
    int in850;
};

// Names outside ISO 8859-1, and the names whose byte differs from their decimal row.
constexpr NamedByte kNamedBytes[] = {
    {"&emsp", 32, 32},    {"&ensp", 32, 32},     {"&trade", 32, 32}, {"&ndash", 45, 45},
    {"&mdash", 196, 196}, {"&Yuml", 152, 89},    {"&shy", 254, 254}, {"&THORN", 84, 232},
    {"&thorn", 116, 231}, {"&brvbar", 124, 124},
};

TEST(ReferenceTables, NamedRowsGiveTheByteOfTheirCharacter) {
    for (const SetSource& source : setSources()) {
        SCOPED_TRACE(source.name);
        // Compares addresses, which works because the source holds a reference to the table set.
        const bool is850 = &source.tables == &tableSet850;
        std::map<int, int> decimalValue;
        const std::vector<int> numbers = decimalNumbers(false);
        const std::vector<EntityEntry> decimalRows = rowsOf(source.tables.decimal);
        for (std::size_t i = 0; i < decimalRows.size(); ++i) {
            decimalValue[numbers[i]] = decimalRows[i].value;
        }
        for (const EntityEntry& row : rowsOf(source.tables.named)) {
            const std::string text = row.text;
            int expected = -1;
            // These bytes are looked up first and take precedence. "&shy" stands for 173, whose
            // decimal row gives 45, but its named row gives 254. For "&THORN" the 437 set has 84
            // where its decimal row has 32.
            for (const NamedByte& named : kNamedBytes) {
                if (text == named.text) {
                    expected = is850 ? named.in850 : named.in437;
                }
            }
            const auto character = namedCharacters().find(text.substr(1));
            // Applies when no fixed byte was found. "&eacute" becomes "eacute", that gives 233,
            // and the decimal row of 233 gives 130.
            if (expected == -1 && character != namedCharacters().end()) {
                expected = decimalValue.at(character->second);
            }
            // A name added to a table without an entry in either list ends up here, so the table
            // and the lists have to grow together.
            EXPECT_NE(expected, -1) << text << " has no source";
            EXPECT_EQ(row.value, expected) << text;
        }
    }
}

// Makes std::string copies, so that lists from different tables can be compared by their
// characters.
std::vector<std::string> textsOf(const EntityEntry* table) {
    std::vector<std::string> texts;
    for (const EntityEntry& row : rowsOf(table)) {
        texts.push_back(row.text);
    }
    return texts;
}

// Inserts after the first match and returns at once, because the insertion makes the iterator
// invalid. If the text is missing the test fails, but it goes on with the list unchanged.
void insertAfter(std::vector<std::string>& texts, const std::string& after,
                 const std::string& text) {
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (*it == after) {
            texts.insert(it + 1, text);
            return;
        }
    }
    ADD_FAILURE() << after << " missing";
}

// The 437 order is checked at a few fixed places. The whole 850 order is then built from it with
// four edits, so a row that moves in one table has to move in the other as well.
TEST(ReferenceTables, NamedRowsStandInTheirOrder) {
    std::vector<std::string> texts437 = textsOf(tableSet437.named);
    ASSERT_EQ(texts437.front(), "&tab");
    ASSERT_EQ(texts437.back(), "&trade");
    // "&ast" right after "&GT", "&reg" repeated after "&raquo".
    auto gt = std::find(texts437.begin(), texts437.end(), "&GT");
    // Stops the test before the iterator is used. Looking one row further is fine, as "&trade" is
    // known to be last and so "&GT" is not.
    ASSERT_NE(gt, texts437.end());
    EXPECT_EQ(*(gt + 1), "&ast");
    auto raquo = std::find(texts437.begin(), texts437.end(), "&raquo");
    ASSERT_NE(raquo, texts437.end());
    EXPECT_EQ(*(raquo + 1), "&reg");
    // The repeated row is intended. The byte test walks all rows, so both of them are checked.
    EXPECT_EQ(std::count(texts437.begin(), texts437.end(), "&reg"), 2);

    // The 850 set: "&frac34" after "&excl", "&middot" again after "&micro", "&ast" last.
    std::vector<std::string> expected850 = texts437;
    // One row goes and three come, which takes the 125 named rows of the 437 set to the 127 of the
    // 850 set.
    expected850.erase(std::find(expected850.begin(), expected850.end(), "&ast"));
    insertAfter(expected850, "&excl", "&frac34");
    insertAfter(expected850, "&micro", "&middot");
    expected850.push_back("&ast");
    EXPECT_EQ(textsOf(tableSet850.named), expected850);
}

}  // namespace
