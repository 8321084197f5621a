// Tells whether a window manager manages the windows of the X display named by DISPLAY:
// exit status 0 when some client holds the root window's substructure redirect (only one
// client can, and a window manager takes it before it manages anything), 1 when none does,
// 2 when the display cannot be opened.
//   window_manager_check

#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_manager_check: cannot open the display\n");
        return 2;
    }
    // Only looks: the root's event masks of all clients together. Asking for the redirect
    // itself would hold it for a moment and make a window manager starting just then give up.
    XWindowAttributes root;
    const bool known = XGetWindowAttributes(display, DefaultRootWindow(display), &root) != 0;
    XCloseDisplay(display);
    return known && (root.all_event_masks & SubstructureRedirectMask) ? 0 : 1;
}
