// Named in-memory files: naming, lifetime, the open rules, removal and growth.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/crt/stream.h"

namespace {

// Exercises memory files, which are picked by "type=memory" in the open mode and outlive the
// stream that wrote them until they are removed by name. Most tests go through writeFile and
// readFile, which open, transfer byte by byte and close; tests of the open and removal rules keep
// a stream open themselves. Since the files belong to the whole process, TearDown removes the
// names that could leak into the next test. The working directory is also process-wide, so it is
// switched for each test and restored afterwards.
class MemoryFileTest : public ::testing::Test {
  protected:
    // In an empty directory of its own: a remove that finds no memory file goes to the disk.
    void SetUp() override {
        char previous[4096];
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        previous_ = previous;
        char pattern[] = "/tmp/crt-memory-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        ASSERT_EQ(chdir(directory_.c_str()), 0);
    }

    void TearDown() override {
        // Back to the old directory first, so the next test does not start in one that has been
        // deleted.
        EXPECT_EQ(chdir(previous_.c_str()), 0);
        EXPECT_EQ(rmdir(directory_.c_str()), 0) << "a test left a disk file behind";
        for (const char* name : {"mem", "MEM", "other", "big", "shared"}) {
            // Without a memory file of that name remove would delete a disk file.
            if (crt::FILE* held = crt::fopen(name, "r type=memory")) {
                // Must come before the remove, which fails while a stream has the file open.
                crt::fclose(held);
                crt::remove(name);
            }
        }
    }

    std::string previous_;
    std::string directory_;

    static void writeFile(const char* name, const std::string& bytes,
                          const char* mode = "wb type=memory") {
        crt::FILE* out = crt::fopen(name, mode);
        ASSERT_NE(out, nullptr) << name;
        // The unsigned type passes a byte such as 0xFF to fputc as 255, not as -1.
        for (unsigned char byte : bytes) {
            crt::fputc(byte, out);
        }
        crt::fclose(out);
    }

    // Everything fgetc returns up to the end, read through mode.
    static std::string readFile(const char* name, const char* mode = "rb type=memory") {
        crt::FILE* in = crt::fopen(name, mode);
        if (!in) {
            // Tells a missing file from an empty one, which reads as "".
            return "<no file>";
        }
        std::string bytes;
        // The end is recognised by feof, not by the value of c. It is set by the fgetc that finds
        // nothing more, so that last result is dropped, and an empty file never enters the loop.
        for (int c = crt::fgetc(in); !crt::feof(in); c = crt::fgetc(in)) {
            bytes += static_cast<char>(c);
        }
        crt::fclose(in);
        return bytes;
    }
};

TEST_F(MemoryFileTest, IsFoundByItsExactNameFromAnyThreadUntilRemoved) {
    writeFile("mem", "lower");
    writeFile("MEM", "upper");
    std::string seenElsewhere;
    std::thread reader([&] { seenElsewhere = readFile("mem"); });
    // The join also makes it valid to read seenElsewhere without a lock.
    reader.join();
    EXPECT_EQ(seenElsewhere, "lower");
    EXPECT_EQ(readFile("MEM"), "upper");
    // Names are neither trimmed nor matched by prefix.
    EXPECT_EQ(crt::fopen("mem ", "r type=memory"), nullptr);
    EXPECT_EQ(crt::fopen("me", "r type=memory"), nullptr);
    // Reading it again gives the same bytes: a close keeps them.
    EXPECT_EQ(readFile("mem"), "lower");
    EXPECT_EQ(crt::remove("mem"), 0);
    EXPECT_EQ(crt::fopen("mem", "r type=memory"), nullptr);
    EXPECT_EQ(readFile("MEM"), "upper");
}

TEST_F(MemoryFileTest, WriteOpenCreatesOrEmptiesAndFailsWhileHeldOpen) {
    writeFile("mem", "");
    EXPECT_EQ(readFile("mem"), "");  // created, empty

    writeFile("mem", "old contents");
    // Shorter than what it replaces: without the emptying, "new contents" would be read.
    writeFile("mem", "new", "w type=memory");
    EXPECT_EQ(readFile("mem"), "new");
    writeFile("mem", "+more", "a type=memory");
    EXPECT_EQ(readFile("mem"), "new+more");

    // A reader blocks a write open just as a writer does.
    for (const char* holder : {"r type=memory", "w type=memory"}) {
        SCOPED_TRACE(holder);
        crt::FILE* held = crt::fopen("mem", holder);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(crt::fopen("mem", "w type=memory"), nullptr);
        EXPECT_EQ(crt::fopen("mem", "wb type=memory"), nullptr);
        crt::fclose(held);
        // The same open works once the holder is gone, so the refusal came from the open stream
        // alone.
        crt::FILE* again = crt::fopen("mem", "wb type=memory");
        EXPECT_NE(again, nullptr);
        crt::fclose(again);
    }
}

TEST_F(MemoryFileTest, ReadOpenFailsForAMissingFileAndStartsAtTheFirstByte) {
    EXPECT_EQ(crt::fopen("other", "r type=memory"), nullptr);
    EXPECT_EQ(crt::fopen("other", "rb type=memory"), nullptr);
    writeFile("other", "xyz");
    // Several readers may hold one file at the same time, each with its own position.
    crt::FILE* first = crt::fopen("other", "rb type=memory");
    crt::FILE* second = crt::fopen("other", "rb type=memory");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(crt::fgetc(first), 'x');
    EXPECT_EQ(crt::fgetc(first), 'y');
    EXPECT_EQ(crt::fgetc(second), 'x');  // each stream reads from the start
    crt::fclose(first);
    crt::fclose(second);
}

TEST_F(MemoryFileTest, RemoveFailsWhileOpenAndFallsBackToTheDiskFile) {
    writeFile("mem", "abc");
    crt::FILE* held = crt::fopen("mem", "rb type=memory");
    ASSERT_NE(held, nullptr);
    EXPECT_NE(crt::remove("mem"), 0);
    crt::fclose(held);
    // The refused removal left the contents as they were.
    EXPECT_EQ(readFile("mem"), "abc");
    EXPECT_EQ(crt::remove("mem"), 0);
    // No memory file of that name and no disk file either.
    EXPECT_NE(crt::remove("mem"), 0);

    char diskName[] = "/tmp/crt-remove-XXXXXX";
    const int descriptor = mkstemp(diskName);
    ASSERT_GE(descriptor, 0);
    // Only the file that mkstemp created is needed, not its descriptor.
    close(descriptor);
    EXPECT_EQ(crt::remove(diskName), 0);
    EXPECT_EQ(crt::fopen(diskName, "rb"), nullptr);

    char directoryName[] = "/tmp/crt-remove-dir-XXXXXX";
    ASSERT_NE(mkdtemp(directoryName), nullptr);
    // Unlike the C library's remove, this one refuses even an empty directory.
    EXPECT_NE(crt::remove(directoryName), 0);
    EXPECT_EQ(rmdir(directoryName), 0);  // it was still there
}

// For cleaning up names that may not have been made: a disk file of the name is left alone.
TEST_F(MemoryFileTest, DiscardRemovesOnlyAMemoryFile) {
    // Without "type=memory" this makes a disk file in the test's directory. The next line makes a
    // memory file of the same name, and the two exist side by side.
    writeFile("mem", "abc", "wb");
    writeFile("mem", "abc");
    crt::FILE* held = crt::fopen("mem", "rb type=memory");
    ASSERT_NE(held, nullptr);
    EXPECT_NE(crt::discardMemoryFile("mem"), 0);
    crt::fclose(held);
    EXPECT_EQ(crt::discardMemoryFile("mem"), 0);
    // A memory open does not fall back to the disk, where "mem" still exists.
    EXPECT_EQ(readFile("mem"), "<no file>");
    EXPECT_NE(crt::discardMemoryFile("mem"), 0);
    EXPECT_EQ(readFile("mem", "rb"), "abc");
    // TearDown expects an empty directory, so the disk file has to go here.
    EXPECT_EQ(unlink("mem"), 0);
}

TEST_F(MemoryFileTest, NeverTranslatesAnyByteInAnyMode) {
    std::string every;
    for (int byte = 0; byte < 256; ++byte) {
        every += static_cast<char>(byte);
    }
    // After each byte value once, adds the sequences a text mode might change: CR LF, a lone LF, a
    // lone CR, and 0x1A with more text behind it.
    every += "\r\n\n\r\x1a tail";
    for (const char* mode : {"w type=memory", "wb type=memory"}) {
        writeFile("mem", every, mode);
        for (const char* readMode : {"r type=memory", "rb type=memory"}) {
            SCOPED_TRACE(std::string(mode) + " / " + readMode);
            EXPECT_EQ(readFile("mem", readMode), every);
        }
    }
    crt::FILE* out = crt::fopen("mem", "w type=memory");
    // writeFile uses only fputc, so fputs is checked separately. On a disk stream in "w" mode
    // these 5 bytes would become 7.
    crt::fputs("a\nb\r\n", out);
    crt::fclose(out);
    EXPECT_EQ(readFile("mem"), "a\nb\r\n");
}

TEST_F(MemoryFileTest, WritesAppendAndFlushMakesThemComplete) {
    crt::FILE* out = crt::fopen("mem", "w type=memory");
    ASSERT_NE(out, nullptr);
    crt::fputc('a', out);
    crt::fputs("bc", out);
    crt::fwrite("de", 1, 2, out);
    crt::fflush(out);
    // A reader opened while the writer is still open sees what was flushed.
    EXPECT_EQ(readFile("mem"), "abcde");
    // The writer carries on behind the flushed bytes, although a reader has opened and closed the
    // file in between.
    crt::fputc('f', out);
    crt::fclose(out);
    EXPECT_EQ(readFile("mem"), "abcdef");
}

TEST_F(MemoryFileTest, AFileMadeAfterARemovalHoldsOnlyItsOwnBytes) {
    // The storage of removed and emptied files is used again by the files made next.
    writeFile("big", std::string(300000, 'o'));
    writeFile("other", std::string(200000, 'p'));
    crt::remove("big");
    crt::remove("other");
    // Five bytes after files of 300,000 and 200,000: any 'o' or 'p' in the result would be left
    // over from them.
    writeFile("mem", "fresh");
    EXPECT_EQ(readFile("mem"), "fresh");
    writeFile("mem", "");
    EXPECT_EQ(readFile("mem"), "");
    // The end marker shows that the last bytes arrived and that the length stops at 100,003.
    writeFile("shared", std::string(100000, 'q') + "end");
    EXPECT_EQ(readFile("shared"), std::string(100000, 'q') + "end");
}

TEST_F(MemoryFileTest, ThreadsOpenCloseAndRemoveTheirOwnFilesAtOnce) {
    writeFile("shared", "common");
    constexpr int kThreads = 8;
    // One slot per thread, so the threads need no lock to report; the slots are read after the
    // joins.
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([t, &failures] {
            const std::string name = "thread-" + std::to_string(t);
            for (int round = 0; round < 200; ++round) {
                // Length and letter depend on the thread, so a mix-up of files shows: thread 3
                // writes 77 bytes of 'd' in round 2. Thread 0 starts with an empty file.
                const std::string bytes(static_cast<std::size_t>(round * 37 + t), 'a' + t);
                crt::FILE* out = crt::fopen(name.c_str(), "wb type=memory");
                crt::fwrite(bytes.data(), 1, bytes.size(), out);
                crt::fclose(out);
                // Each thread has its own file to itself, but all of them read "shared", often at
                // the same time.
                if (readFile(name.c_str()) != bytes || readFile("shared") != "common") {
                    failures[t] = "round " + std::to_string(round);
                }
                // Each round therefore creates its file anew instead of emptying the old one,
                // which keeps creation and removal running in parallel.
                crt::remove(name.c_str());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[t], "") << "thread " << t;
    }
}

TEST_F(MemoryFileTest, GrowsWithoutAFixedLimit) {
    // 25,165,824 bytes, written one at a time so that the file has to grow many times under one
    // open stream.
    constexpr std::size_t kBytes = 24u << 20;
    crt::FILE* out = crt::fopen("big", "wb type=memory");
    ASSERT_NE(out, nullptr);
    for (std::size_t i = 0; i < kBytes; ++i) {
        // The pattern repeats every 251 bytes, which does not divide a power of two, so a block of
        // such a size put in the wrong place changes the values: 4,096 bytes further on they
        // differ by 80 * 7 % 251 = 58.
        crt::fputc(static_cast<int>(i * 7 % 251), out);
    }
    crt::fclose(out);
    crt::FILE* in = crt::fopen("big", "rb type=memory");
    ASSERT_NE(in, nullptr);
    std::size_t count = 0;
    bool same = true;
    for (int c = crt::fgetc(in); !crt::feof(in); c = crt::fgetc(in)) {
        // Mismatches are gathered in one flag, which gives a single report at the end instead of
        // one for each of millions of bytes.
        same = same && c == static_cast<int>(count * 7 % 251);
        ++count;
    }
    crt::fclose(in);
    EXPECT_EQ(count, kBytes);
    EXPECT_TRUE(same);
}

}  // namespace
