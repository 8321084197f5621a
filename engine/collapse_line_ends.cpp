#include "engine/collapse_line_ends.h"

namespace {

bool joinsRun(int c) { return c == '\r' || c == '\n' || c == ' '; }

}  // namespace

void collapseLineEnds(crt::FILE* input, crt::FILE* output) {
    bool inRun = false;
    for (int c = crt::fgetc(input); !crt::feof(input); c = crt::fgetc(input)) {
        if (joinsRun(c)) {
            if (!inRun) {
                crt::fputc(' ', output);
            }
            inRun = true;
        } else {
            crt::fputc(c, output);
            inRun = false;
        }
    }
}
