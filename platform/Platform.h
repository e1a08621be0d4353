// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The program's environment: the local clock, the screen, message boxes, what times the timers
// and the end of the program. The real one (QtPlatform.h) speaks to Qt and the system clock;
// the test one (TestPlatform.h) lets a test set the time, fire the timers by hand, answer
// message boxes from a script and see that the program ended. It holds what a test replaces and
// nothing else; what the layer keeps across forms lives in its own rooms (MessageBoxes.h, the
// first show in internal/Accessibility.h).
#include "LocalClock.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Message box flags and answers, as the forms spell them.
enum : int {
    MB_OK = 0x0000,
    MB_YESNO = 0x0004,
    MB_ICONERROR = 0x0010,
    MB_SETFOREGROUND = 0x10000,
};
enum : int {
    IDOK = 1,
    IDYES = 6,
    IDNO = 7,
};

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class Timer;

// What times one Timer: a single-shot timeout, armed anew for every tick. When it comes, it
// calls the timer's Fire.
class TickSource {
  public:
    virtual ~TickSource() = default;
    // The timeout `delayMs` from now, in place of any armed before.
    virtual void Arm(int delayMs) = 0;
    virtual void Stop() = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // The local date and time, read once.
    virtual LocalTime Now() = 0;

    // The primary screen's rectangle in the virtual desktop, in logical pixels, without the
    // panels the desktop keeps along its edges: its corner need not be (0, 0) when several
    // monitors make up the desktop.
    virtual ScreenRect PrimaryScreenPx() = 0;
    // The same rectangle in twips, as the forms place their windows.
    struct TwipsRect {
        double left, top, width, height;
        double Right() const { return left + width; }
    };
    TwipsRect PrimaryScreenTwips();

    // Shows a modal message box (modal to the whole program, ticks go on) and returns the
    // button pressed: IDOK, IDYES or IDNO. `answered`, when given, runs the moment the box is
    // answered, however (its button, Return, its close box, the window system's close
    // request), also while boxes opened above it are still open; the call returns once they
    // have closed too. The program's farewell box ends the program this way.
    virtual int MsgBox(const std::string& text, int flags, const std::string& caption,
                       std::function<void()> answered) = 0;

    // Ends the whole program at once.
    virtual void EndProgram(int code) = 0;

    // What times the timer: on the real platform a precise QTimer, in a test the test's hand.
    virtual std::unique_ptr<TickSource> NewTickSource(Timer& timer) = 0;

    // The wall clock in nanoseconds since the epoch: a timer's ticks fall on its steps, so
    // that they come just after its second boundaries.
    virtual long long WallClockNs();
};

} // namespace platform
