// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A program on the test platform with the alarm settings window at hand: opened through the
// clock's menu, a slot chosen through its own menu, the arm button pressed as a click would.
#include "Fixture.h"

#include "alarm/Form2.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

// Arms slot n of the table the way an accepted setting leaves it.
inline void ArmSlot(Module1& m, int n, double y, double mo, double d, double h, double mi) {
    m.AL_Year[n] = y, m.AL_Month[n] = mo, m.AL_Day[n] = d, m.AL_Hour[n] = h, m.AL_Min[n] = mi;
    m.AL_Flag[n] = 1;
}

struct AlarmFixture : ClockFixture {
    // Starts at the time and runs a first tick, so that the clock state is current.
    void StartTicking(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
        StartAt(y, mo, d, h, mi, s, ms);
        Tick();
    }
    Form2& Open() {
        f1().mnuMenu->Root().Find("mnuTimer")->Click();
        return f2();
    }
    // The open settings window; a test that expects one where none is open fails here.
    Form2& f2() {
        if (!program->AlarmWindow()) throw std::logic_error("the alarm settings window is not open");
        return *program->AlarmWindow();
    }
    void Choose(int slot) { f2().Menus->Find("Timer" + std::to_string(slot))->Click(); }
    void Type(const std::array<std::string, 5>& texts) {
        Form2& w = f2();
        w.Text1->SetText(texts[0]);
        w.Text2->SetText(texts[1]);
        w.Text3->SetText(texts[2]);
        w.Text4->SetText(texts[3]);
        w.Text5->SetText(texts[4]);
    }
    std::array<std::string, 5> Texts() {
        Form2& w = f2();
        return {w.Text1->Text(), w.Text2->Text(), w.Text3->Text(), w.Text4->Text(), w.Text5->Text()};
    }
    void Arm() { f2().Command1->Click(); }
    // Ticks once a second for the given minutes: the alarm check only cares about minutes.
    void RunMinutes(int minutes) {
        for (int i = 0; i < minutes * 60; ++i)
            env.Step(1000);
    }
    void SetSlot(int n, double y, double mo, double d, double h, double mi) {
        ArmSlot(m(), n, y, mo, d, h, mi);
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> v;
        for (const auto& b : env.boxes)
            v.push_back(b.text);
        return v;
    }
};
