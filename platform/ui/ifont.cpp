/*
 * Copies a window's font; without a window the size stays 0.
 */
#include "platform/ui/ifont.h"

#include "platform/ui/iwindow.h"

IFont::IFont(const IWindow* window) {
    if (window)
        *this = window->font();
}
