#include "platform/crt/storage_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace crt {

namespace {

// The size of a huge page on x86-64 and on arm64 with 4 KiB pages. Where the kernel backs
// nothing with huge pages the alignment merely goes unused.
constexpr std::size_t kHugePage = 2u << 20;

std::size_t pageSize() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

bool isHuge(std::size_t capacity) {
    return capacity >= kHugePage;
}

// bytes rounded up to a multiple of unit (a power of two); 0 when that does not fit.
std::size_t roundUp(std::size_t bytes, std::size_t unit) {
    if (bytes > SIZE_MAX - (unit - 1)) {
        return 0;
    }
    return (bytes + unit - 1) & ~(unit - 1);
}

// What a block of at least bytes spans: whole huge pages from one huge page on.
std::size_t blockCapacity(std::size_t bytes) {
    return roundUp(bytes, isHuge(bytes) ? kHugePage : pageSize());
}

// Address space of capacity bytes (whole huge pages) starting on a huge-page boundary, not
// yet usable: the system places a mapping anywhere, so one huge page more is asked for and
// the ends are cut off. nullptr when there is no address space.
unsigned char* reserveHugeAligned(std::size_t capacity) {
    if (capacity > SIZE_MAX - kHugePage) {
        return nullptr;
    }
    const std::size_t span = capacity + kHugePage;
    void* mapped = mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
    if (aligned != start) {
        munmap(mapped, aligned - start);
    }
    const std::uintptr_t end = start + span;
    if (end != aligned + capacity) {
        munmap(reinterpret_cast<void*>(aligned + capacity), end - aligned - capacity);
    }
    return reinterpret_cast<unsigned char*>(aligned);
}

void adviseHugePages(unsigned char* data, std::size_t capacity) {
    madvise(data, capacity, MADV_HUGEPAGE);  // a kernel without huge pages says no: no matter
}

unsigned char* mapAt(unsigned char* address, std::size_t capacity) {
    const int fixed = address ? MAP_FIXED : 0;
    void* mapped =
        mmap(address, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | fixed, -1, 0);
    return mapped == MAP_FAILED ? nullptr : static_cast<unsigned char*>(mapped);
}

// Moves block's pages to the start of a fresh huge-aligned range of capacity bytes.
bool moveToHugeAligned(StorageBlock& block, std::size_t capacity) {
    unsigned char* target = reserveHugeAligned(capacity);
    if (!target) {
        return false;
    }
    void* moved =
        mremap(block.data, block.capacity, capacity, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (moved == MAP_FAILED) {
        munmap(target, capacity);
        return false;
    }
    adviseHugePages(target, capacity);
    block = {target, capacity};
    return true;
}

}  // namespace

StorageBlock mapStorageBlock(std::size_t bytes) {
    const std::size_t capacity = blockCapacity(bytes);
    if (capacity == 0) {
        return {};
    }
    if (!isHuge(capacity)) {
        unsigned char* data = mapAt(nullptr, capacity);
        return data ? StorageBlock{data, capacity} : StorageBlock{};
    }
    unsigned char* reserved = reserveHugeAligned(capacity);
    if (!reserved) {
        return {};
    }
    unsigned char* data = mapAt(reserved, capacity);
    if (!data) {
        munmap(reserved, capacity);
        return {};
    }
    adviseHugePages(data, capacity);
    return {data, capacity};
}

bool growStorageBlock(StorageBlock& block, std::size_t bytes) {
    const std::size_t capacity = blockCapacity(bytes);
    if (capacity == 0) {
        return false;
    }
    if (capacity <= block.capacity) {
        return true;
    }
    if (!block.data) {
        block = mapStorageBlock(bytes);
        return block.data != nullptr;
    }
    // In place when the address space behind the block is free: a huge block stays aligned.
    if (isHuge(block.capacity) || !isHuge(capacity)) {
        if (mremap(block.data, block.capacity, capacity, 0) != MAP_FAILED) {
            block.capacity = capacity;
            return true;
        }
    }
    if (isHuge(capacity)) {
        return moveToHugeAligned(block, capacity);
    }
    void* moved = mremap(block.data, block.capacity, capacity, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) {
        return false;
    }
    block = {static_cast<unsigned char*>(moved), capacity};
    return true;
}

void shrinkStorageBlock(StorageBlock& block, std::size_t bytes) {
    const std::size_t kept = roundUp(bytes, isHuge(block.capacity) ? kHugePage : pageSize());
    if (kept == 0 || kept >= block.capacity) {
        return;
    }
    munmap(block.data + kept, block.capacity - kept);
    block.capacity = kept;
}

void unmapStorageBlock(StorageBlock& block) {
    if (block.data) {
        munmap(block.data, block.capacity);
    }
    block = {};
}

}  // namespace crt
