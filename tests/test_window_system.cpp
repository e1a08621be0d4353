// What the window system does on its own: moves the program did not ask for, told apart from
// the late reports of its own moves, and minimising a window that offers no minimise box.
#include "Fixture.h"

#include "alarm/Form2.h"
#include "calendar/Form3.h"
#include "platform/Form.h"
#include "platform/MoveEchoes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

using namespace platform;

namespace {

// Each case: the moves the program asked for, then the positions the window system reports,
// with whether each report is a move of the window system's own.
struct EchoCase {
    const char* what;
    std::vector<std::pair<int, int>> requested;
    std::vector<std::pair<int, int>> reported;
    std::vector<bool> foreign;
};

TEST(MoveEchoes, LateReportsOfOwnMovesAreNotForeign) {
    const EchoCase cases[] = {
        {"a drag's moves reported one by one behind it",
         {{10, 0}, {18, 0}, {26, 0}},
         {{10, 0}, {18, 0}, {26, 0}},
         {false, false, false}},
        {"only the last of a quick series reported", {{10, 0}, {18, 0}, {26, 0}}, {{26, 0}}, {false}},
        {"a move by the window manager", {{1160, 0}}, {{1160, 0}, {300, 300}}, {false, true}},
        {"a foreign move supersedes the requests before it",
         {{10, 0}, {18, 0}},
         {{300, 300}, {18, 0}},
         {true, true}},
        {"the same report twice: the second is no echo", {{5, 5}}, {{5, 5}, {5, 5}}, {false, true}},
        {"nothing asked for", {}, {{7, 7}}, {true}},
        {"back and forth: each echo once",
         {{1, 0}, {2, 0}, {1, 0}},
         {{1, 0}, {2, 0}, {1, 0}, {2, 0}},
         {false, false, false, true}},
    };
    for (const EchoCase& c : cases) {
        MoveEchoes e;
        for (auto [x, y] : c.requested)
            e.Requested(x, y);
        for (std::size_t i = 0; i < c.reported.size(); ++i)
            EXPECT_EQ(e.Foreign(c.reported[i].first, c.reported[i].second), c.foreign[i])
                << c.what << ", report " << i;
    }
}

TEST(MoveEchoes, RequestsWhoseEchoNeverComesAreNotKeptForEver) {
    MoveEchoes e;
    for (int i = 0; i < 1000; ++i)
        e.Requested(i, 0);
    EXPECT_LE(e.Pending(), 64u);
    EXPECT_FALSE(e.Foreign(999, 0));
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
    static void MoveNatively(Form& form, int x, int y) {
        form.NativeWindow()->windowHandle()->setPosition(x, y);
        for (int i = 0; i < 3; ++i)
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
    ASSERT_NE(f.program->F3(), nullptr);
    EXPECT_DOUBLE_EQ(f.program->F3()->Left(), 300 * 15);
    f.program->F3()->Command4_Click();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(w.Left(), 300 * 15);
    EXPECT_DOUBLE_EQ(w.Top(), 300 * 15);
}

TEST_F(WindowSystem, MinimisingTheAlarmWindowClosesItAndTheClockComesBack) {
    f.f1().mnuTimer_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(f.program->F2(), nullptr);
    ASSERT_FALSE(f.f1().Visible());
    f.program->F2()->NativeWindow()->setWindowState(Qt::WindowMinimized);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(f.program->F2(), nullptr);
    EXPECT_TRUE(f.f1().Visible());
    EXPECT_TRUE(f.f1().NativeWindow()->isVisible());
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
    ASSERT_NE(f.program->F3(), nullptr);
    QWidget* cal = f.program->F3()->NativeWindow();
    cal->setWindowState(Qt::WindowMinimized);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(cal->windowState() & Qt::WindowMinimized);
    EXPECT_NE(f.program->F3(), nullptr);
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

} // namespace
