// libFuzzer target: the profile reader on arbitrary bytes.
//
// The input is a whole profile file. Beyond the sanitizers (no read outside the bytes, no
// loop: libFuzzer's timeout), the reader must either report the file as damaged with an
// IAccessError or return contents that the writer writes out and the reader reads back
// unchanged, in the same bytes every time.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/iexception.h"
#include "platform/profile/profile_format.h"

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "profile_fuzzer: %s\n", what);
    std::abort();
}

ProfileContents parse(const std::string& bytes) {
    return parseProfile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ProfileContents contents;
    try {
        contents = parseProfile(data, size);
    } catch (const IAccessError&) {
        return 0;
    }
    std::string written;
    try {
        written = serialiseProfile(contents);
    } catch (const IException&) {
        fail("the writer refused what the reader read");
    }
    try {
        const ProfileContents reread = parse(written);
        if (!(reread.applications == contents.applications)) {
            fail("the contents changed on their way through the writer");
        }
        if (serialiseProfile(reread) != written) {
            fail("the writer wrote the same contents in two ways");
        }
    } catch (const IException&) {
        fail("the reader refused what the writer wrote");
    }
    return 0;
}
