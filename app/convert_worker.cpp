/*
 * Empties the view first, so a failed conversion does not leave the previous file's text under the
 * new title.
 */
#include "app/convert_html_file.h"
#include "app/load_worker_end.h"
#include "app/main_window.h"
#include "app/workers.h"

void convertWorker(MainWindow* frame, unsigned long eventId) {
    frame->view.removeAll();
    convertHtmlFile(*frame);
    endLoadWorker(*frame, eventId);
}
