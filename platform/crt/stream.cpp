/*
 * Implements the parts of the stream calls that the inline fast paths leave over, for memory files
 * and disk files alike. Reads and writes work on the pointer spans in FILE; when a span runs out,
 * readRefill or makeRoom turns to the disk or memory layer for more. The first failure is kept in
 * the stream's error field, blocks further room, and is reported by fflush and fclose. A stream
 * opened by fopen must end in fclose, which also frees it.
 */
#include "platform/crt/stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/crt/disk_file.h"
#include "platform/crt/memory_file.h"

namespace crt {

namespace {

struct Mode {
    char access = 0;  // 'r', 'w' or 'a'; 0 when the mode is not understood
    bool text = true;
    bool memory = false;
};

// The access letters come first ("r", "w", "a", each with an optional "b" or "t"); a
// keyword such as "type=memory" follows after a blank or a comma.
Mode parseMode(const char* mode) {
    Mode parsed;
    if (*mode != 'r' && *mode != 'w' && *mode != 'a') {
        return parsed;
    }
    for (const char* letter = mode + 1; *letter && *letter != ' ' && *letter != ','; ++letter) {
        if (*letter == 'b') {
            parsed.text = false;
        } else if (*letter != 't') {
            return parsed;  // "+" and the rest are not offered
        }
    }
    // Set only after every letter has passed, so "r+" returns above with access still 0 and fopen
    // answers EINVAL. "wb type=memory" gives access 'w', text false and memory true.
    parsed.access = *mode;
    parsed.memory = std::strstr(mode, "type=memory") != nullptr;
    return parsed;
}

// closeMemoryFile clears this pointer, so the kind of a stream has to be tested before it is
// closed.
bool isMemory(const FILE* stream) {
    return stream->memory != nullptr;
}

// Ends reading of the pushed-back byte: what was buffered before ungetc is next again.
bool leavePushedBack(FILE* stream) {
    if (!stream->holdsPushedBack) {
        return false;
    }
    stream->holdsPushedBack = false;
    stream->readNext = stream->savedNext;
    stream->readLimit = stream->savedLimit;
    // False also when the buffer was already used up at the time of the ungetc; readRefill then
    // goes on to a real refill.
    return stream->readNext != stream->readLimit;
}

// Records the first failure and leaves no room, so that every later write takes the slow
// path and fails there.
void failWrites(FILE* stream, int error) {
    if (stream->error == 0) {
        stream->error = error ? error : EIO;
    }
    stream->writeLimit = stream->writeNext;
}

// Success promises the full needed bytes only for a memory file. A disk flush ignores needed and
// frees just the buffer, so callers with larger requests loop or measure again. Pointers taken
// from writeNext earlier are stale afterwards, since a growing memory file may move.
bool makeRoom(FILE* stream, std::size_t needed) {
    if (stream->error != 0) {
        return false;
    }
    if (isMemory(stream)) {
        if (!growMemoryFile(stream, needed)) {
            failWrites(stream, ENOMEM);
            return false;
        }
        return true;
    }
    if (!flushDiskFile(stream)) {
        failWrites(stream, errno);
        return false;
    }
    return true;
}

// The result of fflush and fclose: errno tells why the stream failed.
int reportedResult(const FILE* stream) {
    if (stream->error == 0) {
        return 0;
    }
    errno = stream->error;
    return -1;
}

}  // namespace

FILE* fopen(const char* name, const char* mode) {
    if (!name || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    const Mode parsed = parseMode(mode);
    if (!parsed.access) {
        errno = EINVAL;
        return nullptr;
    }
    try {
        if (parsed.memory) {
            return openMemoryFile(name, parsed.access);
        }
        return openDiskFile(name, parsed.access, parsed.text);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
}

int fclose(FILE* stream) {
    if (!stream) {
        errno = EINVAL;
        return -1;
    }
    if (isMemory(stream)) {
        closeMemoryFile(stream);
    } else if (!closeDiskFile(stream) && stream->error == 0) {
        // Only a stream without an earlier failure takes the error of the close, so the first
        // cause is the one reported.
        stream->error = errno ? errno : EIO;
    }
    const int result = reportedResult(stream);
    // Freeing the stream may change errno, so the reported value is carried across the delete.
    const int error = errno;
    delete stream;
    errno = error;
    return result;
}

int fflush(FILE* stream) {
    if (!stream) {
        errno = EINVAL;
        return -1;
    }
    if (isMemory(stream)) {
        // Runs even after a failed write: the bytes that did fit become part of the file, while
        // the result below is still -1.
        flushMemoryFile(stream);
    } else if (stream->error == 0 && !flushDiskFile(stream)) {
        failWrites(stream, errno);
    }
    return reportedResult(stream);
}

int readRefill(FILE* stream) {
    if (leavePushedBack(stream)) {
        return *stream->readNext++;
    }
    // A stream opened for writing has nothing to read and reports the end of the input. Once the
    // end is set no further refill is tried until ungetc clears it.
    if (stream->endOfFile || stream->writing) {
        stream->endOfFile = true;
        return -1;
    }
    // A memory stream got all its bytes as one span when it was opened, so an empty span is its
    // end.
    if (isMemory(stream) || !refillDiskFile(stream)) {
        stream->endOfFile = true;
        return -1;
    }
    return *stream->readNext++;
}

bool refillInput(FILE* stream) {
    if (stream->readNext != stream->readLimit) {
        return true;
    }
    if (readRefill(stream) < 0) {
        return false;
    }
    --stream->readNext;  // the byte came from a buffer: leave it there unread
    return true;
}

int writeRoom(FILE* stream, unsigned char byte) {
    if (!stream->writing) {
        return -1;
    }
    const bool crLf = byte == '\n' && stream->lfToCrLf;
    // CR and LF are given room together before either is stored, so a failure never leaves a lone
    // CR behind. With one byte of room left, an LF in text mode calls makeRoom first.
    const std::size_t needed = crLf ? 2 : 1;
    if (static_cast<std::size_t>(stream->writeLimit - stream->writeNext) < needed &&
        !makeRoom(stream, needed)) {
        return -1;
    }
    if (crLf) {
        *stream->writeNext++ = '\r';
    }
    *stream->writeNext++ = byte;
    return byte;
}

namespace {

// Copies bytes into the stream's room, growing or flushing it as needed; false when a
// memory file cannot grow.
bool appendBytes(FILE* stream, const unsigned char* bytes, std::size_t total) {
    std::size_t done = 0;
    while (done < total) {
        // Measured afresh on each round, because makeRoom changes both pointers. With 10 bytes of
        // room and 25 to append, 10 are copied and makeRoom is then asked for the other 15.
        std::size_t room = static_cast<std::size_t>(stream->writeLimit - stream->writeNext);
        if (room == 0) {
            if (!makeRoom(stream, total - done)) {
                break;
            }
            continue;
        }
        const std::size_t piece = room < total - done ? room : total - done;
        std::memcpy(stream->writeNext, bytes + done, piece);
        stream->writeNext += piece;
        done += piece;
    }
    return done == total;
}

}  // namespace

std::size_t writeBytes(const void* data, std::size_t size, std::size_t count, FILE* stream) {
    if (!stream->writing || size == 0) {
        return 0;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const std::size_t total = size * count;
    if (!stream->lfToCrLf) {
        // The answer is all or nothing: a failure part way gives 0 items, though leading bytes may
        // already be in the stream.
        return appendBytes(stream, bytes, total) ? count : 0;
    }
    // Text mode: the runs between LFs in bulk, each LF as CR LF.
    const unsigned char* const end = bytes + total;
    // "a\nb" becomes a run of one byte, CR LF from writeRoom, and another run of one byte, four
    // bytes in all. Two LFs in a row give an empty run, which appendBytes accepts without asking
    // for room.
    for (const unsigned char* next = bytes; next != end;) {
        const void* found = std::memchr(next, '\n', static_cast<std::size_t>(end - next));
        const unsigned char* lineEnd = found ? static_cast<const unsigned char*>(found) : end;
        if (!appendBytes(stream, next, static_cast<std::size_t>(lineEnd - next))) {
            return 0;
        }
        next = lineEnd;
        if (next != end) {
            if (writeRoom(stream, '\n') < 0) {
                return 0;
            }
            ++next;
        }
    }
    return count;
}

unsigned char* reserveRoom(FILE* stream, std::size_t count) {
    if (!stream->writing) {
        return nullptr;
    }
    if (static_cast<std::size_t>(stream->writeLimit - stream->writeNext) >= count) {
        return stream->writeNext;
    }
    // A request larger than the disk buffer passes makeRoom but fails the second test. It returns
    // nullptr without recording an error, so the stream can still be written by other calls.
    if (!makeRoom(stream, count) ||
        static_cast<std::size_t>(stream->writeLimit - stream->writeNext) < count) {
        return nullptr;
    }
    return stream->writeNext;
}

char* fgets(char* text, int size, FILE* stream) {
    if (size <= 0) {
        return nullptr;
    }
    char* next = text;
    // One byte is set aside for the NUL: size 5 reads at most 4 bytes.
    std::size_t room = static_cast<std::size_t>(size) - 1;
    while (room > 0) {
        if (stream->readNext == stream->readLimit) {
            // Fetches a single byte, which also brings back the buffer parked by ungetc; the rest
            // of that buffer is then copied in bulk on the next round.
            const int c = readRefill(stream);
            if (c < 0) {
                break;
            }
            *next++ = static_cast<char>(c);
            --room;
            if (c == '\n') {
                break;
            }
            continue;
        }
        const std::size_t buffered = static_cast<std::size_t>(stream->readLimit - stream->readNext);
        const std::size_t span = buffered < room ? buffered : room;
        const void* lineEnd = std::memchr(stream->readNext, '\n', span);
        // The LF itself is taken too, hence the 1 added. With "ab\ncd" buffered and room for 10,
        // the LF is at offset 2 and 3 bytes are copied.
        const std::size_t take =
            lineEnd ? static_cast<std::size_t>(static_cast<const unsigned char*>(lineEnd) -
                                               stream->readNext) +
                          1
                    : span;
        std::memcpy(next, stream->readNext, take);
        next += take;
        stream->readNext += take;
        room -= take;
        if (lineEnd) {
            break;
        }
    }
    // With size 1 no byte was asked for, so finding none is not the end of the input and the text
    // becomes empty.
    if (next == text && size > 1) {
        return nullptr;
    }
    *next = '\0';
    return text;
}

int ungetc(int c, FILE* stream) {
    if (c < 0 || stream->holdsPushedBack || stream->writing) {
        return -1;
    }
    stream->pushedBack = static_cast<unsigned char>(c);
    // The buffered span is parked and the single byte takes its place, so that fgetc, fgets and
    // inputSpan need no special case for it. readRefill puts the span back once the byte is used
    // up.
    stream->savedNext = stream->readNext;
    stream->savedLimit = stream->readLimit;
    stream->readNext = &stream->pushedBack;
    stream->readLimit = &stream->pushedBack + 1;
    stream->holdsPushedBack = true;
    stream->endOfFile = false;
    return stream->pushedBack;
}

int remove(const char* name) {
    if (!name) {
        errno = EINVAL;
        return -1;
    }
    // A memory file hides a disk file of the same name. While it is held open the call fails here
    // and leaves the disk file alone.
    switch (removeMemoryFile(name)) {
        case RemoveResult::Removed:
            return 0;
        case RemoveResult::HeldOpen:
            errno = EBUSY;
            return -1;
        case RemoveResult::NoSuchFile:
            break;
    }
    // Files only: a directory of that name stays.
    return ::unlink(name) == 0 ? 0 : -1;
}

int discardMemoryFile(const char* name) {
    // The null test must come first, because the registry lookup builds a string from the name.
    return name && removeMemoryFile(name) == RemoveResult::Removed ? 0 : -1;
}

}  // namespace crt
