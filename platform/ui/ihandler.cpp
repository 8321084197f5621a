/*
 * Links handlers and windows from both sides: a window's data lists its handlers, and a handler
 * lists its windows. Both lists are changed inside one GUI-thread call, so they stay in step. The
 * command and menu handlers check the event id before they downcast and leave other events
 * unhandled.
 */
#include "platform/ui/ihandler.h"

#include <algorithm>

#include "platform/ui/icommand_handler.h"
#include "platform/ui/imenu.h"
#include "platform/ui/imenu_handler.h"
#include "platform/ui/iwindow.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/window_data.h"

// Each call erases every entry of the last window, duplicates included, so the list shrinks and
// the loop ends.
IHandler::~IHandler() {
    while (!windows_.empty()) stopHandlingEventsFor(windows_.back());
}

IHandler& IHandler::handleEventsFor(IWindow* window) {
    if (!window)
        return *this;
    callOnGuiThread([&] {
        window->data()->handlers.push_back(this);
        windows_.push_back(window);
    });
    return *this;
}

IHandler& IHandler::stopHandlingEventsFor(IWindow* window) {
    callOnGuiThread([&] {
        auto& handlers = window->data()->handlers;
        handlers.erase(std::remove(handlers.begin(), handlers.end(), this), handlers.end());
        windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    });
    return *this;
}

bool ICommandHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() != commandEventId)
        return false;
    return command(static_cast<ICommandEvent&>(event));
}

bool IMenuHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() != menuShowingEventId)
        return false;
    auto& menuEvent = static_cast<IMenuEvent&>(event);
    return menuEvent.submenu() && menuShowing(menuEvent, *menuEvent.submenu());
}
