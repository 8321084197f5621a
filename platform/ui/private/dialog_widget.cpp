#include "platform/ui/private/dialog_widget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/ui/private/code_page.h"
#include "platform/ui/private/dialog_units.h"
#include "platform/ui/private/frame_data.h"

namespace {

// The old frame drew its title bar and border inside the template's rectangle, above the
// controls; here the window system draws them around the window, so the window leaves
// that strip out (about one line of the system font and the border).
constexpr int oldFrameDecorationUnits = 10;

// Dialog templates are written in code page 437.
QString templateText(const char* text) {
    return codePageTable(437).decode(text);
}

// "~" marks the mnemonic; a literal "&" must not become one.
QString buttonText(const char* text) {
    QString shown = templateText(text);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    shown.replace(QLatin1Char('~'), QLatin1Char('&'));
    return shown;
}

Qt::WindowFlags flagsFor(unsigned style) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (style & dialogTitleBar)
        flags |= Qt::WindowTitleHint;
    if (style & dialogSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// An entry field's margin lies around its rectangle, so that the rectangle holds a whole
// line of text: the room that the line edit's frame needs above and below its text.
int entryMarginOf(const QLineEdit& edit) {
    return std::max(0, (edit.sizeHint().height() - edit.fontMetrics().height() + 1) / 2);
}

}  // namespace

DialogWidget::DialogWidget(FrameData* frame, const IDialogResource& dialog, QWidget* owner)
    : QDialog(owner, flagsFor(dialog.style)), frame_(frame) {
    setWindowTitle(templateText(dialog.title));
    const DialogUnits units(fontMetrics());
    setFixedSize(units.toPixelsX(dialog.place.width), windowHeight(dialog, units));
    QWidget* previousStop = nullptr;
    for (std::size_t i = 0; i < dialog.controlCount; ++i) {
        QWidget* control = addControl(dialog.controls[i], units);
        if (!(dialog.controls[i].style & tabStop))
            continue;
        if (previousStop)
            setTabOrder(previousStop, control);
        previousStop = control;
    }
    placeOnDesktop(dialog.place, units);
}

QWidget* DialogWidget::control(unsigned long id) const {
    for (const auto& control : controls_)
        if (control.first == id)
            return control.second;
    return nullptr;
}

void DialogWidget::runModally() {
    setWindowModality(Qt::ApplicationModal);
    exec();
    // A loop ended from outside (the program ending its event loops) leaves it open.
    hide();
}

void DialogWidget::dismiss(unsigned short result) {
    result_ = result;
    dismissing_ = true;
    done(result);
    dismissing_ = false;
}

void DialogWidget::reject() {
    issueCommand(frame_, cancel);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    if (!dismissing_)
        dismiss(cancel);
    event->accept();
}

// Never so low that a control is cut off at the top.
int DialogWidget::windowHeight(const IDialogResource& dialog, const DialogUnits& units) const {
    const int strip = (dialog.style & dialogTitleBar) ? oldFrameDecorationUnits : 0;
    int height = units.toPixelsY(dialog.place.height - strip);
    for (std::size_t i = 0; i < dialog.controlCount; ++i) {
        const IDialogRectangle& place = dialog.controls[i].place;
        height = std::max(height, units.toPixelsY(place.y + place.height));
    }
    return height;
}

QWidget* DialogWidget::addControl(const IDialogControlResource& control, const DialogUnits& units) {
    QRect place = units.toWindowRect(control.place, height());
    QWidget* widget = nullptr;
    switch (control.kind) {
        case IDialogControlKind::pushButton: {
            auto* button = new QPushButton(buttonText(control.text), this);
            button->setDefault((control.style & defaultButton) != 0);
            const unsigned long id = control.id;
            connect(button, &QPushButton::clicked, this, [this, id] { issueCommand(frame_, id); });
            widget = button;
            break;
        }
        case IDialogControlKind::staticText: {
            auto* label = new QLabel(templateText(control.text), this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case IDialogControlKind::entryField: {
            auto* edit = new QLineEdit(templateText(control.text), this);
            const bool margin = (control.style & entryMargin) != 0;
            edit->setFrame(margin);
            if (margin) {
                const int room = entryMarginOf(*edit);
                place.adjust(-room, -room, room, room);
            }
            widget = edit;
            break;
        }
    }
    if (!(control.style & tabStop) && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocusPolicy(Qt::ClickFocus);
    widget->setGeometry(place);
    widget->setVisible((control.style & controlVisible) != 0);
    controls_.emplace_back(control.id, widget);
    return widget;
}

// The template places the frame's lower-left corner relative to the desktop: here the
// part of the screen that panels leave free.
void DialogWidget::placeOnDesktop(const IDialogRectangle& place, const DialogUnits& units) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->availableGeometry();
    const int frameHeight = height() + units.toPixelsY(oldFrameDecorationUnits);
    const int top = desktop.bottom() + 1 - units.toPixelsY(place.y) - frameHeight;
    move(desktop.left() + units.toPixelsX(place.x), std::max(desktop.top(), top));
}
