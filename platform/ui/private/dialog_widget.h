#pragma once

#include <QDialog>
#include <utility>
#include <vector>

#include "platform/ui/resource_tables.h"

class DialogUnits;
class QCloseEvent;
struct FrameData;

// The widget of a frame built from a dialog template: Qt's dialog with the template's
// title, size, place and controls, in the system font's dialog units. A push button
// issues its id as a command to the frame's handlers; the Enter key presses the default
// push button; the Esc key issues command 2; closing the window dismisses it with 2.
// Touched on the GUI thread only.
class DialogWidget : public QDialog {
  public:
    // The result that closing the window dismisses it with, and the command that Esc issues.
    static constexpr unsigned short cancel = 2;

    DialogWidget(FrameData* frame, const IDialogResource& dialog, QWidget* owner);

    FrameData* frame() const { return frame_; }
    // The control with that id, or null.
    QWidget* control(unsigned long id) const;

    // Shows the dialog modal to the application; returns once it has been dismissed, with
    // the dialog hidden.
    void runModally();
    // Hides the dialog, ends its modal run, and keeps `result`.
    void dismiss(unsigned short result);
    unsigned short result() const { return result_; }

  protected:
    // Reached by the Esc key.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    int windowHeight(const IDialogResource& dialog, const DialogUnits& units) const;
    QWidget* addControl(const IDialogControlResource& control, const DialogUnits& units);
    void placeOnDesktop(const IDialogRectangle& place, const DialogUnits& units);

    FrameData* frame_;
    std::vector<std::pair<unsigned long, QWidget*>> controls_;
    unsigned short result_ = 0;
    bool dismissing_ = false;
};
