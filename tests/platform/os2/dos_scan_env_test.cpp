#include "platform/os2/dos_scan_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// A set variable, also an empty one, is found; an unset one leaves the pointer alone.
TEST(DosScanEnv, FindsSetVariablesOnly) {
    const char* value = nullptr;
    setenv("DELACER_SCAN_TEST", "/some/dir/;", 1);
    ASSERT_EQ(DosScanEnv("DELACER_SCAN_TEST", &value), 0u);
    EXPECT_EQ(std::string(value), "/some/dir/;");

    setenv("DELACER_SCAN_TEST", "", 1);
    ASSERT_EQ(DosScanEnv("DELACER_SCAN_TEST", &value), 0u);
    EXPECT_EQ(std::string(value), "");

    unsetenv("DELACER_SCAN_TEST");
    const char* untouched = "before";
    value = untouched;
    EXPECT_EQ(DosScanEnv("DELACER_SCAN_TEST", &value), kEnvironmentVariableNotFound);
    EXPECT_EQ(value, untouched);
}
