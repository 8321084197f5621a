#pragma once

#include <QMainWindow>
#include <functional>
#include <utility>
#include <vector>

#include "platform/base/istring.h"
#include "platform/ui/private/window_data.h"
#include "platform/ui/resource_tables.h"

class IWindow;

// The layer's data of a frame. The frame's widget is a QMainWindow: menu bar, status
// bar (the information area) and central widget (the client); or, for a frame built from
// a dialog template, a DialogWidget.
struct FrameData : IWindowData {
    using IWindowData::IWindowData;

    // Null for a frame built from a dialog template, which has no menu bar, information
    // area or client.
    QMainWindow* mainWindow() const { return qobject_cast<QMainWindow*>(widget.data()); }

    const IAcceleratorTableResource* accelerators = nullptr;
    IWindow* client = nullptr;
    IString titleText;
    // Told the id of each menu entry that the user highlights; -1 when the menus close.
    // Each listener is registered under its owner's address, which removes it.
    std::vector<std::pair<const void*, std::function<void(long)>>> highlightListeners;

    void announceHighlight(long id) const {
        for (const auto& listener : highlightListeners) listener.second(id);
    }
};

// The frame data of the frame that holds `widget`, or null.
FrameData* frameDataOf(QWidget* widget);
// Issues a command to the frame's command handlers, inside the guard.
void issueCommand(FrameData* frame, unsigned long commandId);
