// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Watches the X server for the timing tests, with the wall clock's time of each observation:
//
//   velmo_xwatch frames WINDOW X Y W H INTERVAL_MS DURATION_MS OUT
//       reads the rectangle (X, Y, W, H) of the root window (what the screen shows) every
//       INTERVAL_MS for DURATION_MS and writes to OUT, per reading: the wall-clock time in
//       nanoseconds (8 bytes, little-endian), the window's name then (4-byte length and its
//       UTF-8 bytes) and the W x H pixels as RGB. DURATION_MS 0 reads once.
//   velmo_xwatch names WINDOW DURATION_MS
//       prints "<wall-clock ns> <name>" each time the window's name (_NET_WM_NAME) changes.
//
// A screenshot tool takes tens of milliseconds a picture; this reads a small rectangle in well
// under one, so a frame that stays on the screen for a few milliseconds is seen.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

long long Now(clockid_t c) {
    timespec ts{};
    clock_gettime(c, &ts);
    return (long long)ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

std::string Name(Display* d, Window w) {
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) ==
            Success &&
        data) {
        out.assign(reinterpret_cast<char*>(data), n);
    }
    if (data) XFree(data);
    return out;
}

int Shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

int Frames(Display* d, Window w, int x, int y, int width, int height, int intervalMs, int durationMs,
           const char* path) {
    FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::perror(path);
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    const long long start = Now(CLOCK_MONOTONIC);
    long long next = start;
    do {
        XImage* img = XGetImage(d, root, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        const long long wall = Now(CLOCK_REALTIME);
        if (!img) {
            std::fprintf(stderr, "XGetImage failed\n");
            return 1;
        }
        const int rs = Shift(img->red_mask), gs = Shift(img->green_mask), bs = Shift(img->blue_mask);
        for (int yy = 0; yy < height; ++yy)
            for (int xx = 0; xx < width; ++xx) {
                const unsigned long p = XGetPixel(img, xx, yy);
                unsigned char* o = &rgb[(std::size_t(yy) * width + xx) * 3];
                o[0] = (unsigned char)((p & img->red_mask) >> rs);
                o[1] = (unsigned char)((p & img->green_mask) >> gs);
                o[2] = (unsigned char)((p & img->blue_mask) >> bs);
            }
        XDestroyImage(img);
        const std::string name = Name(d, w);
        const std::int64_t t = wall;
        const std::uint32_t len = std::uint32_t(name.size());
        std::fwrite(&t, sizeof t, 1, out);
        std::fwrite(&len, sizeof len, 1, out);
        std::fwrite(name.data(), 1, len, out);
        std::fwrite(rgb.data(), 1, rgb.size(), out);
        next += intervalMs * 1'000'000LL;
        const long long now = Now(CLOCK_MONOTONIC);
        if (next < now) next = now; // late: read again at once, no burst to catch up
        timespec ts{time_t(next / 1'000'000'000LL), long(next % 1'000'000'000LL)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
    } while (Now(CLOCK_MONOTONIC) - start < durationMs * 1'000'000LL);
    return std::fclose(out) == 0 ? 0 : 1;
}

int Names(Display* d, Window w, int durationMs) {
    XSelectInput(d, w, PropertyChangeMask);
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    std::string last = Name(d, w);
    std::printf("%lld %s\n", Now(CLOCK_REALTIME), last.c_str());
    std::fflush(stdout);
    const long long end = Now(CLOCK_MONOTONIC) + durationMs * 1'000'000LL;
    while (Now(CLOCK_MONOTONIC) < end) {
        if (!XPending(d)) {
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, int((end - Now(CLOCK_MONOTONIC)) / 1'000'000 + 1));
            if (!XPending(d)) continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        const long long wall = Now(CLOCK_REALTIME);
        if (e.type != PropertyNotify || e.xproperty.atom != netName) continue;
        const std::string name = Name(d, w);
        if (name == last) continue;
        last = name;
        std::printf("%lld %s\n", wall, name.c_str());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool frames = argc == 10 && std::strcmp(argv[1], "frames") == 0;
    const bool names = argc == 4 && std::strcmp(argv[1], "names") == 0;
    if (!frames && !names) {
        std::fprintf(stderr,
                     "usage: %s frames WINDOW X Y W H INTERVAL_MS DURATION_MS OUT\n"
                     "       %s names WINDOW DURATION_MS\n",
                     argv[0], argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const Window w = Window(std::strtoul(argv[2], nullptr, 0));
    const int rc = frames ? Frames(d, w, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                   std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8]), argv[9])
                          : Names(d, w, std::atoi(argv[3]));
    XCloseDisplay(d);
    return rc;
}
