// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The alarm check at the end of every tick: when a slot is due, what its box says, and how
// boxes stack while the clock ticks on inside them.
#include "AlarmFixture.h"
#include "platform/MessageBoxes.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

struct Moment {
    int y, mo, d, h, mi, s, ms;
};

// A slot is due when the clock's (year, month, day, hour, minute) is equal to or later than
// the slot's: a minute that passed without a tick fires late, once; an earlier one never early.
TEST(AlarmDue, ComparesTheWholeMinuteAsOneTuple) {
    struct Case {
        const char* what;
        std::array<double, 5> slot;
        Moment clock; // the tick runs 50 ms after this
        bool fires;
    } cases[] = {
        {"the last tick before the minute", {2001, 9, 15, 12, 5}, {2001, 9, 15, 12, 4, 59, 900}, false},
        {"the first tick of the minute", {2001, 9, 15, 12, 5}, {2001, 9, 15, 12, 5, 0, 0}, true},
        {"the last tick of the minute", {2001, 9, 15, 12, 5}, {2001, 9, 15, 12, 5, 59, 900}, true},
        {"a minute later", {2001, 9, 15, 12, 5}, {2001, 9, 15, 12, 6, 0, 0}, true},
        {"the next day, earlier in the day", {2001, 9, 15, 12, 5}, {2001, 9, 16, 0, 0, 0, 0}, true},
        {"a later minute of an earlier hour", {2001, 9, 15, 12, 5}, {2001, 9, 15, 11, 59, 0, 0}, false},
        {"a later hour of the day before", {2001, 9, 15, 12, 5}, {2001, 9, 14, 23, 59, 0, 0}, false},
        {"a later day of the month before", {2001, 10, 1, 0, 0}, {2001, 9, 30, 23, 59, 0, 0}, false},
        {"the last minute of the year before", {2002, 1, 1, 0, 0}, {2001, 12, 31, 23, 59, 0, 0}, false},
        {"the year's first minute", {2002, 1, 1, 0, 0}, {2002, 1, 1, 0, 0, 0, 0}, true},
        {"hour 13 at 1 in the night", {2001, 9, 15, 13, 30}, {2001, 9, 15, 1, 30, 0, 0}, false},
        {"hour 13 at 1 in the afternoon", {2001, 9, 15, 13, 30}, {2001, 9, 15, 13, 30, 0, 0}, true},
        {"a year no integer holds", {99999999999.0, 1, 1, 0, 0}, {2001, 9, 15, 12, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlarmFixture f;
        const Moment& t = c.clock;
        f.StartAt(t.y, t.mo, t.d, t.h, t.mi, t.s, t.ms);
        f.SetSlot(2, c.slot[0], c.slot[1], c.slot[2], c.slot[3], c.slot[4]);
        f.Tick();
        EXPECT_EQ(f.env.boxes.size(), c.fires ? 1u : 0u);
        EXPECT_EQ(f.m().AL_Flag[2], c.fires ? 0 : 1);
    }
}

TEST(AlarmFiring, TheSlotIsFreedAndTheChoiceDroppedBeforeItsBoxShows) {
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 7, 4, 59, 900);
    f.SetSlot(2, 2001, 9, 15, 7, 5);
    f.m().AL_Flag[4] = 3; // a slot being set in the settings window
    int flagWhileOpen = -1, choiceWhileOpen = -1;
    f.env.whileOpen = [&](const MessageBoxRecord&) {
        flagWhileOpen = f.m().AL_Flag[2];
        choiceWhileOpen = f.m().AL_Flag[4];
    };
    f.Tick();
    ASSERT_EQ(f.env.boxes.size(), 1u);
    EXPECT_EQ(f.env.boxes[0].text, "タイマー 2\r\n2001年9月15日  7時5分  になりました");
    EXPECT_EQ(f.env.boxes[0].caption, "Velmo");
    EXPECT_EQ(f.env.boxes[0].flags, MB_OK | MB_SETFOREGROUND);
    EXPECT_EQ(flagWhileOpen, 0);
    EXPECT_EQ(choiceWhileOpen, 0);
    // The values stay; with the flag at 0 they are not compared again.
    EXPECT_EQ(f.m().AL_Min[2], 5);
    f.RunFor(2000);
    EXPECT_EQ(f.env.boxes.size(), 1u);
}

// Slots 1 and 2 are due at 12:05, slot 3 at 12:06. The first box is left open for three
// minutes; with the clock ticking inside it (as the real message loop does), slot 2 fires on
// top of it and slot 3 a minute later; without, slot 2 follows in the same check. Either way
// each slot shows one box, in slot order.
TEST(AlarmFiring, BoxesStackWhileTheClockTicksOnAndEachFiringShowsOne) {
    struct Mode {
        bool ticksInsideBoxes;
        std::vector<int> depths; // how many boxes were open when each one opened
    } modes[] = {{true, {1, 2, 2}}, {false, {1, 1, 1}}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.ticksInsideBoxes ? "ticks inside the box" : "no ticks inside the box");
        AlarmFixture f;
        f.StartTicking(2001, 9, 15, 12, 4, 59, 900);
        f.SetSlot(1, 2001, 9, 15, 12, 5);
        f.SetSlot(2, 2001, 9, 15, 12, 5);
        f.SetSlot(3, 2001, 9, 15, 12, 6);
        std::vector<int> depths;
        f.env.whileOpen = [&](const MessageBoxRecord&) {
            depths.push_back(BoxesOpen());
            if (mode.ticksInsideBoxes && BoxesOpen() == 1) f.RunMinutes(3);
        };
        f.Tick();
        f.RunMinutes(3);
        EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{
                                    "タイマー 1\r\n2001年9月15日  12時5分  になりました",
                                    "タイマー 2\r\n2001年9月15日  12時5分  になりました",
                                    "タイマー 3\r\n2001年9月15日  12時6分  になりました",
                                }));
        EXPECT_EQ(depths, mode.depths);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(f.m().AL_Flag[n], 0) << n;
    }
}

// A slot chosen in the settings window is dropped when any alarm fires: the header still
// names it, but the arm button asks for a slot again.
TEST(AlarmFiring, AFiringClearsTheSlotChoiceInProgress) {
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 12, 4, 30);
    f.SetSlot(1, 2001, 9, 15, 12, 5);
    Form2& w = f.Open();
    f.Choose(2);
    ASSERT_EQ(f.m().AL_Flag[4], 2);
    f.RunFor(30000);
    ASSERT_EQ(f.env.boxes.size(), 1u);
    EXPECT_EQ(w.Label6[0]->Caption(), "  タイマー2");
    f.Arm();
    ASSERT_EQ(f.env.boxes.size(), 2u);
    EXPECT_EQ(f.env.boxes[1].text, "まずタイマー番号を選択してね！");
    EXPECT_EQ(f.m().AL_Flag[2], 0);
    EXPECT_EQ(f.program->AlarmWindow(), &w);
}

// The slot accepted is the slot stored: an alarm that fires while the acceptance box is open
// clears the choice, yet the accepted slot is stored and armed, and then fires in its minute.
TEST(AlarmFiring, AnAlarmWhileTheAcceptanceBoxIsOpenDoesNotLoseTheAcceptedSlot) {
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 12, 4, 50);
    f.SetSlot(1, 2001, 9, 15, 12, 5);
    f.Open();
    f.Choose(2);
    f.Type({"2001", "9", "15", "12", "30"});
    f.env.whileOpen = [&](const MessageBoxRecord& box) {
        if (box.text.rfind("Timer ", 0) == 0) f.RunFor(20000); // slot 1 fires meanwhile
    };
    f.Arm();
    EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{
                                "Timer 2\r\n受け付けました（＾＾）",
                                "タイマー 1\r\n2001年9月15日  12時5分  になりました",
                            }));
    const Module1& m = f.m();
    EXPECT_EQ(m.AL_Flag[2], 1);
    EXPECT_EQ(m.AL_Flag[4], 0);
    EXPECT_EQ(m.AL_Hour[2], 12);
    EXPECT_EQ(m.AL_Min[2], 30);
    EXPECT_EQ(f.program->AlarmWindow(), nullptr);
    EXPECT_TRUE(f.f1().Visible());
    f.env.whileOpen = nullptr;
    f.env.SetTime(2001, 9, 15, 12, 29, 59, 900);
    f.Tick();
    EXPECT_EQ(f.env.boxes.size(), 2u);
    f.Tick();
    ASSERT_EQ(f.env.boxes.size(), 3u);
    EXPECT_EQ(f.env.boxes[2].text, "タイマー 2\r\n2001年9月15日  12時30分  になりました");
}

// Accepted in its own minute, but with the acceptance box held open until that minute has
// passed: the slot fires right after the box closes, once, instead of staying armed for good.
TEST(AlarmFiring, AMinutePassedInsideTheAcceptanceBoxFiresRightAfterItOnce) {
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 12, 4, 50);
    f.Open();
    f.Choose(1); // the texts show 2001 9 15 12 4
    f.env.whileOpen = [&](const MessageBoxRecord& box) {
        if (box.text.rfind("Timer ", 0) == 0) f.RunFor(30000);
    };
    f.Arm();
    ASSERT_EQ(f.env.boxes.size(), 1u);
    EXPECT_EQ(f.m().AL_Flag[1], 1);
    EXPECT_EQ(f.m().AL_Min[1], 4);
    f.Tick();
    ASSERT_EQ(f.env.boxes.size(), 2u);
    EXPECT_EQ(f.env.boxes[1].text, "タイマー 1\r\n2001年9月15日  12時4分  になりました");
    EXPECT_EQ(f.m().AL_Flag[1], 0);
    f.RunMinutes(2);
    EXPECT_EQ(f.env.boxes.size(), 2u);
}

} // namespace
