#pragma once

// The frame most window tests need: the test menu bar and a text view as its client.
#include <QTest>

#include "platform/ui/iframe_window.h"
#include "platform/ui/imenu.h"
#include "platform/ui/imulti_line_edit.h"
#include "platform/ui/private/window_widget.h"
#include "tests/platform/ui/test_resources.h"

struct TestFrame {
    TestFrame()
        : frame(IResourceId(test_resources::frameId),
                IFrameWindow::defaultStyle() | IFrameWindow::titleBar | IFrameWindow::systemMenu),
          view(101, &frame, &frame),
          menuBar(IResourceId(test_resources::frameId), &frame) {
        frame.setClient(&view);
    }

    // Shows the frame and gives the view the focus; false when the frame never showed.
    bool showWithFocusInView() {
        frame.show();
        const bool exposed = QTest::qWaitForWindowExposed(widgetOf(&frame));
        view.setFocus();
        return exposed;
    }

    IFrameWindow frame;
    IMultiLineEdit view;
    IMenuBar menuBar;
};
