#include "platform/ui/private/view_import.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

#include "platform/base/iexception.h"
#include "platform/thread/ithread.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/document_filling.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/view_text.h"
#include "platform/ui/private/view_widget.h"
#include "platform/ui/private/window_data.h"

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
    QAbstractTextDocumentLayout* layout = nullptr;
    bool layoutWasQuiet = false;  // its signals were blocked already
    std::optional<QTextCursor> at;
    bool changed = false;  // the first piece went in: the change is open for undo
    bool intoEmptyView = false;
    qsizetype roomChecked = 0;  // characters the document may grow to without a new look
};

ViewWidget* viewWidgetOf(IWindowData& view) {
    return static_cast<ViewWidget*>(view.widget.data());
}

// The view is not painted until the last piece is in: painting the growing text over and
// over costs the GUI thread time and memory while the document is at its largest (and Qt's
// paint threads can then fail to start and hang the painting). Nor does it follow the
// document's size piece by piece: at each new size the view lays out the last lines of the
// text to fit its scroll bar, which cost about as much as inserting the piece. The layout
// tells it once, at the end.
void begin(IWindowData& view, Insertion& insertion) {
    insertion.edit = viewWidgetOf(view);
    insertion.edit->lockText();
    insertion.edit->setUpdatesEnabled(false);
    insertion.layout = insertion.edit->document()->documentLayout();
    insertion.layoutWasQuiet = insertion.layout->blockSignals(true);
    insertion.at = insertion.edit->textCursor();
    insertion.intoEmptyView = insertion.edit->document()->isEmpty();
}

// Qt's document does not survive running out of memory half-way through an insertion, so
// the storage that the pieces may make it take (its text doubles its buffer as it grows),
// and some to spare for painting, must be there before they go in: checked whenever the
// text has doubled since the last look; std::bad_alloc otherwise, with the document
// untouched.
constexpr std::size_t spareBytes = std::size_t{32} << 20;

void ensureRoomFor(Insertion& insertion, qsizetype characters) {
    const qsizetype needed = insertion.edit->document()->characterCount() + characters;
    if (needed <= insertion.roomChecked)
        return;
    const qsizetype checked = 2 * needed;
    void* room = std::malloc(2 * sizeof(QChar) * static_cast<std::size_t>(checked) + spareBytes);
    if (!room)
        throw std::bad_alloc();
    std::free(room);
    insertion.roomChecked = checked;
}

// Every piece joins the change of the first one, so that one undo takes out the whole
// import.
void insertPiece(Insertion& insertion, const QString& text) {
    if (text.isEmpty())
        return;
    ensureRoomFor(insertion, text.size());
    QTextCursor& at = *insertion.at;
    if (insertion.changed)
        at.joinPreviousEditBlock();
    else
        at.beginEditBlock();
    insertViewText(at, text);
    at.endEditBlock();
    insertion.changed = true;
}

void finish(Insertion& insertion) {
    insertion.at.reset();
    if (!insertion.layoutWasQuiet) {
        QAbstractTextDocumentLayout& layout = *insertion.layout;
        layout.blockSignals(false);
        emit layout.documentSizeChanged(layout.documentSize());
        emit layout.update();
    }
    insertion.edit->setUpdatesEnabled(true);
    insertion.edit->unlockText();
}

// An import into an empty view (the workers empty it first) is taken back by emptying it
// again, which also gives its storage back at once, before the view is painted again: an
// import fails mostly for want of memory. Otherwise one undo takes the pieces out.
void takeBack(Insertion& insertion) {
    insertion.at.reset();
    if (insertion.changed && insertion.intoEmptyView)
        insertion.edit->clear();
    else if (insertion.changed)
        insertion.edit->undo();
    finish(insertion);
}

IAccessError accessError(const char* what, const std::string& name) {
    return IAccessError((what + name).c_str());
}

}  // namespace

// From a worker, the next piece is read and decoded while the GUI thread inserts the one
// before it. One piece at a time is queued, so that the GUI thread goes through its event
// loop between two pieces.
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
    std::optional<GuiCall> inserting;
    try {
        std::string next;
        for (;;) {
            // The last byte of the file is known to be the last only once the read
            // after it finds the end.
            if (!file.read(next))
                throw accessError("Unable to read file ", name);
            const std::size_t length = next.empty() ? piece.size() - 1 : piece.size();
            QString text = decoder.decode(piece.data(), length);
            if (inserting) {
                inserting->wait();
                if (IThread::stopRequested()) {
                    callOnGuiThread([&] { takeBack(insertion); });
                    return 0;
                }
            }
            // The piece's text goes as soon as it is in, so that the next piece can take
            // its storage.
            inserting.emplace([&insertion, text = std::move(text)]() mutable {
                insertPiece(insertion, text);
                text = QString();
            });
            inserted += static_cast<unsigned long>(length);
            if (next.empty())
                break;
            piece.swap(next);
        }
        inserting->wait();
    } catch (...) {
        inserting.reset();
        callOnGuiThread([&] { takeBack(insertion); });
        throw;
    }
    callOnGuiThread([&] { finish(insertion); });
    return inserted;
}
