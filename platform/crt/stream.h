#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

// The C runtime's streams as the engine uses them, with named in-memory files.
//
// fopen with a mode that holds "type=memory" opens a named in-memory file: it belongs to the
// process, is found by its exact name and lasts until it is removed by name. Opening one for
// writing creates or empties it and fails while another stream holds it open; opening it for
// reading fails when it does not exist. No byte of a memory file is ever translated.
// Any other mode opens a disk file: "b" is binary; a disk file written in text mode stores
// every LF as CR LF. Disk files are always read untranslated.
//
// A stream belongs to one thread at a time. The registry of memory files may be used from
// any thread; its lock is taken when a stream opens, flushes, grows, closes or removes,
// never per byte. fgetc, feof, fputc, fwrite and fputs are inline and allocate nothing.
namespace crt {

class MemoryFile;

// An open stream. Its members are the layer's own; use the functions below.
struct FILE {
    FILE() = default;
    FILE(const FILE&) = delete;
    FILE& operator=(const FILE&) = delete;

    // Bytes the next reads return: [readNext, readLimit).
    const unsigned char* readNext = nullptr;
    const unsigned char* readLimit = nullptr;
    // Room the next writes store into: [writeNext, writeLimit).
    unsigned char* writeNext = nullptr;
    unsigned char* writeLimit = nullptr;
    bool endOfFile = false;
    bool lfToCrLf = false;  // disk file written in text mode

    bool writing = false;
    // The errno of the first read or write that failed, 0 while none has. It stays: once a
    // write is lost nothing later makes the file whole again, and only fflush and fclose
    // report it, so the byte loops pay nothing for it.
    int error = 0;

    MemoryFile* memory = nullptr;               // set for a memory file
    std::unique_ptr<unsigned char[]> readCopy;  // a memory file read while being written
    int descriptor = -1;                        // set for a disk file
    std::unique_ptr<unsigned char[]> diskBuffer;

    // One byte pushed back by ungetc, read before what was buffered.
    unsigned char pushedBack = 0;
    bool holdsPushedBack = false;
    const unsigned char* savedNext = nullptr;
    const unsigned char* savedLimit = nullptr;
};

// The slow paths of the inline calls.
int readRefill(FILE* stream);
int writeRoom(FILE* stream, unsigned char byte);
std::size_t writeBytes(const void* data, std::size_t size, std::size_t count, FILE* stream);

// Opens name in mode ("r", "w" or "a", then "b" for binary, then " type=memory" for a
// memory file). Returns nullptr, with errno set, when the file cannot be opened: ENOENT
// for a memory file that does not exist, EBUSY for one held open, ENOMEM when there is no
// storage for the stream, else the system's reason. It never throws.
FILE* fopen(const char* name, const char* mode);
// Writes what is buffered, releases the file and frees the stream; 0, or -1 with errno set
// when any read or write of the stream failed (a full disk, a quota, a file size limit, an
// I/O error, ENOMEM for storage that a memory file could not get).
int fclose(FILE* stream);
// Makes every byte written so far complete in the file; 0, or -1 with errno set when a
// read or write of the stream has failed.
int fflush(FILE* stream);

// The next byte, 0 to 255, or -1 at the end of the input.
inline int fgetc(FILE* stream) {
    if (stream->readNext != stream->readLimit) {
        return *stream->readNext++;
    }
    return readRefill(stream);
}

// Not 0 once a read has found no byte left; still 0 right after the last byte was read.
inline int feof(FILE* stream) {
    return stream->endOfFile;
}

// Appends the byte; returns it, or -1 when it cannot be written. After a failed write every
// later one fails too.
inline int fputc(int c, FILE* stream) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (stream->writeNext != stream->writeLimit && (byte != '\n' || !stream->lfToCrLf)) {
        *stream->writeNext++ = byte;
        return byte;
    }
    return writeRoom(stream, byte);
}

// Bulk access for hot loops, byte for byte the same as fgetc and fputc.
//
// Makes bytes available for reading when none is buffered; false at the end of the input,
// which sets the end-of-file state like a read that finds no byte.
bool refillInput(FILE* stream);
// The bytes the next calls of fgetc would return, as far as they are buffered, after a
// refill when none was: *bytes and their count. 0 only at the end of the input.
inline std::size_t inputSpan(FILE* stream, const unsigned char** bytes) {
    if (stream->readNext == stream->readLimit && !refillInput(stream)) {
        return 0;
    }
    *bytes = stream->readNext;
    return static_cast<std::size_t>(stream->readLimit - stream->readNext);
}
// Takes count bytes of the span as read.
inline void consumeInput(FILE* stream, std::size_t count) {
    stream->readNext += count;
}
// Room for count bytes at the write position, stored there as they are: the bytes of one
// line, no LF among them, so that a text-mode disk stream has nothing to translate either.
// nullptr when there is none (more than a disk buffer holds, a failed stream). Inline while
// the stream has the room, since the passes reserve once per short run.
unsigned char* reserveRoom(FILE* stream, std::size_t count);
inline unsigned char* reserveLineOutput(FILE* stream, std::size_t count) {
    if (count <= static_cast<std::size_t>(stream->writeLimit - stream->writeNext)) {
        return stream->writeNext;
    }
    return reserveRoom(stream, count);
}
// Room for count bytes of any kind at the write position of a stream that translates no
// byte, or nullptr when there is none (text-mode disk streams, and as above).
inline unsigned char* reserveOutput(FILE* stream, std::size_t count) {
    return stream->lfToCrLf ? nullptr : reserveLineOutput(stream, count);
}
// Takes the reserved bytes up to end as written.
inline void commitOutput(FILE* stream, unsigned char* end) {
    stream->writeNext = end;
}

// Appends count items of size bytes; returns the number of items written. Inline, since
// the passes write the short runs between the bytes they change one call each.
inline std::size_t fwrite(const void* data, std::size_t size, std::size_t count, FILE* stream) {
    const std::size_t total = size * count;
    if (total != 0 && !stream->lfToCrLf &&
        total <= static_cast<std::size_t>(stream->writeLimit - stream->writeNext)) {
        std::memcpy(stream->writeNext, data, total);
        stream->writeNext += total;
        return count;
    }
    return writeBytes(data, size, count, stream);
}
// Appends the NUL-terminated text without its NUL; 0, or -1 on failure.
inline int fputs(const char* text, FILE* stream) {
    const std::size_t length = std::strlen(text);
    return fwrite(text, 1, length, stream) == length ? 0 : -1;
}
// Reads at most size - 1 bytes, stopping after an LF, and adds a NUL. Returns text, or
// nullptr when no byte was left (text is then unchanged).
char* fgets(char* text, int size, FILE* stream);
// Pushes one byte back: it is the next byte read. Clears the end-of-file state. Returns c,
// or -1 when c is -1 or a byte is already pushed back.
int ungetc(int c, FILE* stream);
// Deletes the memory file of that name (fails while a stream holds it open); when there is
// none, deletes the disk file of that name (never a directory). 0 on success.
int remove(const char* name);
// Deletes the memory file of that name, never a disk file: for cleaning up names that may
// not have been made. 0 on success; -1 when there is none or a stream holds it open.
int discardMemoryFile(const char* name);
// Removed memory files leave their storage for the next ones to grow into; this gives back
// to the system all of it beyond keepBytes, the largest blocks first.
void trimSpareMemory(std::size_t keepBytes);

}  // namespace crt
