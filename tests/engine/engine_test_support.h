#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/conversion_options.h"
#include "platform/crt/stream.h"

// Helpers of the engine tests: memory files written and read whole, the options of a
// conversion from a mask.

enum Option : unsigned {
    kNoOptions = 0,
    kQuotes = 1u << 0,
    kHttp = 1u << 1,
    kNoNl = 1u << 2,
    kNoBr = 1u << 3,
    kAddUrl = 1u << 4,
    kMixUrl = 1u << 5,
    kSaveTemp = 1u << 6,  // the application's: no pass reads it
};

// The options a mask of Option bits names, with the active code page, as the application
// makes them when a conversion starts.
ConversionOptions optionsFrom(unsigned options);

void writeMemoryFile(const char* name, const std::string& bytes);
// The whole contents, or "<no file>" when no memory file of that name exists.
std::string readMemoryFile(const char* name);
bool memoryFileExists(const char* name);

std::string readDiskFile(const std::string& path);
void writeDiskFile(const std::string& path, const std::string& bytes);

using StreamPass = std::function<void(crt::FILE* input, crt::FILE* output)>;
// Runs pass from a memory file holding input and returns what it wrote.
std::string runStreamPass(const StreamPass& pass, const std::string& input);

// Bytes written with C escapes can hold NUL: "a\0b" is three bytes here.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// No memory file of the chain left, before and after each test.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { resetEngineState(); }
    void TearDown() override { resetEngineState(); }
    static void resetEngineState();
};

// Runs each test in a fresh empty directory, the current one, since the chain writes
// "__tmp2__" there; the directory is removed afterwards.
class ScratchDirectoryTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    const std::string& directory() const { return directory_; }

  private:
    std::string previous_;
    std::string directory_;
};
