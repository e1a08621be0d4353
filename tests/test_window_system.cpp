// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// What the window system does on its own: moves the program did not ask for, told apart from
// the late reports of its own moves, and minimising a window that offers no minimise box.
#include "Fixture.h"

#include "alarm/Form2.h"
#include "calendar/Form3.h"
#include "platform/Form.h"
#include "platform/MoveEchoes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

using namespace platform;

namespace {

using Heard = MoveEchoes::Heard;
using Verdict = MoveEchoes::Verdict;

// Each case: the moves the program asked for, then the positions the window system reports,
// with what each report is.
struct EchoCase {
    const char* what;
    std::vector<std::pair<int, int>> requested;
    std::vector<std::pair<int, int>> reported;
    std::vector<Heard> heard;
};

TEST(MoveEchoes, LateReportsOfOwnMovesAreNotForeign) {
    const EchoCase cases[] = {
        {"a drag's moves reported one by one behind it",
         {{10, 0}, {18, 0}, {26, 0}},
         {{10, 0}, {18, 0}, {26, 0}},
         {Heard::OnTheWay, Heard::OnTheWay, Heard::AtRest}},
        {"only the last of a quick series reported", {{10, 0}, {18, 0}, {26, 0}}, {{26, 0}}, {Heard::AtRest}},
        {"a move by the window manager once at rest",
         {{1160, 0}},
         {{1160, 0}, {300, 300}},
         {Heard::AtRest, Heard::Foreign}},
        {"a place no request went to, while requests are on their way, waits for a look",
         {{10, 0}, {18, 0}},
         {{300, 300}, {18, 0}},
         {Heard::OnTheWay, Heard::AtRest}},
        {"the same report twice: the second is no echo",
         {{5, 5}},
         {{5, 5}, {5, 5}},
         {Heard::AtRest, Heard::Foreign}},
        {"nothing asked for", {}, {{7, 7}}, {Heard::Foreign}},
        {"back and forth: each echo once",
         {{1, 0}, {2, 0}, {1, 0}},
         {{1, 0}, {2, 0}, {1, 0}, {2, 0}},
         {Heard::OnTheWay, Heard::OnTheWay, Heard::AtRest, Heard::Foreign}},
    };
    for (const EchoCase& c : cases) {
        MoveEchoes e;
        for (auto [x, y] : c.requested)
            e.Requested(x, y);
        for (std::size_t i = 0; i < c.reported.size(); ++i)
            EXPECT_EQ(e.Reported(c.reported[i].first, c.reported[i].second), c.heard[i])
                << c.what << ", report " << i;
    }
}

// Once the window system has been quiet, the real place settles what was on its way: and what
// was settled is no longer expected back.
TEST(MoveEchoes, TheRealPlaceSettlesWhatWasOnItsWay) {
    {
        SCOPED_TRACE("moves never answered (along one axis), then a move of the manager's onto one");
        MoveEchoes e;
        e.Requested(10, 0), e.Requested(18, 0), e.Requested(26, 0);
        EXPECT_EQ(e.Settled(26, 0), Verdict::AtRest);
        EXPECT_EQ(e.Pending(), 0u);
        EXPECT_FALSE(e.OnItsWay());
        EXPECT_EQ(e.Reported(10, 0), Heard::Foreign);
    }
    {
        SCOPED_TRACE("a move the manager clamped and reported: its place is kept at once");
        MoveEchoes e;
        e.Requested(1806, 0), e.Requested(1812, 0);
        EXPECT_EQ(e.Reported(1800, 0), Heard::OnTheWay);
        EXPECT_EQ(e.Settled(1800, 0), Verdict::Adopt);
        EXPECT_EQ(e.Reported(1806, 0), Heard::Foreign);
    }
    {
        SCOPED_TRACE("a move refused without a word: asked for once more, then the real place");
        MoveEchoes e;
        e.Requested(1806, 0);
        EXPECT_EQ(e.Settled(1800, 0), Verdict::AskAgain);
        EXPECT_EQ(e.TargetX(), 1806);
        EXPECT_EQ(e.Settled(1800, 0), Verdict::Adopt);
        EXPECT_FALSE(e.OnItsWay());
    }
    {
        SCOPED_TRACE("a first placement the manager ignored and reported: asked for once more");
        MoveEchoes e;
        e.Requested(1800, 0);
        e.Mapped();
        EXPECT_EQ(e.Reported(0, 0), Heard::PlacedElsewhere);
        EXPECT_EQ(e.TargetX(), 1800);
        EXPECT_EQ(e.TargetY(), 0);
        EXPECT_EQ(e.Reported(1800, 0), Heard::AtRest);
    }
    {
        SCOPED_TRACE("a move after the moment of the mapping is a tool's: adopted");
        MoveEchoes e;
        e.Requested(1800, 0);
        e.Mapped();
        e.PlacementOver();
        EXPECT_EQ(e.Reported(300, 300), Heard::OnTheWay);
        EXPECT_EQ(e.Settled(300, 300), Verdict::Adopt);
    }
    {
        SCOPED_TRACE("a window manager's move once the window is at rest is its own");
        MoveEchoes e;
        e.Requested(1800, 0);
        e.Mapped();
        EXPECT_EQ(e.Settled(1800, 0), Verdict::AtRest);
        EXPECT_EQ(e.Reported(300, 300), Heard::Foreign);
    }
    {
        SCOPED_TRACE("a new request after a refused one may be asked for again");
        MoveEchoes e;
        e.Requested(1806, 0);
        EXPECT_EQ(e.Settled(1800, 0), Verdict::AskAgain);
        e.Requested(1700, 0);
        EXPECT_EQ(e.Settled(1690, 0), Verdict::AskAgain);
    }
}

TEST(MoveEchoes, RequestsWhoseEchoNeverComesAreNotKeptForEver) {
    MoveEchoes e;
    for (int i = 0; i < 1000; ++i)
        e.Requested(i, 0);
    EXPECT_LE(e.Pending(), 256u);
    EXPECT_EQ(e.Reported(999, 0), Heard::AtRest);
    EXPECT_EQ(e.Pending(), 0u);
}

struct WindowSystem : ::testing::Test {
    ClockFixture f;
    void SetUp() override {
        f.StartAt(2001, 9, 15, 10, 9, 30);
        f.Tick();
        QCoreApplication::processEvents();
    }
    // The window system puts the window elsewhere, as a window manager or a user through it
    // would: below the widget, at the native window.
    // A report that comes while the program's own moves are on their way is taken once the
    // window system has been quiet for a moment (see WindowPlace), so the case waits that long.
    // A move within that moment of a show is the window manager's placement, which the
    // program overrides; the moves here come later, as a user's would.
    static void MoveNatively(Form& form, int x, int y) {
        Quiet();
        form.NativeWindow()->windowHandle()->setPosition(x, y);
        Quiet();
    }
    static void Quiet() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 400)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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
