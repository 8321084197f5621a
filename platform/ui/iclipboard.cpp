/*
 * Asks Qt's clipboard, on the GUI thread, whether it holds text; no clipboard data counts as none.
 */
#include "platform/ui/iclipboard.h"

#include "platform/ui/private/gui_thread.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool clipboardHasTextFormat() {
    return onGuiThread<bool>([] {
        ensureGuiApplication();
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        return mime && mime->hasText();
    });
}
