#pragma once

#include <cstddef>

#include "platform/crt/storage_block.h"
#include "platform/crt/stream.h"

// Named in-memory files: one contiguous growable byte block each, in a process-wide
// registry. The registry's lock guards every member below; the bytes a writing stream
// stores between its writeNext and writeLimit are touched by that stream alone until it
// flushes or closes.
namespace crt {

class MemoryFile {
  public:
    MemoryFile() = default;
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile();

    StorageBlock storage;
    std::size_t size = 0;  // bytes complete in the file, at the start of storage
    int openStreams = 0;
    bool beingWritten = false;
};

// access is 'r', 'w' or 'a'. nullptr when the file is missing ('r') or held open ('w', 'a').
FILE* openMemoryFile(const char* name, char access);
// Makes the bytes written so far part of the file.
void flushMemoryFile(FILE* stream);
// Releases the stream's hold on its file; the contents stay.
void closeMemoryFile(FILE* stream);
// Makes room for at least needed more bytes at the stream's write position; false when
// the storage cannot be had, and the file keeps what it held.
bool growMemoryFile(FILE* stream, std::size_t needed);

enum class RemoveResult { Removed, HeldOpen, NoSuchFile };
RemoveResult removeMemoryFile(const char* name);

}  // namespace crt
