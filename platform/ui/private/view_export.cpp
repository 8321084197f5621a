#include "platform/ui/private/view_export.h"

#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "platform/replace_file/file_replacement.h"
#include "platform/thread/ithread.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/document_reading.h"
#include "platform/ui/private/encoding_pipeline.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/view_text.h"
#include "platform/ui/private/view_widget.h"
#include "platform/ui/private/window_data.h"

namespace {

// Characters of a piece: enough that handing pieces on costs little beside encoding
// them, few enough that filling every free slot costs the GUI thread a fraction of a
// millisecond. The first pieces are smaller and double up to that, since the writing
// waits for the first one.
constexpr int pieceCharacters = 1 << 17;
constexpr int firstPieceCharacters = 1 << 13;

// Where the copying stands between two calls: a document position, not a block, since a
// block would not survive a change to the document.
struct Copying {
    ViewWidget* edit = nullptr;
    int revision = 0;
    int next = 0;  // the position of the next character to copy; -1 when all are copied
    bool restarted = false;
    std::size_t bound = 0;
    int piece = firstPieceCharacters;  // the size of the next piece
};

void startOver(Copying& copying) {
    const QTextDocument& document = *copying.edit->document();
    copying.revision = document.revision();
    copying.next = 0;
    copying.restarted = true;
    copying.bound = documentBytesBound(document);
}

// Copies the next pieces into the taken slots' `texts`, one each, and gives each one on
// as soon as it is filled, so that encoding it begins at once; the slots left over go
// back. On the GUI thread.
void copyPieces(Copying& copying, const std::vector<QString*>& texts, EncodingPipeline& pipeline) {
    const QTextDocument& document = *copying.edit->document();
    const bool changed = document.revision() != copying.revision;
    if (changed)
        startOver(copying);
    for (QString* text : texts) {
        if (changed || copying.next < 0) {
            pipeline.putBack(text);
            continue;
        }
        copying.next = appendDocumentText(document, copying.next, copying.piece, *text);
        copying.piece = std::min(2 * copying.piece, pieceCharacters);
        pipeline.give(text);
    }
}

ViewWidget* viewWidgetOf(IWindowData& view) {
    return static_cast<ViewWidget*>(view.widget.data());
}

// All pieces in one string.
class WholeBytes : public ExportBytes {
  public:
    explicit WholeBytes(std::string& bytes) : bytes_(bytes) {}
    bool write(std::string_view bytes) override {
        bytes_.append(bytes);
        return true;
    }
    bool restart(std::size_t bound) override {
        bytes_.clear();
        bytes_.reserve(bound);
        return true;
    }

  private:
    std::string& bytes_;
};

// The pieces into a file as they come, and their count.
class FileBytes : public ExportBytes {
  public:
    explicit FileBytes(FileReplacement& file) : file_(file) {}
    bool write(std::string_view bytes) override {
        size_ += bytes.size();
        return file_.append(bytes);
    }
    bool restart(std::size_t) override {
        size_ = 0;
        return file_.restart();
    }
    std::size_t size() const { return size_; }

  private:
    FileReplacement& file_;
    std::size_t size_ = 0;
};

// Once the text changed, what was written of it is void.
bool restartIfChanged(Copying& copying, EncodingPipeline& pipeline, ExportBytes& bytes) {
    if (!copying.restarted)
        return true;
    copying.restarted = false;
    return pipeline.finish() && bytes.restart(copying.bound);
}

// Copies the whole text into the pipeline, call after call, starting again whenever it
// changed; false when it stopped before the end (the program ending, a failed write).
// Between two calls only: a text of one call is always copied whole.
bool copyAll(Copying& copying, EncodingPipeline& pipeline, ExportBytes& bytes) {
    std::vector<QString*> texts;
    do {
        if (!restartIfChanged(copying, pipeline, bytes))
            return false;
        pipeline.takeFreeSlots(texts);
        callOnGuiThread([&] { copyPieces(copying, texts, pipeline); });
    } while ((copying.next >= 0 || copying.restarted) && !pipeline.failed() &&
             !IThread::stopRequested());
    return copying.next < 0 && !copying.restarted;
}

}  // namespace

bool exportTextInPieces(IWindowData& view, int format, ExportBytes& bytes) {
    const CodePageTable& page = activeCodePageTable();
    EncodingPipeline pipeline(
        [&page, format](const QString& text, std::string& out) {
            appendBytesOfViewText(page, text, format, out);
        },
        [&bytes](std::string_view piece) { return bytes.write(piece); });
    Copying copying;
    const bool empty = onGuiThread<bool>([&] {
        copying.edit = viewWidgetOf(view);
        if (copying.edit->document()->characterCount() <= 1)
            return true;
        copying.edit->lockText();
        startOver(copying);
        return false;
    });
    if (empty)
        return false;
    bool copied;
    try {
        copied = copyAll(copying, pipeline, bytes);
    } catch (...) {
        // Storage ran out, say: the text is the user's again all the same.
        callOnGuiThread([&] { copying.edit->unlockText(); });
        throw;
    }
    callOnGuiThread([&] { copying.edit->unlockText(); });
    // Also when the copying stopped early: what encoding or writing threw goes on from here.
    const bool finished = pipeline.finish();
    return copied && finished;
}

bool exportTextInPieces(IWindowData& view, int format, std::string& bytes) {
    WholeBytes whole(bytes);
    if (exportTextInPieces(view, format, whole))
        return true;
    bytes.clear();
    return false;
}

unsigned long exportTextToFile(IWindowData& view, int format, const std::string& name,
                               std::string_view ending) {
    FileReplacement file(name);
    if (file.failed())
        return 0;
    FileBytes bytes(file);
    if (!exportTextInPieces(view, format, bytes) || !file.append(ending) || !file.commit())
        return 0;
    return static_cast<unsigned long>(bytes.size());
}
