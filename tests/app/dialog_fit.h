#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QWidget>

// Nothing in a dialog of push buttons, labels and entry fields is clipped: every text fits
// its control with the style's margins, every entry field is as high as the style wants
// for one line, and every control lies inside the dialog.
inline void verifyNothingIsClipped(QWidget* dialog) {
    const int buttonMargin = dialog->style()->pixelMetric(QStyle::PM_ButtonMargin);
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        const QFontMetrics metrics(button->font());
        QVERIFY2(metrics.horizontalAdvance(button->text()) + 2 * buttonMargin <= button->width(),
                 qPrintable(button->text()));
        QVERIFY2(metrics.height() < button->height(), qPrintable(button->text()));
    }
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->text()));
        QVERIFY2(metrics.height() <= label->height(), qPrintable(label->text()));
    }
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
        QVERIFY(field->height() >= field->sizeHint().height());
    for (QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY(dialog->rect().contains(control->geometry()));
}
