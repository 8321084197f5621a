#pragma once

#include <string>

struct IWindowData;

// The text view's import (IMultiLineEdit::importFromFile): inserts every byte of the file
// but the last at the view's cursor, replacing a selection, as one change for undo.
//
// Big files go in piece after piece, each piece a call to the GUI thread: from a worker
// the GUI thread runs its event loop between the pieces, so the window goes on answering,
// while the text stays locked against the user (ViewWidget::lockText) and the view waits
// with its painting until the last piece is in. From the GUI thread itself the pieces
// follow each other at once. The file is read and decoded on the calling thread.
//
// Throws IAccessError when the file cannot be opened or read or holds fewer than 2 bytes;
// nothing is inserted then. Returns the number of bytes inserted. When the program is
// ending (IThread::stopRequested) it stops between two pieces, takes back what it has
// inserted and returns 0.
unsigned long importFileInPieces(IWindowData& view, const std::string& name, int format);
