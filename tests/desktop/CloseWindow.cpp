// Ends an X11 window from another client. Usage: close-window [MODE] WINDOW-ID
//   (no mode)  asks it to close the way a window manager does: a
//              WM_DELETE_WINDOW client message
//   --destroy  destroys the window
//   --kill     kills the client that made it (its connection is closed)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const char* mode = argc == 3 ? argv[1] : "";
    if ((argc != 2 && argc != 3) || (argc == 3 && std::strcmp(mode, "--destroy") != 0 && std::strcmp(mode, "--kill") != 0)) {
        std::fprintf(stderr, "usage: close-window [--destroy | --kill] WINDOW-ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close-window: cannot open the display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[argc - 1], nullptr, 0);
    Status sent = 1;
    if (std::strcmp(mode, "--destroy") == 0) {
        XDestroyWindow(display, window);
    } else if (std::strcmp(mode, "--kill") == 0) {
        XKillClient(display, window);
    } else {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        sent = XSendEvent(display, window, False, NoEventMask, &event);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
