// Save Settings and a restart on a real X server with a window manager that decorates the
// frame (run by x_session.sh under twm): the frame comes back exactly where it was and as
// large as it was, however often the settings are saved and loaded.
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "resources/resource_ids.h"
#include "tests/app/frame_widget.h"
#include "tests/app/geometry_to_string.h"

class SettingsGeometryTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs an X server with a window manager");
        useProgramResources();
        QVERIFY(folder.isValid());
        QVERIFY(QDir::setCurrent(folder.path()));
        qunsetenv("DELACER");
    }

    void theFrameComesBackWhereItWasSaved() {
        start();
        window->sizeTo(ISize(523, 347));
        window->moveTo(IPoint(137, 91));
        QTRY_COMPARE(window->size(), ISize(523, 347));
        QTRY_COMPARE(window->position(), IPoint(137, 91));

        for (int restart = 1; restart <= 2; ++restart) {
            saveSettings();
            QCOMPARE(ISize(Xsize, Ysize), ISize(523, 347));
            QCOMPARE(IPoint(Xpoint, Ypoint), IPoint(137, 91));
            start();
            QTRY_COMPARE(window->size(), ISize(523, 347));
            QTRY_COMPARE(window->position(), IPoint(137, 91));
        }
    }

  private:
    // A new main window, as at the start of the program, once the desktop has decorated it.
    void start() {
        window.reset();
        window = std::make_unique<MainWindow>(mainWindowResource);
        QTRY_VERIFY(frameWidgetOf(*window));
        QWidget* frame = frameWidgetOf(*window);
        QTRY_VERIFY(frame->frameGeometry().size() != frame->geometry().size());
    }
    void saveSettings() {
        ICommandEvent event(window.get(), cmdSaveSettings);
        QVERIFY(window->command(event));
    }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
};

QTEST_MAIN(SettingsGeometryTest)
#include "settings_geometry_test.moc"
