// libFuzzer target: the whole conversion chain on arbitrary bytes.
//
// The input is the page, written to a disk file and converted. Its first byte also
// chooses the options: XORed with '<' (so a page that starts with a tag runs with every
// option off), bit 0 sets quotes, 1 http, 2 noNL, 3 noBR, 4 addUrl, 5 mixUrl. NoNL and
// NoBR together cannot be chosen in the menus but can come from an edited profile, so
// every combination is fuzzed.
//
// Beyond the sanitizers, every input must give a completed conversion whose "__tmp2__"
// ends with CR LF, has a CR before every LF and holds no NUL byte. A completed
// conversion also proves the previous one released every memory file it opened.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/active_code_page.h"
#include "engine/chain_files.h"
#include "engine/conversion_chain.h"

namespace {

constexpr const char* kSourceName = "page.htm";
constexpr unsigned char kOptionKey = '<';

// libFuzzer goes on using the caller's directory (relative corpus, artifact and program
// paths, re-running itself by argv[0] in -jobs mode), so the private directory that the
// chain writes "__tmp2__" into is the current one only while an input runs.
int callerDirectory = -1;
int privateDirectory = -1;
std::string privatePath;

void fail(const char* what) {
    std::fprintf(stderr, "chain_fuzzer: %s\n", what);
    if (callerDirectory >= 0 && fchdir(callerDirectory) != 0) {
        std::perror("chain_fuzzer");
    }
    std::abort();
}

class InPrivateDirectory {
  public:
    InPrivateDirectory() {
        if (fchdir(privateDirectory) != 0) {
            fail("cannot enter the private directory");
        }
    }
    ~InPrivateDirectory() {
        if (fchdir(callerDirectory) != 0) {
            fail("cannot return to the caller's directory");
        }
    }
    InPrivateDirectory(const InPrivateDirectory&) = delete;
    InPrivateDirectory& operator=(const InPrivateDirectory&) = delete;
};

void removePrivateDirectory() {
    {
        InPrivateDirectory inside;
        std::remove(kSourceName);
        std::remove(kResultFile);
    }
    rmdir(privatePath.c_str());
}

ConversionOptions optionsFrom(unsigned char first) {
    const unsigned bits = first ^ kOptionKey;
    ConversionOptions options;
    options.quotes = (bits >> 0) & 1;
    options.http = (bits >> 1) & 1;
    options.noNL = (bits >> 2) & 1;
    options.noBR = (bits >> 3) & 1;
    options.addUrl = (bits >> 4) & 1;
    options.mixUrl = (bits >> 5) & 1;
    options.codePage = activeCodePage();
    return options;
}

void writeSource(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(kSourceName, "wb");
    if (!file) {
        fail("cannot write the source file");
    }
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        fail("cannot write the source file");
    }
    if (std::fclose(file) != 0) {
        fail("cannot write the source file");
    }
}

std::vector<unsigned char> readResult() {
    std::FILE* file = std::fopen(kResultFile, "rb");
    if (!file) {
        fail("no __tmp2__ after a completed conversion");
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    return bytes;
}

void checkResult(const std::vector<unsigned char>& bytes) {
    const std::size_t n = bytes.size();
    if (n < 2 || bytes[n - 2] != '\r' || bytes[n - 1] != '\n') {
        fail("__tmp2__ does not end with CR LF");
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] == '\0') {
            fail("__tmp2__ holds a NUL byte");
        }
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
            fail("__tmp2__ holds an LF without CR");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/delacer-fuzz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        fail("cannot make a private directory");
    }
    privatePath = name.data();
    callerDirectory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    privateDirectory = open(privatePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (callerDirectory < 0 || privateDirectory < 0) {
        fail("cannot open the directories");
    }
    std::atexit(removePrivateDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InPrivateDirectory inside;
    const ConversionOptions options = optionsFrom(size > 0 ? data[0] : kOptionKey);
    writeSource(data, size);
    std::atomic<int> busy{0};
    const ChainResult result = runConversionChain(kSourceName, options, busy);
    if (result != ChainResult::Completed) {
        fail("the conversion of an existing source did not complete");
    }
    if (busy != 1) {
        fail("the busy flag is not 1 after a completed conversion");
    }
    checkResult(readResult());
    return 0;
}
