#include "platform/ui/private/document_filling.h"

#include <private/qtextdocument_p.h>

#include <QString>
#include <QStringView>
#include <QTextCursor>
#include <QTextDocument>

// The formats as QTextCursor::insertText takes them: the characters' from before the
// selection goes, the blocks' from after.
void insertViewText(QTextCursor& at, const QString& text) {
    QTextCharFormat charFormat = at.charFormat();
    charFormat.clearProperty(QTextFormat::ObjectType);
    charFormat.clearProperty(QTextFormat::ObjectIndex);
    if (at.hasSelection())
        at.removeSelectedText();
    QTextDocumentPrivate& document = *QTextDocumentPrivate::get(at.document());
    QTextFormatCollection& formats = *document.formatCollection();
    const int charFormatIndex = formats.indexForFormat(charFormat);
    const int blockFormatIndex = formats.indexForFormat(at.blockFormat());
    const QStringView all(text);
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = all.indexOf(u'\n', start);
        const qsizetype stop = end < 0 ? all.size() : end;
        // The block's characters go in without a copy of their own: the document copies
        // them into its storage.
        if (stop > start)
            document.insert(at.position(),
                            QString::fromRawData(text.constData() + start, stop - start),
                            charFormatIndex);
        if (end < 0)
            break;
        document.insertBlock(at.position(), blockFormatIndex, charFormatIndex);
        start = end + 1;
    }
}
