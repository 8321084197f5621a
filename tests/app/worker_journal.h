#pragma once

#include <sched.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringList>

#include "app/main_window.h"
#include "app/workers.h"
#include "platform/ui/ievent.h"
#include "platform/ui/ihandler.h"
#include "resources/resource_ids.h"
#include "tests/app/frame_widget.h"

// What a worker does to the main window, in the order the window sees it: every change of
// the view's text and the arrival of the end event, with the title's view text, the state
// of the menus and the cursor at that moment. Also the scheduling class of the worker
// thread while it waits for its first window call.
class WorkerJournal : public IHandler {
  public:
    explicit WorkerJournal(MainWindow& window) : window_(window) {
        handleEventsFor(&window);
        auto* view = frameWidgetOf(window)->findChild<QPlainTextEdit*>();
        QObject::connect(view, &QPlainTextEdit::textChanged, view, [this] {
            if (policy_.isEmpty())
                policy_ = workerPolicy();
            add("view: " + shown(window_.view.text()));
        });
    }

    const QStringList& entries() const { return entries_; }
    // "idle", "normal", or "none" when no worker thread was found.
    const QString& policyWhileRunning() const { return policy_; }

    // The state the window shows, as the journal writes it.
    QString state() const {
        return QString("title=%1, menus %2, cursor %3")
            .arg(QString::fromLatin1(window_.title.viewText().c_str()))
            .arg(window_.menuBar.isItemEnabled(cmdOpenFile) ? "on" : "off")
            .arg(window_.view.cursorPosition());
    }

    bool dispatchHandlerEvent(IEvent& event) override {
        if (event.eventId() == workerEndEvent)
            add(QString("event %1 %2 %3: %4")
                    .arg(event.eventId())
                    .arg(event.parameter1())
                    .arg(event.parameter2())
                    .arg(state()));
        return false;
    }

    static QString shown(const IString& text) {
        return QString::fromLatin1(text.c_str()).replace("\r\n", "/");
    }

    // The worker threads of the process, by the name the thread layer gives them.
    static QStringList workerThreads() {
        QStringList threads;
        for (const QString& task :
             QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm("/proc/self/task/" + task + "/comm");
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "delacer-worker")
                threads << task;
        }
        return threads;
    }

  private:
    void add(const QString& entry) {
        if (entries_.isEmpty() || entries_.last() != entry)
            entries_ << entry;
    }

    static QString workerPolicy() {
        const QStringList threads = workerThreads();
        if (threads.size() != 1)
            return threads.isEmpty() ? "none" : "several";
        return sched_getscheduler(threads.first().toInt()) == SCHED_IDLE ? "idle" : "normal";
    }

    MainWindow& window_;
    QStringList entries_;
    QString policy_;
};
