/*
 * Makes a directory and enters it; path_ is set only after both steps succeed, so an empty path_
 * means failure and leaves the destructor nothing to undo.
 */
#include "bench/scratch_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace bench {

ScratchDirectory::ScratchDirectory() {
    std::error_code error;
    previous_ = std::filesystem::current_path(error).string();
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/delacer-bench-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        return;
    }
    if (chdir(name.data()) != 0) {
        std::filesystem::remove_all(name.data(), error);
        return;
    }
    path_ = name.data();
}

ScratchDirectory::~ScratchDirectory() {
    if (path_.empty()) {
        return;
    }
    std::error_code error;
    // Leaves the directory before deleting it, so the process is not left in a removed one.
    if (!previous_.empty()) {
        std::filesystem::current_path(previous_, error);
    }
    std::filesystem::remove_all(path_, error);
}

}  // namespace bench
