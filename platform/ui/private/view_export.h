#pragma once

#include <string>

struct IWindowData;

// The text view's whole text as bytes, each line end as CR LF (format 0) or LF (format 1),
// in `bytes`; false (and `bytes` empty) when the view holds no text.
//
// Like the import (view_import.h), a big text is encoded piece after piece, each piece a
// call to the GUI thread, with the text locked against the user meanwhile; should the
// text change all the same between two pieces, the encoding starts again, so that the
// bytes are always one state of the text. When the program is ending
// (IThread::stopRequested) it stops between two pieces: false, and `bytes` empty.
bool exportTextInPieces(IWindowData& view, int format, std::string& bytes);
