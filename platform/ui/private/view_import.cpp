#include "platform/ui/private/view_import.h"

#include "platform/base/iexception.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/view_text.h"
#include "platform/ui/private/view_widget.h"
#include "platform/ui/private/window_data.h"

#include <QTextCursor>

#include <cstdio>
#include <optional>

namespace {

// Bytes read and decoded at a time: a piece costs the GUI thread a few milliseconds.
constexpr std::size_t pieceBytes = std::size_t{1} << 20;

class InputFile {
  public:
    explicit InputFile(const std::string& name) : file_(std::fopen(name.c_str(), "rb")) {}
    ~InputFile() {
        if (file_)
            std::fclose(file_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // The next piece of the file, empty at its end; false on a read error.
    bool read(std::string& piece) {
        piece.resize(pieceBytes);
        const std::size_t got = std::fread(&piece[0], 1, pieceBytes, file_);
        piece.resize(got);
        return got == pieceBytes || !std::ferror(file_);
    }

  private:
    std::FILE* file_;
};

// What the GUI thread keeps from one piece to the next. The cursor follows any change to
// the document; it is made and dropped on the GUI thread, since a cursor belongs to its
// document.
struct Insertion {
    ViewWidget* edit = nullptr;
    std::optional<QTextCursor> at;
    bool changed = false;  // the first piece went in: the change is open for undo
};

ViewWidget* viewWidgetOf(IWindowData& view) {
    return static_cast<ViewWidget*>(view.widget.data());
}

void begin(IWindowData& view, Insertion& insertion) {
    insertion.edit = viewWidgetOf(view);
    insertion.edit->lockText();
    insertion.at = insertion.edit->textCursor();
}

// Every piece joins the change of the first one, so that one undo takes out the whole
// import.
void insertPiece(Insertion& insertion, const QString& text) {
    if (text.isEmpty())
        return;
    QTextCursor& at = *insertion.at;
    if (insertion.changed)
        at.joinPreviousEditBlock();
    else
        at.beginEditBlock();
    at.insertText(text);
    at.endEditBlock();
    insertion.changed = true;
}

void finish(Insertion& insertion) {
    insertion.at.reset();
    insertion.edit->unlockText();
}

void takeBack(Insertion& insertion) {
    if (insertion.changed)
        insertion.edit->undo();
    finish(insertion);
}

IAccessError accessError(const char* what, const std::string& name) {
    return IAccessError((what + name).c_str());
}

}  // namespace

unsigned long importFileInPieces(IWindowData& view, const std::string& name, int format) {
    InputFile file(name);
    if (!file.isOpen())
        throw accessError("Unable to open file ", name);
    std::string piece;
    if (!file.read(piece))
        throw accessError("Unable to read file ", name);
    if (piece.size() < 2)
        throw accessError("File too short: ", name);

    ViewTextDecoder decoder(activeCodePageTable(), format);
    Insertion insertion;
    callOnGuiThread([&] { begin(view, insertion); });
    unsigned long inserted = 0;
    try {
        std::string next;
        for (;;) {
            // The last byte of the file is known to be the last only once the read
            // after it finds the end.
            if (!file.read(next))
                throw accessError("Unable to read file ", name);
            const std::size_t length = next.empty() ? piece.size() - 1 : piece.size();
            const QString text = decoder.decode(piece.data(), length);
            callOnGuiThread([&] { insertPiece(insertion, text); });
            inserted += static_cast<unsigned long>(length);
            if (next.empty())
                break;
            piece.swap(next);
        }
    } catch (...) {
        callOnGuiThread([&] { takeBack(insertion); });
        throw;
    }
    callOnGuiThread([&] { finish(insertion); });
    return inserted;
}
