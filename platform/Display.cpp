// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Display.h"

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <unistd.h>

namespace platform {

namespace {

// What the connecting thread found; shared with it so that it can finish after the wait
// has given up on it.
struct Attempt {
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    DisplayState state = DisplayState::CannotOpen;
};

DisplayState Connect(const std::string& display) {
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
    DisplayState s = DisplayState::Usable;
    const int error = c ? xcb_connection_has_error(c) : XCB_CONN_ERROR;
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN) {
        s = DisplayState::NoSuchScreen;
    } else if (error) {
        s = DisplayState::CannotOpen;
    } else {
        const int roots = xcb_setup_roots_length(xcb_get_setup(c));
        if (screen < 0 || screen >= roots) s = DisplayState::NoSuchScreen;
    }
    if (c) xcb_disconnect(c);
    return s;
}

} // namespace

DisplayState CheckXDisplay(const char* display, int timeoutMs) {
    if (!display || !*display) return DisplayState::Unnamed;
    auto attempt = std::make_shared<Attempt>();
    // The library's connect waits for the server's first answer without a bound; it runs on a
    // thread of its own, which is left behind (and ends with the program) when no answer comes.
    std::thread([attempt, name = std::string(display)] {
        const DisplayState s = Connect(name);
        std::lock_guard<std::mutex> lock(attempt->m);
        attempt->state = s;
        attempt->finished = true;
        attempt->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(attempt->m);
    if (!attempt->done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return attempt->finished; }))
        return DisplayState::NoAnswer;
    return attempt->state;
}

std::string DisplayProblem(DisplayState state, const char* display) {
    const std::string name = display && *display ? display : "";
    switch (state) {
    case DisplayState::Usable:
        return {};
    case DisplayState::Unnamed:
        return "velmo: no X display to show the clock on (DISPLAY is not set).";
    case DisplayState::CannotOpen:
        return "velmo: the X display " + name + " cannot be opened.";
    case DisplayState::NoAnswer:
        return "velmo: the X display " + name + " does not answer.";
    case DisplayState::NoSuchScreen:
        return "velmo: the X display " + name + " has no such screen.";
    }
    return {};
}

namespace {

// The watch's answer, and the one line the program ends with when it ends for its display.
struct Watch {
    std::mutex m;
    std::condition_variable answered;
    std::optional<DisplayState> state;
    // Taken by whoever writes the program's last line, and never given back: that side ends
    // the program, and the other, if it comes, waits for the end.
    std::mutex lastLine;
};

Watch& TheWatch() {
    // Never destroyed: a thread of the watch may still hold it while the program ends.
    static auto* watch = new Watch;
    return *watch;
}

[[noreturn]] void EndWith(const std::string& line) {
    Watch& w = TheWatch();
    w.lastLine.lock();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    _exit(1);
}

} // namespace

void StartDisplayWatch(const char* display, int timeoutMs) {
    std::thread([name = std::string(display), timeoutMs] {
        const DisplayState state = CheckXDisplay(name.c_str(), timeoutMs);
        Watch& w = TheWatch();
        {
            std::lock_guard<std::mutex> lock(w.m);
            w.state = state;
        }
        w.answered.notify_all();
        if (state != DisplayState::Usable) EndWith(DisplayProblem(state, name.c_str()));
    }).detach();
}

void AwaitUsableDisplay() {
    Watch& w = TheWatch();
    std::unique_lock<std::mutex> lock(w.m);
    w.answered.wait(lock, [&] { return w.state.has_value(); });
    if (*w.state == DisplayState::Usable) return;
    lock.unlock();
    // The watch is writing its line and ending the program.
    for (;;)
        pause();
}

[[noreturn]] void EndForDisplay(const std::string& line) {
    AwaitUsableDisplay();
    EndWith(line);
}

} // namespace platform
