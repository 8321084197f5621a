#include "platform/filedialog/ifile_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <thread>

namespace {

// What the dialog showed when it opened.
struct Seen {
    bool opened = false;
    QString directory;
    QStringList nameFilters;
    QString selected;  // the name field resolved against the directory, when it holds a name
    bool saveForm = false;
    int unexpectedWindows = 0;
    bool answerPending = false;  // the answer is queued and not carried out yet
    QString title;
};

// Closes the box or dialog opened last: a box shown by a dialog comes before the dialog.
void closeNewestDialog() {
    QDialog* newest = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible() && (!newest || qobject_cast<QMessageBox*>(dialog))) {
            newest = dialog;
        }
    }
    if (newest) {
        QMetaObject::invokeMethod(newest, &QDialog::reject, Qt::QueuedConnection);
    }
}

// Answers the next file dialog while `scope` lives: records what it shows, then accepts it
// with the name typed into its name field, or cancels it when the name is empty. Any modal
// window after that (a question, the dialog still open) is counted and closed, so a fault
// fails the test instead of hanging it.
void answerNextDialog(QObject& scope, Seen& seen, const QString& answer) {
    auto* timer = new QTimer(&scope);
    QObject::connect(timer, &QTimer::timeout, timer, [&seen, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!modal || seen.answerPending) {
            return;
        }
        if (seen.opened || !dialog) {
            ++seen.unexpectedWindows;
            closeNewestDialog();
            return;
        }
        seen.opened = true;
        seen.answerPending = true;
        seen.directory = dialog->directory().absolutePath();
        seen.nameFilters = dialog->nameFilters();
        seen.selected = dialog->selectedFiles().value(0);
        seen.saveForm = dialog->acceptMode() == QFileDialog::AcceptSave;
        seen.title = dialog->windowTitle();
        // Queued, so that a box the answer opens runs outside this timer's slot, which Qt
        // would not enter again.
        if (!answer.isEmpty()) {
            // Typed as a user would: selectFile leaves a focused name field alone.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(answer);
        }
        QDialog* box = dialog;  // QFileDialog hides its accept
        QMetaObject::invokeMethod(
            box,
            [box, &seen, accept = !answer.isEmpty()] {
                seen.answerPending = false;
                accept ? box->accept() : box->reject();
            },
            Qt::QueuedConnection);
    });
    timer->start(10);
}

QByteArray bytes(const QString& text) {
    return QFile::encodeName(text);
}

}  // namespace

class IFileDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        QDir(folder_.path()).mkdir("pages");
        for (const char* name : {"pages/a.htm", "pages/b.html", "pages/c.txt", "d.htm"}) {
            QFile file(folder_.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir::setCurrent(folder_.path()));
    }

    void startsWhereTheInitialNameSays_data() {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<QString>("initial");  // %1 is the test folder
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("proposed");

        const QStringList all{"All Files (*)"};
        const QString top = folder_.path();
        const QString pages = folder_.filePath("pages");
        QTest::newRow("pattern in a directory")
            << false << "%1/pages/*.htm*" << pages << QStringList{"*.htm*"} << "";
        QTest::newRow("pattern alone: current directory")
            << false << "*.htm*" << top << QStringList{"*.htm*"} << "";
        QTest::newRow("relative directory")
            << false << "pages/*.htm*" << pages << QStringList{"*.htm*"} << "";
        QTest::newRow("question mark is a wildcard")
            << false << "%1/pages/?.txt" << pages << QStringList{"?.txt"} << "";
        QTest::newRow("directory that does not exist: current directory")
            << false << "%1/gone/*.htm*" << top << QStringList{"*.htm*"} << "";
        QTest::newRow("no initial name") << false << "" << top << all << "";
        QTest::newRow("proposed name in a directory")
            << true << "%1/pages/page.txt" << pages << all << pages + "/page.txt";
        QTest::newRow("proposed name alone")
            << true << "page.txt" << top << all << top + "/page.txt";
        QTest::newRow("backslash is part of the name")
            << true << "%1/pages/C:\\DOCS\\A.TXT" << pages << all << pages + "/C:\\DOCS\\A.TXT";
    }
    void startsWhereTheInitialNameSays() {
        QFETCH(bool, saveAs);
        QFETCH(QString, initial);
        QFETCH(QString, directory);
        QFETCH(QStringList, filters);
        QFETCH(QString, proposed);

        IFileDialog::Settings settings;
        if (saveAs) {
            settings.setSaveAsDialog();
        }
        if (initial.contains("%1")) {
            initial = initial.arg(folder_.path());
        }
        settings.setFileName(bytes(initial).constData());
        QObject scope;
        Seen seen;
        answerNextDialog(scope, seen, QString());
        IFileDialog dialog(nullptr, nullptr, settings, IFileDialog::defaultStyle());

        QVERIFY(seen.opened);
        QCOMPARE(seen.directory, directory);
        QCOMPARE(seen.nameFilters, filters);
        if (!proposed.isEmpty()) {
            QCOMPARE(seen.selected, proposed);
        }
        QCOMPARE(seen.saveForm, saveAs);
    }

    void reportsHowItEnded_data() {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<QString>("answer");  // empty: Cancel
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("fileName");

        const QString pages = folder_.filePath("pages");
        QTest::newRow("open, OK") << false << "a.htm" << true << pages + "/a.htm";
        QTest::newRow("open, Cancel") << false << "" << false << "";
        QTest::newRow("save as a new file") << true << "new.txt" << true << pages + "/new.txt";
        // The program asks about overwriting itself; the dialog must not ask first.
        QTest::newRow("save as an existing file, no question")
            << true << "c.txt" << true << pages + "/c.txt";
        QTest::newRow("save as, Cancel") << true << "" << false << "";
    }
    void reportsHowItEnded() {
        QFETCH(bool, saveAs);
        QFETCH(QString, answer);
        QFETCH(bool, ok);
        QFETCH(QString, fileName);

        IFileDialog::Settings settings;
        if (saveAs) {
            settings.setSaveAsDialog();
        }
        settings.setFileName("pages/*");
        QObject scope;
        Seen seen;
        answerNextDialog(scope, seen, answer);
        IFileDialog dialog(nullptr, nullptr, settings);

        QVERIFY(seen.opened);
        QCOMPARE(dialog.pressedOK(), ok);
        QCOMPARE(dialog.systemReturnCode(), 0ul);  // no error, whichever button
        QCOMPARE(QString::fromUtf8(dialog.fileName(0).c_str()), fileName);
        QCOMPARE(dialog.selectedFileCount(), ok ? 1ul : 0ul);
        QCOMPARE(seen.unexpectedWindows, 0);
    }

    void titleIsTheFormsUnlessSet() {
        struct Case {
            IFileDialog::Settings settings;
            const char* title;
        };
        const Case cases[] = {
            {IFileDialog::Settings(), "Open"},
            {IFileDialog::Settings().setSaveAsDialog(), "Save As"},
            {IFileDialog::Settings().setTitle("Pick a page"), "Pick a page"},
        };
        for (const Case& c : cases) {
            QObject scope;
            Seen seen;
            answerNextDialog(scope, seen, QString());
            IFileDialog dialog(nullptr, nullptr, c.settings);
            QCOMPARE(seen.title, QString(c.title));
        }
    }

    // A worker thread gets the dialog shown by the GUI thread and waits for its answer.
    void shownByTheGuiThreadForAWorker() {
        QObject scope;
        Seen seen;
        answerNextDialog(scope, seen, "d.htm");
        bool ok = false;
        IString chosen;
        bool done = false;
        std::thread worker([&] {
            IFileDialog dialog(nullptr, nullptr, IFileDialog::Settings().setFileName("*.htm*"));
            ok = dialog.pressedOK();
            chosen = dialog.fileName(0);
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        worker.join();
        QVERIFY(ok);
        QCOMPARE(QString::fromUtf8(chosen.c_str()), folder_.filePath("d.htm"));
    }

  private:
    QTemporaryDir folder_;
};

QTEST_MAIN(IFileDialogTest)
#include "ifile_dialog_test.moc"
