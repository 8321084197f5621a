// Frame geometry on a desktop that decorates its windows (run under Xvfb with twm by
// tests/support/x_session.sh): a hidden frame has no title bar or border yet, and the size
// and position asked for before it is shown must hold for the decorated frame, so that
// saving and restoring the geometry does not grow or move the window each time.
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include "platform/ui/iframe_window.h"
#include "platform/ui/private/window_widget.h"
#include "tests/platform/ui/test_resources.h"

class DecoratedFrameTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // A skip here would hide a broken X session: x_session.sh always gives one.
        QVERIFY2(QGuiApplication::platformName() == "xcb",
                 "needs an X server with a window manager (tests/support/x_session.sh --wm)");
        test_resources::install();
    }

    void geometryAskedForBeforeShowHoldsForTheDecoratedFrame() {
        IFrameWindow frame(IResourceId(test_resources::frameId), IFrameWindow::defaultStyle() |
                                                                     IFrameWindow::titleBar |
                                                                     IFrameWindow::systemMenu);
        frame.sizeTo(ISize(500, 320));
        frame.moveTo(IPoint(100, 100));
        frame.show();
        QWidget* widget = widgetOf(&frame);
        QTRY_VERIFY(widget->frameGeometry().size() != widget->geometry().size());
        QTRY_COMPARE(frame.size(), ISize(500, 320));
        QTRY_COMPARE(frame.position(), IPoint(100, 100));
        QVERIFY(widget->height() < 320);

        // What the profile saves and loads again.
        const ISize size = frame.size();
        const IPoint position = frame.position();
        frame.sizeTo(size);
        frame.moveTo(position);
        QTRY_COMPARE(frame.size(), size);
        QTRY_COMPARE(frame.position(), position);
    }
};

QTEST_MAIN(DecoratedFrameTest)
#include "decorated_frame_test.moc"
