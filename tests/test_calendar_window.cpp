// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The calendar window: where it opens and its shape, the paging buttons, the typed month and
// its checks, the drag, and the way back to the clock.
#include "CalendarFixture.h"

#include "platform/WinApi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

using namespace calendar_test;

namespace {

// Ox and Oy are where the visible part of the window starts, in pixels from the window's own
// corner. The window region begins there and so does Picture1, which is why the mouse tests add
// them to reach the picture's origin on the screen.
constexpr int Ox = 3, Oy = 22;
// Window positions are in twips, 15 to a pixel on this screen, so 1920 pixels make 28800.
constexpr double ScreenW = 1920 * 15.0;

// Whether the picture holds month m of year y: its first and its last day where the
// Gregorian calendar puts them, and nothing after the last.
::testing::AssertionResult ShowsMonth(const Canvas& pic, int y, int m) {
    const int first = WeekdayOfFirst(y, m), days = LengthOf(y, m);
    // The cell after the last day is computed for a day the month lacks. For September 2001 the
    // first column is 6 (Saturday, counting from Sunday as 0) and the length is 30, so the place
    // where a 31 would stand has to be empty.
    const Cell a = CellOf(first, 1), b = CellOf(first, days), after = CellOf(first, days + 1);
    // The failed result is passed on with the month added, so a failure inside a table of cases
    // names the month that went wrong.
    if (auto r = Shows(pic, a.text, a.x, a.y, a.colour); !r) return r << " in " << y << "/" << m;
    if (auto r = Shows(pic, b.text, b.x, b.y, b.colour); !r) return r << " in " << y << "/" << m;
    if (auto r = EmptyAt(pic, after.text, after.x, after.y); !r) return r << " in " << y << "/" << m;
    return ::testing::AssertionSuccess();
}

TEST(CalendarWindow, OpensShapedBesideTheClockWithTheCurrentMonth) {
    CalendarFixture c;
    Form3& w = c.OpenAt(2001, 9, 15);
    // The clock is hidden while the calendar is open; the closing test checks that it returns.
    EXPECT_FALSE(c.f.f1().Visible());
    EXPECT_EQ(w.Caption(), "カレンダー");
    EXPECT_TRUE(w.Visible());
    EXPECT_FALSE(w.Topmost());
    // 3450 twips are 230 pixels, the limit that the region's bounds are held to below.
    EXPECT_DOUBLE_EQ(w.Width(), 3450);
    EXPECT_DOUBLE_EQ(w.Height(), 3450);
    // The clock rests in the top-right corner: the calendar stands against the right edge.
    EXPECT_DOUBLE_EQ(w.Left(), ScreenW - 3450);

    // The test stops here without a region, because the next checks read its shape.
    ASSERT_TRUE(w.HasRegion());
    EXPECT_TRUE(w.WindowRegion() == CreateRoundRectRgn(Ox, Oy, Ox + 220, Oy + 170, 30, 30));
    const PixelRect b = w.WindowRegion().Bounds();
    EXPECT_EQ(b.l, Ox);
    EXPECT_EQ(b.t, Oy);
    EXPECT_EQ(b.r, Ox + 220);
    EXPECT_EQ(b.b, Oy + 170);
    EXPECT_LE(b.r, 230);
    EXPECT_LE(b.b, 230);
    // The rounding cuts off the corner pixel itself. Half of the 30-pixel corner ellipse further
    // along, at Ox + 15, the straight top edge has begun.
    EXPECT_FALSE(w.WindowRegion().Contains(Ox, Oy));
    EXPECT_TRUE(w.WindowRegion().Contains(Ox + 15, Oy));
    EXPECT_TRUE(w.WindowRegion().Contains(Ox + 110, Oy + 85));
    // The picture area covers the visible part of the client area.
    EXPECT_GE(w.Picture1->Width(), 220);
    EXPECT_GE(w.Picture1->Height(), 170);

    // The window's icon and the buttons' pictures are the embedded ones.
    auto same = [](const QIcon& icon, const char* resource) {
        // Both sides are brought to one pixel format, so that the comparison is about pixels and
        // not storage. The null check matters because two null images compare equal, and a missing
        // resource could then pass.
        const QImage want = QImage(QString::fromLatin1(resource)).convertToFormat(QImage::Format_ARGB32);
        return !want.isNull() &&
               icon.pixmap(want.size()).toImage().convertToFormat(QImage::Format_ARGB32) == want;
    };
    EXPECT_TRUE(same(w.NativeWindow()->windowIcon(), ":/velmo/calendar_icon.png"));
    struct {
        const platform::CommandButton& button;
        const char* picture;
    } buttons[] = {{*w.Command1, ":/velmo/go.png"},
                   {*w.Command2, ":/velmo/prev.png"},
                   {*w.Command3, ":/velmo/next.png"},
                   {*w.Command4, ":/velmo/close.png"}};
    for (const auto& b : buttons) {
        // The cast is unchecked and relies on the platform's CommandButton being backed by a
        // QPushButton.
        EXPECT_TRUE(same(static_cast<QPushButton*>(b.button.Widget())->icon(), b.picture)) << b.picture;
        EXPECT_EQ(b.button.Caption(), "") << b.picture;
    }

    struct {
        const platform::Control& control;
        double points;
    } fonts[] = {{*w.Text1, 11.25}, {*w.Text2, 11.25}, {*w.Label1, 12}, {*w.Label2, 12}};
    for (const auto& k : fonts) {
        EXPECT_EQ(k.control.Font().face, GothicFace);
        EXPECT_EQ(k.control.Font().points, k.points);
        EXPECT_TRUE(k.control.Font().bold);
    }
    EXPECT_EQ(w.Label1->Caption(), "年");
    EXPECT_EQ(w.Label2->Caption(), "月");

    EXPECT_EQ(w.Text1->Text(), "2001");
    EXPECT_EQ(w.Text2->Text(), "9");
    EXPECT_EQ(w.CalYear, 2001);
    EXPECT_EQ(w.CalMonth, 9);
    EXPECT_TRUE(ShowsMonth(c.picture(), 2001, 9));
    EXPECT_TRUE(c.f.env.boxes.empty());
}

TEST(CalendarWindow, LeftEdgeFollowsTheClockWhenItFits) {
    // The calendar takes the clock's left edge unless its 3450 twips would then pass the right
    // edge of the screen. From 25349 it ends at 28799 and stays; from 25351 it would end at 28801,
    // so it is set back to 25350. There is no lower limit, so a negative edge is kept.
    struct {
        double form1Left;
        double left;
    } cases[] = {
        {ScreenW - 1800, ScreenW - 3450}, // the clock's own corner
        {ScreenW - 3451, ScreenW - 3451}, // just fits
        {ScreenW - 3449, ScreenW - 3450}, // just does not
        {1500, 1500},
        {-600, -600}, // dragged partly off the screen
    };
    for (const auto& k : cases) {
        CalendarFixture c;
        c.f.StartAt(2001, 9, 15, 12, 0, 0);
        c.f.Tick();
        c.f.f1().SetLeft(k.form1Left);
        c.f.f1().mnuCal_Click();
        EXPECT_DOUBLE_EQ(c.f3().Left(), k.left) << k.form1Left;
    }
}

TEST(CalendarWindow, DraggedClockLendsItsLeftEdge) {
    CalendarFixture c;
    c.f.StartAt(2001, 9, 15, 12, 0, 0);
    c.f.Tick();
    Form1& clock = c.f.f1();
    // A move with no button held only records the reference point, from which the next line's drag
    // is measured.
    clock.MS_Move(0, 50, 50);
    clock.MS_Move(vbLeftButton, -950, 50); // 1000 pixels to the left: 20000 twips
    // The drag counts 20 twips a pixel, not the screen's 15: 28800 - 1800 - 20000 leaves 7000. The
    // calendar fits from there, so it must take this edge unchanged.
    ASSERT_DOUBLE_EQ(clock.Left(), ScreenW - 1800 - 20000);
    clock.mnuCal_Click();
    EXPECT_DOUBLE_EQ(c.f3().Left(), clock.Left());
}

TEST(CalendarWindow, PagingButtons) {
    enum Button { Prev, Next };
    // Paging stays put before January 1900 and after December 2099 or December 2100. Year 2100 is
    // therefore entered by typing here, and paging back from its January leads to December 2099.
    struct {
        int year, month;
        Button button;
        int wantYear, wantMonth;
    } cases[] = {
        {2001, 5, Prev, 2001, 4},  {2001, 5, Next, 2001, 6},   {1900, 1, Prev, 1900, 1},
        {1900, 1, Next, 1900, 2},  {2099, 12, Next, 2099, 12}, {2098, 12, Next, 2099, 1},
        {2000, 1, Prev, 1999, 12}, {2100, 12, Prev, 2100, 11}, {2100, 12, Next, 2100, 12},
        {2100, 1, Prev, 2099, 12}, {1999, 12, Next, 2000, 1},
    };
    for (const auto& k : cases) {
        const std::string name =
            std::to_string(k.year) + "/" + std::to_string(k.month) + (k.button == Prev ? " prev" : " next");
        CalendarFixture c;
        Form3& w = c.OpenAt(2001, 9, 15);
        c.Type(std::to_string(k.year), std::to_string(k.month));
        // Confirms the starting month, since a rejected entry would leave another one and make the
        // paging result meaningless.
        ASSERT_EQ(w.CalMonth, k.month) << name;
        // Text typed but not confirmed, and a mark on the panel that only a redraw removes.
        w.Text1->SetText("abc");
        // Paging has to count from CalYear and CalMonth, not from the boxes: neither the bad year
        // nor the empty month may raise a message, and both are overwritten.
        w.Text2->SetText("");
        w.Picture1->Surface().FillBox(200, 68, 201, 69, vbGreen);
        (k.button == Prev ? w.Command2 : w.Command3)->Click();
        EXPECT_EQ(w.CalYear, k.wantYear) << name;
        EXPECT_EQ(w.CalMonth, k.wantMonth) << name;
        EXPECT_EQ(w.Text1->Text(), std::to_string(k.wantYear)) << name;
        EXPECT_EQ(w.Text2->Text(), std::to_string(k.wantMonth)) << name;
        // The one green pixel must be gone even where the month cannot change, as in 1900/1 prev,
        // so the buttons redraw at the ends of the range too.
        EXPECT_EQ(c.picture().Point(200, 68), Panel) << name;
        EXPECT_TRUE(ShowsMonth(c.picture(), k.wantYear, k.wantMonth)) << name;
        EXPECT_TRUE(c.f.env.boxes.empty()) << name;
    }
}

TEST(CalendarWindow, TypedMonthIsShownAndKeepsItsText) {
    // Fractions are cut off, not rounded: 12.99 stays December, where rounding would give a 13th
    // month. Outer spaces, a plus sign, a leading zero and full-width digits are accepted as well.
    struct {
        const char* year;
        const char* month;
        int wantYear, wantMonth;
    } cases[] = {
        {"2100", "12", 2100, 12},       {"1900", "1", 1900, 1},    {"2000", "02", 2000, 2},
        {"2001.5", "12.4", 2001, 12},   {" 1999 ", "+3", 1999, 3}, {"２０００", "１１", 2000, 11},
        {"2100.99", "12.99", 2100, 12},
    };
    for (const auto& k : cases) {
        CalendarFixture c;
        Form3& w = c.OpenAt(2001, 9, 15);
        c.Type(k.year, k.month);
        EXPECT_TRUE(c.f.env.boxes.empty()) << k.year << " " << k.month;
        EXPECT_EQ(w.CalYear, k.wantYear) << k.year;
        EXPECT_EQ(w.CalMonth, k.wantMonth) << k.month;
        // The boxes keep what was typed, so " 1999 " retains its spaces and "02" its zero,
        // although CalYear and CalMonth hold plain numbers.
        EXPECT_EQ(w.Text1->Text(), k.year);
        EXPECT_EQ(w.Text2->Text(), k.month);
        EXPECT_TRUE(ShowsMonth(c.picture(), k.wantYear, k.wantMonth)) << k.year << " " << k.month;
    }
}

TEST(CalendarWindow, TypedMonthChecks) {
    const std::string empty = "値を入力してね♪", bad = "不正な文字が入力されています",
                      year = "年の値の範囲が不正です", month = "月の値の範囲が不正です";
    // The cases fix the order of the checks. An empty box comes first, even beside "abc"; then the
    // year's characters and its range, and only then the month's, so "1800" with "ab" reports the
    // year. A lone space counts as a bad character, not as empty, and hexadecimal and exponent
    // forms are refused.
    struct {
        const char* year;
        const char* month;
        // A reference to one of the strings above, which therefore have to outlive the table.
        const std::string& message;
    } cases[] = {
        {"", "5", empty},           {"2001", "", empty},     {"abc", "", empty},    {"", "", empty},
        {"abc", "5", bad},          {"0x7D1", "5", bad},     {"2e3", "5", bad},     {" ", "5", bad},
        {"1899", "5", year},        {"1899.9", "5", year},   {"2101", "5", year},   {"-2001", "5", year},
        {"99999999999", "1", year}, {"1800", "ab", year},    {"2001", "ab", bad},   {"2001", "0", month},
        {"2001", "13", month},      {"2001", "0.99", month}, {"2001", "-1", month}, {"2001", "1e1", bad},
    };
    for (const auto& k : cases) {
        const std::string name = std::string("\"") + k.year + "\" \"" + k.month + "\"";
        CalendarFixture c;
        Form3& w = c.OpenAt(2001, 9, 15);
        // The month shown differs from the clock's, so that a reset to it shows.
        w.Command2->Click();
        // A deep copy, so that later drawing on the canvas cannot alter the picture kept for
        // comparison.
        const QImage before = c.picture().Image().copy();
        c.Type(k.year, k.month);
        // Exactly one message per attempt; the test stops otherwise, because the record is read
        // next.
        ASSERT_EQ(c.f.env.boxes.size(), 1u) << name;
        EXPECT_EQ(c.f.env.boxes[0].text, k.message) << name;
        EXPECT_EQ(c.f.env.boxes[0].caption, "Velmo") << name;
        EXPECT_EQ(c.f.env.boxes[0].flags, MB_OK) << name;
        // The boxes go back to the clock's month, 9, while the calendar goes on showing 8. Text
        // and picture may thus differ after a refused entry.
        EXPECT_EQ(w.Text1->Text(), "2001") << name;
        EXPECT_EQ(w.Text2->Text(), "9") << name;
        EXPECT_EQ(w.CalYear, 2001) << name;
        EXPECT_EQ(w.CalMonth, 8) << name;
        EXPECT_TRUE(c.picture().Image() == before) << name;
    }
}

TEST(CalendarWindow, BoxesResetToTheMonthTheClockReachedWhileTheMessageWasOpen) {
    CalendarFixture c;
    Form3& w = c.OpenAt(2001, 12, 31);
    c.f.env.SetTime(2001, 12, 31, 23, 59, 59, 990);
    // The hook runs while the message is open and carries the clock from 23:59:59.990 past
    // midnight into January 2002. The boxes must therefore take the month after the message
    // closes, not before it opens.
    c.f.env.whileOpen = [&](const MessageBoxRecord&) { c.f.RunFor(100); };
    c.Type("", "");
    EXPECT_EQ(w.Text1->Text(), "2002");
    EXPECT_EQ(w.Text2->Text(), "1");
    // The displayed month is not part of the reset and stays at December 2001.
    EXPECT_EQ(w.CalYear, 2001);
    EXPECT_EQ(w.CalMonth, 12);
}

TEST(CalendarWindow, DragRuleWithItsOwnReferencePoint) {
    CalendarFixture c;
    Form3& w = c.OpenAt(2001, 9, 15);
    Form1& clock = c.f.f1();
    // Gives the clock a reference point of its own, which would show up in the calendar's first
    // drag if the two windows shared one.
    clock.MS_Move(0, 70, 70);
    const double l0 = w.Left(), t0 = w.Top();
    // The first move with the left button measures from (0, 0).
    w.Picture1->OnMouseMove(vbLeftButton, 2, 1);
    EXPECT_DOUBLE_EQ(w.Left(), l0 + 40);
    EXPECT_DOUBLE_EQ(w.Top(), t0 + 20);
    w.Picture1->OnMouseMove(0, 100, 120);
    EXPECT_DOUBLE_EQ(w.OldMouseX, 100);
    EXPECT_DOUBLE_EQ(w.OldMouseY, 120);
    // 3 pixels right and 2 up from (100, 120) give +60 and -40 twips, at 20 to the pixel.
    w.Picture1->OnMouseMove(vbLeftButton, 103, 118);
    EXPECT_DOUBLE_EQ(w.Left(), l0 + 40 + 60);
    EXPECT_DOUBLE_EQ(w.Top(), t0 + 20 - 40);
    // A drag leaves the reference point alone; only moves that are not drags set it.
    EXPECT_DOUBLE_EQ(w.OldMouseX, 100);
    // The left button must be held alone to drag. With the right one added, the move counts as a
    // plain one: the window stays and the reference point becomes 150.
    w.Picture1->OnMouseMove(vbLeftButton | vbRightButton, 150, 150);
    EXPECT_DOUBLE_EQ(w.Left(), l0 + 100);
    EXPECT_DOUBLE_EQ(w.OldMouseX, 150);
    // The clock's reference point is its own.
    EXPECT_DOUBLE_EQ(clock.OldMouseX, 70);
}

// A mouse move as the window system delivers it: to the widget under the pointer, passed on
// to its parents unless a widget takes it.
void MoveOver(QWidget* target, double gx, double gy, Qt::MouseButtons held) {
    const QPointF global(gx, gy);
    // A move is caused by no button, so the held ones go in the separate buttons argument, the
    // state a drag is judged by.
    QMouseEvent e(QEvent::MouseMove, target->mapFromGlobal(global), global, Qt::NoButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

TEST(CalendarWindow, OnlyTheBarePanelDrags) {
    CalendarFixture c;
    Form3& w = c.OpenAt(2001, 9, 15);
    // Screen position of Picture1's origin.
    const double sx = w.Left() / 15 + Ox, sy = w.Top() / 15 + Oy;
    struct {
        const char* name;
        QWidget* widget;
        int x, y; // a point over it, in Picture1's pixels
    } controls[] = {
        {"Text1", w.Text1->Widget(), 30, 20},        {"Label1", w.Label1->Widget(), 75, 22},
        {"Text2", w.Text2->Widget(), 100, 20},       {"Label2", w.Label2->Widget(), 130, 22},
        {"Command2", w.Command2->Widget(), 155, 15}, {"Command3", w.Command3->Widget(), 171, 15},
        {"Command1", w.Command1->Widget(), 160, 35}, {"Command4", w.Command4->Widget(), 195, 20},
    };
    QWidget* panel = w.Picture1->ClientWidget();
    for (const auto& k : controls) {
        // Grab the panel, then move with the left button held over the control.
        MoveOver(panel, sx + 110, sy + 150, Qt::NoButton);
        // Proves that the panel does receive these events; otherwise the checks below would pass
        // for nothing.
        ASSERT_DOUBLE_EQ(w.OldMouseX, 110) << k.name;
        const double l = w.Left(), t = w.Top();
        // Two moves, because a control could let through either effect: with the button held the
        // window would shift, and without it the reference point would leave 110.
        MoveOver(k.widget, sx + k.x, sy + k.y, Qt::LeftButton);
        MoveOver(k.widget, sx + k.x + 5, sy + k.y, Qt::NoButton);
        EXPECT_DOUBLE_EQ(w.Left(), l) << k.name;
        EXPECT_DOUBLE_EQ(w.Top(), t) << k.name;
        EXPECT_DOUBLE_EQ(w.OldMouseX, 110) << k.name;
    }
    // The same move over the bare panel drags the window.
    MoveOver(panel, sx + 110, sy + 150, Qt::NoButton);
    // The window has not moved during the loop, so sx and sy still hold. The drag below is 3
    // pixels right and 2 up, hence +60 and -40 twips.
    const double l = w.Left(), t = w.Top();
    MoveOver(panel, sx + 113, sy + 148, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(w.Left(), l + 60);
    EXPECT_DOUBLE_EQ(w.Top(), t - 40);
}

TEST(CalendarWindow, ClosingBringsTheClockBackWhereItWas) {
    enum How { Button, WindowSystem };
    for (How how : {Button, WindowSystem}) {
        CalendarFixture c;
        c.f.StartAt(2001, 9, 15, 12, 0, 0);
        c.f.Tick();
        Form1& clock = c.f.f1();
        clock.MS_Move(0, 50, 50);
        // Moves the clock off its corner by -150 and +30 pixels, or -3000 and +600 twips, so that
        // a return to the default place would be noticed.
        clock.MS_Move(vbLeftButton, -100, 80);
        const double left = clock.Left(), top = clock.Top();
        clock.mnuCal_Click();
        Form3& w = *c.f.program->CalendarWindow();
        // Pages to August, so that the September found after reopening cannot be left over from
        // this window.
        w.Command2->Click();
        if (how == Button) {
            w.Command4->Click();
        } else {
            QCloseEvent e;
            // sendEvent delivers the close request before it returns, so the results can be
            // checked at once.
            QApplication::sendEvent(w.NativeWindow(), &e);
        }
        // The program no longer holds the calendar, so w must not be used from here on.
        EXPECT_EQ(c.f.program->CalendarWindow(), nullptr) << how;
        EXPECT_TRUE(clock.Visible()) << how;
        EXPECT_TRUE(clock.Topmost()) << how;
        EXPECT_DOUBLE_EQ(clock.Left(), left) << how;
        EXPECT_DOUBLE_EQ(clock.Top(), top) << how;
        EXPECT_DOUBLE_EQ(clock.Width(), 1800) << how;
        // Closing the calendar must not end the program, whichever way it is closed.
        EXPECT_FALSE(c.f.env.ended) << how;
        EXPECT_TRUE(c.f.env.boxes.empty()) << how;

        // Opening again starts afresh at the clock's month.
        c.f.Tick();
        clock.mnuCal_Click();
        Form3& again = *c.f.program->CalendarWindow();
        EXPECT_EQ(again.CalYear, 2001) << how;
        EXPECT_EQ(again.CalMonth, 9) << how;
        EXPECT_EQ(again.Text2->Text(), "9") << how;
        // The reference point starts from zero again as well.
        EXPECT_DOUBLE_EQ(again.OldMouseX, 0) << how;
        EXPECT_TRUE(ShowsMonth(again.Picture1->Surface(), 2001, 9)) << how;
    }
}

} // namespace
