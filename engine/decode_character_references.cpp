/*
 * Turns the character references in the text into single bytes of the chosen code page. copyUntil
 * moves the plain text in bulk up to each "&"; decodeReference then collects what follows in
 * text_, looks it up and writes either the row's byte or the collected text. Both sets of indexes
 * are constants built at compile time, so a conversion only picks one. One ReferencePass serves
 * the whole input and refills text_ for each reference.
 */
#include "engine/decode_character_references.h"

#include <cstring>

#include "engine/active_code_page.h"
#include "engine/chain_files.h"
#include "engine/copy_until.h"
#include "engine/entity_index.h"
#include "engine/file_to_file_pass.h"
#include "engine/table_set_437.h"
#include "engine/table_set_850.h"
#include "platform/crt/stream.h"

namespace {

bool isLetterOrDigit(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int upperCase(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

struct IndexedTables {
    EntityIndex<256> named;
    EntityIndex<512> decimal;
    EntityIndex<512> hexadecimal;
};

constexpr IndexedTables indexTables(const ReferenceTableSet& tables) {
    return {EntityIndex<256>(tables.named), EntityIndex<512>(tables.decimal),
            EntityIndex<512>(tables.hexadecimal)};
}

constexpr IndexedTables kIndexed437 = indexTables(tableSet437);
constexpr IndexedTables kIndexed850 = indexTables(tableSet850);

// Compares the address of the set that referenceTablesFor picks, so the choice by code page is
// made there alone; any set but tableSet850 gets the 437 indexes.
const IndexedTables& indexedTablesFor(std::uint32_t codePage) {
    return &referenceTablesFor(codePage) == &tableSet850 ? kIndexed850 : kIndexed437;
}

class ReferencePass {
  public:
    ReferencePass(crt::FILE* input, crt::FILE* output, const IndexedTables& tables)
        : input_(input), output_(output), tables_(tables) {}

    void run() {
        while (copyUntil(input_, output_, '&')) {
            decodeReference();
        }
        crt::fputc('\n', output_);
    }

  private:
    bool ended() { return crt::feof(input_) != 0; }

    void append(int c) {
        text_[length_++] = static_cast<char>(c);
        text_[length_] = '\0';
    }

    // Reads past the zeros that lead a number; none of them is stored.
    int skipZeros(int c) {
        while (c == '0') {
            c = crt::fgetc(input_);
        }
        return c;
    }

    // Brings a number to the one spelling that is looked up: "&#x00e9;" is collected as "&#XE9".
    // Names keep their case.
    void decodeReference() {
        length_ = 0;
        append('&');
        bool hexadecimal = false;
        int c = crt::fgetc(input_);
        if (c == '#') {
            append('#');
            c = skipZeros(crt::fgetc(input_));
            if (c == 'x' || c == 'X') {
                append('X');
                hexadecimal = true;
                c = skipZeros(crt::fgetc(input_));
            }
        }
        // The limit counts the "&": of "&abcdefghijk" the text keeps "&abcdefghi", and "j" goes
        // back to the input.
        while (isLetterOrDigit(c) && length_ < kReferenceTextLimit && !ended()) {
            append(hexadecimal ? upperCase(c) : c);
            c = crt::fgetc(input_);
        }
        bool semicolon = false;
        if (!ended()) {
            if (c == ';') {
                semicolon = true;
            } else {
                // This byte is plain text or the "&" of the next reference, so copyUntil must meet
                // it again.
                crt::ungetc(c, input_);
            }
        }
        const EntityEntry* row = lookUp();
        if (row) {
            crt::fputc(row->value, output_);
            return;
        }
        // An unknown number comes back without its leading zeros and with its hexadecimal letters
        // in upper case.
        crt::fputs(text_, output_);
        if (semicolon) {
            crt::fputc(';', output_);
        }
    }

    // A numeric text only ever matches in its own table, since no name starts with "&#".
    const EntityEntry* lookUp() const {
        const EntityEntry* row = nullptr;
        // "&#X" begins with "&#" too, so it has to be tested first.
        if (std::strncmp(text_, "&#X", 3) == 0) {
            row = tables_.hexadecimal.find(text_);
        } else if (std::strncmp(text_, "&#", 2) == 0) {
            row = tables_.decimal.find(text_);
        }
        return row ? row : tables_.named.find(text_);
    }

    crt::FILE* input_;
    crt::FILE* output_;
    const IndexedTables& tables_;
    char text_[kReferenceTextLimit + 1] = {};
    std::size_t length_ = 0;
};

}  // namespace

PassResult decodeCharacterReferences(std::uint32_t codePage) {
    const IndexedTables& tables = indexedTablesFor(codePage);
    return runFileToFilePass(
        kDecodedFile, "wb type=memory", kTagFreeFile, "rb type=memory",
        [&](crt::FILE* input, crt::FILE* output) { ReferencePass(input, output, tables).run(); });
}
