// The default directory and extension dialogs on a real X server with a window manager
// (run through tests/support/x_session.sh): each dialog lies on the screen near its
// lower-left corner with nothing clipped in the system font there, and a picture of it,
// with its title bar, is saved in the directory named by DELACER_PICTURES.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <memory>

#include "app/main_window.h"
#include "app/program_entry.h"
#include "resources/resource_ids.h"
#include "tests/app/dialog_fit.h"
#include "tests/support/modal_answer.h"

namespace {

// A painted dialog shows its texts: anti-aliased text brings many shades.
bool showsTexts(const QImage& picture) {
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
    return colours.size() >= 16;
}

QImage pictureOf(const QWidget* dialog) {
    const QRect frame = dialog->frameGeometry();
    return dialog->screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .toImage();
}

}  // namespace

class DialogPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs an X server with a window manager");
        useProgramResources();
        QVERIFY(!qEnvironmentVariableIsEmpty("DELACER_PICTURES"));
        QVERIFY(QDir().mkpath(qEnvironmentVariable("DELACER_PICTURES")));
    }

    void dialogOnTheScreen_data() {
        QTest::addColumn<unsigned long>("command");
        QTest::addColumn<QString>("picture");
        QTest::newRow("directory")
            << static_cast<unsigned long>(cmdEnterSavePath) << "default_directory_dialog.png";
        QTest::newRow("extension")
            << static_cast<unsigned long>(cmdEnterSaveExtent) << "default_extent_dialog.png";
    }
    void dialogOnTheScreen() {
        QFETCH(unsigned long, command);
        QFETCH(QString, picture);
        const QString path = QDir(qEnvironmentVariable("DELACER_PICTURES")).filePath(picture);
        MainWindow window(mainWindowResource);
        bool checked = false;
        answerNextModal([&checked, path](QWidget* dialog) {
            check(dialog, path);
            checked = true;
            dialog->close();
        });
        ICommandEvent event(&window, command);
        window.command(event);
        QVERIFY(checked);
    }

  private:
    static void check(QWidget* dialog, const QString& path) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Decorated by the window manager: a frame larger than the window.
        QTRY_VERIFY(dialog->frameGeometry().height() > dialog->height());
        const QRect screen = dialog->screen()->geometry();
        const QRect frame = dialog->frameGeometry();
        QVERIFY(screen.contains(frame));
        // The template puts it near the desktop's lower-left corner (y grows upward there).
        QVERIFY(frame.left() < screen.width() / 8);
        QVERIFY(screen.bottom() - frame.bottom() < screen.height() / 8);
        verifyNothingIsClipped(dialog);

        QImage image;
        for (int attempt = 0; attempt < 50; ++attempt) {
            QTest::qWait(100);
            image = pictureOf(dialog);
            if (showsTexts(image))
                break;
        }
        QVERIFY(image.save(path, "PNG"));
        qInfo("picture saved in %s", qPrintable(path));
        QVERIFY(showsTexts(image));
    }
};

QTEST_MAIN(DialogPicturesTest)
#include "dialog_pictures_test.moc"
