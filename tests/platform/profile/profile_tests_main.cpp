#include <gtest/gtest.h>

#include "tests/app/file_permissions.h"

int main(int argc, char** argv) {
    // Before any thread starts, so that a read-only file stays read-only for root too.
    obeyFileModes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
