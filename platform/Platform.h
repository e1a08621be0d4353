// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The program's environment: the local clock, the screen, message boxes, timers and the end
// of the program. The real one (QtPlatform.h) speaks to Qt and the system clock; the test one
// (TestPlatform.h) lets a test set the time, fire the timers by hand, answer message boxes from
// a script and see that the program ended.
#include "LocalClock.h"

#include <functional>
#include <string>
#include <vector>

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

// What a message box showed: recorded by the test responder.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    int flags = 0;
    int answer = 0;
};

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class Timer;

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
    // button pressed: IDOK, IDYES or IDNO.
    virtual int MsgBox(const std::string& text, int flags, const std::string& caption) = 0;

    // A message box whose answer acts at once: `answered` runs the moment the box is answered,
    // however (its button, Return, its close box, the window system's close request), also
    // while boxes opened above it are still open; the call returns once they have closed too.
    // The program's farewell box ends the program this way.
    int MsgBoxAnsweredAtOnce(const std::string& text, int flags, const std::string& caption,
                             std::function<void()> answered);
    // For the platform's box: the action of the box being opened by MsgBoxAnsweredAtOnce, taken
    // over by the box, which runs it when it is answered; empty for every other box.
    std::function<void()> TakeAnswerAction();

    // How many message boxes are open, stacked inside one another.
    int BoxesOpen() const { return boxesOpen_; }

    // Ends the whole program at once.
    virtual void EndProgram(int code) = 0;

    // Whether timers run on their own (real) or only when a test fires them.
    virtual bool TimersRunThemselves() const = 0;

    // The wall clock in nanoseconds since the epoch: the timers that run themselves take their
    // phase from it, so that their ticks fall just after its second boundaries.
    virtual long long WallClockNs();

    // Timers register themselves so that a test can fire every enabled one.
    const std::vector<Timer*>& Timers() const { return timers_; }

    // For the layer: what it tells a screen reader (accessible names and descriptions) is told
    // at once once the program's first form has been shown, and until then waits, in the order
    // given. The first word to a screen reader starts the
    // toolkit's accessibility bridge, which waits for the session bus: told while the first
    // window is built, that wait would come before the window reaches the window manager and
    // hold back its first frame; told right after the window is shown, it overlaps the window
    // manager's work.
    void TellScreenReader(std::function<void()> tell);

  private:
    friend class Timer;
    void RegisterTimer(Timer* t);
    void UnregisterTimer(Timer* t);

    friend class NestedLoopScope;
    std::vector<Timer*> timers_;
    int boxesOpen_ = 0;
    std::function<void()> answerAction_;

    // Whether a form of this program has been shown: the first show maps its window before
    // the window's children (see ShowBeforeChildren), then tells what waited for a screen reader.
    friend class Form;
    void FirstFormShown();
    bool formShown_ = false;
    std::vector<std::function<void()>> untilShown_;
};

// Held while a message box's modal loop is open (BoxesOpen counts them): every timer whose
// handler is running (the box was opened inside a tick) keeps its cadence through a stand-in
// until the box has closed. Boxes opened from a click need none: their timers' timeouts come
// as always.
class NestedLoopScope {
  public:
    explicit NestedLoopScope(Platform& env);
    ~NestedLoopScope();
    NestedLoopScope(const NestedLoopScope&) = delete;
    NestedLoopScope& operator=(const NestedLoopScope&) = delete;

  private:
    Platform& env_;
    std::vector<Timer*> held_;
};

} // namespace platform
