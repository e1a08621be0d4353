// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Each control, picture area and menu of the layer has one owner, and its native side goes
// with it, whichever of it and its window or container goes first: nothing is deleted twice,
// nothing reaches what has gone, and a command chosen from a menu whose items have gone never
// runs. The forms destroy their parts before their window; these cases take the other orders.
#include "TestPlatform.h"

#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

void LetEventsRun() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TEST(Ownership, ControlsAndThePictureAreaTheyAreInGoInEitherOrder) {
    for (bool areaFirst : {false, true}) {
        SCOPED_TRACE(areaFirst ? "the area first" : "the controls first");
        TestPlatform env;
        Form form(env, FormStyle{});
        const qsizetype before = QApplication::allWidgets().size();
        auto area = std::make_unique<PictureBox>(form, form, 0, 0, 100, 100, vbWhite);
        auto text = std::make_unique<TextBox>(*area, 0, 0, 50, 20);
        auto label = std::make_unique<Label>(*area, 0, 30, 50, 20, "l");
        auto button = std::make_unique<CommandButton>(*area, 0, 60, 50, 20, "b");
        EXPECT_EQ(QApplication::allWidgets().size(), before + 4);
        // A control that goes takes its native widget off the area at once.
        button.reset();
        EXPECT_EQ(QApplication::allWidgets().size(), before + 3);
        if (areaFirst) {
            area.reset();
            EXPECT_EQ(QApplication::allWidgets().size(), before);
        }
        text.reset();
        label.reset();
        area.reset();
        EXPECT_EQ(QApplication::allWidgets().size(), before);
    }
}

// The menu bar's entries (one a command itself, one with an item) and an open pop-up menu.
TEST(Ownership, MenusAndTheirWindowGoInEitherOrder) {
    for (bool windowFirst : {false, true}) {
        SCOPED_TRACE(windowFirst ? "the window first" : "the menus first");
        TestPlatform env;
        auto form = std::make_unique<Form>(env, FormStyle{.menuBar = true});
        auto bar = std::make_unique<MenuBar>(*form);
        int clicks = 0;
        bar->Add("Entry", "項目").OnClick = [&] { ++clicks; };
        bar->Add("Sub", "下").Add("Item", "品").OnClick = [&] { ++clicks; };
        bar->Build();
        auto popup = std::make_unique<PopupMenu>(*form, "mnu");
        popup->Root().Add("Command", "命令").OnClick = [&] { ++clicks; };
        popup->PopupAt(0, 0);
        ASSERT_TRUE(popup->IsOpen());
        auto* nativeBar = form->NativeWindow()->findChild<QMenuBar*>();
        ASSERT_NE(nativeBar, nullptr);
        ASSERT_EQ(nativeBar->actions().size(), 2);
        const QPointer<QAction> entry = nativeBar->actions()[0];
        // While everything lives, the entry's command runs and its Enabled reaches the bar.
        entry->trigger();
        LetEventsRun();
        EXPECT_EQ(clicks, 1);
        bar->Find("Entry")->SetEnabled(false);
        EXPECT_FALSE(entry->isEnabled());
        bar->Find("Entry")->SetEnabled(true);
        if (windowFirst) {
            form.reset();
            EXPECT_TRUE(entry.isNull());
            EXPECT_FALSE(popup->IsOpen());
            // The items stay, with nothing native behind them any more.
            bar->Find("Entry")->SetEnabled(false);
            bar->Find("Item")->SetEnabled(false);
            popup->Root().Find("Command")->SetEnabled(false);
            popup.reset();
            bar.reset();
        } else {
            // Chosen, its command waiting for the event loop; then the items go.
            entry->trigger();
            popup.reset();
            bar.reset();
            LetEventsRun();
            EXPECT_EQ(clicks, 1);
            form.reset();
        }
    }
}

} // namespace
