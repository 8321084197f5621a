#pragma once

#include <QLineEdit>
#include <QMetaType>
#include <QPushButton>
#include <QTest>
#include <QWidget>

// The ways the user ends a dialog of OK, Cancel and an entry field.
enum class DialogEnding { ok, enter, cancel, escape, close };
Q_DECLARE_METATYPE(DialogEnding)

inline QPushButton* buttonOf(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Clicks OK or Cancel, presses Enter or Esc in the entry field, or closes the window.
inline void endDialog(QWidget* dialog, DialogEnding ending) {
    auto* field = dialog->findChild<QLineEdit*>();
    switch (ending) {
        case DialogEnding::ok:
            buttonOf(dialog, "OK")->click();
            break;
        case DialogEnding::enter:
            QTest::keyClick(field, Qt::Key_Return);
            break;
        case DialogEnding::cancel:
            buttonOf(dialog, "Cancel")->click();
            break;
        case DialogEnding::escape:
            QTest::keyClick(field, Qt::Key_Escape);
            break;
        case DialogEnding::close:
            dialog->close();
            break;
    }
}
