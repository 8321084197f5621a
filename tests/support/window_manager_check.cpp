// Tells whether a window manager manages the windows of the X display named by DISPLAY:
// exit status 0 when some client holds the root window's substructure redirect (only one
// client can, and a window manager takes it before it manages anything), 1 when none does,
// 2 when the display cannot be opened.
//   window_manager_check

#include <X11/Xlib.h>

#include <cstdio>

namespace {

bool redirectTaken = false;

int noteError(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess)
        redirectTaken = true;
    return 0;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_manager_check: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(noteError);
    // Asking for the redirect ourselves fails with BadAccess exactly when another client has it.
    XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
    XSync(display, False);
    XCloseDisplay(display);
    return redirectTaken ? 0 : 1;
}
