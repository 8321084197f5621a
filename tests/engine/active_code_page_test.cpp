// The code page query over the CODEPAGE variable, and the choice of the table set.
#include "engine/active_code_page.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/table_set_437.h"
#include "engine/table_set_850.h"
#include "platform/os2/dos_query_cp.h"

namespace {

// CODEPAGE belongs to the whole process, so the fixture puts back the value it found and no case
// leaks into a later test.
class CodePageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* value = getenv("CODEPAGE")) {
            saved_ = value;
        }
    }
    void TearDown() override {
        if (saved_) {
            setenv("CODEPAGE", saved_->c_str(), 1);
        } else {
            unsetenv("CODEPAGE");
        }
    }
    static void setCodePage(const char* value) {
        if (value) {
            setenv("CODEPAGE", value, 1);
        } else {
            unsetenv("CODEPAGE");
        }
    }

  private:
    // Empty when the variable was unset at the start, which TearDown keeps apart from a variable
    // set to an empty string.
    std::optional<std::string> saved_;
};

// codePages is compared only when succeeds is true, while active is checked for every case.
struct QueryCase {
    const char* setting;  // nullptr: unset
    bool succeeds;
    std::vector<std::uint32_t> codePages;
    std::uint32_t active;
};

TEST_F(CodePageTest, QueriesTheListAndFallsBackTo437) {
    // One bad entry fails the whole query: "850," yields no list, so the active page is 437 and
    // not 850. Blanks around a number are accepted, and the first number wins, so " 852 , 437 "
    // makes 852 active.
    const QueryCase cases[] = {
        {nullptr, false, {}, 437},          {"", false, {}, 437},
        {"850", true, {850}, 850},          {"850,437", true, {850, 437}, 850},
        {"437,850", true, {437, 850}, 437}, {" 852 , 437 ", true, {852, 437}, 852},
        {"865", true, {865}, 865},          {"garbage", false, {}, 437},
        {"850,", false, {}, 437},           {"850;437", false, {}, 437},
        {"-850", false, {}, 437},           {"99999999999", false, {}, 437},
    };
    for (const QueryCase& c : cases) {
        const std::string name = c.setting ? c.setting : "(unset)";
        setCodePage(c.setting);
        std::uint32_t codePages[8] = {};
        std::uint32_t returnedBytes = 0;
        // Sizes are in bytes both ways: the buffer offers 32, and "850,437" must report 8.
        const std::uint32_t rc = DosQueryCp(sizeof codePages, codePages, &returnedBytes);
        EXPECT_EQ(rc == 0, c.succeeds) << name;
        if (c.succeeds) {
            EXPECT_EQ(returnedBytes, c.codePages.size() * sizeof(std::uint32_t)) << name;
            EXPECT_EQ(std::vector<std::uint32_t>(codePages, codePages + c.codePages.size()),
                      c.codePages)
                << name;
        }
        EXPECT_EQ(activeCodePage(), c.active) << name;
    }
}

TEST_F(CodePageTest, StoresOnlyWhatTheBufferHolds) {
    setCodePage("850,437,852");
    // Room for two of the three pages: the query still succeeds and reports the 8 bytes stored,
    // not the 12 the list would need.
    std::uint32_t codePages[2] = {};
    std::uint32_t returnedBytes = 0;
    EXPECT_EQ(DosQueryCp(sizeof codePages, codePages, &returnedBytes), 0u);
    EXPECT_EQ(returnedBytes, 8u);
    EXPECT_EQ(codePages[0], 850u);
    EXPECT_EQ(codePages[1], 437u);
    // Three bytes cannot hold even one 4-byte entry, and that is an error.
    EXPECT_NE(DosQueryCp(3, codePages, &returnedBytes), 0u);
}

TEST_F(CodePageTest, OnlyCodePage850SelectsThe850Set) {
    // Addresses are compared, so the very set must be returned. 8500 guards against a match on the
    // leading digits.
    EXPECT_EQ(&referenceTablesFor(850), &tableSet850);
    for (std::uint32_t other : {437u, 0u, 852u, 865u, 1252u, 8500u}) {
        EXPECT_EQ(&referenceTablesFor(other), &tableSet437) << other;
    }
}

}  // namespace
