// The exception guard around handlers: an IException leaving a command goes to the
// installed window exception function; without one, or when it declines, the event
// loop ends and run() throws the exception on. Posted events reach the handlers; an
// event nobody takes is dropped.
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/iexception.h"
#include "platform/ui/iapplication.h"
#include "platform/ui/icommand_handler.h"
#include "platform/ui/iframe_window.h"
#include "platform/ui/imessage_box.h"
#include "platform/ui/iwindow_exception_fn.h"
#include "platform/ui/private/window_widget.h"
#include "tests/platform/ui/test_resources.h"
#include "tests/support/modal_answer.h"

namespace {

// Command 1001 throws; every other command is recorded.
class ThrowingCommands : public ICommandHandler {
  public:
    std::vector<unsigned long> handled;

  protected:
    bool command(ICommandEvent& event) override {
        if (event.commandId() == 1001) {
            IAccessError error("first text");
            error.addText("latest text");
            throw error;
        }
        handled.push_back(event.commandId());
        return true;
    }
};

class Reporter : public IWindowExceptionFn {
  public:
    explicit Reporter(bool takes) : takes_(takes) {}
    std::vector<std::string> seen;
    bool handleException(IException& exception, IEvent& event) override {
        seen.push_back(std::string(exception.name()) + ":" +
                       exception.text(exception.textCount() - 1) + ":" +
                       std::to_string(event.parameter1()));
        return takes_;
    }

  private:
    bool takes_;
};

// Takes the program's own event 4096, lets everything else through.
class PostedEvents : public IHandler {
  public:
    std::vector<unsigned long> seen;
    bool dispatchHandlerEvent(IEvent& event) override {
        if (event.eventId() != 4096)
            return false;
        seen.push_back(event.parameter1() * 10 + event.parameter2());
        return true;
    }
};

}  // namespace

class EventGuardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IFrameWindow> frame_;
    std::unique_ptr<ThrowingCommands> commands_;

    // Queues the key presses of commands 1001 (throws) then 1040, then an end of the
    // loop, and runs the loop. Returns the name of what run() threw, "" for nothing.
    std::string runThrowingThenNormalCommand() {
        QWidget* widget = widgetOf(frame_.get());
        QTimer::singleShot(0, widget, [widget] {
            QTest::keyClick(widget, Qt::Key_F, Qt::AltModifier);
            QTest::keyClick(widget, Qt::Key_A, Qt::AltModifier);
            QCoreApplication::exit(0);
        });
        try {
            IApplication::currentApplication().run();
        } catch (const IException& exception) {
            return std::string(exception.name()) + ":" + exception.text(0);
        }
        return "";
    }

  private slots:
    void initTestCase() { test_resources::install(); }

    void init() {
        frame_ = std::make_unique<IFrameWindow>(IResourceId(test_resources::frameId));
        commands_ = std::make_unique<ThrowingCommands>();
        commands_->handleEventsFor(frame_.get());
        frame_->show();
        QVERIFY(QTest::qWaitForWindowExposed(widgetOf(frame_.get())));
    }

    void cleanup() {
        IWindow::setExceptionFunction(nullptr);
        commands_.reset();
        frame_.reset();
    }

    void reporterTakesTheExceptionAndTheLoopGoesOn() {
        Reporter reporter(true);
        QCOMPARE(IWindow::setExceptionFunction(&reporter),
                 static_cast<IWindowExceptionFn*>(nullptr));
        QCOMPARE(runThrowingThenNormalCommand(), std::string());
        QCOMPARE(reporter.seen, std::vector<std::string>{"IAccessError:first text:1001"});
        QCOMPARE(commands_->handled, std::vector<unsigned long>{1040});
    }

    void withoutReporterRunThrowsTheException_data() {
        QTest::addColumn<bool>("declining");
        QTest::newRow("none installed") << false;
        QTest::newRow("reporter declines") << true;
    }
    void withoutReporterRunThrowsTheException() {
        QFETCH(bool, declining);
        Reporter reporter(false);
        if (declining)
            IWindow::setExceptionFunction(&reporter);
        QCOMPARE(runThrowingThenNormalCommand(), std::string("IAccessError:latest text"));
        QCOMPARE(reporter.seen.size(), declining ? std::size_t{1} : std::size_t{0});
        // The loop ended with the exception: the later command was not carried out.
        QVERIFY(commands_->handled.empty());
        // The exception is thrown once; the next run starts clean.
        QCOMPARE(runThrowingThenNormalCommand().substr(0, 12), std::string("IAccessError"));
    }

    // Outside run() the exception waits: the next run() throws it at once, and modal
    // boxes in between still work.
    void exceptionOutsideTheLoopIsThrownByTheNextRun() {
        QTest::keyClick(widgetOf(frame_.get()), Qt::Key_F, Qt::AltModifier);
        auto shown = answerNextMessageBox(IMessageBox::yes);
        QCOMPARE(IMessageBox(nullptr).show("still modal", IMessageBox::yesNoButton),
                 IMessageBox::yes);
        QVERIFY(shown->seen);
        bool threw = false;
        try {
            IApplication::currentApplication().run();
        } catch (const IAccessError&) {
            threw = true;
        }
        QVERIFY(threw);
    }

    void postedEventsReachTheHandlersLater() {
        PostedEvents posted;
        posted.handleEventsFor(frame_.get());
        frame_->postEvent(4096, 1, 2);
        frame_->postEvent(4097, 0, 0);  // nobody takes it
        std::thread worker([this] { frame_->postEvent(4096, 3, 4); });
        worker.join();
        QVERIFY(posted.seen.empty());
        QTRY_COMPARE(posted.seen, (std::vector<unsigned long>{12, 34}));
        QVERIFY(commands_->handled.empty());
    }

    void exceptionTextStack() {
        IInvalidRequest request("one", 4097, IException::recoverable);
        request.addText("two").addText("three");
        QCOMPARE(request.textCount(), 3ul);
        QCOMPARE(QByteArray(request.text(0)), QByteArray("three"));
        QCOMPARE(QByteArray(request.text(2)), QByteArray("one"));
        QCOMPARE(QByteArray(request.text(3)), QByteArray(""));
        QCOMPARE(request.errorId(), 4097ul);
        QVERIFY(request.isRecoverable());
        QCOMPARE(QByteArray(request.name()), QByteArray("IInvalidRequest"));
        const IAccessError empty(nullptr);
        QCOMPARE(empty.textCount(), 0ul);
        QVERIFY(!empty.isRecoverable());
        QCOMPARE(QByteArray(empty.what()), QByteArray("IAccessError"));
    }
};

QTEST_MAIN(EventGuardTest)
#include "event_guard_test.moc"
