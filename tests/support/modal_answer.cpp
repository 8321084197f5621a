/*
 * Drives modal widgets from a polling timer, since the modal loop that holds up the calling code
 * still delivers timer events. Each message box or file dialog helper arms answerNextModal with a
 * lambda that shares its record, and returns that record at once, still unfilled. A modal of
 * another type is ended too, leaving `seen` false, so the code that opened it does not hang.
 */
#include "tests/support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "platform/ui/private/message_box_result.h"

namespace {

constexpr int pollMilliseconds = 5;

QList<int> resultsOf(const QMessageBox& box) {
    QList<int> results;
    // A button without the property counts as 0.
    for (QAbstractButton* button : box.buttons())
        results.append(button->property(messageBoxResultProperty).toInt());
    return results;
}

QString fileNameFieldOf(QFileDialog& dialog) {
    auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
    return field ? field->text() : QString();
}

void fillFileRecord(AnsweredFileDialog& record, QFileDialog& dialog) {
    record.seen = true;
    record.directory = dialog.directory().absolutePath();
    record.nameFilters = dialog.nameFilters();
    record.fileName = fileNameFieldOf(dialog);
}

}  // namespace

void answerNextModal(std::function<void(QWidget*)> answer) {
    // QPointer turns null when that widget is destroyed, so a later modal at the same address is
    // not taken for the old one.
    QPointer<QWidget> alreadyOpen = QApplication::activeModalWidget();
    auto* timer = new QTimer(qApp);
    timer->setInterval(pollMilliseconds);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, alreadyOpen, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == alreadyOpen.data() || !modal->isVisible())
            return;
        // Stopped before answering, because the answer may run a nested event loop in which
        // another tick would answer twice. The timer owns the running lambda, hence deleteLater.
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

std::shared_ptr<AnsweredBox> answerNextMessageBox(int result, std::function<void()> whileOpen) {
    auto record = std::make_shared<AnsweredBox>();
    answerNextModal([record, result, whileOpen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        record->seen = true;
        record->title = box->windowTitle();
        record->text = box->text();
        record->icon = box->icon();
        record->results = resultsOf(*box);
        if (whileOpen)
            whileOpen();
        // With result 7 and buttons 1 and 2 nothing matches, and the box is rejected with `seen`
        // true.
        for (QAbstractButton* button : box->buttons())
            if (button->property(messageBoxResultProperty).toInt() == result) {
                button->click();
                return;
            }
        box->reject();
    });
    return record;
}

std::shared_ptr<AnsweredFileDialog> acceptNextFileDialog(const QString& fileName) {
    auto record = std::make_shared<AnsweredFileDialog>();
    answerNextModal([record, fileName](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // Recorded before selectFile changes the field.
        fillFileRecord(*record, *dialog);
        dialog->selectFile(fileName);
        if (auto* field = dialog->findChild<QLineEdit*>("fileNameEdit"))
            field->setText(fileName);
        // QFileDialog::accept is protected, so it is invoked by name as a slot.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    return record;
}

std::shared_ptr<AnsweredFileDialog> rejectNextFileDialog() {
    auto record = std::make_shared<AnsweredFileDialog>();
    answerNextModal([record](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            fillFileRecord(*record, *dialog);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    return record;
}
