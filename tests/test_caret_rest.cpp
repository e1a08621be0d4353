// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// A text box's caret blinks while the user types and stands still after some seconds without a
// key, on the real toolkit: the paints of a focused line edit are counted.
#include "platform/AppSetup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleHints>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void RunFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

TEST(CaretRest, TheCaretStopsBlinkingAfterSecondsWithoutTypingAndBlinksAgainAtAKey) {
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GE(flashTime, 2) << "the desktop's caret does not blink at all";
    QWidget window;
    window.resize(200, 40);
    auto* box = new QLineEdit(&window);
    box->setGeometry(5, 5, 150, 24);
    window.show();
    window.activateWindow();
    box->setFocus();
    PaintCount count;
    box->installEventFilter(&count);
    auto type = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QCoreApplication::sendEvent(box, &press);
    };
    QElapsedTimer sinceKey;
    type();
    sinceKey.start();
    RunFor(50);

    // Typing: the caret blinks.
    count.paints = 0;
    RunFor(3 * flashTime / 2);
    EXPECT_GE(count.paints, 2) << "the caret does not blink while the user types";

    // Some seconds after the last key it stands still: nothing is painted any more.
    // A loaded machine (the sanitizer run beside other tests) may run the rest's timer and the
    // caret's last paint a little late: the caret must stand still within a few seconds of it.
    RunFor(int(platform::CaretRestMs - sinceKey.elapsed()));
    bool still = false;
    while (!still && sinceKey.elapsed() < platform::CaretRestMs + 5000) {
        count.paints = 0;
        RunFor(3 * flashTime / 2);
        still = count.paints == 0;
    }
    EXPECT_TRUE(still) << "the caret still blinks " << sinceKey.elapsed() << " ms after the last key";
    EXPECT_TRUE(box->hasFocus());

    // A key makes it blink again.
    type();
    RunFor(50);
    count.paints = 0;
    RunFor(3 * flashTime / 2);
    EXPECT_GE(count.paints, 2) << "the caret does not blink again after a key";
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
}

} // namespace
