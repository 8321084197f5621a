#include "platform/ui/private/view_export.h"

#include <QTextBlock>
#include <QTextDocument>

#include "platform/thread/ithread.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/view_text.h"
#include "platform/ui/private/view_widget.h"
#include "platform/ui/private/window_data.h"

namespace {

// Characters encoded at a time: a piece costs the GUI thread a few milliseconds.
constexpr int pieceCharacters = 1 << 20;

// Where the encoding stands between two pieces: a document position, not a block, since
// a block would not survive a change to the document.
struct Encoding {
    const CodePageTable* page = nullptr;
    int format = 0;
    ViewWidget* edit = nullptr;
    int revision = 0;
    int next = 0;  // the position of the next block to encode; -1 when all are done
};

void startOver(Encoding& encoding, std::string& bytes) {
    const QTextDocument& document = *encoding.edit->document();
    encoding.revision = document.revision();
    encoding.next = 0;
    bytes.clear();
    bytes.reserve(documentBytesBound(document));
}

// Encodes whole blocks from encoding.next on, until a piece's worth is done.
void encodePiece(Encoding& encoding, std::string& bytes) {
    const QTextDocument& document = *encoding.edit->document();
    if (document.revision() != encoding.revision)
        startOver(encoding, bytes);
    int encoded = 0;
    QTextBlock block = document.findBlock(encoding.next);
    for (; block.isValid() && encoded < pieceCharacters; block = block.next()) {
        if (block.position() != 0)
            bytes += encoding.format == 0 ? "\r\n" : "\n";
        const QString text = block.text();
        appendBytesOfViewText(*encoding.page, text, encoding.format, bytes);
        encoded += static_cast<int>(text.size()) + 1;
    }
    encoding.next = block.isValid() ? block.position() : -1;
}

ViewWidget* viewWidgetOf(IWindowData& view) {
    return static_cast<ViewWidget*>(view.widget.data());
}

}  // namespace

bool exportTextInPieces(IWindowData& view, int format, std::string& bytes) {
    Encoding encoding;
    encoding.page = &activeCodePageTable();
    encoding.format = format;
    const bool empty = onGuiThread<bool>([&] {
        encoding.edit = viewWidgetOf(view);
        if (encoding.edit->document()->characterCount() <= 1)
            return true;
        encoding.edit->lockText();
        startOver(encoding, bytes);
        return false;
    });
    if (empty) {
        bytes.clear();
        return false;
    }
    // Between two pieces only: a text of one piece is always written whole.
    do {
        callOnGuiThread([&] { encodePiece(encoding, bytes); });
    } while (encoding.next >= 0 && !IThread::stopRequested());
    callOnGuiThread([&] { encoding.edit->unlockText(); });
    if (encoding.next >= 0) {
        bytes.clear();
        return false;
    }
    return true;
}
