// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// A text box's caret blinks while the user types and stands still CaretRestMs after the last
// key or change of focus. The rule is the application's rest timer, which the test fires by
// hand: a key or the focus starts it anew, its timeout sets the desktop's flash time to 0, and
// the next key brings the flash time back. That a line edit's caret blinks at a flash time
// and stands still at 0 is the toolkit's part, seen on the real toolkit by waiting for paints.
#include "platform/AppSetup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

int FlashTime() {
    return QGuiApplication::styleHints()->cursorFlashTime();
}

// Runs the event loop until the condition holds or the bound passes; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int boundMs) {
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return condition();
}

struct CaretRig {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QTimer* rest = qApp->findChild<QTimer*>(QStringLiteral("caretRest"));
    PaintCount count;
    const int flashTime = FlashTime();

    CaretRig() {
        window.resize(200, 40);
        box->setGeometry(5, 5, 150, 24);
        window.show();
        window.activateWindow();
        box->setFocus();
        box->installEventFilter(&count);
        Settle();
    }
    void Settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void Type() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QCoreApplication::sendEvent(box, &press);
    }
    // The rest timer's timeout, fired by hand as if CaretRestMs had passed.
    void RestTimesOut() {
        rest->stop();
        QMetaObject::invokeMethod(rest, "timeout", Qt::DirectConnection);
        Settle();
    }
};

TEST(CaretRest, TheRestTimerFollowsTheLastKeyOrFocus) {
    CaretRig r;
    ASSERT_NE(r.rest, nullptr);
    ASSERT_GE(r.flashTime, 2) << "the desktop's caret does not blink at all";
    EXPECT_TRUE(r.rest->isSingleShot());
    EXPECT_EQ(r.rest->interval(), platform::CaretRestMs);
    // The focus started it; nothing that is neither a key nor the focus starts it again.
    EXPECT_TRUE(r.rest->isActive());
    r.rest->stop();
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(r.box, &move);
    r.Settle();
    EXPECT_FALSE(r.rest->isActive()) << "a mouse move restarted the rest";
    r.Type();
    EXPECT_TRUE(r.rest->isActive()) << "a key did not restart the rest";
    EXPECT_EQ(FlashTime(), r.flashTime);

    // Its timeout stills the caret; a key brings the blinking back and starts the rest anew.
    r.RestTimesOut();
    EXPECT_EQ(FlashTime(), 0);
    r.Type();
    EXPECT_EQ(FlashTime(), r.flashTime);
    EXPECT_TRUE(r.rest->isActive());
    // So does the focus coming back to a text box.
    r.RestTimesOut();
    ASSERT_EQ(FlashTime(), 0);
    r.box->clearFocus();
    r.box->setFocus();
    r.Settle();
    EXPECT_EQ(FlashTime(), r.flashTime);
    EXPECT_TRUE(r.rest->isActive());
    r.rest->stop();
}

// The toolkit's part: at the flash time the caret blinks (the line edit paints again and
// again), at 0 it stands still. The rest timer is held stopped throughout, so the real one
// never decides; the waits are for paints, with a generous bound.
TEST(CaretRest, ALineEditBlinksAtTheFlashTimeAndStandsStillAtZero) {
    CaretRig r;
    ASSERT_NE(r.rest, nullptr);
    r.rest->stop();
    r.count.paints = 0;
    EXPECT_TRUE(WaitFor([&] { return r.count.paints >= 3; }, 20000)) << "the caret does not blink";

    r.RestTimesOut();
    // Whatever paint the change itself asked for has come; after it, none in a blink's time
    // and a half (a loaded machine only paints less).
    r.count.paints = 0;
    WaitFor([] { return false; }, 3 * r.flashTime / 2);
    EXPECT_EQ(r.count.paints, 0) << "the caret still blinks at a flash time of 0";
    EXPECT_TRUE(r.box->hasFocus());

    r.Type();
    r.rest->stop();
    r.count.paints = 0;
    EXPECT_TRUE(WaitFor([&] { return r.count.paints >= 3; }, 20000))
        << "the caret does not blink again after a key";
}

} // namespace
