// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Where windows come to rest on a real X server, through the real Qt platform (xcb): the same
// promises the offscreen groups rely on (Left and Top are the real place once the window system
// has answered; a place asked for is where the window comes to rest; a window shown ends up on
// the screen), with a window manager that refuses moves past the screen's edge, one that
// ignores a window's first placement, and one that loses the first request to map it. The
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

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
    // Lets the program and the window manager work for a while, as the user would wait.
    void Run(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            wm->Pump();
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

TEST_F(OnX, AWindowWhoseMappingWasLostIsMappedAgain) {
    Start(MiniWm::Mode::LoseFirstMap);
    Run(1500);
    EXPECT_GE(wm->MapRequests(), 2);
    EXPECT_TRUE(wm->Viewable(Win(f.f1())));
}

} // namespace

// Under the leak checker: the toolkit's X11 platform talks to the session bus, and the D-Bus
// library keeps a buffer of its own to the end (about 1 KB, allocated inside libdbus alone).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// Starts Xvfb on display n; returns its pid once it accepts connections, or -1 when it ended
// first (another server holds n). A server that finds SIGUSR1 ignored sends it to its parent when
// it is ready; it takes n's lock file as the end-to-end sessions' servers do, so none of them
// starts on n meanwhile (with -displayfd it took none, and a read that returned with the digits
// alone closed the pipe before the newline the server writes apart from them).
static pid_t StartServer(int n) {
    sigset_t wanted, old;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGUSR1);
    sigaddset(&wanted, SIGCHLD);
    sigprocmask(SIG_BLOCK, &wanted, &old);
    const pid_t server = fork();
    if (server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        signal(SIGUSR1, SIG_IGN);
        sigprocmask(SIG_SETMASK, &old, nullptr);
        const std::string display = ":" + std::to_string(n);
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    bool ready = false;
    const timespec bound{30, 0}; // a safety net only: the server answers within a second
    for (siginfo_t info; server > 0;) {
        const int sig = sigtimedwait(&wanted, &info, &bound);
        if (sig == SIGUSR1 && info.si_pid == server) {
            ready = true;
            break;
        }
        if (sig == SIGCHLD && waitpid(server, nullptr, WNOHANG) == server) break;
        if (sig < 0 && errno != EINTR) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
            break;
        }
    }
    signal(SIGUSR1, SIG_IGN);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return ready ? server : -1;
}

// An X server of its own for this binary alone, on a free display number of
// VELMO_DISPLAYS=FIRST-LAST (100-899 by default, as the end-to-end sessions).
int main(int argc, char** argv) {
    const char* range = std::getenv("VELMO_DISPLAYS");
    int first = 100, last = 899;
    if (range && (std::sscanf(range, "%d-%d", &first, &last) != 2 || first < 0 || first > last)) {
        std::fprintf(stderr, "test_window_place_x11: VELMO_DISPLAYS=%s: expected FIRST-LAST\n", range);
        return 2;
    }
    pid_t server = -1;
    std::string display;
    for (int k = 0, size = last - first + 1; k < size && server < 0; ++k) {
        const int n = first + (getpid() * 37 + k) % size;
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
        server = StartServer(n);
        display = ":" + std::to_string(n);
    }
    if (server < 0) {
        std::fprintf(stderr, "test_window_place_x11: Xvfb did not start on any display from %d to %d\n",
                     first, last);
        return 2;
    }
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
