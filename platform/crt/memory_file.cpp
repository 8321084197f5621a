#include "platform/crt/memory_file.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace crt {

namespace {

constexpr std::size_t kFirstCapacity = 4096;

struct Registry {
    std::mutex lock;
    std::unordered_map<std::string, std::unique_ptr<MemoryFile>> files;
};

// Never destroyed: a worker may still be converting while the process runs its static
// destructors on the way out, and memory files last until the process ends anyway.
Registry& registry() {
    static Registry* const instance = new Registry;
    return *instance;
}

std::size_t writtenBytes(const FILE* stream) {
    return static_cast<std::size_t>(stream->writeNext - stream->memory->data);
}

// Gives back the room a finished writer did not use; readers see exactly the contents.
void shrinkToSize(MemoryFile& file) {
    if (file.size == 0) {
        std::free(file.data);
        file.data = nullptr;
        file.capacity = 0;
        return;
    }
    if (file.size == file.capacity) {
        return;
    }
    if (void* smaller = std::realloc(file.data, file.size)) {
        file.data = static_cast<unsigned char*>(smaller);
        file.capacity = file.size;
    }
}

FILE* openForReading(MemoryFile& file) {
    auto stream = std::make_unique<FILE>();
    if (file.beingWritten) {
        // The writer may move the block while this stream reads: read a copy of what is
        // complete so far.
        stream->readCopy.reset(new unsigned char[file.size ? file.size : 1]);
        if (file.size) {
            std::memcpy(stream->readCopy.get(), file.data, file.size);
        }
        stream->readNext = stream->readCopy.get();
    } else {
        stream->readNext = file.data;
    }
    stream->readLimit = stream->readNext + file.size;
    stream->memory = &file;
    ++file.openStreams;
    return stream.release();
}

FILE* openForWriting(MemoryFile& file, char access) {
    if (file.openStreams > 0) {
        return nullptr;
    }
    if (access == 'w') {
        file.size = 0;
    }
    auto stream = std::make_unique<FILE>();
    stream->writing = true;
    stream->memory = &file;
    stream->writeNext = file.data + file.size;
    stream->writeLimit = file.data + file.capacity;
    ++file.openStreams;
    file.beingWritten = true;
    return stream.release();
}

}  // namespace

MemoryFile::~MemoryFile() { std::free(data); }

FILE* openMemoryFile(const char* name, char access) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto found = r.files.find(name);
    if (access == 'r') {
        return found == r.files.end() ? nullptr : openForReading(*found->second);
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
        shrinkToSize(file);
    }
    --file.openStreams;
    stream->memory = nullptr;
}

bool growMemoryFile(FILE* stream, std::size_t needed) {
    std::lock_guard<std::mutex> hold(registry().lock);
    MemoryFile& file = *stream->memory;
    const std::size_t used = writtenBytes(stream);
    std::size_t capacity = file.capacity < kFirstCapacity ? kFirstCapacity : file.capacity * 2;
    if (capacity - used < needed) {
        capacity = used + needed;
    }
    void* larger = std::realloc(file.data, capacity);
    if (!larger) {
        return false;
    }
    file.data = static_cast<unsigned char*>(larger);
    file.capacity = capacity;
    stream->writeNext = file.data + used;
    stream->writeLimit = file.data + capacity;
    return true;
}

RemoveResult removeMemoryFile(const char* name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto found = r.files.find(name);
    if (found == r.files.end()) {
        return RemoveResult::NoSuchFile;
    }
    if (found->second->openStreams > 0) {
        return RemoveResult::HeldOpen;
    }
    r.files.erase(found);
    return RemoveResult::Removed;
}

}  // namespace crt
