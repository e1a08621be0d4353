// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Display.h"

#include <xcb/xcb.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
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

// How long the start-up check waits for the X server's first answer. A server answers in
// milliseconds, a remote one over a slow link in well under a second.
constexpr int DisplayAnswerMs = 4000;

// The toolkit's messages while it opens its platform; null when they are not held.
QStringList* heldMessages = nullptr;

void HoldOrEnd(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type != QtFatalMsg) {
        if (heldMessages) heldMessages->append(msg);
        return;
    }
    // What the toolkit said before giving up, and its last word, on one line.
    QString reason;
    if (heldMessages)
        for (const QString& m : *heldMessages)
            reason += m + QLatin1Char(' ');
    reason += msg;
    std::fprintf(stderr, "velmo: the toolkit cannot start: %s\n",
                 reason.simplified().toLocal8Bit().constData());
    std::fflush(stderr);
    _exit(1);
}

} // namespace

int CheckDisplayBeforeStart() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const bool choseQpa = chosen && *chosen;
    if (choseQpa && std::strncmp(chosen, "xcb", 3) != 0) return 0;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "%s\nStart it from a desktop session, or set DISPLAY.\n",
                     DisplayProblem(DisplayState::Unnamed, display).c_str());
        return 1;
    }
    if (!choseQpa) setenv("QT_QPA_PLATFORM", "xcb", 1);
    const DisplayState state = CheckXDisplay(display, DisplayAnswerMs);
    if (state == DisplayState::Usable) return 0;
    std::fprintf(stderr, "%s\n", DisplayProblem(state, display).c_str());
    return 1;
}

void HoldToolkitMessages() {
    heldMessages = new QStringList;
    qInstallMessageHandler(HoldOrEnd);
}

void PassHeldToolkitMessages() {
    qInstallMessageHandler(nullptr);
    for (const QString& m : *heldMessages)
        std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
    delete heldMessages;
    heldMessages = nullptr;
}

} // namespace platform
