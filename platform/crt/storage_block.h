#pragma once

#include <cstddef>

// The storage of one memory file: a block of anonymous pages mapped from the system.
//
// A block of a few megabytes or more starts on a huge-page boundary, spans whole huge pages
// and asks the kernel to back it with huge pages: the first touch of a fresh page then costs
// one fault per 2 MiB instead of one per 4 KiB, and a conversion touches several hundred
// megabytes of fresh storage on a large page. Smaller blocks span whole ordinary pages.
// A block grows by moving its pages to a larger mapping, never by copying its bytes.
namespace crt {

struct StorageBlock {
    unsigned char* data = nullptr;
    std::size_t capacity = 0;
};

// A block of at least bytes (more than 0), or an empty one when the system has no storage.
StorageBlock mapStorageBlock(std::size_t bytes);
// Grows block to at least bytes with its contents; false, and the block as it was, when the
// system has no storage.
bool growStorageBlock(StorageBlock& block, std::size_t bytes);
// Gives back the pages of block beyond its first bytes (rounded up to whole pages of the
// block's kind).
void shrinkStorageBlock(StorageBlock& block, std::size_t bytes);
// Gives the whole block back; it is empty afterwards.
void unmapStorageBlock(StorageBlock& block);

}  // namespace crt
