/*
 * An application-wide event filter looks up key presses in the accelerator table of the watched
 * widget's frame and turns a match into a command. Qt sends a ShortcutOverride ahead of the
 * KeyPress; the filter consumes both, but only the KeyPress issues the command. The first matching
 * entry in table order wins, and a key without a match goes on to the widget.
 */
#include "platform/ui/private/accelerator_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include "platform/ui/private/frame_data.h"

namespace {

// The character a key event stands for, as the accelerator table names it; 0 for none.
unsigned characterOf(const QKeyEvent& event) {
    const int key = event.key();
    // Qt reports the same key code for both cases of a letter, so Shift alone decides: Key_C gives
    // 'c', with Shift 'C'. Caps Lock has no effect.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const bool upper = event.modifiers().testFlag(Qt::ShiftModifier);
        return static_cast<unsigned>((upper ? 'A' : 'a') + (key - Qt::Key_A));
    }
    if (key >= 0x20 && key < 0x7F)
        return static_cast<unsigned>(key);
    return 0;
}

unsigned modifiersOf(const QKeyEvent& event, bool withShift) {
    unsigned modifiers = noModifier;
    if (event.modifiers().testFlag(Qt::AltModifier))
        modifiers |= altKey;
    if (event.modifiers().testFlag(Qt::ControlModifier))
        modifiers |= ctrlKey;
    if (withShift && event.modifiers().testFlag(Qt::ShiftModifier))
        modifiers |= shiftKey;
    return modifiers;
}

const IAcceleratorEntry* matchingEntry(const FrameData& frame, const QKeyEvent& event) {
    if (!frame.accelerators)
        return nullptr;
    for (std::size_t i = 0; i < frame.accelerators->entryCount; ++i)
        if (acceleratorMatches(frame.accelerators->entries[i], event))
            return &frame.accelerators->entries[i];
    return nullptr;
}

class AcceleratorFilter : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool override = event->type() == QEvent::ShortcutOverride;
        // The filter also sees events sent to windows and other objects; only widgets lead to a
        // frame.
        if ((!override && event->type() != QEvent::KeyPress) || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        FrameData* frame = frameDataOf(static_cast<QWidget*>(watched));
        const IAcceleratorEntry* entry = frame ? matchingEntry(*frame, *key) : nullptr;
        if (!entry)
            return false;
        // Claiming the override keeps the key from shortcuts and menu mnemonics; the
        // key press that follows issues the command.
        key->accept();
        // A held key issues its command once; its repeats are still consumed, so they don't reach
        // the widget.
        if (!override && !key->isAutoRepeat())
            issueCommand(frame, entry->command);
        return true;
    }
};

}  // namespace

bool acceleratorMatches(const IAcceleratorEntry& entry, const QKeyEvent& event) {
    if (entry.kind == IAcceleratorKind::virtualKey) {
        // Only F1 to F12 can match; vkF1 + 2 is compared with Qt::Key_F3.
        if (entry.key < vkF1 || entry.key > vkF12)
            return false;
        return event.key() == Qt::Key_F1 + static_cast<int>(entry.key - vkF1) &&
               modifiersOf(event, true) == entry.modifiers;
    }
    const unsigned character = characterOf(event);
    // The zero test keeps an entry whose key is 0 from matching keys without a character. Shift is
    // left out on both sides, since the character already reflects it.
    return character != 0 && character == entry.key &&
           modifiersOf(event, false) == (entry.modifiers & (altKey | ctrlKey));
}

void installAcceleratorFilter() {
    static AcceleratorFilter* filter = nullptr;
    if (filter)
        return;
    // Needs an existing QApplication, which becomes the filter's parent.
    filter = new AcceleratorFilter(qApp);
    qApp->installEventFilter(filter);
}
