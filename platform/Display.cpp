// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Display.h"

#include <xcb/xcb.h>

#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

// How long the check waits for the X server's first answer. A server answers in milliseconds,
// a remote one over a slow link in well under a second.
constexpr unsigned AnswerSeconds = 4;

// The line that says the display does not answer, made ready while the check waits.
const std::string* noAnswerLine = nullptr;

// The alarm's handler: no answer came in time. It writes the line and ends the program at once,
// with calls that are safe in a signal handler.
void EndWithoutAnswer(int) {
    (void)!write(STDERR_FILENO, noAnswerLine->data(), noAnswerLine->size());
    _exit(1);
}

// The library's connect waits for the server's first answer without a bound, and an alarm is
// the one bound that needs no second thread: it ends the program with its line when no answer
// comes in time (unblocked for the wait, should whoever started the program have blocked it).
xcb_connection_t* ConnectWithinBound(const char* display, int* screen) {
    const std::string line = "velmo: the X display " + std::string(display) + " does not answer.\n";
    noAnswerLine = &line;
    struct sigaction ending = {}, before = {};
    ending.sa_handler = EndWithoutAnswer;
    sigemptyset(&ending.sa_mask);
    sigaction(SIGALRM, &ending, &before);
    sigset_t alarmOnly, mask;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmOnly, &mask);
    alarm(AnswerSeconds);
    xcb_connection_t* c = xcb_connect(display, screen);
    alarm(0);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGALRM, &before, nullptr);
    noAnswerLine = nullptr;
    return c;
}

// The toolkit's messages while it starts; null when they are not held.
QStringList* heldMessages = nullptr;

void HoldOrEnd(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type != QtFatalMsg) {
        if (heldMessages) heldMessages->append(msg);
        return;
    }
    // What the toolkit said before giving up, and its last word, on one line.
    const QString reason =
        (heldMessages ? heldMessages->join(QLatin1Char(' ')) + QLatin1Char(' ') : QString()) + msg;
    std::fprintf(stderr, "velmo: the toolkit cannot start: %s\n",
                 reason.simplified().toLocal8Bit().constData());
    std::fflush(stderr);
    _exit(1);
}

} // namespace

ToolkitStart::ToolkitStart() {
    heldMessages = new QStringList;
    qInstallMessageHandler(HoldOrEnd);
}

ToolkitStart::~ToolkitStart() {
    if (connection_) xcb_disconnect(connection_);
}

int ToolkitStart::CheckDisplay(const QString& platformArg, const QString& displayArg) {
    const QByteArray platform = platformArg.isNull() ? qgetenv("QT_QPA_PLATFORM") : platformArg.toLocal8Bit();
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return 0;
    const QByteArray display = displayArg.isNull() ? qgetenv("DISPLAY") : displayArg.toLocal8Bit();
    if (display.isEmpty()) {
        std::fputs("velmo: no X display to show the clock on (DISPLAY is not set).\n"
                   "Start it from a desktop session, or set DISPLAY.\n",
                   stderr);
        return 1;
    }
    if (platform.isEmpty()) setenv("QT_QPA_PLATFORM", "xcb", 1);
    int screen = 0;
    connection_ = ConnectWithinBound(display.constData(), &screen);
    const int error = xcb_connection_has_error(connection_);
    const bool noScreen = error == XCB_CONN_CLOSED_INVALID_SCREEN ||
                          (!error && screen >= xcb_setup_roots_length(xcb_get_setup(connection_)));
    if (!error && !noScreen) return 0;
    std::fprintf(stderr, "velmo: the X display %s %s.\n", display.constData(),
                 noScreen ? "has no such screen" : "cannot be opened");
    return 1;
}

void ToolkitStart::Started() {
    xcb_disconnect(connection_);
    connection_ = nullptr;
    qInstallMessageHandler(nullptr);
    for (const QString& m : *heldMessages)
        std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
    delete heldMessages;
    heldMessages = nullptr;
}

} // namespace platform
