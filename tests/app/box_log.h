#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "platform/ui/private/message_box_result.h"

// While it lives, answers every message box that opens, in the order they come: the next
// of the given result numbers (Yes 6, No 7, OK 1...), or the first button once they are used
// up. Notes each box as "title | text | icon | buttons", and with `echo` also prints it at
// once (for a child process that may end with the answer). For the boxes that workers show
// through the GUI thread, which a test cannot answer in line.
class BoxLog : public QObject {
  public:
    explicit BoxLog(QList<int> answers = {}, bool echo = false)
        : answers_(std::move(answers)), echo_(echo) {
        connect(&poll_, &QTimer::timeout, this, &BoxLog::answerOpenBox);
        poll_.start(5);
    }

    const QStringList& boxes() const { return boxes_; }

  private:
    static QString iconName(QMessageBox::Icon icon) {
        switch (icon) {
            case QMessageBox::Information:
                return "information";
            case QMessageBox::Question:
                return "question";
            case QMessageBox::Warning:
                return "warning";
            case QMessageBox::Critical:
                return "critical";
            default:
                return "no icon";
        }
    }

    void answerOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered_)
            return;
        answered_ = box;
        QStringList results;
        for (QAbstractButton* button : box->buttons())
            results << button->property(messageBoxResultProperty).toString();
        boxes_ << QStringList{box->windowTitle(), box->text(), iconName(box->icon()),
                              results.join(',')}
                      .join(" | ");
        if (echo_) {
            std::printf("box %s\n", boxes_.last().toLatin1().constData());
            std::fflush(stdout);
        }
        const int answer = answers_.isEmpty() ? -1 : answers_.takeFirst();
        for (QAbstractButton* button : box->buttons())
            if (answer == -1 || button->property(messageBoxResultProperty).toInt() == answer) {
                button->click();
                return;
            }
        box->reject();
    }

    QList<int> answers_;
    bool echo_;
    QStringList boxes_;
    QTimer poll_;
    QPointer<QMessageBox> answered_;  // a later box may reuse the address of a closed one
};
