// The storage of memory files: blocks that grow without losing a byte, whether they grow in
// place or move, from ordinary pages to huge ones; large blocks on huge-page boundaries;
// shrinking to the bytes in use.
#include "platform/crt/storage_block.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "tests/support/resource_limits.h"

namespace {

constexpr std::size_t kHugePage = 2u << 20;

unsigned char patternByte(std::size_t offset) {
    return static_cast<unsigned char>(offset * 131 % 251);
}

void fill(crt::StorageBlock& block, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        block.data[i] = patternByte(i);
    }
}

// The offset of the first byte that differs from the pattern, or `to` when none does.
std::size_t firstWrongByte(const crt::StorageBlock& block, std::size_t to) {
    for (std::size_t i = 0; i < to; ++i) {
        if (block.data[i] != patternByte(i)) {
            return i;
        }
    }
    return to;
}

bool onHugeBoundary(const unsigned char* data) {
    return reinterpret_cast<std::uintptr_t>(data) % kHugePage == 0;
}

TEST(StorageBlockTest, ASmallBlockSpansWholePagesAndALargeOneWholeAlignedHugePages) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const struct {
        std::size_t bytes;
        std::size_t capacity;
    } cases[] = {
        {1, page},
        {page + 1, 2 * page},
        {kHugePage - 1, kHugePage},
        {kHugePage, kHugePage},
        {kHugePage + 1, 2 * kHugePage},
        {5 * kHugePage + 7, 6 * kHugePage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        crt::StorageBlock block = crt::mapStorageBlock(c.bytes);
        ASSERT_NE(block.data, nullptr);
        EXPECT_EQ(block.capacity, c.capacity);
        if (c.capacity >= kHugePage) {
            EXPECT_TRUE(onHugeBoundary(block.data));
        }
        fill(block, 0, block.capacity);  // every byte of the capacity can be written
        EXPECT_EQ(firstWrongByte(block, block.capacity), block.capacity);
        crt::unmapStorageBlock(block);
        EXPECT_EQ(block.data, nullptr);
        EXPECT_EQ(block.capacity, 0u);
    }
}

// A page mapped right behind the block, so that the block cannot grow in place; nullptr
// when the address is taken already.
void* mapBehind(const crt::StorageBlock& block) {
    void* page = mmap(block.data + block.capacity, 4096, PROT_READ,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    return page == MAP_FAILED ? nullptr : page;
}

// Each step grows the block and checks that everything written before is still there; with
// a mapping in the way the block moves instead of growing in place.
TEST(StorageBlockTest, GrowingKeepsEveryByteInPlaceOrMoved) {
    const std::size_t steps[] = {100, 64 << 10, 1 << 20, 3 << 20, 9 << 20, 40 << 20};
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "moved" : "in place where it can");
        crt::StorageBlock block;
        std::size_t written = 0;
        for (std::size_t bytes : steps) {
            SCOPED_TRACE(bytes);
            void* inTheWay = blocked && block.data ? mapBehind(block) : nullptr;
            const unsigned char* before = block.data;
            ASSERT_TRUE(crt::growStorageBlock(block, bytes));
            if (inTheWay) {
                EXPECT_NE(block.data, before);
                munmap(inTheWay, 4096);
            }
            ASSERT_GE(block.capacity, bytes);
            if (block.capacity >= kHugePage) {
                EXPECT_TRUE(onHugeBoundary(block.data));
            }
            EXPECT_EQ(firstWrongByte(block, written), written);
            fill(block, written, bytes);
            written = bytes;
        }
        EXPECT_EQ(firstWrongByte(block, written), written);
        crt::unmapStorageBlock(block);
    }
}

TEST(StorageBlockTest, ShrinkingKeepsTheBytesInUseAndWholePagesOfTheBlocksKind) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const struct {
        std::size_t bytes;
        std::size_t kept;
        std::size_t capacity;
    } cases[] = {
        {64 << 10, 10, page},
        {64 << 10, 64 << 10, 64 << 10},
        {8 * kHugePage, 3 * kHugePage + 1, 4 * kHugePage},
        {8 * kHugePage, 10, kHugePage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        crt::StorageBlock block = crt::mapStorageBlock(c.bytes);
        ASSERT_NE(block.data, nullptr);
        fill(block, 0, c.kept);
        crt::shrinkStorageBlock(block, c.kept);
        EXPECT_EQ(block.capacity, c.capacity);
        EXPECT_EQ(firstWrongByte(block, c.kept), c.kept);
        crt::unmapStorageBlock(block);
    }
}

// In a child whose address space is limited: growth past the limit fails, in place and
// moved, and the block keeps its bytes; growth within the limit works afterwards.
int growBeyondTheAddressSpace() {
    constexpr std::size_t kWritten = 3 * kHugePage + 5;
    crt::StorageBlock block = crt::mapStorageBlock(kWritten);
    if (!block.data) {
        return 10;
    }
    fill(block, 0, kWritten);
    if (!limitAddressSpace(16u << 20)) {
        return 11;
    }
    const crt::StorageBlock before = block;
    for (std::size_t bytes : {std::size_t{64} << 20, std::size_t{1} << 40, SIZE_MAX}) {
        if (crt::growStorageBlock(block, bytes)) {
            return 12;
        }
        if (block.data != before.data || block.capacity != before.capacity ||
            firstWrongByte(block, kWritten) != kWritten) {
            return 13;
        }
    }
    if (!crt::growStorageBlock(block, 6 * kHugePage) ||
        firstWrongByte(block, kWritten) != kWritten) {
        return 14;
    }
    crt::unmapStorageBlock(block);
    return 0;
}

TEST(StorageBlockTest, ABlockThatCannotGrowKeepsItsBytes) {
    if (!kAddressSpaceCanBeLimited) {
        GTEST_SKIP() << "the sanitizer's reserved address space leaves no room for a limit";
    }
    EXPECT_EQ(exitStatusInChild(growBeyondTheAddressSpace), 0);
}

}  // namespace
