#pragma once

#include <QApplication>
#include <QByteArray>
#include <QMenuBar>
#include <QWidget>

#include "app/main_window.h"

// The top-level widget that shows the main window: the visible one with a menu bar and
// the main window's title.
inline QWidget* frameWidgetOf(const MainWindow& window) {
    const QByteArray title(window.titleText());
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->findChild<QMenuBar*>() &&
            widget->windowTitle().toLatin1() == title)
            return widget;
    return nullptr;
}
