/*
 * Holds the editor read-only while its lock count is above zero, and builds the selection's
 * clipboard data as plain text.
 */
#include "platform/ui/private/view_widget.h"

#include <QMimeData>
#include <QTextCursor>

#include "platform/ui/private/view_text.h"

void ViewWidget::lockText() {
    // A nested lock must not save the read-only state that the first one set.
    if (locks_++ == 0) {
        readOnlyBeforeLock_ = isReadOnly();
        setReadOnly(true);
    }
}

void ViewWidget::unlockText() {
    if (locks_ > 0 && --locks_ == 0)
        setReadOnly(readOnlyBeforeLock_);
}

QMimeData* ViewWidget::createMimeDataFromSelection() const {
    QString text = textCursor().selectedText();
    for (QChar& character : text) {
        // Qt's selectedText() gives a block's end as U+2029.
        if (character == QChar(lineSeparator) || character == QChar::ParagraphSeparator)
            character = u'\n';
    }
    auto* mime = new QMimeData;
    mime->setText(text);
    return mime;
}
