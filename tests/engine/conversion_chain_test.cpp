// The whole chain, from a source file on disk to "__tmp2__" on disk, and its failure paths.
#include "engine/conversion_chain.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <string>

#include "engine/chain_files.h"
#include "platform/crt/file_lock.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/lock_probe.h"
#include "tests/support/resource_limits.h"

namespace {

// The flag the chain sets while it runs; the application hands in its conversionBusy.
std::atomic<int> conversionBusy{0};

class ConversionChainTest : public ScratchDirectoryTest {
  protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        conversionBusy = 0;
        if (const char* value = getenv("CODEPAGE")) {
            savedCodePage_ = value;
        }
        unsetenv("CODEPAGE");
    }
    void TearDown() override {
        EXPECT_TRUE(liftLimit(RLIMIT_FSIZE));
        if (savedCodePage_) {
            setenv("CODEPAGE", savedCodePage_->c_str(), 1);
        } else {
            unsetenv("CODEPAGE");
        }
        ScratchDirectoryTest::TearDown();
    }

    // Writes source as "page.htm" and converts it with options.
    ChainResult convert(const std::string& source, unsigned options) {
        writeDiskFile("page.htm", source);
        return runConversionChain("page.htm", optionsFrom(options), conversionBusy);
    }

    static std::string result() { return readDiskFile(kResultFile); }
    static bool resultExists() {
        struct stat status;
        return stat(kResultFile, &status) == 0;
    }
    static bool resultLocked() { return lockedByAnother(kResultFile); }
    static void expectNoMemoryFileLeft() {
        for (const char* name : {kLinkFile, kNulFreeFile, kCollapsedFile, kQuotesFile, kTagFreeFile,
                                 kDecodedFile, kTrimmedFile, kNormalisedFile}) {
            EXPECT_FALSE(memoryFileExists(name)) << name;
        }
    }

  private:
    std::optional<std::string> savedCodePage_;
};

struct ChainCase {
    const char* name;
    std::string source;
    unsigned options;
    std::string result;  // "__tmp2__" as stored on disk
};

TEST_F(ConversionChainTest, ConvertsSourcesIntoTheResultFile) {
    // The converted text comes first and the link list follows it. A link left in place goes
    // through the reference pass with the text, so "&amp;" in it becomes "&", while its copy in
    // the list keeps the source's spelling. Bytes 0x1a and 0xff must come through without being
    // taken for the end of the source. With kNoNl the source's CR LF counts as a blank, and only
    // tags such as <p> break lines.
    const ChainCase cases[] = {
        {"links appended", "<HTML><P>Hello &amp; <A HREF=x.htm>bye</A>\r\n</HTML>", kAddUrl,
         "Hello & bye\r\n\r\n<A HREF=x.htm>\r\n\r\n"},
        {"source line ends ignored, quotes translated",
         "a\x93"
         "b\x94\r\nc<p>d",
         kNoNl | kQuotes, "a\"b\" c\r\n\r\nd\r\n\r\n"},
        {"empty source", "", kNoOptions, "\r\n"},
        {"nul bytes are blanks", bytes("a\0b\0\r\nc"), kNoOptions, "a b\r\nc\r\n\r\n"},
        {"every byte of the source",
         "a\x1a\xff"
         "b",
         kNoOptions,
         "a\x1a\xff"
         "b\r\n\r\n"},
        {"links left in place keep their references in the list", "<A HREF=a?b=1&amp;c=2>",
         kAddUrl | kMixUrl, "<A HREF=a?b=1&c=2>\r\n\r\n<A HREF=a?b=1&amp;c=2>\r\n\r\n"},
        {"links only in place", "x<A HREF=y>z", kMixUrl, "x\r\n<A HREF=y>\r\nz\r\n\r\n"},
        {"blank lines limited", "a<P><P><P>b<BR><BR><BR><BR>c", kNoOptions,
         "a\r\n\r\nb\r\n\r\nc\r\n\r\n"},
        {"br as blank", "a<BR>b", kNoBr, "a b\r\n\r\n"},
        {"only text with http links", "<a href=x>1<a href=http://y>2", kAddUrl | kHttp,
         "12\r\n<a href=http://y>\r\n\r\n"},
        {"unterminated comment", "Text<!-- never closed", kNoOptions,
         "Texthtml comment may not be terminated\r\n\r\n\r\n"},
        {"acute before a collapsed line end", "it\xb4\r\ns", kNoNl | kQuotes, "it' s\r\n\r\n"},
    };
    for (const ChainCase& c : cases) {
        EXPECT_EQ(convert(c.source, c.options), ChainResult::Completed) << c.name;
        EXPECT_EQ(result(), c.result) << c.name;
        EXPECT_EQ(conversionBusy, 1) << c.name;  // the caller delivers, then clears it
        // Clearing the flag makes the next case's check meaningful: the 1 it finds was set by its
        // own run.
        conversionBusy = 0;
    }
}

// The source has one named and one decimal reference, so both kinds of table are seen to change
// together. Under 850 they give 0xb8 and 0xb7, under 437 a blank and 0x85. Only the first page of
// the list counts, which is why "437,850" gives the 437 bytes.
TEST_F(ConversionChainTest, TheActiveCodePageChoosesTheReferenceBytes) {
    struct CodePageCase {
        const char* setting;  // nullptr: unset
        std::string result;
    } cases[] = {
        {"850", "\xb8\xb7x\r\n\r\n"},  {"850,437", "\xb8\xb7x\r\n\r\n"},
        {"437,850", " \x85x\r\n\r\n"}, {"852", " \x85x\r\n\r\n"},
        {"garbage", " \x85x\r\n\r\n"}, {nullptr, " \x85x\r\n\r\n"},
    };
    for (const CodePageCase& c : cases) {
        if (c.setting) {
            setenv("CODEPAGE", c.setting, 1);
        } else {
            unsetenv("CODEPAGE");
        }
        // conversionBusy is not cleared between these cases, so the later ones also show that a
        // flag left at 1 does not stop a conversion.
        EXPECT_EQ(convert("&copy;&#192;x", kNoOptions), ChainResult::Completed);
        EXPECT_EQ(result(), c.result) << (c.setting ? c.setting : "unset");
    }
}

TEST_F(ConversionChainTest, LeavesOnlyTheLinkFileInMemory) {
    // This planted file must survive the first conversion, which runs without kQuotes; for that
    // reason its name is missing from the list of files checked below.
    writeMemoryFile(kQuotesFile, "not ours");
    ASSERT_EQ(convert("<a href=1>x", kAddUrl), ChainResult::Completed);
    for (const char* name : {kNulFreeFile, kCollapsedFile, kTagFreeFile, kDecodedFile, kTrimmedFile,
                             kNormalisedFile}) {
        EXPECT_FALSE(memoryFileExists(name)) << name;
    }
    // Without QUOTES the chain neither makes nor removes "quotes".
    EXPECT_EQ(readMemoryFile(kQuotesFile), "not ours");
    // Each link is followed by LF, and a single blank closes the list; a list without links is
    // that blank alone.
    EXPECT_EQ(readMemoryFile(kLinkFile), "<a href=1>\n ");

    // Now both optional passes run, so the chain makes "__tmp"-style intermediates and "quotes"
    // itself and has to remove them, the planted one included.
    ASSERT_EQ(convert("plain", kNoNl | kQuotes), ChainResult::Completed);
    EXPECT_FALSE(memoryFileExists(kCollapsedFile));
    EXPECT_FALSE(memoryFileExists(kQuotesFile));
    // The next conversion empties the links of the last one.
    EXPECT_EQ(readMemoryFile(kLinkFile), " ");
}

TEST_F(ConversionChainTest, ASourceThatCannotBeOpenedTouchesNothing) {
    writeMemoryFile(kLinkFile, "<a href=old>\n ");
    writeDiskFile(kResultFile, "old result");
    ASSERT_EQ(mkdir("folder.htm", 0755), 0);
    for (const char* source : {"missing.htm", "folder.htm"}) {
        SCOPED_TRACE(source);
        conversionBusy = 0;
        EXPECT_EQ(runConversionChain(source, optionsFrom(kNoOptions), conversionBusy),
                  ChainResult::SourceNotOpened);
        EXPECT_EQ(conversionBusy, 0);
        EXPECT_EQ(readMemoryFile(kLinkFile), "<a href=old>\n ");
        EXPECT_EQ(result(), "old result");
        EXPECT_FALSE(memoryFileExists(kTagFreeFile));
    }
}

struct HeldFile {
    const char* name;
    unsigned options;  // the options under which the chain opens it
};

// A stream held open on one of the chain's memory files makes its open fail. The chain
// must close every stream it still holds, so that once the file is free again the next
// conversion succeeds.
TEST_F(ConversionChainTest, AFailedOpenClosesEveryStreamAndTheNextConversionSucceeds) {
    // The collapsed and quotes files need their own option, because without it the chain would not
    // open them and the held stream would cause no failure.
    const HeldFile held[] = {
        {kTagFreeFile, kNoOptions}, {kLinkFile, kNoOptions},       {kNulFreeFile, kNoOptions},
        {kCollapsedFile, kNoNl},    {kQuotesFile, kQuotes},        {kDecodedFile, kNoOptions},
        {kTrimmedFile, kNoOptions}, {kNormalisedFile, kNoOptions},
    };
    const std::string source = "<p>one &amp; <a href=two>two";
    for (const HeldFile& h : held) {
        SCOPED_TRACE(h.name);
        writeDiskFile(kResultFile, "old result");
        // Holding the file open for writing is what makes the chain's own open of that name fail.
        crt::FILE* holder = crt::fopen(h.name, "w type=memory");
        ASSERT_NE(holder, nullptr);
        conversionBusy = 0;
        EXPECT_EQ(convert(source, h.options | kAddUrl), ChainResult::PassFailed);
        EXPECT_EQ(conversionBusy, 0);
        // None of these failures may reach the result on disk: the old one stays until every
        // memory pass has succeeded.
        EXPECT_EQ(result(), "old result");
        // The name has to be free before the second run, which then fails only if the first one
        // kept a stream open.
        crt::fclose(holder);

        EXPECT_EQ(convert(source, h.options | kAddUrl), ChainResult::Completed);
        EXPECT_EQ(result(), "one & two\r\n<a href=two>\r\n\r\n");
        conversionBusy = 0;
    }
}

// What the conversion made before it failed goes with it; a file it did not make stays.
TEST_F(ConversionChainTest, AFailedPassReleasesTheMemoryFilesMadeSoFar) {
    writeMemoryFile(kQuotesFile, "not ours");
    crt::FILE* holder = crt::fopen(kDecodedFile, "w type=memory");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(convert("a<br>b", kNoOptions), ChainResult::PassFailed);
    crt::fclose(holder);
    for (const char* name : {kTagFreeFile, kLinkFile, kNulFreeFile}) {
        EXPECT_FALSE(memoryFileExists(name)) << name;
    }
    EXPECT_EQ(readMemoryFile(kQuotesFile), "not ours");
}

TEST_F(ConversionChainTest, AResultFileThatCannotBeWrittenFailsTheConversion) {
    // A directory under the result's name makes the file impossible to open for writing, so the
    // failure comes after the memory passes.
    ASSERT_EQ(mkdir(kResultFile, 0755), 0);
    EXPECT_EQ(convert("text", kNoOptions), ChainResult::PassFailed);
    EXPECT_EQ(conversionBusy, 0);
    // Removing the directory frees the name, and the same conversion then succeeds.
    ASSERT_EQ(rmdir(kResultFile), 0);
    EXPECT_EQ(convert("text", kNoOptions), ChainResult::Completed);
    EXPECT_EQ(result(), "text\r\n\r\n");
}

// Text enough to pass the stream buffers many times over, one line per number.
std::string longPage(const char* word, int lines) {
    std::string page;
    for (int i = 0; i < lines; ++i) {
        page += "<P>" + std::string(word) + " " + std::to_string(i) +
                " <a href=" + std::to_string(i) + ">link</a>\n";
    }
    return page;
}

// A full disk, as a file size limit: nothing cut short stays to be taken for the result,
// the conversion's memory files go, and the next conversion works.
TEST_F(ConversionChainTest, AWriteThatFailsOnTheResultFileFailsTheConversion) {
    for (const unsigned options : {unsigned{kAddUrl}, kAddUrl | kSaveTemp | kNoNl | kQuotes}) {
        SCOPED_TRACE(options);
        writeDiskFile("page.htm", longPage("line", 20000));
        ASSERT_TRUE(limitFileSize(64 * 1024));
        crt::FileLock lock;
        EXPECT_EQ(runConversionChain("page.htm", optionsFrom(options), conversionBusy, lock),
                  ChainResult::PassFailed);
        EXPECT_EQ(conversionBusy, 0);
        EXPECT_FALSE(lock.held());
        EXPECT_FALSE(resultExists());
        expectNoMemoryFileLeft();

        ASSERT_TRUE(liftLimit(RLIMIT_FSIZE));
        EXPECT_EQ(runConversionChain("page.htm", optionsFrom(options), conversionBusy),
                  ChainResult::Completed);
        conversionBusy = 0;
        EXPECT_GT(result().size(), 64u * 1024);
    }
}

// Run in a child whose address space is limited; the exit status says what it saw.
int convertBeyondTheAddressSpace() {
    if (!limitAddressSpace(48u << 20)) {
        return 10;
    }
    const ConversionOptions options = optionsFrom(kNoOptions);
    if (runConversionChain("page.htm", options, conversionBusy) != ChainResult::OutOfMemory) {
        return 11;
    }
    if (conversionBusy != 0 || memoryFileExists(kNulFreeFile) || memoryFileExists(kLinkFile) ||
        access(kResultFile, F_OK) == 0) {
        return 12;
    }
    writeDiskFile("small.htm", "<P>small");
    if (runConversionChain("small.htm", options, conversionBusy) != ChainResult::Completed ||
        readDiskFile(kResultFile) != "small\r\n\r\n") {
        return 13;
    }
    return 0;
}

TEST_F(ConversionChainTest, StorageThatAMemoryFileCannotGetEndsTheConversionForWantOfMemory) {
    if (!kAddressSpaceCanBeLimited) {
        GTEST_SKIP() << "the sanitizer's reserved address space leaves no room for a limit";
    }
    writeDiskFile("page.htm", std::string(96u << 20, 'x'));
    EXPECT_EQ(exitStatusInChild(convertBeyondTheAddressSpace), 0);
}

// The lock on "__tmp2__" is the caller's after a completed conversion, for the delivery.
TEST_F(ConversionChainTest, ACompletedConversionHandsTheLockOnTheResultToTheCaller) {
    writeDiskFile("page.htm", "text");
    crt::FileLock lock;
    ASSERT_EQ(runConversionChain("page.htm", optionsFrom(kNoOptions), conversionBusy, lock),
              ChainResult::Completed);
    conversionBusy = 0;
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(resultLocked());
    lock.release();
    EXPECT_FALSE(resultLocked());
}

// Another program holds "__tmp2__" with its own text: the conversion waits before it opens
// the file, and neither empties nor rewrites it meanwhile.
TEST_F(ConversionChainTest, AConversionWaitsWhileAnotherHolderHasTheResultFile) {
    crt::FileLock other;
    ASSERT_TRUE(other.lockForWriting(kResultFile));
    std::ofstream(kResultFile, std::ios::binary) << "the other program's text";
    writeDiskFile("page.htm", "ours");

    auto conversion = std::async(std::launch::async, [] {
        crt::FileLock lock;
        return runConversionChain("page.htm", optionsFrom(kNoOptions), conversionBusy, lock);
    });
    EXPECT_EQ(conversion.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_EQ(result(), "the other program's text");
    other.release();
    EXPECT_EQ(conversion.get(), ChainResult::Completed);
    conversionBusy = 0;
    EXPECT_EQ(result(), "ours\r\n\r\n");
}

// The program is ending: the chain stops after the pass that runs, cleans up as after a
// failure and leaves a result of before alone, since it never began to write one.
TEST_F(ConversionChainTest, AConversionAskedToStopEndsAfterItsPassAndDeliversNothing) {
    for (const unsigned options : {unsigned{kNoOptions}, kAddUrl | kNoNl | kQuotes}) {
        SCOPED_TRACE(options);
        writeDiskFile("page.htm", longPage("line", 2000));
        writeDiskFile(kResultFile, "the result of before");
        const std::atomic<bool> stop{true};
        crt::FileLock lock;
        EXPECT_EQ(runConversionChain("page.htm", optionsFrom(options), conversionBusy, lock, &stop),
                  ChainResult::Stopped);
        EXPECT_EQ(conversionBusy, 0);
        EXPECT_FALSE(lock.held());
        EXPECT_EQ(result(), "the result of before");
        expectNoMemoryFileLeft();

        EXPECT_EQ(runConversionChain("page.htm", optionsFrom(options), conversionBusy),
                  ChainResult::Completed);
        conversionBusy = 0;
    }
}

}  // namespace
