// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Velmo: a small always-on-top desktop clock.
#include "app/Program.h"
#include "platform/AppSetup.h"
#include "platform/Display.h"
#include "platform/MemoryRelease.h"
#include "platform/QtPlatform.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// How long the start-up check waits for the X server's first answer. A server answers in
// milliseconds, a remote one over a slow link in well under a second.
constexpr int DisplayAnswerMs = 4000;

// While the toolkit opens its platform, a fatal message from it (a display it cannot open)
// ends the program with one clear line and status 1 instead of an abort; its other messages
// wait, and are passed on once the platform is open, so that a failure stays one line.
QStringList* heldMessages = nullptr;

// Whether the display check runs beside the toolkit's start.
bool watchingDisplay = false;

void FatalAtStart(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type != QtFatalMsg) {
        if (heldMessages) heldMessages->append(msg);
        return;
    }
    // The display's own check says why when the display cannot be used; when it can, the
    // toolkit's reason is the one to give (a platform plugin that cannot load, a missing
    // library): what it said before giving up, and its last word, on one line.
    QString reason;
    if (heldMessages)
        for (const QString& m : *heldMessages)
            reason += m + QLatin1Char(' ');
    reason += msg;
    const std::string line =
        "velmo: the toolkit cannot start: " + reason.simplified().toLocal8Bit().toStdString();
    // The check's line comes within its wait.
    if (watchingDisplay) platform::EndForDisplay(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    _exit(1);
}

} // namespace

int main(int argc, char** argv) {
    platform::UseOneHeap();
    // The clock places and stacks its own windows, which Wayland clients cannot do: under a
    // Wayland session it runs through XWayland unless the user chose a platform.
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const bool choseQpa = chosen && *chosen;
    const bool onX = !choseQpa || std::strncmp(chosen, "xcb", 3) == 0;
    if (onX) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            std::fputs("velmo: no X display to show the clock on (DISPLAY is not set).\n"
                       "Start it from a desktop session, or set DISPLAY.\n",
                       stderr);
            return 1;
        }
        // Set before the check's thread starts, which reads the environment as it connects.
        if (!choseQpa) setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The check runs while the toolkit opens its own connection, and ends the program with
        // its line when the display cannot be used, also while the toolkit is still waiting on
        // a server that never answers.
        platform::StartDisplayWatch(display, DisplayAnswerMs);
        watchingDisplay = true;
    }
    // The window's pictures are decoded while the toolkit starts.
    platform::DecodePicturesAhead(Program::PicturesOfStart());
    QStringList held;
    heldMessages = &held;
    const QtMessageHandler before = qInstallMessageHandler(FatalAtStart);
    platform::Application app(argc, argv);
    if (watchingDisplay) platform::AwaitUsableDisplay();
    qInstallMessageHandler(before);
    heldMessages = nullptr;
    for (const QString& m : held)
        std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
    platform::QtPlatform env;
    int code = 0;
    {
        Program program(env);
        program.Start();
        // The clock's window is shown before the event loop starts. Shown from the loop, it
        // would wait behind the loop's first step, which starts the toolkit's accessibility
        // bridge and waits for the session bus; shown now, the window is mapped first (see
        // ShowBeforeChildren) and the window manager maps it during that wait.
        QCoreApplication::sendPostedEvents();
        code = app.exec();
    }
    return code;
}
