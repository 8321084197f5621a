#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "app/program_entry.h"
#include "platform/ui/ifont.h"
#include "resources/resource_ids.h"
#include "tests/support/modal_answer.h"

// Font: the font dialog starts from the view's font, and OK alone gives the view the font
// chosen.

namespace {

// What the font dialog showed, and the font it ended with.
struct ShownFontDialog {
    bool seen = false;
    QString title;
    QString family;
    int pointSize = 0;
};

// Records the next font dialog, selects `family` at `pointSize` unless the family is
// empty, and ends it with OK or Cancel.
std::shared_ptr<ShownFontDialog> answerNextFontDialog(const QString& family, int pointSize,
                                                      bool ok) {
    auto shown = std::make_shared<ShownFontDialog>();
    answerNextModal([shown, family, pointSize, ok](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        shown->seen = true;
        shown->title = dialog->windowTitle();
        shown->family = dialog->currentFont().family();
        shown->pointSize = dialog->currentFont().pointSize();
        if (!family.isEmpty())
            dialog->setCurrentFont(QFont(family, pointSize));
        if (ok)
            dialog->accept();
        else
            dialog->reject();
    });
    return shown;
}

QString familyOf(const IFont& font) {
    return QString::fromLocal8Bit(font.name().c_str());
}

// An installed family other than `family`.
QString otherFamilyThan(const QString& family) {
    for (const char* candidate : {"DejaVu Serif", "DejaVu Sans Mono", "DejaVu Sans"})
        if (candidate != family && QFontDatabase::hasFamily(candidate))
            return candidate;
    return QString();
}

}  // namespace

class FontCommandTest : public QObject {
    Q_OBJECT

  private slots:
    // No profile: the view starts with its own font, and the command writes none.
    void initTestCase() {
        useProgramResources();
        qunsetenv("DELACER");
        QVERIFY(folder.isValid());
        QVERIFY(QDir::setCurrent(folder.path()));
    }
    void init() { window = std::make_unique<MainWindow>(mainWindowResource); }
    void cleanup() { window.reset(); }

    void okGivesTheViewTheChosenFont() {
        const IFont before(&window->view);
        const QString chosen = otherFamilyThan(familyOf(before));
        if (chosen.isEmpty())
            QSKIP("needs a second installed font family");

        auto shown = answerNextFontDialog(chosen, 17, true);
        QVERIFY(send(cmdFont));
        QVERIFY(shown->seen);
        QCOMPARE(shown->title, QString(" Open Font Dialog"));
        QCOMPARE(shown->family, familyOf(before));
        QCOMPARE(shown->pointSize, static_cast<int>(before.pointSize()));

        const IFont after(&window->view);
        QCOMPARE(familyOf(after), chosen);
        QCOMPARE(after.pointSize(), 17ul);
        QVERIFY(!QFile::exists("DELACER.INI"));
    }

    void cancelLeavesTheViewsFont() {
        const IFont before(&window->view);
        const QString other = otherFamilyThan(familyOf(before));
        auto shown = answerNextFontDialog(other, 23, false);
        QVERIFY(send(cmdFont));
        QVERIFY(shown->seen);

        const IFont after(&window->view);
        QCOMPARE(familyOf(after), familyOf(before));
        QCOMPARE(after.pointSize(), before.pointSize());
    }

    void dialogStartsFromTheLastChoice() {
        const QString chosen = otherFamilyThan(familyOf(IFont(&window->view)));
        if (chosen.isEmpty())
            QSKIP("needs a second installed font family");
        answerNextFontDialog(chosen, 15, true);
        send(cmdFont);

        // OK without a new selection gives the view that font again.
        auto shown = answerNextFontDialog(QString(), 0, true);
        send(cmdFont);
        QVERIFY(shown->seen);
        QCOMPARE(shown->family, chosen);
        QCOMPARE(shown->pointSize, 15);
        const IFont after(&window->view);
        QCOMPARE(familyOf(after), chosen);
        QCOMPARE(after.pointSize(), 15ul);
    }

  private:
    bool send(unsigned long id) {
        ICommandEvent event(window.get(), id);
        return window->command(event);
    }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
};

QTEST_MAIN(FontCommandTest)
#include "font_command_test.moc"
