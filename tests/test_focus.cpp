// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Where the keys go: a hidden or disabled control never holds the focus and never takes a key,
// for any control of any window. The toolkit moves the focus on where another control can take
// it; where none can (every control hidden, or the alarm window's check view, which hides the
// arm button before it shows the back button), it alone would leave the focus, and the keys, on
// the hidden control.
#include "AlarmFixture.h"

#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/TextBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

void LetEventsRun() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A key as the window system delivers it to the active window: to its focused control, else to
// the window itself.
void PressKey(QWidget* window, int key, const QString& text) {
    QWidget* to = QApplication::focusWidget();
    if (!to || to->window() != window) to = window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
}

// A window with a text box and two buttons in tab order. Each case puts the focus on one
// control, hides or disables some, and says where the focus must be then (-1: on no control);
// a Space then clicks only the focused button, never a hidden or disabled one.
TEST(Focus, HiddenOrDisabledControlsGiveUpTheFocusAndTakeNoKeys) {
    struct Case {
        const char* what;
        int focused;
        std::vector<int> hidden, disabled;
        int expected;
    };
    const Case cases[] = {
        {"the focused text hidden: the next control", 0, {0}, {}, 1},
        {"the last button hidden: back round to the first control", 2, {2}, {}, 0},
        {"every control after it hidden with it: round to the first", 1, {1, 2}, {}, 0},
        {"every control hidden: none holds the focus", 2, {0, 1, 2}, {}, -1},
        {"the focused button disabled", 1, {}, {1}, 2},
        {"one hidden, the other disabled", 1, {1}, {2}, 0},
        {"a control hidden that has no focus: the focus stays", 0, {2}, {}, 0},
        {"the text hidden, then both buttons disabled: none holds the focus", 0, {0}, {1, 2}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPlatform env;
        Form form(env, FormStyle{});
        form.SetWidth(3000);
        form.SetHeight(2000);
        TextBox text(form, 10, 10, 80, 20);
        CommandButton b1(form, 10, 40, 80, 20, "one");
        CommandButton b2(form, 10, 70, 80, 20, "two");
        int clicks[3] = {0, 0, 0};
        b1.OnClick = [&] { ++clicks[1]; };
        b2.OnClick = [&] { ++clicks[2]; };
        Control* controls[3] = {&text, &b1, &b2};
        SetTabOrder({&text, &b1, &b2});
        form.Show();
        LetEventsRun();
        QWidget* window = form.NativeWindow();
        ASSERT_EQ(QApplication::activeWindow(), window);
        controls[c.focused]->SetFocus();
        ASSERT_TRUE(controls[c.focused]->HasFocus());
        for (int i : c.hidden)
            controls[i]->SetVisible(false);
        for (int i : c.disabled)
            controls[i]->Widget()->setEnabled(false);
        LetEventsRun();
        QWidget* now = window->focusWidget();
        if (c.expected < 0) {
            EXPECT_EQ(now, nullptr);
        } else {
            EXPECT_EQ(now, controls[c.expected]->Widget());
        }
        PressKey(window, Qt::Key_Space, " ");
        LetEventsRun();
        for (int i = 1; i < 3; ++i)
            EXPECT_EQ(clicks[i], i == c.expected ? 1 : 0) << "button " << i;
        // The text, hidden (while it holds the focus, in the rows where it does), takes none of
        // what is typed into its window.
        text.SetVisible(false);
        const std::string before = text.Text();
        PressKey(window, Qt::Key_A, "a");
        EXPECT_EQ(text.Text(), before);
        // And it is given no focus.
        text.SetFocus();
        EXPECT_FALSE(text.HasFocus());
    }
}

// A window shown for the first time after the control that was to hold its focus was hidden:
// it is the active window, with the focus on the first control that can take it.
TEST(Focus, AWindowShownAfterItsFocusedControlWasHiddenFocusesTheNextOne) {
    TestPlatform env;
    Form form(env, FormStyle{});
    form.SetWidth(3000);
    form.SetHeight(2000);
    TextBox text(form, 10, 10, 80, 20);
    CommandButton button(form, 10, 40, 80, 20, "one");
    SetTabOrder({&text, &button});
    text.SetFocus();
    text.SetVisible(false);
    form.Show();
    LetEventsRun();
    QWidget* window = form.NativeWindow();
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_TRUE(button.HasFocus());
    PressKey(window, Qt::Key_A, "a");
    EXPECT_EQ(text.Text(), "");
}

// Timer3, then 確認: the check view hides the texts and the arm button. A Space then arms
// nothing: the focus is on the view's first control, the back button, not on a hidden one.
TEST(Focus, TheCheckViewLeavesNoKeyToTheHiddenArmButton) {
    AlarmFixture f;
    f.StartTicking(2001, 9, 15, 7, 5, 0);
    Form2& w = f.Open();
    LetEventsRun();
    QWidget* window = w.NativeWindow();
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_TRUE(w.Text1->HasFocus());
    f.Choose(3);
    w.Menus->Find("Check")->Click();
    LetEventsRun();
    EXPECT_TRUE(w.Command2->HasFocus());
    PressKey(window, Qt::Key_Space, " ");
    LetEventsRun();
    EXPECT_TRUE(f.env.boxes.empty()) << f.env.boxes.front().text;
    EXPECT_EQ(f.m().AL_Flag[3], 0);
    // The Space pressed the back button, the one control the view shows; the focus is back on
    // the first text.
    EXPECT_FALSE(w.Command2->Visible());
    EXPECT_TRUE(w.Text1->Visible());
    EXPECT_TRUE(w.Text1->HasFocus());
}

} // namespace
