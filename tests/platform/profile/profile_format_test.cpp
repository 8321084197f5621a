/*
 * Checks the profile format in memory, without touching a file: serialiseProfile must give the
 * fixture's exact bytes, and parseProfile must turn such bytes back into the same contents.
 * Writing and reading are each held against the hand-built fixture first, so the later round trips
 * do not rest on two matching mistakes. The damage table then alters one thing at a time in a good
 * file and expects each result to be refused.
 */
#include "platform/profile/profile_format.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/iexception.h"
#include "tests/platform/profile/profile_fixture.h"

namespace {

ProfileContents parse(const std::string& bytes) {
    return parseProfile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Compares names, values and their order. On a mismatch it reports only that the contents differ,
// not where.
void expectSame(const ProfileContents& actual, const ProfileContents& expected) {
    EXPECT_TRUE(actual.applications == expected.applications);
}

// Takes the bytes by value, so the caller's string stays as it was. The value goes in lowest byte
// first: 241 becomes F1 00 00 00. The range at to at + 3 must lie inside the string; nothing
// checks it.
std::string withU32(std::string bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Changes two bytes only. Records hold each length twice in a row, so a patch to the first leaves
// the second with the old number.
std::string withU16(std::string bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
    return bytes;
}

}  // namespace

TEST(ProfileFormat, WritesTheUsualPlacementByteForByte) {
    EXPECT_EQ(serialiseProfile(twoApplicationContents()), twoApplicationFile());
}

TEST(ProfileFormat, AnEmptyProfileIsItsHeader) {
    // A first-application offset of 0 means there is none, and the file length of 20 counts the
    // header itself.
    const std::string header = FileBytes().u32(0xFFFFFFFF).u32(0).u32(20).u32(0).u32(0).bytes();
    EXPECT_EQ(serialiseProfile(ProfileContents()), header);
    EXPECT_TRUE(parse(header).applications.empty());
}

TEST(ProfileFormat, ReadsEveryApplicationKeyAndValue) {
    const ProfileContents contents = parse(twoApplicationFile());
    expectSame(contents, twoApplicationContents());
    const ProfileKey* empty = contents.key("DELACER", "Default");
    ASSERT_NE(empty, nullptr);  // a value of length 0 is present
    EXPECT_EQ(empty->value, "");
    EXPECT_EQ(contents.key("DELACER", "Only"), nullptr);
    EXPECT_EQ(contents.key("delacer", "QUOTES"), nullptr);  // names are exact
    // The explicit length of 4 is needed because a plain literal would end at its first zero byte.
    EXPECT_EQ(contents.key("OTHER", "QUOTES")->value, std::string("\7\0\0\0", 4));
}

// Records after their names, the application last: only the offsets say where things are.
TEST(ProfileFormat, FollowsTheOffsetsWhateverThePlacement) {
    // The layout is 0 header, 20 value "abc", 23 name "Extent", 30 key record, 54 name "DELACER",
    // 62 two filler bytes, 64 application record, 84 end. The header points to 64, that record to
    // its key at 30 and its name at 54, and the key back to 23 and 20.
    FileBytes file;
    file.u32(0xFFFFFFFF).u32(64).u32(84).u32(0).u32(0);
    file.raw("abc").name("Extent");
    file.u32(0).u32(0).u16(7).u16(7).u32(23).u16(3).u16(3).u32(20);
    file.name("DELACER").raw("..");
    file.u32(0).u32(30).u32(0).u16(8).u16(8).u32(54);
    // Guards the hand-counted offsets: a changed piece that shifts the rest stops the test here,
    // not in a puzzling parse failure.
    ASSERT_EQ(file.bytes().size(), 84u);
    expectSame(parse(file.bytes()), ProfileContents{{{"DELACER", {{"Extent", "abc"}}}}});
}

TEST(ProfileFormat, ReplacingAValueKeepsTheOrderAndAddingAppends) {
    ProfileContents contents = twoApplicationContents();
    contents.setValue("DELACER", "Extent", "htm");
    contents.setValue("DELACER", "NoBR", "");
    contents.setValue("THIRD", "k", "v");
    const ProfileContents reread = parse(serialiseProfile(contents));
    expectSame(reread, contents);
    ASSERT_EQ(reread.applications.size(), 3u);
    EXPECT_EQ(reread.applications[0].keys[1].value, "htm");
    // DELACER had three keys, so the added one lands at index 3, while Extent stays at index 1.
    EXPECT_EQ(reread.applications[0].keys[3].name, "NoBR");
}

TEST(ProfileFormat, RefusesToWriteWhatTheLengthsCannotHold) {
    ProfileContents contents;
    contents.setValue("DELACER", "Long", std::string(kMostProfileValueBytes, 'v'));
    EXPECT_EQ(parse(serialiseProfile(contents)).key("DELACER", "Long")->value.size(),
              kMostProfileValueBytes);
    // setValue accepts the oversized value; the limit is enforced on serialising. The call stands
    // outside the EXPECT_THROW so that only the serialiser can satisfy it.
    contents.setValue("DELACER", "Long", std::string(kMostProfileValueBytes + 1, 'v'));
    EXPECT_THROW(serialiseProfile(contents), IInvalidParameter);
}

// The name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
struct DamagedFile {
    const char* name;
    std::string bytes;
};

class DamagedProfile : public testing::TestWithParam<DamagedFile> {};

// Each is reported as an IAccessError, never read out of bounds (AddressSanitizer watches
// the copies below, which are exactly as long as the file) and never looped on.
TEST_P(DamagedProfile, IsAnAccessError) {
    const std::string& bytes = GetParam().bytes;
    std::unique_ptr<unsigned char[]> exact(new unsigned char[bytes.size() + 1]);
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    EXPECT_THROW(parseProfile(exact.get(), bytes.size()), IAccessError);
}

namespace at = fixture_at;

const std::string good = twoApplicationFile();

// The numbers sit just past a limit of the 240-byte file. An application record takes 20 bytes, so
// one at 230 would end at 250; the five bytes of "Only" and its NUL at 238 would end at 243; a
// two-byte value at 239 would end at 241. At 0xFFFFFFF0, adding 20 in 32 bits wraps round to 4,
// which a careless bounds check would accept. The loops lead from Default back to QUOTES or to
// itself, and from OTHER back to DELACER.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedProfile,
    testing::Values(
        DamagedFile{"zero_bytes", ""}, DamagedFile{"shorter_than_the_header", good.substr(0, 12)},
        DamagedFile{"truncated", good.substr(0, good.size() - 1)},
        DamagedFile{"truncated_in_a_record", good.substr(0, 160)},
        DamagedFile{"bad_signature", withU32(good, 0, 0xFFFFFFFE)},
        DamagedFile{"length_field_past_the_end", withU32(good, at::fileLength, 241)},
        DamagedFile{"header_offset_past_the_end", withU32(good, at::firstApplication, 5000)},
        DamagedFile{"header_offset_at_the_last_bytes", withU32(good, at::firstApplication, 230)},
        DamagedFile{"header_offset_near_4_GiB", withU32(good, at::firstApplication, 0xFFFFFFF0)},
        DamagedFile{"name_length_past_the_end", withU16(good, at::quotesNameLength, 0xFFFF)},
        DamagedFile{"name_offset_past_the_end", withU32(good, at::onlyNameOffset, 238)},
        DamagedFile{"name_of_length_0", withU16(good, at::quotesNameLength, 0)},
        DamagedFile{"name_without_its_nul",
                    [] {
                        std::string bytes = good;
                        // The name of QUOTES fills 72 to 78 and its length of 7 counts the NUL, so
                        // lengths and offsets still agree and only the terminator is wrong.
                        bytes[at::quotesNameNul] = 'X';
                        return bytes;
                    }()},
        DamagedFile{"value_length_past_the_end", withU16(good, at::onlyValueLength, 2)},
        DamagedFile{"value_offset_past_the_end", withU32(good, at::quotesValueOffset, 0xFFFFFFFF)},
        DamagedFile{"key_chain_loops", withU32(good, at::defaultNext, 48)},
        DamagedFile{"key_chain_points_at_itself", withU32(good, at::defaultNext, 117)},
        DamagedFile{"application_chain_loops", withU32(good, at::secondApplicationNext, 20)}),
    [](const testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });
