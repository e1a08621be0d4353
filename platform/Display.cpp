// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Display.h"

#include <xcb/xcb.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace platform {

DisplayState CheckXDisplay(const char* display) {
    if (!display || !*display) return DisplayState::Unnamed;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display, &screen);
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
constexpr unsigned DisplayAnswerSeconds = 4;

// The line that says the display does not answer, while the check waits for the answer.
const std::string* noAnswerLine = nullptr;

// The alarm's handler: no answer came in time. It writes the line made ready beforehand and
// ends the program at once, with calls that are safe in a signal handler.
void EndWithoutAnswer(int) {
    if (noAnswerLine) (void)!write(STDERR_FILENO, noAnswerLine->data(), noAnswerLine->size());
    _exit(1);
}

// The library's connect waits for the server's first answer without a bound; an alarm ends
// the program with the line that says so when no answer comes in time (unblocked for the wait,
// should whoever started the program have blocked it). The check runs on the program's only
// thread: a thread started here, before the toolkit, makes the toolkit's own start about half a
// millisecond slower.
DisplayState CheckWithinBound(const char* display) {
    const std::string line = DisplayProblem(DisplayState::NoAnswer, display) + '\n';
    noAnswerLine = &line;
    struct sigaction ending = {}, before = {};
    ending.sa_handler = EndWithoutAnswer;
    sigemptyset(&ending.sa_mask);
    sigaction(SIGALRM, &ending, &before);
    sigset_t alarmOnly, mask;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmOnly, &mask);
    alarm(DisplayAnswerSeconds);
    const DisplayState state = CheckXDisplay(display);
    alarm(0);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGALRM, &before, nullptr);
    noAnswerLine = nullptr;
    return state;
}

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
    const DisplayState state = CheckWithinBound(display);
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
