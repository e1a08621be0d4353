// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The test platform does nothing the real one cannot. Each scenario runs twice: once on the
// test platform (ticks fired by hand, boxes answered from the test) and once on the real Qt
// platform (the offscreen plugin, the real QTimer at 50 ms, real QMessageBoxes answered by a
// watcher that finds the active modal box and presses its button). Both read the same fake
// clock, which moves one second per tick, so the times seen are the same on both; the
// observations must then be equal, and equal to what the scenario expects.
#include "AlarmFixture.h"
#include "TestPlatform.h"
#include "alarm/Form2.h"
#include "app/Program.h"
#include "calendar/Form3.h"
#include "clock/Form1.h"
#include "platform/MessageBoxes.h"
#include "platform/QtPlatform.h"
#include "platform/Timer.h"
#include "platform/WindowSystemRequests.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

constexpr long long TickMs = 1000; // fake time per tick
const char* const Farewell = "ご使用ありがとうございます！\r\nまた明日も起動してくださいね。";

// What the scenario does while a box is the innermost open one.
struct OpenBox {
    std::string text;
    int depth = 0;
    int ticksSinceOpen = 0;
};
struct Decision {
    enum Kind { Wait, Close, Act } kind = Wait;
    std::function<void()> act; // for Act: runs once, as a click would
};
using Policy = std::function<Decision(const OpenBox&)>;

// A program on one of the two platforms, with the same controls for the scenario.
class Rig {
  public:
    virtual ~Rig() = default;
    virtual const char* Name() const = 0;
    virtual Platform& Env() = 0;
    // Lets at least n ticks happen, outside any box the scenario opens itself.
    virtual void RunTicks(int n) = 0;
    // Lets the window system's queued work run (visibility, deferred commands).
    virtual void Settle() = 0;
    virtual bool Ended() const = 0;
    virtual int EndCode() const = 0;
    // Runs the scenario's start inside the application's own loop and returns when the
    // program has ended (or a generous bound has passed).
    virtual void RunUntilEnd(const std::function<void()>& start) = 0;

    void Start(int y, int mo, int d, int h, int mi, int s) {
        SetClock(y, mo, d, h, mi, s);
        program = std::make_unique<Program>(Env());
        program->Start();
    }
    Form1& ClockWindow() { return program->ClockWindow(); }
    int Ticks() const { return ticks_; }

    Policy policy;
    // Each box as it opened: depth, the clock's caption, the text.
    std::vector<std::string> opened;
    std::unique_ptr<Program> program;
    // The wall clock the timers read, when the scenario sets it (else the platform's own), and
    // every delay a timer's tick was armed with (-1: stopped), in order.
    std::optional<long long> wallNs;
    std::vector<int> armed;

  protected:
    virtual void SetClock(int y, int mo, int d, int h, int mi, int s) = 0;
    void Record(const std::string& text, int depth) {
        opened.push_back(std::to_string(depth) + " " + (program ? ClockWindow().Caption() : "") + " " + text);
    }
    Decision Decide(const OpenBox& b) {
        if (Ended()) return {Decision::Close, {}};
        return policy ? policy(b) : Decision{Decision::Close, {}};
    }
    int ticks_ = 0;
};

// A timer's tick source that records what it is armed with and passes it on.
class RecordingSource : public TickSource {
  public:
    RecordingSource(std::unique_ptr<TickSource> inner, std::vector<int>& log)
        : inner_(std::move(inner)), log_(log) {}
    void Arm(int delayMs) override {
        log_.push_back(delayMs);
        inner_->Arm(delayMs);
    }
    void Stop() override {
        log_.push_back(-1);
        inner_->Stop();
    }

  private:
    std::unique_ptr<TickSource> inner_;
    std::vector<int>& log_;
};

// The test platform, counting the clock's readings as ticks.
class TestRig : public Rig {
  public:
    TestRig() {
        env_.rig = this;
        env_.ticks = &ticks_;
        env_.whileOpen = [this](const MessageBoxRecord& r) { WhileOpen(r); };
    }
    ~TestRig() override { program.reset(); }
    const char* Name() const override { return "test platform"; }
    Platform& Env() override { return env_; }
    void RunTicks(int n) override {
        for (int i = 0; i < n; ++i)
            Step();
    }
    void Settle() override {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    bool Ended() const override { return env_.ended; }
    int EndCode() const override { return env_.endCode; }
    void RunUntilEnd(const std::function<void()>& start) override {
        start();
        for (int i = 0; i < 2000 && !env_.ended; ++i)
            Step();
    }

  protected:
    void SetClock(int y, int mo, int d, int h, int mi, int s) override { env_.SetTime(y, mo, d, h, mi, s); }

  private:
    struct CountingPlatform : TestPlatform {
        Rig* rig = nullptr;
        int* ticks = nullptr;
        LocalTime Now() override {
            ++*ticks;
            return TestPlatform::Now();
        }
        long long WallClockNs() override { return rig->wallNs ? *rig->wallNs : TestPlatform::WallClockNs(); }
        std::unique_ptr<TickSource> NewTickSource(Timer& t) override {
            return std::make_unique<RecordingSource>(TestPlatform::NewTickSource(t), rig->armed);
        }
    };
    void Step() {
        env_.Advance(TickMs);
        env_.Tick();
    }
    void WhileOpen(const MessageBoxRecord& r) {
        OpenBox b{r.text, BoxesOpen(), 0};
        Record(r.text, b.depth);
        const int openedAt = ticks_;
        for (int guard = 0; guard < 5000; ++guard) {
            b.ticksSinceOpen = ticks_ - openedAt;
            const Decision d = Decide(b);
            if (d.kind == Decision::Close) return;
            if (d.kind == Decision::Act) {
                d.act();
                continue;
            }
            Step();
        }
        ADD_FAILURE() << "box never closed: " << r.text;
    }

    CountingPlatform env_;
};

// The real platform: real timers and boxes; only the clock reading is fake.
class QtRig : public Rig {
  public:
    QtRig() : env_(*this) {
        watcher_.setInterval(5);
        QObject::connect(&watcher_, &QTimer::timeout, [this] { Watch(); });
        watcher_.start();
    }
    ~QtRig() override {
        watcher_.stop();
        program.reset();
    }
    const char* Name() const override { return "Qt platform"; }
    Platform& Env() override { return env_; }
    void RunTicks(int n) override {
        const int target = ticks_ + n;
        QElapsedTimer t;
        t.start();
        while (ticks_ < target && !Ended()) {
            if (t.elapsed() > 60000) {
                ADD_FAILURE() << "only " << ticks_ << " of " << target << " ticks within 60 s";
                return;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
    }
    void Settle() override {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    bool Ended() const override { return ended_; }
    int EndCode() const override { return endCode_; }
    void RunUntilEnd(const std::function<void()>& start) override {
        // A bound instead of a hang when the end never comes.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
        QTimer::singleShot(0, start);
        endCode_ = QApplication::exec();
    }

  protected:
    void SetClock(int y, int mo, int d, int h, int mi, int s) override { clock_.SetTime(y, mo, d, h, mi, s); }

  private:
    struct FakeClockPlatform : QtPlatform {
        explicit FakeClockPlatform(QtRig& rig) : rig(rig) {}
        QtRig& rig;
        LocalTime Now() override {
            // The start-up reading is the start time; each tick after it is one step later.
            if (rig.ticks_++ > 0) rig.clock_.Advance(TickMs);
            return rig.clock_.Now();
        }
        ScreenRect PrimaryScreenPx() override { return {0, 0, 1920, 1080}; }
        int MsgBox(const std::string& text, int flags, const std::string& caption,
                   std::function<void()> answered) override {
            rig.stack_.push_back({text, int(rig.stack_.size()) + 1, rig.ticks_, false, {}});
            rig.stack_.back().since.start();
            rig.Record(text, int(rig.stack_.size()));
            const int r = QtPlatform::MsgBox(text, flags, caption, std::move(answered));
            rig.stack_.pop_back();
            return r;
        }
        void EndProgram(int code) override {
            rig.ended_ = true;
            QtPlatform::EndProgram(code); // every loop, nested ones included, leaves
        }
        long long WallClockNs() override { return rig.wallNs ? *rig.wallNs : QtPlatform::WallClockNs(); }
        std::unique_ptr<TickSource> NewTickSource(Timer& t) override {
            return std::make_unique<RecordingSource>(QtPlatform::NewTickSource(t), rig.armed);
        }
    };
    struct Open {
        std::string text;
        int depth;
        int openedAt;
        bool pressed;
        QElapsedTimer since;
    };

    // Finds the innermost box on the screen and does what the scenario says with it.
    void Watch() {
        if (stack_.empty()) return;
        Open& top = stack_.back();
        if (top.pressed) return;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QString shown = QString::fromStdString(top.text);
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (!box || !box->isVisible() || box->text() != shown) return; // not up yet
        Decision d = Decide({top.text, top.depth, ticks_ - top.openedAt});
        if (d.kind == Decision::Wait && top.since.elapsed() > 30000) {
            // The ticks it waits for never came: fail, and close it rather than hang.
            ADD_FAILURE() << "box open for 30 s with only " << ticks_ - top.openedAt
                          << " ticks: " << top.text;
            d.kind = Decision::Close;
        }
        if (d.kind == Decision::Act) {
            // From an event of its own, as a click comes: a box it opens must not hold up
            // this watcher's own timer, which answers that box.
            QTimer::singleShot(0, d.act);
        } else if (d.kind == Decision::Close) {
            top.pressed = true;
            box->buttons().first()->click();
        }
    }

    TestPlatform clock_; // used only for its calendar arithmetic
    FakeClockPlatform env_;
    QTimer watcher_;
    std::vector<Open> stack_;
    bool ended_ = false;
    int endCode_ = -1;
};

std::vector<std::unique_ptr<Rig>> BothRigs() {
    std::vector<std::unique_ptr<Rig>> v;
    v.push_back(std::make_unique<TestRig>());
    v.push_back(std::make_unique<QtRig>());
    return v;
}

// Runs the scenario on the test platform, then on the Qt platform, each under its platform's
// name, and returns what each saw, in that order. A fatal failure on the first stops there.
template <class Seen> std::vector<Seen> SeenOnBoth(const std::function<void(Rig&, Seen&)>& scenario) {
    std::vector<Seen> seen;
    for (auto& rig : BothRigs()) {
        SCOPED_TRACE(rig->Name());
        scenario(*rig, seen.emplace_back());
        if (::testing::Test::HasFatalFailure()) break;
    }
    return seen;
}

// Arms slot n for a time on the scenarios' day.
void Arm(Module1& m, int n, int h, int mi) {
    ArmSlot(m, n, 2001, 9, 15, h, mi);
}

std::string AlarmText(int n, int h, int mi) {
    return "タイマー " + std::to_string(n) + "\r\n2001年9月15日  " + std::to_string(h) + "時" +
           std::to_string(mi) + "分  になりました";
}

// Slots 1 and 2 at 12:05, slot 3 at 12:06: three boxes, the third on top of the others.
void ArmStacked(Module1& m) {
    Arm(m, 1, 12, 5);
    Arm(m, 2, 12, 5);
    Arm(m, 3, 12, 6);
}

// The three alarm boxes of slots 1 and 2 at 12:05 and slot 3 at 12:06: the two lower boxes
// stay open until the third has been answered, the third is answered after five ticks.
Decision StackedAlarms(const OpenBox& b, bool& thirdClosed) {
    if (b.depth == 3 && b.ticksSinceOpen >= 5) {
        thirdClosed = true;
        return {Decision::Close, {}};
    }
    if (b.depth < 3 && thirdClosed) return {Decision::Close, {}};
    return {};
}

// A bare 50 ms timer, on a wall clock the scenario moves by the delay each tick was armed with
// (as a clock moves while the timer waits), and by a jump forward and a jump back: every tick
// arms the next one a millisecond after the next 50 ms step, at the start, after each jump,
// and inside a box its own handler opened, where the ticks go on (the box closes after five
// of them). Nothing is asserted on how long the real timer waited.
TEST(PlatformContract, EachTickArmsTheNextOnTheWallClocksStepsAlsoInsideItsOwnBox) {
    struct Seen {
        std::vector<int> armed;
        int boxAtTick = 0;
        int ticksInsideBox = 0;
        bool operator==(const Seen&) const = default;
    };
    const std::vector<Seen> seen = SeenOnBoth<Seen>([](Rig& rig, Seen& s) {
        constexpr long long Ms = 1'000'000;
        rig.wallNs = 1'000'000'000LL * 1000 * Ms + 26 * Ms; // a whole second, and 26 ms
        Timer timer(rig.Env());
        int n = 0;
        timer.OnTimer = [&] {
            ++n;
            rig.Env().Now(); // the rig counts the clock's readings as ticks
            if (BoxesOpen() > 0) ++s.ticksInsideBox;
            *rig.wallNs += rig.armed.back() * Ms + (n == 6 ? 437 : n == 10 ? -1020 : 0) * Ms;
            if (n == 3) {
                s.boxAtTick = n;
                rig.Env().MsgBox("box", MB_OK, "Velmo", {});
            }
            if (n == 14) timer.SetEnabled(false);
        };
        rig.policy = [](const OpenBox& b) {
            return Decision{b.ticksSinceOpen >= 5 ? Decision::Close : Decision::Wait, {}};
        };
        timer.SetInterval(50);
        *rig.wallNs += rig.armed.back() * Ms;
        rig.RunTicks(14);
        rig.policy = nullptr;
        s.armed = rig.armed;
    });
    ASSERT_EQ(seen.size(), 2u);
    const Seen expected{{25, 50, 50, 50, 50, 50, 50, 13, 50, 50, 50, 20, 50, 50, 50, -1}, 3, 5};
    EXPECT_TRUE(seen[0] == expected) << ::testing::PrintToString(seen[0].armed) << " inside "
                                     << seen[0].ticksInsideBox;
    EXPECT_EQ(seen[1].armed, expected.armed);
    EXPECT_EQ(seen[1].boxAtTick, 3);
    // The box closes once five ticks came inside it; on a loaded machine the watcher may
    // answer it a tick late.
    EXPECT_GE(seen[1].ticksInsideBox, 5);
}

// A box opened by a click (the calendar's show button with an empty year) stays open for
// twenty ticks; the clock ticks behind it, and an alarm falling due meanwhile opens its box
// on top of it.
TEST(PlatformContract, TicksGoOnBehindABoxOpenedByAClick) {
    struct Seen {
        std::vector<std::string> opened;
        bool tickedInside;
        int flag1;
        bool operator==(const Seen&) const = default;
    };
    const std::vector<Seen> seen = SeenOnBoth<Seen>([](Rig& rig, Seen& s) {
        rig.Start(2001, 9, 15, 12, 4, 50);
        rig.RunTicks(2);
        Arm(rig.program->State(), 1, 12, 5);
        rig.ClockWindow().mnuMenu->Root().Find("mnuCal")->Click();
        Form3* cal = rig.program->CalendarWindow();
        ASSERT_NE(cal, nullptr);
        cal->Text1->SetText("");
        int ticksInCalendarBox = 0;
        rig.policy = [&](const OpenBox& b) -> Decision {
            if (b.depth == 1) ticksInCalendarBox = b.ticksSinceOpen;
            if (b.depth == 1 && b.ticksSinceOpen >= 20) return {Decision::Close, {}};
            if (b.depth == 2 && b.ticksSinceOpen >= 3) return {Decision::Close, {}};
            return {};
        };
        cal->Command1->Click();
        rig.policy = nullptr;
        rig.RunTicks(5);
        s = {rig.opened, ticksInCalendarBox >= 20, rig.program->State().AL_Flag[1]};
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].opened,
              (std::vector<std::string>{"1 12:04:52 値を入力してね♪", "2 12:05:00 " + AlarmText(1, 12, 5)}));
    EXPECT_TRUE(seen[0].tickedInside);
    EXPECT_EQ(seen[0].flag1, 0);
    EXPECT_TRUE(seen[0] == seen[1]) << "the two platforms differ; Qt saw: "
                                    << ::testing::PrintToString(seen[1].opened);
}

// Boxes opened by a tick: slot 1's box opens, the clock ticks on inside it, slot 2's box opens
// on top at the next tick and slot 3's a minute later; after all are closed none comes again.
TEST(PlatformContract, AlarmBoxesOpenedByTicksStack) {
    using Opened = std::vector<std::string>;
    const std::vector<Opened> seen = SeenOnBoth<Opened>([](Rig& rig, Opened& opened) {
        rig.Start(2001, 9, 15, 12, 4, 55);
        Module1& m = rig.program->State();
        ArmStacked(m);
        bool thirdClosed = false;
        rig.policy = [&](const OpenBox& b) { return StackedAlarms(b, thirdClosed); };
        rig.RunTicks(10);
        EXPECT_TRUE(thirdClosed);
        rig.RunTicks(70); // past the next minute: nothing fires again
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(m.AL_Flag[n], 0) << n;
        opened = rig.opened;
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"1 12:05:00 " + AlarmText(1, 12, 5),
                                                 "2 12:05:01 " + AlarmText(2, 12, 5),
                                                 "3 12:06:00 " + AlarmText(3, 12, 6)}));
    EXPECT_EQ(seen[0], seen[1]);
}

// From inside the third stacked box the end is chosen: the farewell box opens on top, the
// clock ticks inside it, and once it is answered the program ends with status 0, every box
// below closing, no tick after.
TEST(PlatformContract, TheEndChosenFromUnderStackedBoxes) {
    struct Seen {
        std::vector<std::string> opened;
        bool ended;
        int code;
        bool ticksStopped;
        bool operator==(const Seen&) const = default;
    };
    const std::vector<Seen> seen = SeenOnBoth<Seen>([](Rig& rig, Seen& s) {
        rig.Start(2001, 9, 15, 12, 4, 55);
        ArmStacked(rig.program->State());
        bool chosen = false;
        Rig* r = &rig;
        rig.policy = [&](const OpenBox& b) -> Decision {
            if (b.text == Farewell) return {b.ticksSinceOpen >= 5 ? Decision::Close : Decision::Wait, {}};
            if (b.depth == 3 && b.ticksSinceOpen >= 5 && !chosen) {
                chosen = true;
                return {Decision::Act, [r] { r->ClockWindow().mnuEnd_Click(); }};
            }
            return {};
        };
        rig.RunUntilEnd([] {});
        const int ticksAtEnd = rig.Ticks();
        rig.policy = nullptr;
        rig.Settle();
        rig.RunTicks(0);
        s = {rig.opened, rig.Ended(), rig.EndCode(), rig.Ticks() == ticksAtEnd};
        EXPECT_FALSE(rig.ClockWindow().Timer1->Enabled());
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].opened, (std::vector<std::string>{"1 12:05:00 " + AlarmText(1, 12, 5),
                                                        "2 12:05:01 " + AlarmText(2, 12, 5),
                                                        "3 12:06:00 " + AlarmText(3, 12, 6),
                                                        std::string("4 12:06:05 ") + Farewell}));
    EXPECT_TRUE(seen[0].ended);
    EXPECT_EQ(seen[0].code, 0);
    EXPECT_TRUE(seen[0].ticksStopped);
    EXPECT_TRUE(seen[0] == seen[1]) << "Qt saw: " << ::testing::PrintToString(seen[1].opened) << " ended "
                                    << seen[1].ended << " code " << seen[1].code;
}

// Counts how often a window is hidden natively.
struct HideCounter : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) ++hides;
        return false;
    }
};

// セットポジション hides and shows the clock within one handler: the form reads visible and in
// the corner at once, and the native window is never taken off the screen.
TEST(PlatformContract, HideAndShowWithinOneHandler) {
    struct Seen {
        bool visible;
        double left, top;
        int nativeHides;
        bool nativeVisible;
        int nativeX, nativeY;
        bool operator==(const Seen&) const = default;
    };
    const std::vector<Seen> seen = SeenOnBoth<Seen>([](Rig& rig, Seen& s) {
        rig.Start(2001, 9, 15, 12, 4, 55);
        rig.RunTicks(2);
        Form1& w = rig.ClockWindow();
        w.SetLeft(6000);
        w.SetTop(4500);
        rig.Settle();
        HideCounter counter;
        w.NativeWindow()->installEventFilter(&counter);
        w.mnuSetPos_Click();
        const bool visible = w.Visible();
        const double left = w.Left(), top = w.Top();
        rig.Settle();
        rig.RunTicks(2);
        w.NativeWindow()->removeEventFilter(&counter);
        const QWidget* n = w.NativeWindow();
        s = {visible, left, top, counter.hides, n->isVisible(), n->x(), n->y()};
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0] == (Seen{true, 27000, 0, 0, true, 1800, 0}));
    EXPECT_TRUE(seen[0] == seen[1]) << "Qt: hides " << seen[1].nativeHides << " at " << seen[1].nativeX << ","
                                    << seen[1].nativeY;
}

// Where the keys go in the alarm window. Shown, it is the active window with the focus on
// Text1; a text hidden in it passes the focus on to the next one (the toolkit's own move). The
// check view hides every control of the entry view before it shows the back button, so no
// shown control can take the focus as the arm button goes: the focus is then on the back
// button, and a Space there arms nothing and goes back to the entry view, the focus on Text1.
TEST(PlatformContract, KeysGoOnlyToShownControls) {
    struct Seen {
        bool activeAtShow, text1AtShow, text2AfterHide, backInCheckView, armed, boxOpened, text1AfterBack;
        bool operator==(const Seen&) const = default;
    };
    const std::vector<Seen> seen = SeenOnBoth<Seen>([](Rig& rig, Seen& s) {
        rig.Start(2001, 9, 15, 12, 4, 50);
        rig.RunTicks(2);
        rig.ClockWindow().mnuTimer_Click();
        rig.Settle();
        Form2& w = *rig.program->AlarmWindow();
        QWidget* native = w.NativeWindow();
        s.activeAtShow = QApplication::activeWindow() == native;
        s.text1AtShow = w.Text1->HasFocus();
        w.Text1->SetVisible(false);
        s.text2AfterHide = w.Text2->HasFocus();
        w.Text1->SetVisible(true);
        w.Text1->SetFocus();
        w.Menus->Find("Timer3")->Click();
        w.Menus->Find("Check")->Click();
        rig.Settle();
        s.backInCheckView = w.Command2->HasFocus();
        const std::size_t boxes = rig.opened.size();
        // A Space as the window system delivers it: to the focused control, else the window.
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : native;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(to, &release);
        rig.Settle();
        s.armed = rig.program->State().AL_Flag[3] != 0;
        s.boxOpened = rig.opened.size() != boxes;
        // An armed slot's confirmation unloads the window: read it again.
        if (Form2* still = rig.program->AlarmWindow()) {
            s.text1AfterBack = still->Text1->HasFocus();
            EXPECT_TRUE(platform::WindowSystemClose(still->NativeWindow()));
            rig.Settle();
        }
        EXPECT_EQ(rig.program->AlarmWindow(), nullptr);
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0] == (Seen{true, true, true, true, false, false, true}));
    EXPECT_TRUE(seen[0] == seen[1]) << "Qt: active " << seen[1].activeAtShow << " Text1 "
                                    << seen[1].text1AtShow << " Text2 " << seen[1].text2AfterHide << " back "
                                    << seen[1].backInCheckView << " armed " << seen[1].armed << " box "
                                    << seen[1].boxOpened << " Text1 after " << seen[1].text1AfterBack;
}

// The pop-up menu opens without a loop of its own: the clock ticks on while it is open.
TEST(PlatformContract, AMenuOpenWhileTicksRun) {
    struct Seen {
        bool openAfterTicks;
        bool captionMoved;
        bool closed;
        bool operator==(const Seen&) const = default;
    };
    const std::vector<Seen> seen = SeenOnBoth<Seen>([](Rig& rig, Seen& s) {
        rig.Start(2001, 9, 15, 12, 4, 55);
        rig.RunTicks(1);
        Form1& w = rig.ClockWindow();
        w.Form_MouseDown(vbRightButton, 40, 40);
        const std::string before = w.Caption();
        rig.RunTicks(10);
        const bool open = w.mnuMenu->IsOpen();
        const bool moved = w.Caption() != before;
        w.mnuMenu->Close();
        s = {open, moved, !w.mnuMenu->IsOpen()};
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0] == (Seen{true, true, true}));
    EXPECT_TRUE(seen[0] == seen[1]);
}

// The windows and their boxes: the calendar's "値を入力してね♪" and each of the alarm window's
// boxes (the error, the re-set question, the confirmation). While the box is open, the window
// system asks to close its window: the request is refused, as the modal box keeps the user out
// of every window. The window's own handler then unloads it while its box is still open (as any
// handler running inside a box's loop may): the window is hidden, but it is destroyed only once
// the box has closed and the handler waiting in it has returned. Another program destroying
// the window's native window meanwhile is a close no box refuses: the window is unloaded as its
// close unloads it, the clock shows again, and the window too lives on until the box has
// closed. After the box, the window under it (when it is still open) is the active one again,
// its focus where it was.
TEST(PlatformContract, AWindowOutlivesTheBoxesOfItsHandlers) {
    struct Case {
        const char* what;
        std::function<platform::Form*(Rig&)> open; // opens the window, returns it
        std::function<void(Rig&)> press;           // opens the box
        std::string box;
        bool openAfter; // the window is still open after the box when nothing else closed it
    };
    const Case cases[] = {
        {"the calendar under its empty-year box",
         [](Rig& r) -> platform::Form* {
             r.ClockWindow().mnuCal_Click();
             r.program->CalendarWindow()->Text1->SetText("");
             return r.program->CalendarWindow();
         },
         [](Rig& r) { r.program->CalendarWindow()->Command1->Click(); }, "値を入力してね♪", true},
        {"the alarm window under its error box",
         [](Rig& r) -> platform::Form* {
             r.ClockWindow().mnuTimer_Click();
             r.program->AlarmWindow()->Menus->Find("Timer1")->Click();
             r.program->AlarmWindow()->Text1->SetText("abc");
             return r.program->AlarmWindow();
         },
         [](Rig& r) { r.program->AlarmWindow()->Command1->Click(); }, "不正な文字が入力されています", true},
        {"the alarm window under its re-set question",
         [](Rig& r) -> platform::Form* {
             Arm(r.program->State(), 1, 13, 0);
             r.ClockWindow().mnuTimer_Click();
             return r.program->AlarmWindow();
         },
         [](Rig& r) { r.program->AlarmWindow()->Menus->Find("Timer1")->Click(); },
         "タイマーはセットされています\r\nセットし直しますか？", true},
        {"the alarm window under its confirmation",
         [](Rig& r) -> platform::Form* {
             r.ClockWindow().mnuTimer_Click();
             r.program->AlarmWindow()->Menus->Find("Timer2")->Click();
             r.program->AlarmWindow()->Text4->SetText("13"); // later: it does not fire meanwhile
             return r.program->AlarmWindow();
         },
         [](Rig& r) { r.program->AlarmWindow()->Command1->Click(); }, "Timer 2\r\n受け付けました（＾＾）",
         false},
    };
    enum class Inside { Closed, Unloaded, Destroyed };
    for (const Inside inside : {Inside::Closed, Inside::Unloaded, Inside::Destroyed}) {
        const bool unloadedInside = inside != Inside::Closed;
        for (const Case& c : cases) {
            struct Seen {
                std::vector<std::string> opened;
                bool activeAtShow;
                bool refused;
                bool hiddenInside;
                bool aliveInside;
                bool openAfter;
                bool activeAfter;
                bool focusKept;
                bool ended;
                bool clockBack;
                bool operator==(const Seen&) const = default;
            };
            SCOPED_TRACE(std::string(c.what) + (inside == Inside::Closed ? ", closed by the window system"
                                                : inside == Inside::Unloaded
                                                    ? ", unloaded by its handler"
                                                    : ", destroyed by another program"));
            const std::vector<Seen> seen = SeenOnBoth<Seen>([&](Rig& rig, Seen& s) {
                rig.Start(2001, 9, 15, 12, 4, 50);
                rig.RunTicks(2);
                platform::Form* w = c.open(rig);
                ASSERT_NE(w, nullptr);
                rig.Settle();
                QWidget* native = w->NativeWindow();
                s.activeAtShow = QApplication::activeWindow() == native;
                QWidget* focusBefore = native->focusWidget();
                const QPointer<QWidget> alive(native); // goes with the form
                Rig* r = &rig;
                bool asked = false;
                rig.policy = [&](const OpenBox& b) -> Decision {
                    if (b.depth != 1) return {Decision::Close, {}};
                    if (!asked) {
                        asked = true;
                        return {Decision::Act, [&, r, w, native] {
                                    if (inside == Inside::Unloaded) {
                                        w->Form_QueryClose();
                                    } else if (inside == Inside::Destroyed) {
                                        platform::WindowSystemDestroyed(native);
                                    } else {
                                        s.refused = !platform::WindowSystemClose(native);
                                    }
                                    r->Settle();
                                    s.hiddenInside = !native->isVisible();
                                    s.aliveInside = !alive.isNull();
                                }};
                    }
                    if (b.ticksSinceOpen >= 3) return {Decision::Close, {}};
                    return {};
                };
                c.press(rig);
                rig.policy = nullptr;
                rig.Settle();
                // The depth and text of each box (the Qt platform's settling lets ticks pass).
                for (const std::string& o : rig.opened)
                    s.opened.push_back(o.substr(0, 2) + o.substr(o.find(' ', 2) + 1));
                s.openAfter = rig.program->CalendarWindow() == w || rig.program->AlarmWindow() == w;
                if (s.openAfter) {
                    s.activeAfter = QApplication::activeWindow() == native;
                    s.focusKept = native->focusWidget() == focusBefore;
                }
                s.ended = rig.Ended();
                s.clockBack = rig.ClockWindow().Visible() && rig.ClockWindow().NativeWindow()->isVisible();
                // What is left open closes, as the window system closes it when no box is open.
                if (s.openAfter) {
                    EXPECT_TRUE(platform::WindowSystemClose(native));
                    rig.Settle();
                    EXPECT_EQ(rig.program->AlarmWindow(), nullptr);
                    EXPECT_EQ(rig.program->CalendarWindow(), nullptr);
                    EXPECT_TRUE(rig.ClockWindow().Visible());
                }
            });
            ASSERT_EQ(seen.size(), 2u);
            const bool open = c.openAfter && !unloadedInside;
            EXPECT_EQ(seen[0].opened, (std::vector<std::string>{"1 " + c.box}));
            const Seen expected{seen[0].opened, true, !unloadedInside, unloadedInside, true, open,
                                open,           open, false,           !open};
            EXPECT_TRUE(seen[0] == expected) << c.what;
            EXPECT_TRUE(seen[1] == expected)
                << c.what << "; Qt saw: refused " << seen[1].refused << " hidden inside "
                << seen[1].hiddenInside << " alive inside " << seen[1].aliveInside << " open after "
                << seen[1].openAfter << " active at show " << seen[1].activeAtShow << " active after "
                << seen[1].activeAfter << " focus kept " << seen[1].focusKept << " opened "
                << ::testing::PrintToString(seen[1].opened);
        }
    }
}

// The open message box whose text is `text`, on the Qt platform.
QMessageBox* BoxWithText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible() && b->text() == shown) return b;
    return nullptr;
}

// The window system's close requests while boxes are stacked, on the Qt platform alone: the
// test platform answers its boxes from the innermost out and cannot answer one below another,
// so it claims nothing of this. Under slot 1's box the close request to the clock opens the
// farewell box; slot 2's box opens on top of that a minute later. A close request to slot 1's
// box, below the others, is refused; one to the farewell box, below slot 2's, answers it, and
// the program ends at once with status 0, slot 2's box still unanswered.
TEST(PlatformContract, TheFarewellBoxClosedFromUnderAnotherBoxEndsAtOnce) {
    QtRig rig;
    rig.Start(2001, 9, 15, 12, 4, 58);
    Arm(rig.program->State(), 1, 12, 5);
    Arm(rig.program->State(), 2, 12, 6);
    bool mainClosed = false, lowestRefused = false, farewellClosed = false;
    int ticksAtClose = -1;
    rig.policy = [&](const OpenBox& b) -> Decision {
        if (b.depth == 1 && b.ticksSinceOpen >= 1 && !mainClosed)
            return {Decision::Act, [&] {
                        mainClosed = true;
                        EXPECT_TRUE(WindowSystemClose(rig.ClockWindow().NativeWindow()));
                    }};
        if (b.depth == 3 && b.ticksSinceOpen >= 2 && ticksAtClose < 0)
            return {Decision::Act, [&] {
                        ticksAtClose = rig.Ticks();
                        QMessageBox* lowest = BoxWithText(AlarmText(1, 12, 5));
                        QMessageBox* farewell = BoxWithText(Farewell);
                        ASSERT_NE(lowest, nullptr);
                        ASSERT_NE(farewell, nullptr);
                        lowestRefused = !WindowSystemClose(lowest);
                        farewellClosed = WindowSystemClose(farewell);
                    }};
        return {};
    };
    rig.RunUntilEnd([] {});
    const int ticksAtEnd = rig.Ticks();
    rig.policy = nullptr;
    EXPECT_EQ(rig.opened, (std::vector<std::string>{"1 12:05:00 " + AlarmText(1, 12, 5),
                                                    std::string("2 12:05:01 ") + Farewell,
                                                    "3 12:06:00 " + AlarmText(2, 12, 6)}));
    EXPECT_TRUE(mainClosed);
    EXPECT_TRUE(lowestRefused);
    EXPECT_TRUE(farewellClosed);
    EXPECT_TRUE(rig.Ended());
    EXPECT_EQ(rig.EndCode(), 0);
    ASSERT_GE(ticksAtClose, 0);
    EXPECT_LE(ticksAtEnd - ticksAtClose, 2) << "the end came " << ticksAtEnd - ticksAtClose << " ticks after";
}

// A box brought back from minimising while another box stands above it, on the Qt platform alone
// (the test platform's boxes have no window): each box stays transient for the window it was
// opened over. Made transient for the box above it as it was shown again, the two boxes were
// transient for each other, and the toolkit froze following that loop at the box's next mapping.
TEST(PlatformContract, ABoxBackFromMinimisingKeepsTheWindowItWasOpenedOver) {
    QtRig rig;
    rig.Start(2001, 9, 15, 12, 4, 58);
    Arm(rig.program->State(), 1, 12, 5);
    Arm(rig.program->State(), 2, 12, 6);
    QPointer<QMessageBox> lowest, upper;
    QWindow *lowestOver = nullptr, *upperOver = nullptr;
    bool minimised = false, checked = false;
    rig.policy = [&](const OpenBox& b) -> Decision {
        if (b.depth == 2 && b.ticksSinceOpen >= 1 && !minimised)
            return {Decision::Act, [&] {
                        minimised = true;
                        lowest = BoxWithText(AlarmText(1, 12, 5));
                        upper = BoxWithText(AlarmText(2, 12, 6));
                        ASSERT_TRUE(lowest && upper && lowest->windowHandle() && upper->windowHandle());
                        lowestOver = lowest->windowHandle()->transientParent();
                        upperOver = upper->windowHandle()->transientParent();
                        // As the window manager minimises it; the layer brings it back.
                        lowest->setWindowState(lowest->windowState() | Qt::WindowMinimized);
                    }};
        if (b.depth == 2 && b.ticksSinceOpen >= 4 && minimised && !checked)
            return {Decision::Act, [&] {
                        checked = true;
                        ASSERT_TRUE(lowest && upper);
                        EXPECT_FALSE(lowest->isMinimized());
                        EXPECT_TRUE(lowest->isVisible());
                        EXPECT_EQ(lowest->windowHandle()->transientParent(), lowestOver);
                        EXPECT_EQ(upper->windowHandle()->transientParent(), upperOver);
                        EXPECT_EQ(upperOver, lowest->windowHandle());
                        EXPECT_NE(lowest->windowHandle()->transientParent(), upper->windowHandle());
                    }};
        if (checked) return {Decision::Close, {}};
        return {};
    };
    rig.RunTicks(20);
    rig.policy = nullptr;
    EXPECT_TRUE(checked);
    EXPECT_EQ(rig.opened.size(), 2u);
}

// A box whose native window another program destroyed, on the Qt platform alone (the test
// platform's boxes have no window): it counts as answered as its close button answers it, also
// from under another box. The re-set question is answered No (the choice is cleared, the slot
// stays armed), the confirmation OK (the slot is stored, the alarm window closes, the clock comes
// back); slot 1's box under slot 2's is answered at once and the handler under it goes on once
// the top one closes; the farewell box ends the program at once with status 0.
TEST(PlatformContract, ABoxWhoseWindowIsDestroyedIsAnsweredAsItsCloseButtonAnswers) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> open; // opens the box (and any above it) from a click
        std::string box;
        std::function<void(Rig&)> check; // after the boxes have closed
    };
    const auto alarmOpen = [](Rig& r) {
        r.ClockWindow().mnuTimer_Click();
        r.Settle();
    };
    const Case cases[] = {
        {"the re-set question",
         [&](Rig& r) {
             Arm(r.program->State(), 1, 13, 0);
             alarmOpen(r);
             r.program->AlarmWindow()->Menus->Find("Timer1")->Click();
         },
         "タイマーはセットされています\r\nセットし直しますか？",
         [](Rig& r) {
             ASSERT_NE(r.program->AlarmWindow(), nullptr);
             EXPECT_EQ(r.program->State().AL_Flag[4], 0);
             EXPECT_EQ(r.program->State().AL_Flag[1], 1);
         }},
        {"the confirmation",
         [&](Rig& r) {
             alarmOpen(r);
             r.program->AlarmWindow()->Menus->Find("Timer2")->Click();
             r.program->AlarmWindow()->Text4->SetText("13");
             r.program->AlarmWindow()->Command1->Click();
         },
         "Timer 2\r\n受け付けました（＾＾）",
         [](Rig& r) {
             EXPECT_EQ(r.program->AlarmWindow(), nullptr);
             EXPECT_EQ(r.program->State().AL_Flag[2], 1);
             EXPECT_EQ(r.program->State().AL_Hour[2], 13);
             EXPECT_TRUE(r.ClockWindow().Visible());
         }},
        {"slot 1's box under slot 2's", [](Rig&) {}, AlarmText(1, 12, 5),
         [](Rig& r) {
             EXPECT_EQ(r.program->State().AL_Flag[1], 0);
             EXPECT_EQ(r.program->State().AL_Flag[2], 0);
             EXPECT_EQ(BoxesOpen(), 0);
         }},
        {"the farewell box", [](Rig& r) { r.ClockWindow().mnuEnd_Click(); }, Farewell,
         [](Rig& r) {
             EXPECT_TRUE(r.Ended());
             EXPECT_EQ(r.EndCode(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtRig rig;
        rig.Start(2001, 9, 15, 12, 4, 58);
        const bool stacked = c.box == AlarmText(1, 12, 5);
        if (stacked) {
            Arm(rig.program->State(), 1, 12, 5);
            Arm(rig.program->State(), 2, 12, 6);
        }
        bool destroyed = false, topClosed = false;
        rig.policy = [&](const OpenBox& b) -> Decision {
            // Slot 1's box is destroyed once slot 2's has opened above it.
            const bool target = stacked ? b.depth == 2 : b.text == c.box;
            if (target && !destroyed)
                return {Decision::Act, [&] {
                            destroyed = true;
                            QMessageBox* box = BoxWithText(c.box);
                            ASSERT_NE(box, nullptr);
                            WindowSystemDestroyed(box);
                        }};
            // Slot 2's box is answered once the one below it is seen answered (hidden).
            if (stacked && b.depth == 2 && !BoxWithText(c.box)) {
                topClosed = true;
                return {Decision::Close, {}};
            }
            if (stacked || b.text == c.box) return {}; // answered by its destruction alone
            return {Decision::Close, {}};
        };
        if (c.box == Farewell) {
            rig.RunUntilEnd([&] { c.open(rig); });
        } else {
            c.open(rig);
            rig.RunTicks(stacked ? 75 : 3);
            rig.Settle();
        }
        rig.policy = nullptr;
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(topClosed, stacked);
        c.check(rig);
    }
}

} // namespace
