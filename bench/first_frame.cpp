// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Start to first painted frame: starts a program and watches a rectangle of the screen until
// a pixel of a given colour shows there, then prints the milliseconds since the start and
// leaves the program running. The colour is chosen so that only the program's own picture
// has it (the clock's silver edge ring, a red xclock hand), not merely its mapped window.
//   first_frame X Y W H RRGGBB TIMEOUT_MS -- program [args...]
// Prints "<ms> <pid>"; exits 1 when the colour did not show within the time-out.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static int errors_ignored(Display* d, XErrorEvent* e) {
    (void)d, (void)e;
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 9 || strcmp(argv[7], "--") != 0) {
        fprintf(stderr, "usage: first_frame X Y W H RRGGBB TIMEOUT_MS -- program [args...]\n");
        return 2;
    }
    const int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]);
    const unsigned long want = strtoul(argv[5], NULL, 16) & 0xFFFFFFul;
    const double timeout = atof(argv[6]);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "first_frame: no display\n");
        return 2;
    }
    XSetErrorHandler(errors_ignored);
    const Window root = DefaultRootWindow(d);
    const double t0 = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's output must not hold the pipe of whoever reads this probe's answer.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[8], argv + 8);
        _exit(127);
    }
    while (now_ms() - t0 < timeout) {
        XImage* img = XGetImage(d, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
        if (img) {
            int found = 0;
            for (int yy = 0; yy < h && !found; ++yy)
                for (int xx = 0; xx < w && !found; ++xx)
                    found = (XGetPixel(img, xx, yy) & 0xFFFFFFul) == want;
            XDestroyImage(img);
            if (found) {
                printf("%.1f %d\n", now_ms() - t0, (int)pid);
                return 0;
            }
        }
        usleep(1000);
    }
    printf("timeout %d\n", (int)pid);
    return 1;
}
