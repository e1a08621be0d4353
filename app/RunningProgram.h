// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// What the windows know of the running program: the shared state, the environment, and how
// to reach each other. The program object implements it; each window holds it by reference.
#include "app/Module1.h"
#include "platform/Platform.h"

#include <string>

class RunningProgram {
  public:
    virtual ~RunningProgram() = default;

    // The clock state and the alarm table that every window shares.
    virtual Module1& State() = 0;
    // The platform the program runs on: the clock, the screen, message boxes, timers, the end.
    virtual platform::Platform& Env() = 0;

    // The main window, as the other windows use it.
    virtual double Form1Left() = 0;
    virtual void ShowForm1() = 0;
    virtual void Form1MostFront() = 0;

    // The alarm settings window and the calendar: loaded and shown, or unloaded (destroyed
    // once the handler that asked for it has returned).
    virtual void OpenForm2() = 0;
    virtual void UnloadForm2() = 0;
    virtual void OpenForm3() = 0;
    virtual void UnloadForm3() = 0;

    // The alarm check that ends every tick.
    virtual void AlarmCheck() = 0;

    // Ends the whole program at once: the clock's timer stops, so no tick draws or checks the
    // alarms after it.
    virtual void EndProgram() = 0;

    // A message box with the program's title; returns the button pressed.
    int MsgBox(const std::string& text, int flags) {
        const int r = Env().MsgBox(text, flags, AppTitle, {});
        BoxClosed();
        return r;
    }
    // The box after which the program ends: the end comes the moment the box is answered, also
    // while boxes opened above it (an alarm falling due meanwhile) are still open.
    void FarewellBox(const std::string& text, int flags) {
        Env().MsgBox(text, flags, AppTitle, [this] { EndProgram(); });
        BoxClosed();
    }

    static constexpr const char* AppTitle = "Velmo";

  protected:
    // A box has closed: windows unloaded while it was open may now be destroyed.
    virtual void BoxClosed() {}
};
