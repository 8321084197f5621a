/*
 * Answers the code page query from the environment variable CODEPAGE, which is read and parsed
 * anew on each call. The parser fills a local array, and the caller's buffer is written only after
 * the whole list has proved valid and room for at least one number is known. A failed call
 * therefore changes nothing the caller sees.
 */
#include "platform/os2/dos_query_cp.h"

#include <cstddef>
#include <cstdlib>

namespace {

constexpr std::size_t kMostCodePages = 16;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Parses "850,437" (blanks around a number allowed) into numbers; false for anything else,
// an empty entry, a number above 2^32 - 1 or more than kMostCodePages entries.
bool parseCodePageList(const char* text, std::uint32_t* numbers, std::size_t* count) {
    *count = 0;
    const char* next = text;
    for (;;) {
        while (isBlank(*next)) {
            ++next;
        }
        // Each pass must start at a digit, so "", "850," and "850,,437" all fail here, as does a
        // 17th entry.
        if (*next < '0' || *next > '9' || *count == kMostCodePages) {
            return false;
        }
        std::uint64_t number = 0;
        for (; *next >= '0' && *next <= '9'; ++next) {
            number = number * 10 + static_cast<std::uint64_t>(*next - '0');
            // Checked after each digit, so number is at most 4294967295 before the next step and
            // the 64-bit product cannot overflow. 4294967295 passes; 4294967296 is refused.
            if (number > UINT32_MAX) {
                return false;
            }
        }
        numbers[(*count)++] = static_cast<std::uint32_t>(number);
        while (isBlank(*next)) {
            ++next;
        }
        if (*next == '\0') {
            return true;
        }
        if (*next++ != ',') {
            return false;
        }
    }
}

}  // namespace

std::uint32_t DosQueryCp(std::uint32_t bufferBytes, std::uint32_t* codePages,
                         std::uint32_t* returnedBytes) {
    const char* setting = std::getenv("CODEPAGE");
    std::uint32_t numbers[kMostCodePages];
    std::size_t count = 0;
    if (!setting || !parseCodePageList(setting, numbers, &count)) {
        return kNoCodePageList;
    }
    // Rounds down to whole numbers: 10 bytes hold two, so "850,437,1252" stores 850 and 437 and
    // reports 8 bytes.
    const std::size_t room = bufferBytes / sizeof(std::uint32_t);
    if (room == 0) {
        return kCodePageListTooSmall;
    }
    const std::size_t stored = count < room ? count : room;
    for (std::size_t i = 0; i < stored; ++i) {
        codePages[i] = numbers[i];
    }
    *returnedBytes = static_cast<std::uint32_t>(stored * sizeof(std::uint32_t));
    return 0;
}
