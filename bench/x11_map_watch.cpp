// Prints a line for each top-level window the X server maps: the wall-clock time in ns at which the event
// arrived, then the window's id. Waits on the connection, so a start-up bench learns of a window the moment it
// is mapped, without polling that would take the measured program's CPU. Prints "ready" once it listens.

#include <X11/Xlib.h>

#include <cstdio>
#include <ctime>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_map_watch: cannot open the display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify)
            continue;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("%lld %lu\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, event.xmap.window);
        std::fflush(stdout);
    }
}
