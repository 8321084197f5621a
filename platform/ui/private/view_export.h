#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct IWindowData;

// Where an export's bytes go, piece after piece, in order: write() on the thread that
// writes them, restart() on the exporting thread while none is being written.
class ExportBytes {
  public:
    virtual ~ExportBytes() = default;
    // The next piece; false when it cannot go where it should (the export stops).
    virtual bool write(std::string_view bytes) = 0;
    // The pieces written so far are void: the bytes start again (as they do at first),
    // with room for `bound` bytes where that helps. False as for write.
    virtual bool restart(std::size_t bound) = 0;
};

// The text view's whole text as bytes, each line end as CR LF (format 0) or LF (format 1),
// given to `bytes`; false when the view holds no text.
//
// The GUI thread only copies the text out of the view, a few pieces at a time, with the
// text locked against the user meanwhile; helper threads encode the pieces, several at
// once, and one of them writes them in their order. Should the text change all the same
// between two copies, the bytes start again, so that they are always one state of the
// text. When the program is ending (IThread::stopRequested) or a write fails, it stops
// between two copies: false. What encoding or writing throws (std::bad_alloc, say) is
// thrown on, the text unlocked first.
bool exportTextInPieces(IWindowData& view, int format, ExportBytes& bytes);
// The same into one string; false leaves it empty.
bool exportTextInPieces(IWindowData& view, int format, std::string& bytes);

// The text, then `ending`, as the new contents of the file `name`, replaced as
// replaceFile says (replace_file.h): the pieces are written as they are encoded, into a
// temporary file wherever the file may be replaced by one. The byte count of the text; 0,
// with the file as it was, when the view holds no text, the program is ending or the
// file cannot be written.
unsigned long exportTextToFile(IWindowData& view, int format, const std::string& name,
                               std::string_view ending);
