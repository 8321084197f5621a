/*
 * Asks Qt's clipboard on the GUI thread whether it holds text; a null mime object counts as no
 * text.
 */
#include "platform/ui/iclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/ui/private/gui_thread.h"

bool clipboardHasTextFormat() {
    return onGuiThread<bool>([] {
        ensureGuiApplication();
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        return mime && mime->hasText();
    });
}
