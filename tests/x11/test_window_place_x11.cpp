// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Where windows come to rest on a real X server, through the real Qt platform (xcb): the same
// promises the offscreen groups rely on (Left and Top are the real place once the window system
// has answered; a place asked for is where the window comes to rest; a window shown ends up on
// the screen, and stays there when another program unmaps it; a window another program
// destroys is unloaded), with a window manager that refuses moves past the screen's edge, one
// that ignores a window's first placement, one that loses the requests to map a window while it
// is starting, and one that keeps the ICCCM book of its windows' states. The
// offscreen platform honours every move at once and cannot show any of these, so they are
// shown here. The binary starts its own Xvfb (see main below).
#include "AlarmFixture.h"
#include "MiniWm.h"

#include "calendar/Form3.h"
#include "platform/AppSetup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// The test platform's screen, which the X server's matches.
constexpr int ScreenW = 1920, ScreenH = 1080;

struct OnX : ::testing::Test {
    std::unique_ptr<MiniWm> wm;
    AlarmFixture f;

    void Start(MiniWm::Mode mode) {
        wm = std::make_unique<MiniWm>(mode, ScreenW, ScreenH);
        ASSERT_TRUE(wm->Running()) << "another window manager holds the screen";
        f.StartTicking(2001, 9, 15, 12, 0, 0);
        Run(800);
    }
    void TearDown() override {
        f.program.reset();
        Run(50);
        wm.reset();
    }
    // A new window manager and a new program.
    void Restart(MiniWm::Mode mode) {
        TearDown();
        Start(mode);
    }
    // Lets the program and the window manager work until the condition holds, within a bound
    // that only a fault reaches.
    bool WaitFor(const std::function<bool()>& condition) {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.elapsed() > 20000) return false;
            if (wm) wm->Pump();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    // Lets the program and the window manager work for a while, as the user would wait.
    void Run(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (wm) wm->Pump();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    static xcb_window_t Win(Form& form) { return xcb_window_t(form.NativeWindow()->winId()); }
    // The form's Left and Top in pixels, and where the window really is.
    void ExpectAt(Form& form, int x, int y, const char* what) {
        int rx = -1, ry = -1;
        ASSERT_TRUE(wm->Place(Win(form), rx, ry));
        EXPECT_EQ(rx, x) << what << ": the real place";
        EXPECT_EQ(ry, y) << what << ": the real place";
        EXPECT_DOUBLE_EQ(form.Left(), x * 15.0) << what << ": Left";
        EXPECT_DOUBLE_EQ(form.Top(), y * 15.0) << what << ": Top";
    }
};

TEST_F(OnX, AMoveRefusedAtTheScreensEdgeLeavesLeftAtTheRealPlace) {
    Start(MiniWm::Mode::KeepOnScreen);
    Form1& clock = f.f1();
    ExpectAt(clock, ScreenW - 120, 0, "the clock in the corner");
    // Five drags of 6 px to the right, each a move of 8 px past the edge.
    clock.MS_Move(0, 50, 50);
    for (int i = 0; i < 5; ++i) {
        clock.MS_Move(vbLeftButton, 56, 50);
        Run(20);
    }
    Run(800);
    ExpectAt(clock, ScreenW - 120, 0, "the clock dragged against the edge");
    // A drag back moves it at once.
    clock.MS_Move(vbLeftButton, 44, 50);
    Run(300);
    ExpectAt(clock, ScreenW - 128, 0, "the clock dragged 6 px back");

    clock.mnuSetPos_Click();
    clock.mnuCal_Click();
    Run(800);
    ASSERT_NE(f.program->CalendarWindow(), nullptr);
    Form3& cal = *f.program->CalendarWindow();
    int cx = 0, cy = 0;
    ASSERT_TRUE(wm->Place(Win(cal), cx, cy));
    ASSERT_EQ(cx, ScreenW - 230);
    cal.MS_Move(0, 50, 50);
    for (int i = 0; i < 5; ++i) {
        cal.MS_Move(vbLeftButton, 56, 50);
        Run(20);
    }
    Run(800);
    ExpectAt(cal, ScreenW - 230, cy, "the calendar dragged against the edge");
    cal.MS_Move(vbLeftButton, 44, 50);
    Run(300);
    ExpectAt(cal, ScreenW - 238, cy, "the calendar dragged 6 px back");
}

TEST_F(OnX, AForeignMoveOntoADragsPathIsTheNewPlace) {
    Start(MiniWm::Mode::Honour);
    Form1& clock = f.f1();
    wm->Move(Win(clock), 300, 300);
    Run(500);
    ExpectAt(clock, 300, 300, "moved by the window manager");
    // Moves along one axis, which the server does not answer one by one.
    clock.MS_Move(0, 50, 50);
    for (int i = 0; i < 10; ++i) {
        clock.MS_Move(vbLeftButton, 56, 50);
        Run(20);
    }
    Run(600);
    ExpectAt(clock, 380, 300, "after the drag");
    wm->Move(Win(clock), 316, 300);
    Run(500);
    ExpectAt(clock, 316, 300, "moved by the window manager onto the drag's path");
    clock.MS_Move(vbLeftButton, 56, 50);
    Run(300);
    ExpectAt(clock, 324, 300, "a drag from there");
}

TEST_F(OnX, APlaceTheManagerIgnoredIsAskedForAgain) {
    Start(MiniWm::Mode::IgnorePlacement);
    Form1& clock = f.f1();
    ExpectAt(clock, ScreenW - 120, 0, "the clock at the start");
    // Near the top of the screen, then hidden and shown again behind the alarm window.
    clock.MS_Move(0, 50, 50);
    clock.MS_Move(vbLeftButton, -250, 56);
    Run(500);
    ExpectAt(clock, ScreenW - 520, 8, "dragged near the top");
    f.Open();
    Run(300);
    ASSERT_NE(f.program->AlarmWindow(), nullptr);
    f.program->AlarmWindow()->Form_QueryClose();
    Run(800);
    ASSERT_EQ(f.program->AlarmWindow(), nullptr);
    ExpectAt(clock, ScreenW - 520, 8, "back after the alarm window");
}

// A window manager that drops the requests to map a window while it is starting: the clock's
// first mapping is lost, and asked for again once the manager says it runs.
TEST_F(OnX, AMappingLostByAStartingWindowManagerIsAskedForAgainWhenItIsReady) {
    Start(MiniWm::Mode::LoseMapsUntilReady);
    ASSERT_TRUE(WaitFor([&] { return wm->MapRequests() >= 1; })) << "the clock asked to be mapped";
    ASSERT_FALSE(wm->Viewable(Win(f.f1())));
    wm->Announce();
    EXPECT_TRUE(WaitFor([&] { return wm->Viewable(Win(f.f1())); })) << wm->MapRequests() << " map requests";
}

// Another program unmaps a shown window (xdotool windowunmap): with no window manager's book
// kept, with one that lets the window go at once and with one that answers late, the window is
// shown again, with the states the program asked for (the clock above every window, the alarm
// window without a task-bar button) although the manager removed them as it let it go.
TEST_F(OnX, AShownWindowAnotherProgramUnmapsIsShownAgain) {
    struct Case {
        const char* what;
        MiniWm::Mode mode;
        bool late;
    };
    const Case cases[] = {{"no window manager's book", MiniWm::Mode::Honour, false},
                          {"a manager that lets it go at once", MiniWm::Mode::Icccm, false},
                          {"a manager that lets it go late", MiniWm::Mode::Icccm, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(c.mode);
        const auto unmapAndBack = [&](Form& form, const char* state, const char* what) {
            SCOPED_TRACE(what);
            const xcb_window_t w = Win(form);
            ASSERT_TRUE(WaitFor([&] { return wm->Viewable(w); }));
            ASSERT_TRUE(wm->HasState(w, state));
            const int unmapsBefore = wm->Unmaps();
            if (c.late) wm->HoldWithdrawals();
            wm->Unmap(w);
            if (c.late) {
                ASSERT_TRUE(WaitFor([&] { return wm->Unmaps() > unmapsBefore; }));
                // Time for a program that asks too early to show it: the manager still holds it.
                Run(300);
                EXPECT_FALSE(wm->Viewable(w)) << "mapped again before the window manager let it go";
                wm->LetGo();
            }
            EXPECT_TRUE(WaitFor([&] { return wm->Viewable(w) && wm->HasState(w, state); }))
                << "viewable " << wm->Viewable(w) << ", " << state << " " << wm->HasState(w, state);
            EXPECT_TRUE(form.Visible());
        };
        unmapAndBack(f.f1(), "_NET_WM_STATE_ABOVE", "the clock");
        f.Open();
        ASSERT_NE(f.program->AlarmWindow(), nullptr);
        unmapAndBack(f.f2(), "_NET_WM_STATE_SKIP_TASKBAR", "the alarm window");
        EXPECT_FALSE(wm->Viewable(Win(f.f1()))) << "the clock stays hidden behind the alarm window";
    }
}

// The window manager minimises the alarm window (WM_STATE Iconic, unmapped): it comes back as it
// was, what was typed and the chosen slot kept.
TEST_F(OnX, AMinimisedAlarmWindowComesBackAsItWas) {
    Start(MiniWm::Mode::Icccm);
    f.Open();
    f.Choose(2);
    f.Type({"2031", "1", "2", "3", "4"});
    const xcb_window_t w = Win(f.f2());
    ASSERT_TRUE(WaitFor([&] { return wm->Viewable(w); }));
    wm->Iconify(w);
    ASSERT_TRUE(WaitFor([&] { return !wm->Viewable(w); }));
    EXPECT_TRUE(WaitFor([&] { return wm->Viewable(w); }));
    ASSERT_NE(f.program->AlarmWindow(), nullptr);
    EXPECT_EQ(f.Texts(), (std::array<std::string, 5>{"2031", "1", "2", "3", "4"}));
    EXPECT_EQ(f.m().AL_Flag[4], 2);
}

// Another program destroys the alarm window's or the calendar's X window (xdotool
// windowclose): the window is unloaded as its close unloads it, and the clock shows again.
TEST_F(OnX, AWindowAnotherProgramDestroysIsUnloadedAndTheClockShowsAgain) {
    struct Case {
        const char* what;
        std::function<Form*()> open;
        std::function<Form*()> loaded;
    };
    const Case cases[] = {
        {"the alarm window", [&]() -> Form* { return &f.Open(); },
         [&]() -> Form* { return f.program->AlarmWindow(); }},
        {"the calendar",
         [&]() -> Form* {
             f.f1().mnuCal_Click();
             return f.program->CalendarWindow();
         },
         [&]() -> Form* { return f.program->CalendarWindow(); }},
    };
    Start(MiniWm::Mode::Honour);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form* form = c.open();
        ASSERT_NE(form, nullptr);
        const xcb_window_t w = Win(*form);
        ASSERT_TRUE(WaitFor([&] { return wm->Viewable(w); }));
        ASSERT_FALSE(wm->Viewable(Win(f.f1())));
        wm->Destroy(w);
        EXPECT_TRUE(WaitFor([&] { return c.loaded() == nullptr; })) << "still loaded";
        EXPECT_TRUE(WaitFor([&] { return wm->Viewable(Win(f.f1())); })) << "the clock shown again";
        EXPECT_TRUE(f.f1().Visible());
    }
}

} // namespace

// Under the leak checker: the toolkit's X11 platform talks to the session bus, and the D-Bus
// library keeps a buffer of its own to the end (about 1 KB, allocated inside libdbus alone).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// An X server of its own on a display it finds free, for this binary alone.
int main(int argc, char** argv) {
    int fds[2];
    if (pipe(fds) != 0) return 2;
    const pid_t server = fork();
    if (server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n <= 0) {
        std::fprintf(stderr, "test_window_place_x11: Xvfb did not start\n");
        return 2;
    }
    std::string display(buf);
    display = ":" + display.substr(0, display.find('\n'));
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int rc;
    {
        platform::Application app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return rc;
}
