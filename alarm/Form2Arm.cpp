// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Choosing a slot and arming it.
#include "alarm/ArmChecks.h"
#include "alarm/Form2.h"

#include <array>
#include <string>

using namespace platform;

void Form2::Timer1_Click() {
    SlotMenu(1);
}
void Form2::Timer2_Click() {
    SlotMenu(2);
}
void Form2::Timer3_Click() {
    SlotMenu(3);
}

void Form2::SlotMenu(std::int16_t n) {
    Module1& m = program_.State();
    if (m.AL_Flag[n] == 0) {
        AL_Init(n);
        return;
    }
    if (program_.MsgBox("タイマーはセットされています\r\nセットし直しますか？", MB_YESNO) == IDYES) {
        AL_Init(n);
    } else {
        // Declining drops the choice; the texts and the header keep what they show.
        m.AL_Flag[4] = 0;
    }
}

void Form2::AL_Init(std::int16_t slot) {
    // Always the current date and time, also for an armed slot: its stored values stay hidden.
    PrefillTexts();
    program_.State().AL_Flag[4] = slot;
    Label6[0]->SetCaption("  タイマー" + std::to_string(slot));
}

void Form2::Command1_Click() {
    try {
        Module1& m = program_.State();
        const std::array<std::string, 5> texts = {Text1->Text(), Text2->Text(), Text3->Text(), Text4->Text(),
                                                  Text5->Text()};
        const ArmResult r = RunArmChecks(m, texts);
        if (r.kind == ArmResult::Refused) {
            program_.MsgBox(r.message, r.flags);
            return;
        }
        if (r.kind == ArmResult::Accepted) {
            // The slot is the one chosen when the checks passed. Ticks run while the box is
            // open, and an alarm firing meanwhile clears the choice; the user has been told
            // that this slot was accepted, so it is stored all the same.
            const std::int16_t s = m.AL_Flag[4];
            program_.MsgBox("Timer " + std::to_string(s) + "\r\n受け付けました（＾＾）", MB_OK);
            m.AL_Year[s] = r.y;
            m.AL_Month[s] = r.m;
            m.AL_Day[s] = r.d;
            m.AL_Hour[s] = r.h;
            m.AL_Min[s] = r.mi;
            m.AL_Flag[s] = 1;
            m.AL_Flag[4] = 0;
            program_.ShowForm1();
            Form_Unload();
            return;
        }
    } catch (...) {
        // Any failure of the click takes the same way as a text that is not a number.
    }
    program_.MsgBox("不正な文字が入力されています", MB_OK);
    PrefillTexts();
}
