// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Arbitrary bytes as the texts of the five alarm boxes and the two calendar boxes, at an
// arbitrary clock time, slot choice, answers to the questions and ticks while boxes are open.
// Nothing may crash, hang or trip a sanitizer; the alarm table may change only through an
// accepted arm click (or an alarm firing), and every armed slot holds a valid minute.
#include "TestPlatform.h"
#include "alarm/Form2.h"
#include "app/Program.h"
#include "calendar/Form3.h"
#include "clock/Form1.h"
#include "platform/AppSetup.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Made once by LLVMFuzzerInitialize and kept for every input, whereas each input builds its own
// TestPlatform and Program.
QApplication* app = nullptr;

// A forward-only cursor over the fuzzer's bytes, which it borrows and does not copy. Settings are
// taken with Next() first, because Texts() uses up whatever remains.
class Bytes {
  public:
    Bytes(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
    // Past the end this gives 0, so input of any length is valid: an empty one sets the clock to
    // 1995-01-01 00:00:00.
    unsigned Next() { return i_ < n_ ? d_[i_++] : 0u; }
    // What is left, split at zero bytes into at most `fields` texts.
    std::vector<std::string> Texts(std::size_t fields) {
        std::vector<std::string> out(1);
        for (; i_ < n_; ++i_) {
            // Once the last text has begun, a zero byte no longer splits and is kept inside it, so
            // embedded NULs reach the last box too.
            if (d_[i_] == 0 && out.size() < fields)
                out.emplace_back();
            else
                out.back().push_back(char(d_[i_]));
        }
        // Pads with empty texts so that callers can index every field: with 7 fields, "a", 0, 0,
        // "b" gives "a", "", "b" and four empty ones.
        out.resize(fields);
        return out;
    }

  private:
    const std::uint8_t* d_;
    std::size_t n_;
    std::size_t i_ = 0;
};

// `m` must be 1 to 12, as it indexes the table unchecked. February has 29 days in 2000 but 28 in
// 1900.
int DaysIn(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Aborts so that the fuzzer records the input as a crash; unlike assert, it also works with NDEBUG
// defined.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

bool Whole(double v) {
    // The finite test is needed because infinity equals its own floor.
    return std::isfinite(v) && std::floor(v) == v;
}

struct Slot {
    double y, mo, d, h, mi;
    std::int16_t flag;
};

Slot SlotOf(const Module1& m, int n) {
    return {m.AL_Year[n], m.AL_Month[n], m.AL_Day[n], m.AL_Hour[n], m.AL_Min[n], m.AL_Flag[n]};
}

// Two unarmed slots are equal whatever date is left in them; only an armed slot's date counts.
bool Same(const Slot& a, const Slot& b) {
    return a.flag == b.flag &&
           (a.flag == 0 || (a.y == b.y && a.mo == b.mo && a.d == b.d && a.h == b.h && a.mi == b.mi));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Must precede the application's construction, when Qt chooses its platform plugin; the 1
    // overrides any value already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app = new platform::Application(*argc, *argv);
    return 0;
}

// The first twelve bytes are settings, read in a fixed order, and the rest is text. Adding or
// moving a Next() call changes the meaning of every saved input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    platform::TestPlatform env;
    // Gives 1995 to 2144, so some clocks lie beyond 2100, which the calendar's year check at the
    // end allows for.
    const int year = 1995 + int(in.Next() % 150);
    const int month = 1 + int(in.Next() % 12);
    const int day = 1 + int(in.Next() % unsigned(DaysIn(year, month)));
    const int hour = int(in.Next() % 24), minute = int(in.Next() % 60), second = int(in.Next() % 60);
    env.SetTime(year, month, day, hour, minute, second);
    const unsigned armedMask = in.Next(), slotChoice = in.Next() % 4, answers = in.Next();
    const unsigned ticksInBoxes = in.Next() % 4, tickStep = in.Next(), paging = in.Next();

    Program p(env);
    p.Start();
    env.Tick();
    Module1& m = p.State();
    // Slots already armed for minutes soon after the start, so that some fire meanwhile.
    for (int n = 1; n <= 3; ++n) {
        // Bits 1 to 3 choose the slots, and the bits from 4 up give one delay of 0 to 2 minutes
        // shared by them all.
        if (!(armedMask & (1u << n))) continue;
        m.AL_Flag[n] = 1;
        m.AL_Year[n] = year;
        m.AL_Month[n] = month;
        m.AL_Day[n] = day;
        m.AL_Hour[n] = hour;
        const double later = minute + double((armedMask >> 4) % 3);
        // Stays within the hour: at minute 58 a delay of 2 would make 60, so the slot gets 58
        // instead.
        m.AL_Min[n] = later <= 59 ? later : minute;
    }
    for (int k = 0; k < 8; ++k)
        env.Answer((answers >> k) & 1 ? platform::IDYES : platform::IDNO);
    // Time moves on while a box is open, by up to three steps of 50 to 126669 each, so an alarm
    // can come due in the middle of a click handler.
    env.whileOpen = [&](const platform::MessageBoxRecord&) {
        for (unsigned t = 0; t < ticksInBoxes; ++t)
            env.Step(50 + 997LL * (tickStep % 128));
    };

    const std::vector<std::string> texts = in.Texts(7);

    // The alarm window.
    p.ClockWindow().mnuTimer_Click();
    Form2* f2 = p.AlarmWindow();
    Check(f2 != nullptr, "the alarm window opens");
    if (slotChoice == 1) f2->Timer1->Click();
    if (slotChoice == 2) f2->Timer2->Click();
    if (slotChoice == 3) f2->Timer3->Click();
    // Indexed by slot number, so element 0 is unused. Taken after the slot click, so only what
    // follows counts as a change.
    Slot before[4];
    for (int n = 1; n <= 3; ++n)
        before[n] = SlotOf(m, n);
    const std::size_t boxesBefore = env.boxes.size();
    // Fetched again rather than reused, and null is accepted here: the window need not have
    // survived the slot click.
    f2 = p.AlarmWindow();
    if (f2) {
        platform::TextBox* boxes[5] = {f2->Text1.get(), f2->Text2.get(), f2->Text3.get(), f2->Text4.get(),
                                       f2->Text5.get()};
        for (int i = 0; i < 5; ++i)
            boxes[i]->SetText(texts[std::size_t(i)]);
        f2->Command1_Click();
    }
    bool accepted = false;
    bool fired[4] = {};
    // Only boxes shown since the snapshot count. The wording tells them apart: "Timer " at the
    // start means an accepted arm click, the Japanese heading with a slot number means that slot
    // fired.
    for (std::size_t b = boxesBefore; b < env.boxes.size(); ++b) {
        const std::string& t = env.boxes[b].text;
        if (t.rfind("Timer ", 0) == 0) accepted = true;
        for (int n = 1; n <= 3; ++n)
            if (t.rfind("タイマー " + std::to_string(n) + "\r\n", 0) == 0) fired[n] = true;
    }
    int changed = 0;
    for (int n = 1; n <= 3; ++n) {
        const Slot now = SlotOf(m, n);
        if (!Same(now, before[n])) {
            ++changed;
            // Without an acceptance, a slot may change only by its own firing, and must then be
            // unarmed: slot 2 going from 1 to 0 needs a box for slot 2.
            Check(accepted || (fired[n] && now.flag == 0),
                  "the table changes only by an acceptance or a firing");
        }
        if (now.flag == 1) {
            Check(Whole(now.y) && Whole(now.mo) && Whole(now.d) && Whole(now.h) && Whole(now.mi),
                  "whole numbers");
            Check(now.mo >= 1 && now.mo <= 12, "month in range");
            Check(now.h >= 0 && now.h <= 23 && now.mi >= 0 && now.mi <= 59, "hour and minute in range");
            // The month was checked above, so DaysIn can index with it, and the year's upper bound
            // keeps the conversion to int in range. Outside those years only 1 to 31 is required.
            Check(now.y >= 1900 && now.y < 1e7 ? now.d >= 1 && now.d <= DaysIn(int(now.y), int(now.mo))
                                               : now.d >= 1 && now.d <= 31,
                  "day within its month");
        }
        Check(now.flag == 0 || now.flag == 1, "flags are 0 or 1");
    }
    Check(m.AL_Flag[4] >= 0 && m.AL_Flag[4] <= 3, "the slot being set is 0 to 3");
    Check(!accepted || changed <= 3, "an acceptance stores one slot");
    p.CollectUnloaded();

    // The calendar.
    p.ClockWindow().mnuCal_Click();
    Form3* f3 = p.CalendarWindow();
    Check(f3 != nullptr, "the calendar opens");
    f3->Text1->SetText(texts[5]);
    f3->Text2->SetText(texts[6]);
    f3->Command1_Click();
    for (int k = 0; k < 4; ++k) {
        if (!p.CalendarWindow()) break;
        // Each round uses two bits, the lower for Command2 and the upper for Command3: paging 9
        // (binary 1001) clicks Command2 in round 0 and Command3 in round 1.
        if ((paging >> (2 * k)) & 1) p.CalendarWindow()->Command2_Click();
        if ((paging >> (2 * k + 1)) & 1) p.CalendarWindow()->Command3_Click();
    }
    if ((f3 = p.CalendarWindow())) {
        // A clock set past 2100 opens the calendar at its own year; nothing else leaves the range.
        Check(f3->CalYear >= 1900 && f3->CalYear <= std::max(2100, year), "the shown year stays in range");
        Check(f3->CalMonth >= 1 && f3->CalMonth <= 12, "the shown month stays 1 to 12");
        f3->Command4_Click();
    }
    p.CollectUnloaded();
    return 0;
}
