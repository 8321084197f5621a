#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

// Answers the modal boxes and dialogs that the code under test opens, from the test's
// own GUI thread: arm an answer first, then run the code that opens the box. The answer
// waits (polling the event loop) for the next modal widget that was not already open
// when it was armed and acts on it inside the box's modal loop.
//
// Each call returns a record that is filled in when the answer has been given; `seen`
// stays false when no such box came. Arm several answers to answer several boxes in
// turn, or re-arm from inside `whileOpen`.

// What a message box showed.
struct AnsweredBox {
    bool seen = false;
    QString title;
    QString text;
    int icon = 0;        // QMessageBox::Icon
    QList<int> results;  // the result numbers of its buttons (OK 1, Cancel 2, ... No 7), in order
};

// Presses the button whose result number is `result` in the next message box.
// `whileOpen` runs first, while the box is open, e.g. to check what else happens then.
std::shared_ptr<AnsweredBox> answerNextMessageBox(int result, std::function<void()> whileOpen = {});

// What a file dialog showed.
struct AnsweredFileDialog {
    bool seen = false;
    QString directory;  // absolute
    QStringList nameFilters;
    QString fileName;  // the text of its file-name field when it opened
};

// Types `fileName` into the next file dialog and accepts it; or cancels it.
std::shared_ptr<AnsweredFileDialog> acceptNextFileDialog(const QString& fileName);
std::shared_ptr<AnsweredFileDialog> rejectNextFileDialog();

// The general form: `answer` receives the next modal widget (a dialog of any kind) and
// must close it.
void answerNextModal(std::function<void(QWidget*)> answer);
