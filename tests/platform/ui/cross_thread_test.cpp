// The cross-thread rule: a window call from another thread is carried out by the GUI
// thread, in its event loop or a modal loop, while the caller waits; what it throws is
// rethrown on the caller's thread. A message box asked for by a worker runs on the GUI
// thread.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/base/iexception.h"
#include "platform/ui/icommand_handler.h"
#include "platform/ui/iframe_window.h"
#include "platform/ui/imenu.h"
#include "platform/ui/imessage_box.h"
#include "platform/ui/imulti_line_edit.h"
#include "platform/ui/ititle.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/window_widget.h"
#include "tests/platform/ui/test_frame.h"
#include "tests/support/modal_answer.h"

namespace {

// Runs `body` for each command, like the program's handler that starts a worker.
class CommandRunner : public ICommandHandler {
  public:
    std::function<void()> body;

  protected:
    bool command(ICommandEvent&) override {
        body();
        return true;
    }
};

}  // namespace

class CrossThreadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFrame> window_;
    IFrameWindow* frame_ = nullptr;
    IMultiLineEdit* view_ = nullptr;
    IMenuBar* menuBar_ = nullptr;
    std::unique_ptr<CommandRunner> runner_;
    std::thread worker_;
    std::atomic<bool> workerDone_{false};

    void startWorker(std::function<void()> body) {
        workerDone_ = false;
        worker_ = std::thread([this, body] {
            body();
            workerDone_ = true;
        });
    }

    void issueCommand() { QTest::keyClick(widgetOf(view_), Qt::Key_F3); }

  private slots:
    void initTestCase() { test_resources::install(); }

    void init() {
        window_ = std::make_unique<TestFrame>();
        frame_ = &window_->frame;
        view_ = &window_->view;
        menuBar_ = &window_->menuBar;
        runner_ = std::make_unique<CommandRunner>();
        runner_->handleEventsFor(frame_);
        QVERIFY(window_->showWithFocusInView());
    }

    void cleanup() {
        if (worker_.joinable()) {
            QTRY_VERIFY(workerDone_.load());
            worker_.join();
        }
        runner_.reset();
        window_.reset();
    }

    // The worker's call waits in the queue for as long as the command runs, and is
    // carried out once the event loop runs again.
    void workerCallCompletesAfterTheCommandReturns() {
        bool checkedInsideCommand = false;
        runner_->body = [&] {
            startWorker([&] { view_->appendText("from worker"); });
            waitForPendingGuiCalls(1);
            QCOMPARE(view_->textLength(), 0ul);
            QVERIFY(!workerDone_.load());
            checkedInsideCommand = true;
        };
        issueCommand();
        QVERIFY(checkedInsideCommand);
        QTRY_VERIFY(workerDone_.load());
        QCOMPARE(QByteArray(view_->text().c_str()), QByteArray("from worker"));
    }

    // While the command shows a modal box, the GUI thread carries the worker's calls out.
    void workerCallCompletesWhileAModalBoxIsOpen() {
        bool doneWhenBoxClosed = false;
        runner_->body = [&] {
            startWorker([&] {
                menuBar_->disableItem(1001);
                view_->appendText("during the box");
            });
            waitForPendingGuiCalls(1);
            // Keep the box open until the worker has finished (or give up).
            answerNextModal([&](QWidget* box) {
                auto* poll = new QTimer(box);
                auto* polls = new int(0);
                QObject::connect(poll, &QTimer::timeout, box, [this, box, poll, polls] {
                    if (workerDone_.load() || ++*polls > 2000) {
                        poll->stop();
                        delete polls;
                        static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
                    }
                });
                poll->start(5);
            });
            IMessageBox(frame_).show("Busy", IMessageBox::okButton);
            doneWhenBoxClosed = workerDone_.load();
        };
        issueCommand();
        QVERIFY(doneWhenBoxClosed);
        QVERIFY(!menuBar_->isItemEnabled(1001));
        QCOMPARE(QByteArray(view_->text().c_str()), QByteArray("during the box"));
    }

    void exceptionsCrossBackToTheWorker_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("caught");
        QTest::newRow("missing file")
            << QByteArray("/nonexistent/file.htm") << QByteArray("IAccessError");
        QTest::newRow("no clipboard text") << QByteArray() << QByteArray("IInvalidRequest");
    }
    void exceptionsCrossBackToTheWorker() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, caught);
        std::string name;
        std::thread::id raisedOn;
        startWorker([&] {
            try {
                if (file.isEmpty())
                    view_->copy();  // nothing is selected
                else
                    view_->importFromFile(file.constData());
            } catch (const IException& exception) {
                name = exception.name();
                raisedOn = std::this_thread::get_id();
            }
        });
        const std::thread::id workerId = worker_.get_id();
        QTRY_VERIFY(workerDone_.load());
        QCOMPARE(QByteArray(name.c_str()), caught);
        QVERIFY(raisedOn == workerId);
    }

    // The box that a worker asks for is built and run by the GUI thread; the worker
    // gets the user's answer.
    void messageBoxFromAWorker() {
        IMessageBox::Response answer = IMessageBox::unknown;
        bool boxOnGuiThread = false;
        auto shown = answerNextMessageBox(IMessageBox::cancel, [&] {
            boxOnGuiThread = QApplication::activeModalWidget()->thread() == qApp->thread();
        });
        startWorker([&] {
            IMessageBox box(IWindow::desktopWindow());
            box.setTitle("Worker");
            answer = box.show("Asked by a worker",
                              IMessageBox::okCancelButton | IMessageBox::warningIcon);
        });
        QTRY_VERIFY(workerDone_.load());
        QVERIFY(shown->seen);
        QVERIFY(boxOnGuiThread);
        QCOMPARE(shown->text, QString("Asked by a worker"));
        QCOMPARE(answer, IMessageBox::cancel);
    }

    // A call started for later: the worker goes on while the GUI thread has not yet taken
    // the call up, the call runs on the GUI thread, and what it throws reaches the worker
    // when it waits. One the worker never waits for still runs before it is dropped.
    void startedCallsRunOnTheGuiThreadAndReportLater() {
        std::atomic<bool> wentOn{false};
        std::thread::id ranOn;
        std::thread::id notWaitedRanOn;
        std::string caught;
        startWorker([&] {
            GuiCall call([&] {
                ranOn = std::this_thread::get_id();
                throw IAccessError("late");
            });
            wentOn = true;
            try {
                call.wait();
            } catch (const IAccessError& error) {
                caught = error.text(0);
            }
            GuiCall([&] { notWaitedRanOn = std::this_thread::get_id(); });
        });
        while (!wentOn) std::this_thread::yield();  // no event loop: the call waits meanwhile
        QTRY_VERIFY(workerDone_.load());
        QVERIFY(ranOn == std::this_thread::get_id());
        QVERIFY(notWaitedRanOn == std::this_thread::get_id());
        QCOMPARE(QByteArray(caught.c_str()), QByteArray("late"));
    }

    // Calls from the GUI thread itself are carried out at once.
    void callsOnTheGuiThreadRunAtOnce() {
        QVERIFY(isGuiThread());
        view_->appendText("now");
        QCOMPARE(pendingGuiCalls(), std::size_t{0});
        QCOMPARE(view_->textLength(), 3ul);
    }
};

QTEST_MAIN(CrossThreadTest)
#include "cross_thread_test.moc"
