// The stopwatch of bench/window_times.sh: runs an xdotool command and times, in milliseconds,
// until the program shows a new top-level window or writes a PDF file.
//
//   window_times_x11 map "OPEN" N "CLOSE"   N times: "xdotool OPEN", then until a window maps;
//                                          then "xdotool CLOSE" on it and until it unmaps
//   window_times_x11 pdf "OPEN" DIR         once: "xdotool OPEN", then until DIR holds a *.pdf
//                                          (nothing printed when none comes within 10 s)
//
// One time a line. xdotool itself takes a few milliseconds to start, alike on every file.

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

double now()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void xdotool(const std::string& args)
{
    const std::string command = "xdotool " + args;
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
}

bool hasPdf(const std::filesystem::path& dir)
{
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".pdf")
            return true;
    return false;
}

Window waitFor(Display* display, int type)
{
    const Window root = DefaultRootWindow(display);
    XEvent e;
    for (;;) {
        XNextEvent(display, &e);
        if (type == MapNotify && e.type == MapNotify && e.xmap.event == root)
            return e.xmap.window;
        if (type == UnmapNotify && e.type == UnmapNotify && e.xunmap.event == root)
            return e.xunmap.window;
    }
}

int timeWindows(const std::string& open, int times, const std::string& close)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    for (int i = 0; i < times; ++i) {
        XSync(display, True);
        const double start = now();
        xdotool(open);
        const Window shown = waitFor(display, MapNotify);
        std::printf("%.1f\n", now() - start);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // With no window manager the keyboard stays where it was: give it to the new window.
        XSetInputFocus(display, shown, RevertToParent, CurrentTime);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        xdotool(close);
        waitFor(display, UnmapNotify);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    XCloseDisplay(display);
    return 0;
}

// Waits on the folder rather than polling it, so that the stopwatch takes no processor from
// the program it times. The program writes beside the target and renames at the end.
int timePdf(const std::string& open, const std::filesystem::path& dir)
{
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
        return 1;
    const double start = now();
    xdotool(open);
    // A key that went astray saves nothing: after ten seconds the try counts for nothing.
    alignas(inotify_event) char buffer[4096];
    pollfd wait{watch, POLLIN, 0};
    bool saved = true;
    while (saved && !hasPdf(dir))
        saved = poll(&wait, 1, 10000) > 0 && read(watch, buffer, sizeof buffer) > 0;
    close(watch);
    if (saved)
        std::printf("%.1f\n", now() - start);
    else
        std::fprintf(stderr, "no PDF within 10 s\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "map" && argc == 5)
        return timeWindows(argv[2], std::atoi(argv[3]), argv[4]);
    if (mode == "pdf" && argc == 4)
        return timePdf(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s map OPEN N CLOSE | pdf OPEN DIR\n", argv[0]);
    return 2;
}
