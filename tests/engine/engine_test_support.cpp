/*
 * Gives the engine tests files to work on and reads back what the code under test wrote. A single
 * pass is run by storing its input as a memory file, handing the pass two open streams and reading
 * the output once both are closed. Tests on disk files use relative names, so their fixture moves
 * the process into a new temporary directory and back again. Memory files are found by name, so
 * leftovers are removed by name too.
 */
#include "tests/engine/engine_test_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/active_code_page.h"
#include "engine/chain_files.h"

ConversionOptions optionsFrom(unsigned options) {
    ConversionOptions chosen;
    chosen.quotes = (options & kQuotes) != 0;
    chosen.http = (options & kHttp) != 0;
    chosen.noNL = (options & kNoNl) != 0;
    chosen.noBR = (options & kNoBr) != 0;
    chosen.addUrl = (options & kAddUrl) != 0;
    chosen.mixUrl = (options & kMixUrl) != 0;
    chosen.codePage = activeCodePage();
    return chosen;
}

void writeMemoryFile(const char* name, const std::string& bytes) {
    crt::FILE* out = crt::fopen(name, "wb type=memory");
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_NE(out, nullptr) << name;
    crt::fwrite(bytes.data(), 1, bytes.size(), out);
    crt::fclose(out);
}

std::string readMemoryFile(const char* name) {
    crt::FILE* in = crt::fopen(name, "rb type=memory");
    if (!in) {
        // A marker, so that a missing file can't be mistaken for an empty one.
        return "<no file>";
    }
    std::string contents;
    // The end is told by feof and not by the value of c, so a 0xff byte is read like the others.
    for (int c = crt::fgetc(in); !crt::feof(in); c = crt::fgetc(in)) {
        contents += static_cast<char>(c);
    }
    crt::fclose(in);
    return contents;
}

bool memoryFileExists(const char* name) {
    crt::FILE* in = crt::fopen(name, "rb type=memory");
    if (!in) {
        return false;
    }
    crt::fclose(in);
    return true;
}

std::string readDiskFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeDiskFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string runStreamPass(const StreamPass& pass, const std::string& input) {
    writeMemoryFile("pass-input", input);
    crt::FILE* in = crt::fopen("pass-input", "rb type=memory");
    crt::FILE* out = crt::fopen("pass-output", "wb type=memory");
    pass(in, out);
    crt::fclose(in);
    crt::fclose(out);
    std::string output = readMemoryFile("pass-output");
    crt::remove("pass-input");
    crt::remove("pass-output");
    return output;
}

void EngineTest::resetEngineState() {
    for (const char* name : {kLinkFile, kNulFreeFile, kCollapsedFile, kQuotesFile, kTagFreeFile,
                             kDecodedFile, kTrimmedFile, kNormalisedFile}) {
        // A name without a memory file would remove a disk file of that name.
        if (memoryFileExists(name)) {
            crt::remove(name);
        }
    }
}

void ScratchDirectoryTest::SetUp() {
    EngineTest::SetUp();
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    previous_ = previous;
    char pattern[] = "/tmp/delacer-engine-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    ASSERT_EQ(chdir(directory_.c_str()), 0);
}

void ScratchDirectoryTest::TearDown() {
    // The process has to leave the directory before it is deleted, or later relative paths would
    // have nowhere to resolve.
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
    EngineTest::TearDown();
}
