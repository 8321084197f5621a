/*
 * Shows help for the highlighted menu entry in the frame's status bar. The constructor registers a
 * listener, keyed by this object, in the frame's data; it receives an entry id and looks it up in
 * the user string resources. The raw text is kept for text(), and the decoded text goes to the
 * label.
 */
#include "platform/ui/iinfo_area.h"

#include <QLabel>
#include <QStatusBar>
#include <algorithm>

#include "platform/ui/iapplication.h"
#include "platform/ui/iframe_window.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/frame_data.h"
#include "platform/ui/private/gui_thread.h"

namespace {

struct InfoAreaData : IWindowData {
    using IWindowData::IWindowData;
    FrameData* frame = nullptr;
    IString text;
};

}  // namespace

IInfoArea::IInfoArea(IFrameWindow* frame, unsigned long id) : IWindow(new InfoAreaData(id)) {
    callOnGuiThread([&] {
        auto* info = static_cast<InfoAreaData*>(data());
        info->frame = static_cast<FrameData*>(frame->data());
        auto* label = new QLabel;
        label->setTextFormat(Qt::PlainText);
        info->widget = label;
        info->frame->mainWindow()->statusBar()->addWidget(label, 1);
        info->frame->highlightListeners.emplace_back(this, [info, label](long entryId) {
            const IStringResource* help =
                entryId < 0 ? nullptr
                            : IApplication::currentApplication().userResourceLibrary().string(
                                  static_cast<unsigned long>(entryId));
            info->text = help ? help->text : "";
            label->setText(activeCodePageTable().decode(info->text.asStdString()));
        });
    });
}

// The listener holds raw pointers to this object's data and label, so it must leave the frame's
// list before they go. The frame's data must still exist here.
IInfoArea::~IInfoArea() {
    callOnGuiThread([&] {
        auto* info = static_cast<InfoAreaData*>(data());
        auto& listeners = info->frame->highlightListeners;
        listeners.erase(
            std::remove_if(listeners.begin(), listeners.end(),
                           [this](const auto& listener) { return listener.first == this; }),
            listeners.end());
    });
}

IString IInfoArea::text() const {
    return onGuiThread<IString>([&] { return static_cast<InfoAreaData*>(data())->text; });
}
