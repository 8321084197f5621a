#include "platform/crt/memory_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace crt {

namespace {

// Pages of storage that are never written cost no memory, so a first block of some size
// saves small files the early steps of growth.
constexpr std::size_t kFirstCapacity = 64u << 10;
// Blocks of removed memory files are kept for the next files to grow into: a document
// passes through several memory files of about its size, and fresh pages cost the kernel
// more to fault in and clear than a pass costs. At most this many, of at most this size
// in all, are kept, and trimSpareMemory gives back what is not wanted any more.
constexpr std::size_t kMostSpareBlocks = 4;
constexpr std::size_t kMostSpareBytes = 512u << 20;

struct Registry {
    // Room for one spare more than are kept, so that keeping one never allocates: a block
    // is handed over while storage may be short.
    Registry() { spares.reserve(kMostSpareBlocks + 1); }

    std::mutex lock;
    std::unordered_map<std::string, std::unique_ptr<MemoryFile>> files;
    std::vector<StorageBlock> spares;
};

// Never destroyed: a worker may still be converting while the process runs its static
// destructors on the way out, and memory files last until the process ends anyway.
Registry& registry() {
    static Registry* const instance = new Registry;
    return *instance;
}

std::size_t spareBytes(const std::vector<StorageBlock>& spares) {
    std::size_t total = 0;
    for (const StorageBlock& block : spares) {
        total += block.capacity;
    }
    return total;
}

// Keeps the block of a file that no longer needs it, within the limits; the lock is held.
bool smallerBlock(const StorageBlock& a, const StorageBlock& b) {
    return a.capacity < b.capacity;
}

// Keeps the storage of a file that no longer needs it, within the limits, and leaves the
// file without storage; the lock is held.
void keepSpare(Registry& r, StorageBlock& storage) {
    if (!storage.data) {
        return;
    }
    r.spares.push_back(storage);
    storage = {};
    while (r.spares.size() > kMostSpareBlocks || spareBytes(r.spares) > kMostSpareBytes) {
        auto smallest = std::min_element(r.spares.begin(), r.spares.end(), smallerBlock);
        unmapStorageBlock(*smallest);
        r.spares.erase(smallest);
    }
}

// The largest spare block, or none; the lock is held.
StorageBlock takeSpare(Registry& r) {
    if (r.spares.empty()) {
        return {};
    }
    auto largest = std::max_element(r.spares.begin(), r.spares.end(), smallerBlock);
    const StorageBlock block = *largest;
    r.spares.erase(largest);
    return block;
}

// Growth doubles the storage, so that a file written byte by byte moves its pages only a
// few dozen times however large it gets.
std::size_t doubled(std::size_t capacity) {
    if (capacity < kFirstCapacity) {
        return kFirstCapacity;
    }
    return capacity > SIZE_MAX / 2 ? SIZE_MAX : capacity * 2;
}

std::size_t writtenBytes(const FILE* stream) {
    return static_cast<std::size_t>(stream->writeNext - stream->memory->storage.data);
}

// Gives back the room a finished writer did not use; readers see exactly the contents.
void shrinkToSize(Registry& r, MemoryFile& file) {
    if (file.size == 0) {
        keepSpare(r, file.storage);
        return;
    }
    shrinkStorageBlock(file.storage, file.size);
}

FILE* openForReading(MemoryFile& file) {
    auto stream = std::make_unique<FILE>();
    if (file.beingWritten) {
        // The writer may move the block while this stream reads: read a copy of what is
        // complete so far.
        stream->readCopy.reset(new unsigned char[file.size ? file.size : 1]);
        if (file.size) {
            std::memcpy(stream->readCopy.get(), file.storage.data, file.size);
        }
        stream->readNext = stream->readCopy.get();
    } else {
        stream->readNext = file.storage.data;
    }
    stream->readLimit = stream->readNext + file.size;
    stream->memory = &file;
    ++file.openStreams;
    return stream.release();
}

FILE* openForWriting(MemoryFile& file, char access) {
    if (file.openStreams > 0) {
        errno = EBUSY;
        return nullptr;
    }
    auto stream = std::make_unique<FILE>();
    if (access == 'w') {
        file.size = 0;
    }
    stream->writing = true;
    stream->memory = &file;
    stream->writeNext = file.storage.data + file.size;
    stream->writeLimit = file.storage.data + file.storage.capacity;
    ++file.openStreams;
    file.beingWritten = true;
    return stream.release();
}

}  // namespace

MemoryFile::~MemoryFile() {
    unmapStorageBlock(storage);
}

FILE* openMemoryFile(const char* name, char access) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto found = r.files.find(name);
    if (access == 'r') {
        if (found == r.files.end()) {
            errno = ENOENT;
            return nullptr;
        }
        return openForReading(*found->second);
    }
    if (found == r.files.end()) {
        found = r.files.emplace(name, std::make_unique<MemoryFile>()).first;
    }
    return openForWriting(*found->second, access);
}

void flushMemoryFile(FILE* stream) {
    if (!stream->writing) {
        return;
    }
    std::lock_guard<std::mutex> hold(registry().lock);
    stream->memory->size = writtenBytes(stream);
}

void closeMemoryFile(FILE* stream) {
    std::lock_guard<std::mutex> hold(registry().lock);
    MemoryFile& file = *stream->memory;
    if (stream->writing) {
        file.size = writtenBytes(stream);
        file.beingWritten = false;
        shrinkToSize(registry(), file);
    }
    --file.openStreams;
    stream->memory = nullptr;
}

bool growMemoryFile(FILE* stream, std::size_t needed) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    MemoryFile& file = *stream->memory;
    const std::size_t used = writtenBytes(stream);
    if (used == 0) {
        StorageBlock spare = takeSpare(r);
        if (spare.capacity >= needed) {
            keepSpare(r, file.storage);
            file.storage = spare;
        } else {
            keepSpare(r, spare);
        }
    }
    if (needed > SIZE_MAX - used) {
        return false;
    }
    if (file.storage.capacity - used < needed &&
        !growStorageBlock(file.storage, std::max(doubled(file.storage.capacity), used + needed))) {
        return false;
    }
    stream->writeNext = file.storage.data + used;
    stream->writeLimit = file.storage.data + file.storage.capacity;
    return true;
}

RemoveResult removeMemoryFile(const char* name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto found = r.files.find(name);
    if (found == r.files.end()) {
        return RemoveResult::NoSuchFile;
    }
    MemoryFile& file = *found->second;
    if (file.openStreams > 0) {
        return RemoveResult::HeldOpen;
    }
    keepSpare(r, file.storage);
    r.files.erase(found);
    return RemoveResult::Removed;
}

void trimSpareMemory(std::size_t keepBytes) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    while (!r.spares.empty() && spareBytes(r.spares) > keepBytes) {
        StorageBlock largest = takeSpare(r);
        unmapStorageBlock(largest);
    }
}

}  // namespace crt
