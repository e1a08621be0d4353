// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The arm button of the alarm settings window: its checks in their order, what each refusal
// leaves, what acceptance stores, and every kind of text a user can type.
#include "AlarmFixture.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

// This first message is the one Refused text expected without an error icon; PressArm picks it out
// by its content.
const char* const NoSlot = "まずタイマー番号を選択してね！";
const char* const Empty = "値を入力してください";
const char* const Year = "年の入力が不正です";
const char* const Month = "月の入力が不正です";
const char* const Day = "日にちの入力が不正です";
const char* const Hour = "時間の入力が不正です";
const char* const Minute = "分の入力が不正です";
const char* const Bad = "不正な文字が入力されています";

// The window opens at 12:29:50 on 15 September 2001 and the clock ticks on to 12:30:20 before
// the button is pressed: "today" and "the current minute" are 2001-09-15 12:30.
const std::array<std::string, 5> Now = {"2001", "9", "15", "12", "30"};

// What a press brings: the refusal's message (Bad for a text that is not a number), or the
// year, month, day, hour and minute that acceptance stores.
struct Expected {
    Expected(const char* refusal) : message(refusal) {}
    Expected(double y, double mo, double d, double h, double mi) : stored{y, mo, d, h, mi} {}
    const char* message = nullptr;
    std::array<double, 5> stored{};
};

struct Case {
    const char* what;
    int slot; // chosen from the menu before typing; 0 is none
    std::array<std::string, 5> texts;
    Expected expected;
};

// Presses the arm button on the texts and checks what the user sees and what the table holds.
void PressArm(const Case& c) {
    SCOPED_TRACE(c.what);
    const char* const message = c.expected.message;
    const bool accepted = message == nullptr;
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 12, 29, 50);
    Form2& w = f.Open();
    if (c.slot) f.Choose(c.slot);
    const std::string header = w.Label6[0]->Caption();
    f.env.Step(30000);
    f.Type(c.texts);
    f.Arm();

    ASSERT_EQ(f.env.boxes.size(), 1u);
    const MessageBoxRecord& box = f.env.boxes[0];
    EXPECT_EQ(box.caption, "Velmo");
    const Module1& m = f.m();
    for (int n = 1; n <= 3; ++n) {
        const bool armedHere = accepted && n == c.slot;
        EXPECT_EQ(m.AL_Flag[n], armedHere ? 1 : 0) << "slot " << n;
    }

    if (accepted) {
        EXPECT_EQ(box.text, "Timer " + std::to_string(c.slot) + "\r\n受け付けました（＾＾）");
        EXPECT_EQ(box.flags, MB_OK);
        EXPECT_EQ(m.AL_Flag[c.slot], 1);
        EXPECT_EQ(m.AL_Flag[4], 0);
        EXPECT_EQ(m.AL_Year[c.slot], c.expected.stored[0]);
        EXPECT_EQ(m.AL_Month[c.slot], c.expected.stored[1]);
        EXPECT_EQ(m.AL_Day[c.slot], c.expected.stored[2]);
        EXPECT_EQ(m.AL_Hour[c.slot], c.expected.stored[3]);
        EXPECT_EQ(m.AL_Min[c.slot], c.expected.stored[4]);
        EXPECT_EQ(f.program->AlarmWindow(), nullptr);
        EXPECT_TRUE(f.f1().Visible());
        return;
    }
    // The window stays open with its header and the slot choice as they were.
    ASSERT_EQ(f.program->AlarmWindow(), &w);
    EXPECT_EQ(w.Label6[0]->Caption(), header);
    EXPECT_EQ(m.AL_Flag[4], c.slot);
    EXPECT_FALSE(f.f1().Visible());
    EXPECT_EQ(box.text, message);
    if (std::string(message) != Bad) {
        const bool iconless = std::string(message) == NoSlot;
        EXPECT_EQ(box.flags, iconless ? MB_OK : MB_OK | MB_ICONERROR);
        EXPECT_EQ(f.Texts(), c.texts);
    } else {
        EXPECT_EQ(box.flags, MB_OK);
        // The five texts show the date and time of the latest tick again.
        EXPECT_EQ(f.Texts(), Now);
    }
}

TEST(AlarmArm, ChecksInTheirOrder) {
    const Case cases[] = {
        {"no slot chosen beats everything", 0, {"", "x", "", "-1", "99"}, NoSlot},
        {"no slot chosen, good texts", 0, {"2002", "1", "1", "0", "0"}, NoSlot},
        {"an empty text beats letters elsewhere", 1, {"2001", "abc", "15", "", "30"}, Empty},
        {"an empty minute", 2, {"2002", "1", "1", "0", ""}, Empty},
        {"a past year before letters in the day", 1, {"2000", "9", "x", "12", "30"}, Year},
        {"month 0", 1, {"2002", "0", "1", "0", "0"}, Month},
        {"month 13", 1, {"2002", "13", "1", "0", "0"}, Month},
        {"an earlier month this year", 1, {"2001", "8", "31", "23", "59"}, Month},
        {"day 0", 1, {"2002", "1", "0", "0", "0"}, Day},
        {"day 32", 1, {"2002", "1", "32", "0", "0"}, Day},
        {"an earlier day this month", 1, {"2001", "9", "14", "23", "59"}, Day},
        {"day 32 before letters in the hour", 1, {"2002", "1", "32", "x", "0"}, Day},
        {"hour 24", 1, {"2002", "1", "1", "24", "0"}, Hour},
        {"hour -0.5 is -1", 1, {"2002", "1", "1", "-0.5", "0"}, Hour},
        {"hour 24 before letters in the minute", 1, {"2002", "1", "1", "24", "zz"}, Hour},
        {"minute 60", 1, {"2002", "1", "1", "0", "60"}, Minute},
        {"minute -1", 1, {"2002", "1", "1", "0", "-1"}, Minute},
        {"today, an earlier hour", 1, {"2001", "9", "15", "11", "59"}, Hour},
        {"today, this hour, an earlier minute", 1, {"2001", "9", "15", "12", "29"}, Minute},
        {"today, the current minute", 3, {"2001", "9", "15", "12", "30"}, {2001, 9, 15, 12, 30}},
        {"today, a later hour, an earlier minute", 1, {"2001", "9", "15", "13", "0"}, {2001, 9, 15, 13, 0}},
        {"an earlier hour on a later day", 2, {"2001", "9", "16", "0", "0"}, {2001, 9, 16, 0, 0}},
        {"an earlier month in a later year", 1, {"2002", "1", "1", "0", "0"}, {2002, 1, 1, 0, 0}},
        // Days beyond the length of their month.
        {"31 September", 1, {"2001", "9", "31", "23", "0"}, Day},
        {"31 April", 1, {"2002", "4", "31", "0", "0"}, Day},
        {"30 April", 1, {"2002", "4", "30", "0", "0"}, {2002, 4, 30, 0, 0}},
        {"31 February", 1, {"2002", "2", "31", "0", "0"}, Day},
        {"29 February 2027", 1, {"2027", "2", "29", "0", "0"}, Day},
        {"29 February 2028", 1, {"2028", "2", "29", "0", "0"}, {2028, 2, 29, 0, 0}},
        {"29 February 2100", 1, {"2100", "2", "29", "0", "0"}, Day},
        {"29 February 2400", 1, {"2400", "2", "29", "0", "0"}, {2400, 2, 29, 0, 0}},
        // Whole parts and notations.
        {"12.9 counts as 12", 1, {"2001", "12.9", "31.5", "23.99", "59.9"}, {2001, 12, 31, 23, 59}},
        {"signs, points and blanks", 2, {"+2002", "1.", " 1 ", "7", "-0"}, {2002, 1, 1, 7, 0}},
        {"full-width digits, sign, point and blanks",
         1,
         {"２００２", "１２．５", "　３１", "＋７", "－０"},
         {2002, 12, 31, 7, 0}},
        {"a year no integer type holds", 1, {"99999999999", "1", "1", "0", "0"}, {99999999999, 1, 1, 0, 0}},
        {"a year of 301 digits", 1, {"1" + std::string(300, '0'), "3", "1", "0", "0"}, {1e300, 3, 1, 0, 0}},
        // The leap rule on years that no 32-bit integer holds.
        {"29 February 99999999996", 1, {"99999999996", "2", "29", "0", "0"}, {99999999996.0, 2, 29, 0, 0}},
        {"29 February 99999999900", 1, {"99999999900", "2", "29", "0", "0"}, Day},
        {"29 February 99999999600", 1, {"99999999600", "2", "29", "0", "0"}, {99999999600.0, 2, 29, 0, 0}},
        {"letters in the year", 1, {"abc", "9", "15", "12", "30"}, Bad},
    };
    for (const Case& c : cases)
        PressArm(c);
}

// Every text below is refused as not a number, whichever box it is typed into, and nothing is
// stored. The other four boxes hold a good setting for 1 January 2002, 0:00.
TEST(AlarmArm, TextsThatAreNotNumbers) {
    const std::vector<std::string> bad = {
        "abc",  " ",        "　",  "\t",   "+",   "-",    ".",     "+.",  "1e3", "1E3",
        "0x10", "inf",      "nan", "-inf", "12a", "1 2",  "1.2.3", "--1", "+-1", "1-",
        "十二", "١٢",       "٣",   "१२",   "¥12", "12円", "一",    "Ⅻ",   "−1",  "1" + std::string(400, '9'),
        "\xff", "\xe3\x81",
    };
    const std::array<std::string, 5> good = {"2002", "1", "1", "0", "0"};
    for (const std::string& text : bad) {
        for (int field = 0; field < 5; ++field) {
            Case c{"", 1, good, Bad};
            c.texts[std::size_t(field)] = text;
            const std::string what = "\"" + text + "\" in box " + std::to_string(field + 1);
            c.what = what.c_str();
            PressArm(c);
        }
    }
}

} // namespace
