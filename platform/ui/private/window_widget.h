#pragma once

class IWindow;
class QWidget;

// For the other parts of the platform layer (dialogs): the widget behind a window of
// this layer; null for the desktop window and for null. GUI thread only.
QWidget* widgetOf(const IWindow* window);
