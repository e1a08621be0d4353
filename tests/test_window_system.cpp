// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// What the window system does on its own: moves the program did not ask for, told apart from
// the late reports of its own moves, and minimising a window that offers no minimise box.
#include "Fixture.h"

#include "alarm/Form2.h"
#include "calendar/Form3.h"
#include "platform/Form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

using namespace platform;

namespace {

struct WindowSystem : ::testing::Test {
    ClockFixture f;
    void SetUp() override {
        f.StartAt(2001, 9, 15, 10, 9, 30);
        f.Tick();
        QCoreApplication::processEvents();
    }
    // The window system puts the window elsewhere, as a window manager or a user through it
    // would: below the widget, at the native window; its report is handled at once.
    static void MoveNatively(Form& form, int x, int y) {
        form.NativeWindow()->windowHandle()->setPosition(x, y);
        QCoreApplication::processEvents();
    }
};

TEST_F(WindowSystem, OwnMovesReadBackAsSetAndAForeignMoveIsAdopted) {
    Form1& w = f.f1();
    const double cornerLeft = w.Left();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // The reports of the program's own moves have come back and changed nothing.
    EXPECT_DOUBLE_EQ(w.Left(), cornerLeft);
    EXPECT_DOUBLE_EQ(w.Top(), 0);

    MoveNatively(w, 300, 300);
    EXPECT_DOUBLE_EQ(w.Left(), 300 * 15);
    EXPECT_DOUBLE_EQ(w.Top(), 300 * 15);

    // The drag works from there: 6 pixels from the reference point move it by 8.
    w.MS_Move(0, 50, 50);
    w.MS_Move(vbLeftButton, 56, 50);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(w.Left(), 308 * 15);
    EXPECT_DOUBLE_EQ(w.Top(), 300 * 15);

    // The calendar lines up with where the clock really is, and its close brings it back there.
    MoveNatively(w, 300, 300);
    w.mnuCal_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(f.program->CalendarWindow(), nullptr);
    EXPECT_DOUBLE_EQ(f.program->CalendarWindow()->Left(), 300 * 15);
    f.program->CalendarWindow()->Command4_Click();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(w.Left(), 300 * 15);
    EXPECT_DOUBLE_EQ(w.Top(), 300 * 15);
}

TEST_F(WindowSystem, AMinimisedAlarmWindowComesBackAsItWas) {
    f.f1().mnuTimer_Click();
    QCoreApplication::processEvents();
    Form2* alarm = f.program->AlarmWindow();
    ASSERT_NE(alarm, nullptr);
    alarm->Menus->Find("Timer2")->Click();
    alarm->Text1->SetText("2031");
    alarm->NativeWindow()->setWindowState(Qt::WindowMinimized);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(f.program->AlarmWindow(), alarm);
    EXPECT_FALSE(alarm->NativeWindow()->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(alarm->NativeWindow()->isVisible());
    EXPECT_EQ(alarm->Text1->Text(), "2031");
    EXPECT_EQ(f.program->State().AL_Flag[4], 2);
    EXPECT_FALSE(f.f1().Visible());
}

TEST_F(WindowSystem, AMinimisedClockOrCalendarComesBack) {
    Form1& w = f.f1();
    w.NativeWindow()->setWindowState(Qt::WindowMinimized);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(w.NativeWindow()->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(w.NativeWindow()->isVisible());

    w.mnuCal_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(f.program->CalendarWindow(), nullptr);
    QWidget* cal = f.program->CalendarWindow()->NativeWindow();
    cal->setWindowState(Qt::WindowMinimized);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(cal->windowState() & Qt::WindowMinimized);
    EXPECT_NE(f.program->CalendarWindow(), nullptr);
}

// Records, for each widget's show event, whether the top-level window was already shown on the
// window system at that moment.
struct ShowLog : QObject {
    QWidget* top;
    std::vector<std::pair<QObject*, bool>> shows;
    explicit ShowLog(QWidget* t) : top(t) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            shows.emplace_back(o, top->windowHandle() && top->windowHandle()->isVisible());
        return false;
    }
};

TEST(ShowOrder, TheWindowIsShownBeforeTheChildrenThatWereToShowWithIt) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "shown before its children" : "shown the usual way");
        QWidget top;
        top.resize(100, 80);
        auto* plain = new QWidget(&top);
        auto* inner = new QWidget(plain);
        auto* hidden = new QWidget(&top);
        hidden->hide();
        auto* shown = new QWidget(&top);
        shown->show();
        ShowLog log(&top);
        for (QWidget* w : {&top, plain, inner, hidden, shown})
            w->installEventFilter(&log);

        if (held) {
            ShowBeforeChildren(&top);
        } else {
            top.show();
        }

        // Either way the same widgets end up shown, and the one hidden by hand stays hidden.
        EXPECT_TRUE(top.isVisible());
        EXPECT_TRUE(plain->isVisible());
        EXPECT_TRUE(inner->isVisible());
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_FALSE(hidden->isVisibleTo(&top));
        ASSERT_EQ(log.shows.size(), 4u);
        int childrenAfterTheWindow = 0;
        for (const auto& [w, windowShown] : log.shows)
            if (w != &top && windowShown) ++childrenAfterTheWindow;
        if (held) {
            // The window comes first, and every child is shown once it is on the window system.
            EXPECT_EQ(log.shows.front().first, &top);
            EXPECT_EQ(childrenAfterTheWindow, 3);
        } else {
            // The toolkit's own order, which the holding back is for: the children first.
            EXPECT_EQ(log.shows.back().first, &top);
            EXPECT_EQ(childrenAfterTheWindow, 0);
        }
    }
}

// The first window a program shows goes to the window system before its children, in every
// program: two programs run one after the other in one process (as tests do) each hold their
// first window's children back, and neither takes the other's first show.
TEST(ShowOrder, EveryProgramShowsItsFirstWindowBeforeItsChildren) {
    for (const char* which : {"the first program", "a second program in the same process"}) {
        SCOPED_TRACE(which);
        ClockFixture f;
        f.StartAt(2001, 9, 15, 10, 9, 30);
        // The clock's show is queued until the start has returned.
        QWidget* top = f.program->ClockWindow().NativeWindow();
        ASSERT_FALSE(top->isVisible());
        ShowLog log(top);
        top->installEventFilter(&log);
        for (QWidget* child : top->findChildren<QWidget*>())
            if (child->isVisibleTo(top)) child->installEventFilter(&log);
        QCoreApplication::processEvents();

        ASSERT_TRUE(top->isVisible());
        ASSERT_GT(log.shows.size(), 1u); // the window and its client area at least
        EXPECT_EQ(log.shows.front().first, top);
        for (const auto& [w, windowShown] : log.shows) {
            if (w == top) continue;
            EXPECT_TRUE(windowShown) << w->metaObject()->className() << " shown before its window";
        }
    }
}

} // namespace
