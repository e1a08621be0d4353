// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The test seams: a clock the test sets and advances, a fixed screen, timers fired by hand,
// message boxes answered from a script (and able to run ticks while "open"), and a record of
// the program's end.
#include "platform/Platform.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What a message box showed, and the answer it was given.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    int flags = 0;
    int answer = 0;
};

class TestPlatform : public Platform {
  public:
    TestPlatform();

    // The clock: set to a local date and time (the weekday follows from the date).
    void SetTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);
    void Advance(long long milliseconds);
    LocalTime Now() override { return now_; }

    ScreenRect PrimaryScreenPx() override { return screen_; }
    void SetScreen(int w, int h) { screen_ = {0, 0, w, h}; }
    // A primary screen whose corner lies elsewhere in the virtual desktop.
    void SetScreen(int left, int top, int w, int h) { screen_ = {left, top, w, h}; }

    // Message boxes: each is recorded; its answer comes from the script, else OK for an OK
    // box and No for a question. While a box is "open", whileOpen runs (for example ticks,
    // which reach a timer only as the real toolkit would deliver them: see Tick); then it is
    // answered, and `answered` runs.
    int MsgBox(const std::string& text, int flags, const std::string& caption,
               std::function<void()> answered) override;
    void Answer(int id) { script_.push_back(id); }
    std::vector<MessageBoxRecord> boxes;
    std::function<void(const MessageBoxRecord&)> whileOpen;

    void EndProgram(int code) override {
        ended = true;
        endCode = code;
    }
    bool ended = false;
    int endCode = -1;

    // The wall clock is this clock (its local time counted as if it were UTC: the second
    // boundaries are the same).
    long long WallClockNs() override { return epochMs_ * 1'000'000; }

    // Timers are fired by hand: Tick fires every armed timer once, however far ahead its next
    // tick was armed (each arms its next tick as it fires, as on the real platform, also
    // inside a box opened by its own handler).
    std::unique_ptr<TickSource> NewTickSource(Timer& timer) override;
    // How many timers live on this platform.
    std::size_t TimersLive() const { return sources_.size(); }
    void Tick();
    // Advances the clock by `milliseconds` and fires the timers once.
    void Step(long long milliseconds);
    // How many milliseconds after the tick that armed it the timer's next tick is due, or -1
    // while it is stopped (or has come and not been armed again).
    int ArmedDelayMs(const Timer& timer) const;
    // Advances the clock to the timer's next tick, as the real platform's timer would wait,
    // and fires the timers; returns the milliseconds advanced.
    int StepToNextTick(const Timer& timer);

  private:
    class HandFired;
    std::vector<HandFired*> sources_;
    LocalTime now_;
    long long epochMs_ = 0;
    ScreenRect screen_{0, 0, 1920, 1080};
    std::deque<int> script_;
};

} // namespace platform
