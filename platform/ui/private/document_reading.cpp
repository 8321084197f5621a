/*
 * Appends a run of a document's characters to a string, straight from the fragments of Qt's
 * storage, and returns the position to continue from, or -1 once the end is reached.
 */
#include "platform/ui/private/document_reading.h"

#include <private/qtextdocument_p.h>

#include <QString>
#include <QStringView>
#include <QTextDocument>
#include <algorithm>

int appendDocumentText(const QTextDocument& document, int from, int characters, QString& text) {
    const QTextDocumentPrivate& storage = *QTextDocumentPrivate::get(&document);
    // The storage's last character is the final block's end mark, which is not text.
    const int end = storage.length() - 1;
    if (from < 0 || from >= end)
        return -1;
    // A shared copy of the storage: its characters stay where they are.
    const QString buffer = storage.buffer();
    const QChar* const characterStore = buffer.constData();
    int at = from;
    int left = characters;
    QTextDocumentPrivate::FragmentIterator fragment = storage.find(at);
    int fragmentStart = fragment.position();
    while (at < end && left > 0) {
        const int size = static_cast<int>(fragment->size_array[0]);
        const int offset = at - fragmentStart;
        // Entering a 10-character fragment at offset 4 takes at most 6; the document's end or the
        // remaining count may cut it shorter.
        const int taken = std::min({size - offset, end - at, left});
        text.append(QStringView(characterStore + fragment->stringPosition + offset, taken));
        at += taken;
        left -= taken;
        if (offset + taken == size) {
            ++fragment;
            fragmentStart += size;
        }
    }
    return at < end ? at : -1;
}
