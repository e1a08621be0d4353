// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Where windows come to rest on a real X server, through the real Qt platform (xcb): the same
// promises the offscreen groups rely on (Left and Top read what was set until the window system
// has answered, then where the window really is; a place asked for is where the window comes to
// rest; a window shown ends up on the screen, and stays there when another program unmaps it; a
// window another program destroys is unloaded), with a window manager that refuses moves past
// the screen's edge, one that does so only for what a client asks of the server, one that
// ignores a window's first placement, one that starts after the window is shown, one that
// answers late, one that loses the requests to map a window while it is starting, and one that
// keeps the ICCCM book of its windows' states. The offscreen platform
// honours every move at once and cannot show any of these, so they are shown here. The binary
// starts its own Xvfb (see main below); run with QT_SCALE_FACTOR set (the x11_scaled test), the
// same cases hold at that scale, the server counting device pixels.
#include "AlarmFixture.h"
#include "MiniWm.h"

#include "calendar/Form3.h"
#include "platform/AppSetup.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// The test platform's screen in logical pixels, which the X server's matches at the scale.
constexpr int ScreenW = 1920, ScreenH = 1080;

double Scale() {
    const char* s = std::getenv("QT_SCALE_FACTOR");
    return s ? std::atof(s) : 1.0;
}
int Device(int logical) {
    return int(std::lround(logical * Scale()));
}

xcb_connection_t* ToolkitConnection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

struct OnX : ::testing::Test {
    std::unique_ptr<MiniWm> wm;
    AlarmFixture f;

    void StartWm(MiniWm::Mode mode) {
        wm = std::make_unique<MiniWm>(mode, Device(ScreenW), Device(ScreenH));
        ASSERT_TRUE(wm->Running()) << "another window manager holds the screen";
        // Its announcement reaches the toolkit before the program starts, as it would on a
        // desktop whose window manager runs.
        Settle();
    }
    void Start(MiniWm::Mode mode) {
        StartWm(mode);
        f.StartTicking(2001, 9, 15, 12, 0, 0);
        Settle();
    }
    void TearDown() override {
        f.program.reset();
        Settle();
        wm.reset();
    }
    // Until everything the program and the window manager have sent each other is handled:
    // the window manager answers what it has (unless held), and the program has handled the
    // server's events up to a mark of the test's own (a property change on a window of its
    // own, which the server reports after every event before it). Nothing here waits for a
    // time to pass.
    void Settle() {
        int quiet = 0;
        for (int round = 0; round < 50 && quiet < 2; ++round) {
            const int handled = wm ? wm->Pump() : 0;
            Mark().Wait();
            quiet = handled ? 0 : quiet + 1;
        }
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
    struct Marker : QAbstractNativeEventFilter {
        xcb_connection_t* c = ToolkitConnection();
        xcb_window_t w = xcb_generate_id(c);
        xcb_atom_t atom = XCB_ATOM_WM_NAME;
        std::uint32_t sent = 0, seen = 0;
        Marker() {
            const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
            const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(c, XCB_COPY_FROM_PARENT, w, s->root, -10, -10, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
            qGuiApp->installNativeEventFilter(this);
        }
        bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
            const auto* e = static_cast<const xcb_generic_event_t*>(message);
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<const xcb_property_notify_event_t*>(e)->window == w)
                ++seen;
            return false;
        }
        void Wait() {
            ++sent;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom, XCB_ATOM_STRING, 8, 1, "m");
            xcb_flush(c);
            QElapsedTimer t;
            t.start();
            while (seen < sent && t.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    };
    static Marker& Mark() {
        static Marker m;
        return m;
    }
    // Settles until the condition holds; the bound is only a safety net.
    bool Until(const std::function<bool()>& ok) {
        QElapsedTimer t;
        t.start();
        while (!ok()) {
            if (t.elapsed() > 10000) return false;
            Settle();
        }
        return true;
    }
    static xcb_window_t Win(Form& form) { return xcb_window_t(form.NativeWindow()->winId()); }
    bool RealAt(Form& form, int x, int y) {
        int rx = -1, ry = -1;
        return wm ? wm->Place(Win(form), rx, ry) && rx == Device(x) && ry == Device(y)
                  : RealPlaceOf(form, rx, ry) && rx == Device(x) && ry == Device(y);
    }
    static bool RealPlaceOf(Form& form, int& x, int& y) {
        xcb_connection_t* c = ToolkitConnection();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        auto* r =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, Win(form), root, 0, 0), nullptr);
        if (!r) return false;
        x = r->dst_x, y = r->dst_y;
        std::free(r);
        return true;
    }
    static bool ReadsAt(Form& form, int x, int y) {
        return form.Left() == x * 15.0 && form.Top() == y * 15.0;
    }
    // The window comes to rest at (x, y) (logical pixels), and Left and Top say so; once
    // everything is handled, it is still there.
    void ExpectAt(Form& form, int x, int y, const char* what) {
        const bool came = Until([&] { return RealAt(form, x, y) && ReadsAt(form, x, y); });
        Settle();
        int rx = -1, ry = -1;
        RealPlaceOf(form, rx, ry);
        EXPECT_TRUE(came && RealAt(form, x, y) && ReadsAt(form, x, y))
            << what << ": expected at " << x << "," << y << " (device " << Device(x) << "," << Device(y)
            << "); the window is at device " << rx << "," << ry << ", Left/Top read " << form.Left() / 15
            << "," << form.Top() / 15;
    }
};

// Drags a window by `steps` moves of (dx, 0) pixels from a grab at (50, 50).
template <class W> void DragSteps(W& w, int dx, int steps, const std::function<void()>& between) {
    w.MS_Move(0, 50, 50);
    for (int i = 0; i < steps; ++i) {
        w.MS_Move(vbLeftButton, 50 + dx, 50);
        between();
    }
}

TEST_F(OnX, AMoveRefusedAtTheScreensEdgeLeavesLeftAtTheRealPlace) {
    Start(MiniWm::Mode::KeepOnScreen);
    Form1& clock = f.f1();
    ExpectAt(clock, ScreenW - 120, 0, "the clock in the corner");
    // Five drags of 6 px to the right, each a move of 8 px past the edge.
    DragSteps(clock, 6, 5, [&] { Settle(); });
    ExpectAt(clock, ScreenW - 120, 0, "the clock dragged against the edge");
    // A drag back moves it at once.
    clock.MS_Move(vbLeftButton, 44, 50);
    ExpectAt(clock, ScreenW - 128, 0, "the clock dragged 6 px back");

    clock.mnuSetPos_Click();
    clock.mnuCal_Click();
    ASSERT_TRUE(
        Until([&] { return f.program->CalendarWindow() && f.program->CalendarWindow()->TopChosen(); }));
    Form3& cal = *f.program->CalendarWindow();
    ExpectAt(cal, ScreenW - 230, int(cal.Top() / 15), "the calendar opened from the corner");
    const int top = int(cal.Top() / 15);
    DragSteps(cal, 6, 5, [&] { Settle(); });
    ExpectAt(cal, ScreenW - 230, top, "the calendar dragged against the edge");
    cal.MS_Move(vbLeftButton, 44, 50);
    ExpectAt(cal, ScreenW - 238, top, "the calendar dragged 6 px back");
}

TEST_F(OnX, AForeignMoveOntoADragsPathIsTheNewPlace) {
    Start(MiniWm::Mode::Honour);
    Form1& clock = f.f1();
    ExpectAt(clock, ScreenW - 120, 0, "the clock in the corner");
    wm->Move(Win(clock), Device(300), Device(300));
    ExpectAt(clock, 300, 300, "moved by the window manager");
    // Ten drags of 6 px, each answered before the next.
    DragSteps(clock, 6, 10, [&] { Settle(); });
    ExpectAt(clock, 380, 300, "after the drag");
    wm->Move(Win(clock), Device(316), Device(300));
    ExpectAt(clock, 316, 300, "moved by the window manager onto the drag's path");
    clock.MS_Move(vbLeftButton, 56, 50);
    ExpectAt(clock, 324, 300, "a drag from there");
}

// A window manager that frames each window and reports its place before it maps it, saying
// nothing after (as mutter does): the window's placement is over once it is mapped there, and a
// move of the window manager's or another program's right after a show is the window's new
// place, not a placement to undo; for the clock shown at the start and for the alarm window.
TEST_F(OnX, AMoveRightAfterAShowUnderAFramingManagerIsTheNewPlace) {
    Start(MiniWm::Mode::Frame);
    struct Case {
        const char* what;
        std::function<Form&()> show;
    };
    const Case cases[] = {{"the clock", [&]() -> Form& { return f.f1(); }},
                          {"the alarm window", [&]() -> Form& { return f.Open(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form& form = c.show();
        const xcb_window_t w = Win(form);
        ASSERT_TRUE(WaitFor([&] { return wm->Viewable(w); }));
        Settle();
        wm->Move(w, Device(300), Device(200));
        ExpectAt(form, 300, 200, "moved by another program right after it was shown");
    }
}

// A window manager that answers late (a loaded machine): until it answers, Left and Top read
// what was set, so the drag's arithmetic goes on from there; once it answers, the real place.
TEST_F(OnX, UntilTheWindowManagerAnswersLeftReadsWhatWasSet) {
    {
        SCOPED_TRACE("a window manager that honours the moves, late");
        Start(MiniWm::Mode::Honour);
        Form1& clock = f.f1();
        ExpectAt(clock, ScreenW - 120, 0, "the clock in the corner");
        wm->Hold(true);
        DragSteps(clock, -6, 10, [&] { Settle(); });
        EXPECT_TRUE(ReadsAt(clock, ScreenW - 200, 0)) << clock.Left() / 15;
        EXPECT_TRUE(RealAt(clock, ScreenW - 120, 0)) << "the window manager has not answered";
        EXPECT_GT(wm->Waiting(), 0u);
        wm->Hold(false);
        ExpectAt(clock, ScreenW - 200, 0, "after the late answers");
    }
    {
        SCOPED_TRACE("a move past the edge, refused late");
        f.program.reset();
        Settle();
        wm.reset();
        Start(MiniWm::Mode::KeepOnScreen);
        Form1& clock = f.f1();
        ExpectAt(clock, ScreenW - 120, 0, "the clock in the corner");
        wm->Hold(true);
        DragSteps(clock, 6, 5, [&] { Settle(); });
        EXPECT_TRUE(ReadsAt(clock, ScreenW - 80, 0)) << clock.Left() / 15;
        wm->Hold(false);
        ExpectAt(clock, ScreenW - 120, 0, "once the refusals come");
        clock.MS_Move(vbLeftButton, 44, 50);
        ExpectAt(clock, ScreenW - 128, 0, "a drag back moves at once");
    }
}

TEST_F(OnX, APlaceTheManagerIgnoredIsAskedForAgain) {
    Start(MiniWm::Mode::IgnorePlacement);
    Form1& clock = f.f1();
    ExpectAt(clock, ScreenW - 120, 0, "the clock at the start");
    // Near the top of the screen, then hidden and shown again behind the alarm window, and
    // behind the calendar.
    clock.MS_Move(0, 50, 50);
    clock.MS_Move(vbLeftButton, -250, 56);
    ExpectAt(clock, ScreenW - 520, 8, "dragged near the top");
    f.Open();
    ASSERT_TRUE(Until([&] { return f.program->AlarmWindow() != nullptr; }));
    f.program->AlarmWindow()->Form_QueryClose();
    ASSERT_TRUE(Until([&] { return f.program->AlarmWindow() == nullptr; }));
    ExpectAt(clock, ScreenW - 520, 8, "back after the alarm window");
    // A place off the screen's edge that the window manager put it at is a place too.
    wm->Move(Win(clock), Device(-40), Device(500));
    ExpectAt(clock, -40, 500, "moved off the left edge by the window manager");
    clock.mnuCal_Click();
    ASSERT_TRUE(
        Until([&] { return f.program->CalendarWindow() && f.program->CalendarWindow()->TopChosen(); }));
    EXPECT_DOUBLE_EQ(f.program->CalendarWindow()->Left(), -40 * 15.0);
    f.program->CalendarWindow()->Command4_Click();
    ASSERT_TRUE(Until([&] { return f.program->CalendarWindow() == nullptr; }));
    ExpectAt(clock, -40, 500, "back after the calendar");
}

// A window manager that keeps a client's own requests on the screen (KWin) moves the clock
// past the edge for the user: the clock comes back there after the calendar and the alarm
// window, though it maps them at a place it keeps on the screen.
TEST_F(OnX, APlaceOffTheEdgeSurvivesAManagerThatKeepsClientsOnTheScreen) {
    Start(MiniWm::Mode::ClientsOnScreen);
    Form1& clock = f.f1();
    ExpectAt(clock, ScreenW - 120, 0, "the clock in the corner");
    wm->Move(Win(clock), Device(-40), Device(500));
    ExpectAt(clock, -40, 500, "moved off the left edge by the window manager");
    clock.mnuCal_Click();
    ASSERT_TRUE(
        Until([&] { return f.program->CalendarWindow() && f.program->CalendarWindow()->TopChosen(); }));
    f.program->CalendarWindow()->Command4_Click();
    ASSERT_TRUE(Until([&] { return f.program->CalendarWindow() == nullptr; }));
    ExpectAt(clock, -40, 500, "back after the calendar");
    f.Open();
    ASSERT_TRUE(Until([&] { return f.program->AlarmWindow() != nullptr; }));
    f.program->AlarmWindow()->Form_QueryClose();
    ASSERT_TRUE(Until([&] { return f.program->AlarmWindow() == nullptr; }));
    ExpectAt(clock, -40, 500, "back after the alarm window");
}

// The clock is shown before any window manager runs; one that starts then takes the window
// over and puts it at (0, 0), as fluxbox started with the session does; on time or late.
TEST_F(OnX, AWindowManagerThatStartsAfterTheClockLeavesItWhereItWasAsked) {
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "the window manager answering late" : "answering at once");
        f.StartTicking(2001, 9, 15, 12, 0, 0);
        Form1& clock = f.f1();
        ASSERT_TRUE(
            Until([&] { return clock.NativeWindow()->isVisible() && RealAt(clock, ScreenW - 120, 0); }));
        StartWm(MiniWm::Mode::IgnorePlacement);
        if (late) {
            wm->Hold(true);
            Settle();
            EXPECT_TRUE(ReadsAt(clock, ScreenW - 120, 0));
            wm->Hold(false);
        }
        ExpectAt(clock, ScreenW - 120, 0, "once the window manager runs");
        // A move of its own after that is the clock's new place.
        wm->Move(Win(clock), Device(300), Device(200));
        ExpectAt(clock, 300, 200, "moved by the window manager");
        f.program.reset();
        Settle();
        wm.reset();
    }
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
// window without a task-bar button) although the manager removed them as it let it go. Also
// when the program handles the window's mapping only after all that (a busy program: the states
// are gone from the server by then), and when the manager removes the states only after it has
// let the window go (as openbox, fluxbox and xfwm4 do), late: after the program has asked for the
// mapping again.
TEST_F(OnX, AShownWindowAnotherProgramUnmapsIsShownAgain) {
    enum class Order { AtOnce, ManagerLate, ProgramLate, RemovalLate };
    struct Case {
        const char* what;
        MiniWm::Mode mode;
        Order order;
    };
    const Case cases[] = {{"no window manager's book", MiniWm::Mode::Honour, Order::AtOnce},
                          {"a manager that lets it go at once", MiniWm::Mode::Icccm, Order::AtOnce},
                          {"a manager that lets it go late", MiniWm::Mode::Icccm, Order::ManagerLate},
                          {"the program late, the manager at once", MiniWm::Mode::Icccm, Order::ProgramLate},
                          {"the manager removing the states late", MiniWm::Mode::Icccm, Order::RemovalLate}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(c.mode);
        const auto unmapAndBack = [&](Form& form, const char* state, const char* what) {
            SCOPED_TRACE(what);
            const xcb_window_t w = Win(form);
            if (c.order == Order::ProgramLate) {
                // The program asks for the mapping while the manager holds its requests; then
                // it handles none of its events until the manager has mapped the window,
                // another program has unmapped it and the manager has let it go.
                wm->Hold(true);
                Settle();
                wm->Hold(false);
                for (int i = 0; i < 100 && !wm->Viewable(w); ++i)
                    wm->Pump();
                ASSERT_TRUE(wm->Viewable(w) && wm->HasState(w, state));
                const int unmapsBefore = wm->Unmaps();
                wm->Unmap(w);
                for (int i = 0; i < 100 && wm->Unmaps() == unmapsBefore; ++i)
                    wm->Pump();
                ASSERT_FALSE(wm->HasState(w, state)) << "the manager removed it as it let the window go";
            } else {
                ASSERT_TRUE(WaitFor([&] { return wm->Viewable(w); }));
                ASSERT_TRUE(wm->HasState(w, state));
                const int unmapsBefore = wm->Unmaps();
                if (c.order == Order::ManagerLate) wm->HoldWithdrawals();
                if (c.order == Order::RemovalLate) wm->HoldStateRemoval();
                wm->Unmap(w);
                if (c.order == Order::ManagerLate) {
                    ASSERT_TRUE(WaitFor([&] { return wm->Unmaps() > unmapsBefore; }));
                    // Time for a program that asks too early to show it: the manager still
                    // holds it.
                    Run(300);
                    EXPECT_FALSE(wm->Viewable(w)) << "mapped again before the window manager let it go";
                    wm->LetGo();
                }
                if (c.order == Order::RemovalLate) {
                    // WM_STATE Withdrawn; the states are removed only once the program has asked
                    // for the mapping again, and the manager maps the window after that.
                    ASSERT_TRUE(WaitFor([&] { return wm->Unmaps() > unmapsBefore; }));
                    wm->Hold(true);
                    ASSERT_TRUE(WaitFor([&] { return wm->MapWaiting(w); }));
                    wm->LetGo();
                    wm->Hold(false);
                }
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

// The window manager minimises the alarm window (WM_STATE Iconic, unmapped), or hides it so that
// only an activation request brings it back (KWin, with a utility window): it comes back as it
// was, what was typed and the chosen slot kept.
TEST_F(OnX, AMinimisedAlarmWindowComesBackAsItWas) {
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "minimised");
        if (hide)
            Restart(MiniWm::Mode::Icccm);
        else
            Start(MiniWm::Mode::Icccm);
        f.Open();
        f.Choose(2);
        f.Type({"2031", "1", "2", "3", "4"});
        const xcb_window_t w = Win(f.f2());
        ASSERT_TRUE(WaitFor([&] { return wm->Viewable(w); }));
        if (hide)
            wm->Hide(w);
        else
            wm->Iconify(w);
        ASSERT_TRUE(WaitFor([&] { return !wm->Viewable(w); }));
        EXPECT_TRUE(WaitFor([&] { return wm->Viewable(w); }));
        ASSERT_NE(f.program->AlarmWindow(), nullptr);
        EXPECT_EQ(f.Texts(), (std::array<std::string, 5>{"2031", "1", "2", "3", "4"}));
        EXPECT_EQ(f.m().AL_Flag[4], 2);
    }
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
        const std::string size =
            std::to_string(Device(ScreenW)) + "x" + std::to_string(Device(ScreenH)) + "x24";
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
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
