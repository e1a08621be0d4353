// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The alarm settings window: its design, Load, the slot menu, the check view and the way
// back, and the way back to the clock.
#include "AlarmFixture.h"

#include <QApplication>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr double ScreenW = 1920 * 15.0, ScreenH = 1080 * 15.0;
const char* const Unchosen = "＊タイマー番号を選択してね＊";
const char* const FreeLine = "   -- 年--月--日--時--分";

// The window's native events (its deferred show among them) run.
void LetEventsRun() {
    QApplication::processEvents();
}

// The window is shown at the width of its view, as high in both, in the middle of the screen.
void ExpectShownCentred(const Form2& w, double width) {
    SCOPED_TRACE("shown " + std::to_string(int(width)) + " twips wide");
    EXPECT_TRUE(w.Visible());
    EXPECT_DOUBLE_EQ(w.Width(), width);
    EXPECT_DOUBLE_EQ(w.Height(), 2295);
    EXPECT_DOUBLE_EQ(w.Left(), ScreenW / 2 - width / 2);
    EXPECT_DOUBLE_EQ(w.Top(), ScreenH / 2 - 2295 / 2.0);
}

TEST(AlarmWindow, DesignOfTheEntryView) {
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 7, 5, 0);
    Form2& w = f.Open();
    LetEventsRun();
    EXPECT_FALSE(f.f1().Visible());
    ExpectShownCentred(w, 3465);
    EXPECT_EQ(w.Caption(), "お知らせ機能設定");
    EXPECT_EQ(w.ClientWidthPx(), 225);
    EXPECT_EQ(w.ClientHeightPx(), 113);
    EXPECT_FALSE(w.Topmost());

    struct Row {
        const char* name;
        Control* c;
        int l, t, wd, h;
        std::string caption, tip;
        FontSpec font;
        bool visible;
    };
    const FontSpec unit{"ＭＳ Ｐゴシック", 12, false}, header{"ＭＳ Ｐゴシック", 12, true}, plain{};
    const Row rows[] = {
        {"Label6(0)", w.Label6[0].get(), 0, 3, 225, 17, Unchosen, "", header, true},
        {"Text1", w.Text1.get(), 40, 24, 33, 18, "2001", "年 を入力", plain, true},
        {"Label1", w.Label1.get(), 80, 24, 17, 17, "年", "", unit, true},
        {"Text2", w.Text2.get(), 112, 24, 25, 18, "9", "月 を入力", plain, true},
        {"Label2", w.Label2.get(), 144, 24, 17, 17, "月", "", unit, true},
        {"Text3", w.Text3.get(), 176, 24, 25, 18, "15", "日にちを入力", plain, true},
        {"Label3", w.Label3.get(), 208, 24, 17, 17, "日", "", unit, true},
        {"Text4", w.Text4.get(), 112, 64, 25, 18, "7", "時間を入力", plain, true},
        {"Label4", w.Label4.get(), 144, 64, 17, 17, "時", "", unit, true},
        {"Text5", w.Text5.get(), 176, 64, 25, 18, "5", "分を入力", plain, true},
        {"Label5", w.Label5.get(), 208, 64, 17, 17, "分", "", unit, true},
        {"Command1", w.Command1.get(), 0, 88, 225, 25, "この時間に知らせる", "", plain, true},
        {"Command2", w.Command2.get(), 0, 120, 225, 25, "確認終了", "", plain, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.c->Left(), r.l);
        EXPECT_EQ(r.c->Top(), r.t);
        EXPECT_EQ(r.c->Width(), r.wd);
        EXPECT_EQ(r.c->Height(), r.h);
        EXPECT_EQ(r.c->ToolTip(), r.tip);
        EXPECT_EQ(r.c->Font().face, r.font.face);
        EXPECT_EQ(r.c->Font().points, r.font.points);
        EXPECT_EQ(r.c->Font().bold, r.font.bold);
        EXPECT_EQ(r.c->Visible(), r.visible);
        std::string caption;
        if (auto* t = dynamic_cast<TextBox*>(r.c)) caption = t->Text();
        if (auto* l = dynamic_cast<Label*>(r.c)) caption = l->Caption();
        if (auto* b = dynamic_cast<CommandButton*>(r.c)) caption = b->Caption();
        EXPECT_EQ(caption, r.caption);
    }

    // The check view's lines: copies of the header at their tops, 280 wide, hidden.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const Label& l = *w.Label6[n];
        EXPECT_EQ(l.Left(), 0);
        EXPECT_EQ(l.Top(), 10 + 20 * (n - 1));
        EXPECT_EQ(l.Width(), 280);
        EXPECT_EQ(l.Height(), 17);
        EXPECT_EQ(l.Font().face, header.face);
        EXPECT_EQ(l.Font().points, header.points);
        EXPECT_TRUE(l.Font().bold);
        EXPECT_FALSE(l.Visible());
    }

    // The menu bar: タイマー with the three slots, and 確認 acting by itself.
    const auto& entries = w.Menus->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->Name(), "Timer");
    EXPECT_EQ(entries[0]->Caption(), "タイマー");
    ASSERT_EQ(entries[0]->Items().size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(entries[0]->Items()[std::size_t(n - 1)]->Name(), "Timer" + std::to_string(n));
        EXPECT_EQ(entries[0]->Items()[std::size_t(n - 1)]->Caption(), "Timer" + std::to_string(n));
    }
    EXPECT_EQ(entries[1]->Name(), "Check");
    EXPECT_EQ(entries[1]->Caption(), "確認");
    EXPECT_TRUE(entries[1]->Items().empty());

    // The focus starts in Text1 and Tab walks the texts, then the two buttons.
    EXPECT_TRUE(w.Text1->HasFocus());
    std::vector<QWidget*> order;
    QWidget* start = w.Text1->Widget();
    for (QWidget* q = start->nextInFocusChain(); q != start && order.size() < 50; q = q->nextInFocusChain())
        if (q->focusPolicy() & Qt::TabFocus) order.push_back(q);
    EXPECT_EQ(order, (std::vector<QWidget*>{w.Text2->Widget(), w.Text3->Widget(), w.Text4->Widget(),
                                            w.Text5->Widget(), w.Command1->Widget(), w.Command2->Widget()}));

    // A text box takes a text of any length.
    const std::string longText(40000, '7');
    w.Text1->SetText(longText);
    EXPECT_EQ(w.Text1->Text(), longText);
}

TEST(AlarmWindow, ChoosingAFreeSlotAndReSettingAnArmedOne) {
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 7, 5, 0);
    f.SetSlot(2, 2001, 9, 16, 8, 30);
    Form2& w = f.Open();

    // A free slot: no question; the header names it and the texts show the clock again.
    f.Type({"2010", "1", "2", "3", "4"});
    f.RunMinutes(1);
    f.Choose(1);
    EXPECT_TRUE(f.env.boxes.empty());
    EXPECT_EQ(f.m().AL_Flag[4], 1);
    EXPECT_EQ(w.Label6[0]->Caption(), "  タイマー1");
    EXPECT_EQ(f.Texts(), (std::array<std::string, 5>{"2001", "9", "15", "7", "6"}));

    // An armed slot, answered No: the choice is dropped, texts and header stay.
    f.Type({"2010", "1", "2", "3", "4"});
    f.Choose(2);
    ASSERT_EQ(f.env.boxes.size(), 1u);
    EXPECT_EQ(f.env.boxes[0].text, "タイマーはセットされています\r\nセットし直しますか？");
    EXPECT_EQ(f.env.boxes[0].flags, MB_YESNO);
    EXPECT_EQ(f.env.boxes[0].caption, "Velmo");
    EXPECT_EQ(f.m().AL_Flag[4], 0);
    EXPECT_EQ(w.Label6[0]->Caption(), "  タイマー1");
    EXPECT_EQ(f.Texts(), (std::array<std::string, 5>{"2010", "1", "2", "3", "4"}));
    f.Arm();
    ASSERT_EQ(f.env.boxes.size(), 2u);
    EXPECT_EQ(f.env.boxes[1].text, "まずタイマー番号を選択してね！");
    EXPECT_EQ(f.m().AL_Flag[2], 1);

    // Answered Yes: the slot is chosen with the current date and time, not its stored ones,
    // and stays armed with its old values until new ones are accepted.
    f.env.Answer(IDYES);
    f.Choose(2);
    ASSERT_EQ(f.env.boxes.size(), 3u);
    EXPECT_EQ(f.m().AL_Flag[4], 2);
    EXPECT_EQ(w.Label6[0]->Caption(), "  タイマー2");
    EXPECT_EQ(f.Texts(), (std::array<std::string, 5>{"2001", "9", "15", "7", "6"}));
    EXPECT_EQ(f.m().AL_Flag[2], 1);
    EXPECT_EQ(f.m().AL_Hour[2], 8);
}

TEST(AlarmWindow, CheckViewAndTheWayBack) {
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 6, 0, 0);
    // Slot 3 armed through the window; slot 1 for a year beyond any integer type.
    f.Open();
    f.Choose(3);
    f.Type({"2001", "9", "15", "7", "5"});
    f.Arm();
    f.Open();
    f.Choose(1);
    f.Type({"99999999999", "1", "1", "0", "0"});
    f.Arm();
    ASSERT_EQ(f.env.boxes.size(), 2u);

    Form2& w = f.Open();
    f.Choose(2);
    f.Type({"2002", "x", "", "1", "2"});
    w.Menus->Find("Check")->Click();
    ExpectShownCentred(w, 4200);
    EXPECT_FALSE(w.Timer->Enabled());
    EXPECT_FALSE(w.Check->Enabled());
    const std::vector<Control*> entry = {w.Text1.get(),  w.Text2.get(),  w.Text3.get(),     w.Text4.get(),
                                         w.Text5.get(),  w.Label1.get(), w.Label2.get(),    w.Label3.get(),
                                         w.Label4.get(), w.Label5.get(), w.Label6[0].get(), w.Command1.get()};
    for (Control* c : entry)
        EXPECT_FALSE(c->Visible());
    EXPECT_TRUE(w.Command2->Visible());
    EXPECT_EQ(w.Command2->Left(), 0);
    EXPECT_EQ(w.Command2->Top(), 88);
    EXPECT_EQ(w.Command2->Width(), 275);
    EXPECT_EQ(w.Command2->Height(), 25);
    const std::string lines[4] = {"", " タイマー1  99999999999年1月1日0時0分",
                                  std::string(" タイマー2") + FreeLine, " タイマー3  2001年9月15日7時5分"};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(w.Label6[n]->Visible()) << n;
        EXPECT_EQ(w.Label6[n]->Caption(), lines[n]) << n;
    }

    // The lines were written on entering: slot 3 firing meanwhile leaves its line.
    f.env.SetTime(2001, 9, 15, 7, 5, 0);
    f.Tick();
    ASSERT_EQ(f.env.boxes.size(), 3u);
    EXPECT_EQ(w.Label6[3]->Caption(), lines[3]);

    w.Command2->Click();
    ExpectShownCentred(w, 3465);
    EXPECT_TRUE(w.Timer->Enabled());
    EXPECT_TRUE(w.Check->Enabled());
    for (Control* c : entry)
        EXPECT_TRUE(c->Visible());
    EXPECT_FALSE(w.Command2->Visible());
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(w.Label6[n]->Visible()) << n;
    // The typed texts stay; the choice was dropped by slot 3 firing, the header stays.
    EXPECT_EQ(f.Texts(), (std::array<std::string, 5>{"2002", "x", "", "1", "2"}));
    EXPECT_EQ(w.Label6[0]->Caption(), "  タイマー2");
}

TEST(AlarmWindow, EnteringAndLeavingTheCheckViewKeepsTheTextsAndTheChoice) {
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 6, 0, 0);
    Form2& w = f.Open();
    // A fresh start lists three free slots.
    w.Menus->Find("Check")->Click();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(w.Label6[n]->Caption(), " タイマー" + std::to_string(n) + FreeLine);
    w.Command2->Click();
    f.Choose(3);
    f.Type({"2002", "2", "3", "4", "5"});
    w.Menus->Find("Check")->Click();
    w.Command2->Click();
    EXPECT_EQ(f.Texts(), (std::array<std::string, 5>{"2002", "2", "3", "4", "5"}));
    EXPECT_EQ(f.m().AL_Flag[4], 3);
    EXPECT_EQ(w.Label6[0]->Caption(), "  タイマー3");
    f.Arm();
    EXPECT_EQ(f.m().AL_Flag[3], 1);
    EXPECT_EQ(f.m().AL_Month[3], 2);
}

// The window is built afresh at every opening; the slot chosen in an earlier opening stays
// chosen, and the arm button then arms it.
TEST(AlarmWindow, EveryOpeningStartsAfreshInTheEntryView) {
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 6, 0, 0);
    Form2& first = f.Open();
    f.Choose(1);
    f.Type({"x", "x", "x", "x", "x"});
    first.Menus->Find("Check")->Click();
    first.Form_QueryClose();
    EXPECT_EQ(f.program->AlarmWindow(), nullptr);
    EXPECT_TRUE(f.f1().Visible());
    LetEventsRun(); // the closed window is destroyed

    f.RunMinutes(2);
    Form2& w = f.Open();
    EXPECT_FALSE(f.f1().Visible());
    EXPECT_DOUBLE_EQ(w.Width(), 3465);
    EXPECT_TRUE(w.Timer->Enabled());
    EXPECT_TRUE(w.Check->Enabled());
    EXPECT_TRUE(w.Command1->Visible());
    EXPECT_FALSE(w.Command2->Visible());
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(w.Label6[n]->Visible());
    EXPECT_EQ(w.Label6[0]->Caption(), Unchosen);
    EXPECT_EQ(f.Texts(), (std::array<std::string, 5>{"2001", "9", "15", "6", "2"}));
    EXPECT_EQ(f.m().AL_Flag[4], 1);
    f.Arm();
    ASSERT_EQ(f.env.boxes.size(), 1u);
    EXPECT_EQ(f.env.boxes[0].text, "Timer 1\r\n受け付けました（＾＾）");
    EXPECT_EQ(f.m().AL_Flag[1], 1);
    EXPECT_EQ(f.m().AL_Min[1], 2);
}

// Closing by the close box, from either view, and the close that ends an acceptance bring the
// clock back visible and topmost where it was: the topmost placement puts it on whole pixels.
TEST(AlarmWindow, ClosingBringsTheClockBackOnTopAtItsPlace) {
    enum class Way { CloseBox, CloseBoxInCheckView, Acceptance };
    for (Way way : {Way::CloseBox, Way::CloseBoxInCheckView, Way::Acceptance}) {
        SCOPED_TRACE(int(way));
        AlarmFixture f;
        f.StartTicking(2001, 9, 15, 6, 0, 0);
        Form1& clock = f.f1();
        clock.MS_Move(0, 10, 10);
        clock.MS_Move(vbLeftButton, 9, 12); // 20 twips left and 40 down: off the pixel grid
        const double left = clock.Left(), top = clock.Top();
        ASSERT_NE(std::fmod(left, 15), 0);
        Form2& w = f.Open();
        switch (way) {
        case Way::CloseBox:
            w.Form_QueryClose();
            break;
        case Way::CloseBoxInCheckView:
            w.Menus->Find("Check")->Click();
            w.Form_QueryClose();
            break;
        case Way::Acceptance:
            f.Choose(2);
            f.Arm();
            break;
        }
        EXPECT_EQ(f.program->AlarmWindow(), nullptr);
        EXPECT_TRUE(clock.Visible());
        EXPECT_TRUE(clock.Topmost());
        EXPECT_DOUBLE_EQ(clock.Left(), 15.0 * std::lround(left / 15));
        EXPECT_DOUBLE_EQ(clock.Top(), 15.0 * std::lround(top / 15));
        EXPECT_DOUBLE_EQ(clock.Width(), 1800);
        EXPECT_DOUBLE_EQ(clock.Height(), 1950);
        // The clock ticks on and nothing was unloaded but the settings window.
        f.Tick();
        EXPECT_FALSE(f.env.ended);
    }
}

} // namespace
