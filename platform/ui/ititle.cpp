/*
 * Keeps the two parts of a frame's title and rebuilds the whole after every change. The setters
 * change a part and call update() in the same GUI-thread call, so no other GUI work sees one
 * without the other. The joined bytes are stored in the frame's data, and text() reads them back
 * through the frame.
 */
#include "platform/ui/ititle.h"

#include <QLatin1String>
#include <QString>

#include "platform/ui/iframe_window.h"
#include "platform/ui/iresource_library.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/frame_data.h"
#include "platform/ui/private/gui_thread.h"

namespace {

// Id 0 returns before any library is asked, so the default arguments need no installed tables.
IString stringOf(const IResourceId& id) {
    return id.id() == 0 ? IString() : id.resourceLibrary().loadString(id.id());
}

}  // namespace

ITitle::ITitle(IFrameWindow* frame, const IResourceId& objectText, const IResourceId& viewText,
               unsigned long /*viewNumber: not shown*/)
    : frame_(frame), objectText_(stringOf(objectText)), viewText_(stringOf(viewText)) {
    callOnGuiThread([&] { update(); });
}

ITitle::~ITitle() = default;

ITitle& ITitle::setObjectText(const char* text) {
    callOnGuiThread([&] {
        objectText_ = text;
        update();
    });
    return *this;
}

ITitle& ITitle::setObjectText(const IResourceId& text) {
    // Loaded before anything is changed: a missing string raises and leaves the title as it was.
    const IString loaded = stringOf(text);
    return setObjectText(loaded.c_str());
}

ITitle& ITitle::setViewText(const char* text) {
    callOnGuiThread([&] {
        viewText_ = text;
        update();
    });
    return *this;
}

ITitle& ITitle::setViewText(const IResourceId& text) {
    const IString loaded = stringOf(text);
    return setViewText(loaded.c_str());
}

IString ITitle::objectText() const {
    return onGuiThread<IString>([&] { return objectText_; });
}
IString ITitle::viewText() const {
    return onGuiThread<IString>([&] { return viewText_; });
}
IString ITitle::text() const {
    return frame_->titleText();
}

void ITitle::update() {
    // The separator appears only between two non-empty parts: "A" and "B" give "A - B", while "A"
    // and an empty part give "A".
    const char* const separator = !objectText_.isEmpty() && !viewText_.isEmpty() ? " - " : "";
    auto* frame = static_cast<FrameData*>(frame_->data());
    frame->titleText = objectText_ + separator + viewText_;
    // The parts are decoded separately because their encodings differ; decoding the joined bytes
    // in one go would garble one of them. Without a widget only the stored title changes.
    if (frame->widget)
        frame->widget->setWindowTitle(QString::fromUtf8(objectText_.asStdString()) +
                                      QLatin1String(separator) +
                                      activeCodePageTable().decode(viewText_.asStdString()));
}
