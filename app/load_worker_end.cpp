/*
 * Closes a load on the worker's own thread; enabling the menus comes last, so the view and title
 * are finished before they offer another load.
 */
#include "app/load_worker_end.h"

#include "app/main_window.h"
#include "app/set_menus_enabled.h"
#include "resources/resource_ids.h"

void endLoadWorker(MainWindow& frame, unsigned long eventId) {
    frame.view.moveCursorToLine(0);
    frame.postEvent(eventId, 0, 0);
    if (frame.sourceOpened == 0)
        frame.title.setViewText(IResourceId(strUnableToOpen));
    setMenusEnabled(frame, 1);
}
