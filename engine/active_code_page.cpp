/*
 * Queries the process's code pages and picks the reference tables that go with one, with 437 as
 * the fallback in both steps.
 */
#include "engine/active_code_page.h"

#include "engine/table_set_437.h"
#include "engine/table_set_850.h"
#include "platform/os2/dos_query_cp.h"

namespace {

constexpr std::uint32_t kFallbackCodePage = 437;
constexpr int kCodePageRoom = 8;

}  // namespace

std::uint32_t activeCodePage() {
    std::uint32_t codePages[kCodePageRoom] = {};
    std::uint32_t returnedBytes = 0;
    // The size is given in bytes: 8 entries of 4 make 32.
    if (DosQueryCp(sizeof codePages, codePages, &returnedBytes) != 0) {
        return kFallbackCodePage;
    }
    return codePages[0];
}

const ReferenceTableSet& referenceTablesFor(std::uint32_t codePage) {
    return codePage == 850 ? tableSet850 : tableSet437;
}
