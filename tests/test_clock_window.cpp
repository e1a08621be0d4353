// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The main window: dial point table, shape, placement, drag, pop-up menu and the end.
#include "Fixture.h"

#include "platform/WinApi.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int Ox = 3, Oy = 22;
constexpr double ScreenW = 1920 * 15.0;

struct Started : ::testing::Test {
    ClockFixture f;
    void SetUp() override {
        f.StartAt(2001, 9, 15, 10, 9, 30);
        f.Tick();
    }
};

TEST(DialPoints, FixedRowsAndMirror) {
    ClockFixture f;
    f.StartAt(2001, 9, 15, 12, 0, 0);
    const auto& t = f.f1().SecData;
    struct {
        int row, x, y;
    } fixed[] = {{0, 49, 19},  {15, 79, 49}, {30, 49, 80}, {45, 19, 49}, {1, 52, 19}, {29, 52, 80},
                 {31, 46, 80}, {59, 46, 19}, {11, 76, 37}, {41, 22, 61}, {52, 28, 30}};
    for (const auto& r : fixed) {
        EXPECT_EQ(t[r.row][1], r.x) << "row " << r.row;
        EXPECT_EQ(t[r.row][2], r.y) << "row " << r.row;
    }
    for (int i = 1; i <= 29; ++i) {
        EXPECT_EQ(t[30 - i][1] + t[30 + i][1], 98) << i;
        EXPECT_EQ(t[30 - i][2], t[30 + i][2]) << i;
    }
    // Every row lies 28.3 to 31.1 pixels from the centre.
    for (int k = 0; k < 60; ++k) {
        const double d = std::hypot(t[k][1] - 49, t[k][2] - 49);
        EXPECT_GE(d, 28.2) << k;
        EXPECT_LE(d, 31.2) << k;
    }
}

TEST_F(Started, RestsInTheTopRightCornerWithTheEllipticRegionOnTop) {
    Form1& w = f.f1();
    EXPECT_DOUBLE_EQ(w.Width(), 1800);
    EXPECT_DOUBLE_EQ(w.Height(), 1950);
    EXPECT_DOUBLE_EQ(w.Top(), 0);
    EXPECT_DOUBLE_EQ(w.Left(), ScreenW - 1800);
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.Topmost());
    EXPECT_EQ(w.ClientOriginX(), Ox);
    EXPECT_EQ(w.ClientOriginY(), Oy);
    ASSERT_TRUE(w.HasRegion());
    EXPECT_TRUE(w.WindowRegion() == CreateEllipticRgn(Ox + 1, Oy + 1, Ox + 101, Oy + 100));
    // The region is the 100 x 99 ellipse, wholly inside the 120 x 130 window.
    const PixelRect b = w.WindowRegion().Bounds();
    EXPECT_EQ(b.l, Ox + 1);
    EXPECT_EQ(b.t, Oy + 1);
    EXPECT_EQ(b.r, Ox + 101);
    EXPECT_EQ(b.b, Oy + 100);
    EXPECT_LE(b.r, 120);
    EXPECT_LE(b.b, 130);
    // The frame and the caption are cut away; the corners of the box too.
    EXPECT_FALSE(w.WindowRegion().Contains(0, 0));
    EXPECT_FALSE(w.WindowRegion().Contains(Ox + 1, Oy + 1));
    EXPECT_TRUE(w.WindowRegion().Contains(Ox + 50, Oy + 50));
    EXPECT_TRUE(w.WindowRegion().Contains(Ox + 1, Oy + 50));
    EXPECT_TRUE(w.WindowRegion().Contains(Ox + 50, Oy + 1));
    EXPECT_EQ(w.Caption(), "10:09:30");
}

TEST_F(Started, SetPositionPutsTheDraggedWindowBackInTheCorner) {
    Form1& w = f.f1();
    w.MS_Move(0, 50, 50);
    w.MS_Move(vbLeftButton, 20, 80);
    ASSERT_NE(w.Left(), ScreenW - 1800);
    w.mnuMenu->Root().Find("mnuSetPos")->Click();
    EXPECT_DOUBLE_EQ(w.Top(), 0);
    EXPECT_DOUBLE_EQ(w.Left(), ScreenW - w.Width());
    EXPECT_TRUE(w.Visible());
}

TEST_F(Started, DragRule) {
    Form1& w = f.f1();
    const double left0 = w.Left(), top0 = w.Top();

    // The very first move with the left button measures from (0, 0).
    w.MS_Move(vbLeftButton, 2, 1);
    EXPECT_DOUBLE_EQ(w.Left(), left0 + 40);
    EXPECT_DOUBLE_EQ(w.Top(), top0 + 20);
    EXPECT_DOUBLE_EQ(w.OldMouseX, 0);
    EXPECT_DOUBLE_EQ(w.OldMouseY, 0);

    struct Step {
        int buttons;
        double x, y;
        double dLeft, dTop; // twips the window moves
        double refX, refY;  // reference point afterwards
    } steps[] = {
        {0, 10, 10, 0, 0, 10, 10},                            // no button: follows the pointer
        {vbLeftButton, 13, 10, 60, 0, 10, 10},                // 3 px right: 60 twips, 4 px
        {vbLeftButton, 40, 25, 600, 300, 10, 10},             // 30 x 15 px: 40 x 20 px
        {vbLeftButton | vbRightButton, 70, 70, 0, 0, 70, 70}, // with the right: no move
        {vbMiddleButton, 5, 6, 0, 0, 5, 6},                   // middle alone: no move
        {vbLeftButton, 5.5, 6.25, 10, 5, 5, 6},               // real-valued positions
    };
    for (const Step& s : steps) {
        const double l = w.Left(), t = w.Top();
        w.MS_Move(s.buttons, s.x, s.y);
        EXPECT_DOUBLE_EQ(w.Left() - l, s.dLeft) << s.buttons << " " << s.x;
        EXPECT_DOUBLE_EQ(w.Top() - t, s.dTop) << s.buttons << " " << s.x;
        EXPECT_DOUBLE_EQ(w.OldMouseX, s.refX);
        EXPECT_DOUBLE_EQ(w.OldMouseY, s.refY);
    }
}

TEST_F(Started, DialAndWindowShareOneReferencePoint) {
    Form1& w = f.f1();
    // Grab the dial at (30, 30) of its own coordinates, then move over the window's.
    w.AnClock->OnMouseMove(0, 30, 30);
    const double l = w.Left();
    w.Form_MouseMove(vbLeftButton, 31, 30);
    EXPECT_DOUBLE_EQ(w.Left() - l, 20);
}

TEST_F(Started, MenuCaptionsAndOrder) {
    const MenuItem& root = f.f1().mnuMenu->Root();
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& i : root.Items())
        got.emplace_back(i->Name(), i->Caption());
    const std::vector<std::pair<std::string, std::string>> want = {
        {"mnuAn", "アナログ表示"}, {"mnuDigi", "デジタル表示"},       {"mnuSeparator0", "-"},
        {"mnuOp", "オプション"},   {"mnuSetPos", "セットポジション"}, {"mnuSeparator2", "-"},
        {"mnuEnd", "終了"}};
    EXPECT_EQ(got, want);
    const MenuItem* op = root.Items()[3].get();
    ASSERT_EQ(op->Items().size(), 2u);
    EXPECT_EQ(op->Items()[0]->Name(), "mnuCal");
    EXPECT_EQ(op->Items()[0]->Caption(), "カレンダー表示");
    EXPECT_EQ(op->Items()[1]->Name(), "mnuTimer");
    EXPECT_EQ(op->Items()[1]->Caption(), "タイマーセット");
}

TEST_F(Started, OnlyARightPressOpensTheMenu) {
    Form1& w = f.f1();
    const int buttons[] = {vbLeftButton, vbMiddleButton, vbLeftButton | vbRightButton, 0};
    for (int b : buttons) {
        w.Form_MouseDown(b, 10, 10);
        w.AnClock->OnMouseDown(b, 10, 10);
    }
    EXPECT_EQ(w.mnuMenu->PopupCount(), 0);
    w.Form_MouseDown(vbRightButton, 10, 10);
    EXPECT_EQ(w.mnuMenu->PopupCount(), 1);
    w.mnuMenu->Close();
    w.AnClock->OnMouseDown(vbRightButton, 10, 10);
    EXPECT_EQ(w.mnuMenu->PopupCount(), 2);
    w.mnuMenu->Close();
}

// The open pop-up menu, as the toolkit shows it.
QMenu* OpenMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* ActionNamed(QMenu* m, const char* caption) {
    for (QAction* a : m->actions())
        if (a->text() == QString::fromUtf8(caption)) return a;
    return nullptr;
}

TEST_F(Started, TheMenuIsGoneOnceClosedAndItsChosenCommandStillRuns) {
    // The menu is built for each pop-up and goes once it has closed. A command chosen from it
    // runs after that, once; an item disabled while no menu exists shows disabled in the next.
    Form1& w = f.f1();
    int placed = 0;
    MenuItem* setPos = w.mnuMenu->Root().Find("mnuSetPos");
    auto place = setPos->OnClick;
    setPos->OnClick = [&] {
        ++placed;
        place();
    };
    w.MS_Move(0, 50, 50);
    w.MS_Move(vbLeftButton, 20, 80); // dragged away from the corner

    w.Form_MouseDown(vbRightButton, 10, 10);
    QPointer<QMenu> first = OpenMenu();
    ASSERT_TRUE(first);
    QAction* chosen = ActionNamed(first, "セットポジション");
    ASSERT_TRUE(chosen);
    // What a click on the item does: the menu closes, then the item's action is triggered.
    first->hide();
    chosen->trigger();
    EXPECT_FALSE(w.mnuMenu->IsOpen());
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(first) << "the closed menu is still there";
    EXPECT_EQ(placed, 1);
    EXPECT_DOUBLE_EQ(w.Left(), ScreenW - w.Width());
    EXPECT_DOUBLE_EQ(w.Top(), 0);

    w.mnuMenu->Root().Find("mnuOp")->SetEnabled(false);
    w.AnClock->OnMouseDown(vbRightButton, 10, 10);
    QMenu* second = OpenMenu();
    ASSERT_TRUE(second);
    ASSERT_TRUE(ActionNamed(second, "オプション"));
    EXPECT_FALSE(ActionNamed(second, "オプション")->isEnabled());
    EXPECT_TRUE(ActionNamed(second, "セットポジション")->isEnabled());
    w.mnuMenu->Root().Find("mnuOp")->SetEnabled(true);
    EXPECT_TRUE(ActionNamed(second, "オプション")->isEnabled()) << "the open menu follows the item";
    w.mnuMenu->Close();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(w.mnuMenu->PopupCount(), 2);
}

TEST_F(Started, OpeningTheOtherWindowsHidesTheClockAndClosingBringsItBackOnTop) {
    Form1& w = f.f1();
    w.MS_Move(0, 0, 0);
    w.MS_Move(vbLeftButton, -300, 40); // dragged away from the corner
    const double left = w.Left(), top = w.Top();
    w.mnuMenu->Root().Find("mnuCal")->Click();
    EXPECT_FALSE(w.Visible());
    ASSERT_NE(f.program->CalendarWindow(), nullptr);
    f.RunFor(500); // the clock ticks on while hidden
    EXPECT_EQ(w.Caption(), "10:09:30");
    f.program->UnloadForm3();
    f.program->ShowForm1();
    f.program->Form1MostFront();
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.Topmost());
    // Back where it was, to the pixel: the topmost call places the window in whole pixels.
    EXPECT_EQ(std::lround(w.Left() / 15), std::lround(left / 15));
    EXPECT_EQ(std::lround(w.Top() / 15), std::lround(top / 15));
    w.mnuMenu->Root().Find("mnuTimer")->Click();
    EXPECT_FALSE(w.Visible());
    EXPECT_NE(f.program->AlarmWindow(), nullptr);
}

TEST_F(Started, EndShowsTheFarewellAndStopsEverything) {
    struct {
        const char* how;
        bool viaMenu;
    } ways[] = {{"menu", true}, {"window system", false}};
    for (const auto& way : ways) {
        ClockFixture g;
        g.StartAt(2001, 9, 15, 10, 9, 30);
        g.Tick();
        if (way.viaMenu)
            g.f1().mnuMenu->Root().Find("mnuEnd")->Click();
        else
            g.f1().Form_QueryClose();
        ASSERT_EQ(g.env.boxes.size(), 1u) << way.how;
        const MessageBoxRecord& box = g.env.boxes[0];
        EXPECT_EQ(box.text, "ご使用ありがとうございます！\r\nまた明日も起動してくださいね。");
        EXPECT_EQ(box.caption, "Velmo");
        EXPECT_EQ(box.flags, MB_OK); // OK only, no icon
        EXPECT_TRUE(g.env.ended) << way.how;
        EXPECT_EQ(g.env.endCode, 0);
        EXPECT_FALSE(g.f1().Timer1->Enabled());
        EXPECT_FALSE(g.f1().Visible());
        // Nothing runs after the end.
        g.RunFor(1000);
        EXPECT_EQ(g.f1().Caption(), "10:09:30");
    }
}

TEST_F(Started, TheClockTicksBehindTheFarewellBoxAndTheProgramEndsOnlyWhenItCloses) {
    std::vector<std::string> captions;
    f.env.whileOpen = [&](const MessageBoxRecord&) {
        for (int i = 0; i < 20; ++i)
            f.env.Step(50);
        captions.push_back(f.f1().Caption());
        EXPECT_FALSE(f.env.ended);
    };
    f.f1().mnuEnd_Click();
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "10:09:31");
    EXPECT_TRUE(f.env.ended);
}

} // namespace
