// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// What a screen reader, a keyboard and the toolkit's own texts give the user: the windows'
// roles and names, the controls' names, the calendar's month as text, the Japanese toolkit
// texts, the keyboard's way to the clock's menu, and the classic colours.
#include "AlarmFixture.h"
#include "CalendarFixture.h"

#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

QAccessibleInterface* Accessible(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(a, nullptr);
    return a;
}

std::string Text(QWidget* w, QAccessible::Text t) {
    return Accessible(w)->text(t).toStdString();
}

// Delivers the windows' queued first show, as the program's start does before its event loop:
// what was told for a screen reader while they were built reaches the toolkit then.
void ShowQueuedWindows() {
    QCoreApplication::sendPostedEvents();
}

TEST(Access, TheClockIsAWindowNamedByTheTimeWithItsFaceDescribed) {
    ClockFixture f;
    f.StartAt(2001, 9, 15, 10, 9, 30);
    ShowQueuedWindows();
    f.Tick();
    QWidget* w = f.f1().NativeWindow();
    EXPECT_EQ(Accessible(w)->role(), QAccessible::Window);
    EXPECT_EQ(Text(w, QAccessible::Name), "10:09:30");
    EXPECT_EQ(Text(w, QAccessible::Description), "アナログ時計");
    f.RunFor(1000);
    EXPECT_EQ(Text(w, QAccessible::Name), "10:09:31");

    QWidget* dial = f.f1().AnClock->ClientWidget();
    EXPECT_EQ(Accessible(dial)->role(), QAccessible::Graphic);
    EXPECT_EQ(Text(dial, QAccessible::Name), "アナログ時計");
    EXPECT_EQ(Text(dial, QAccessible::Description), "アナログ時計だよ");

    f.f1().mnuDigi_Click();
    EXPECT_EQ(Text(w, QAccessible::Description), "デジタル時計");
    f.f1().mnuAn_Click();
    EXPECT_EQ(Text(w, QAccessible::Description), "アナログ時計");
}

// What a window is told for a screen reader while it is built, before the program's first
// window is shown, waits (the first word starts the toolkit's accessibility bridge, which must
// not hold back the first window's mapping) and is what a reader finds once the window is
// shown; a later word is told at once.
TEST(Access, NamesGivenBeforeTheFirstShowAreReadOnceTheWindowIsShown) {
    TestPlatform env;
    Form form(env, FormStyle{});
    form.SetWidth(3000);
    form.SetHeight(2000);
    PictureBox pic(form, form, 0, 0, 50, 50, vbWhite);
    CommandButton button(form, 10, 60, 80, 20, "押す");
    form.SetCaption("窓");
    form.SetAccessibleDescription("試しの窓");
    pic.SetAccessibleName("最初の名");
    pic.SetAccessibleName("絵");
    pic.SetAccessibleDescription("白い絵");
    button.SetAccessibleName("ボタン");
    // A picture named and gone before the show: nothing is told to what no longer exists.
    std::make_unique<PictureBox>(form, form, 0, 0, 10, 10, vbBlack)->SetAccessibleName("消えた絵");

    QWidget* window = form.NativeWindow();
    QWidget* area = pic.ClientWidget();
    EXPECT_TRUE(window->accessibleDescription().isEmpty());
    EXPECT_TRUE(area->accessibleName().isEmpty());
    EXPECT_TRUE(button.Widget()->accessibleName().isEmpty());

    form.Show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(Text(window, QAccessible::Name), "窓");
    EXPECT_EQ(Text(window, QAccessible::Description), "試しの窓");
    EXPECT_EQ(Text(area, QAccessible::Name), "絵");
    EXPECT_EQ(Text(area, QAccessible::Description), "白い絵");
    EXPECT_EQ(Text(button.Widget(), QAccessible::Name), "ボタン");

    // Once shown, every word is told at once, to the shown window and to a window built later.
    form.SetCaption("新しい窓");
    pic.SetAccessibleName("新しい絵");
    EXPECT_EQ(Text(window, QAccessible::Name), "新しい窓");
    EXPECT_EQ(Text(area, QAccessible::Name), "新しい絵");
    Form later(env, FormStyle{});
    PictureBox laterPic(later, later, 0, 0, 20, 20, vbWhite);
    later.SetAccessibleDescription("後の窓");
    laterPic.SetAccessibleName("後の絵");
    EXPECT_EQ(Text(later.NativeWindow(), QAccessible::Description), "後の窓");
    EXPECT_EQ(Text(laterPic.ClientWidget(), QAccessible::Name), "後の絵");
}

TEST(Access, TheAlarmWindowIsADialogWhoseBoxesAreNamedByTheirUnits) {
    AlarmFixture a;
    a.StartTicking(2001, 9, 15, 10, 9, 30);
    Form2& w = a.Open();
    EXPECT_EQ(Accessible(w.NativeWindow())->role(), QAccessible::Dialog);
    EXPECT_EQ(Text(w.NativeWindow(), QAccessible::Name), "お知らせ機能設定");
    const std::pair<TextBox*, const char*> boxes[] = {
        {w.Text1.get(), "年"}, {w.Text2.get(), "月"}, {w.Text3.get(), "日"},
        {w.Text4.get(), "時"}, {w.Text5.get(), "分"},
    };
    for (const auto& [box, unit] : boxes) {
        EXPECT_EQ(Text(box->Widget(), QAccessible::Name), unit);
        // The label names the box also as a relation, which screen readers follow.
        const auto labels = Accessible(box->Widget())->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << unit;
        EXPECT_EQ(labels[0].first->text(QAccessible::Name).toStdString(), unit);
    }
    EXPECT_EQ(Text(w.Command1->Widget(), QAccessible::Name), "この時間に知らせる");
}

TEST(Access, TheCalendarNamesItsButtonsAndBoxesAndReadsItsMonth) {
    calendar_test::CalendarFixture c;
    Form3& w = c.OpenAt(2001, 9, 15);
    ShowQueuedWindows();
    EXPECT_EQ(Accessible(w.NativeWindow())->role(), QAccessible::Window);
    EXPECT_EQ(Text(w.NativeWindow(), QAccessible::Name), "カレンダー");
    const std::pair<Control*, const char*> named[] = {
        {w.Text1.get(), "年"},
        {w.Text2.get(), "月"},
        {w.Command2.get(), "前の月"},
        {w.Command3.get(), "次の月"},
        {w.Command1.get(), "入力した年月を表示"},
        {w.Command4.get(), "閉じる"},
    };
    for (const auto& [control, name] : named)
        EXPECT_EQ(Text(control->Widget(), QAccessible::Name), name);

    QWidget* pic = w.Picture1->ClientWidget();
    // A picture that holds controls is a pane, with the controls inside.
    EXPECT_EQ(Accessible(pic)->role(), QAccessible::Pane);
    EXPECT_EQ(Text(pic, QAccessible::Name), "2001年9月");
    const std::string days = Text(pic, QAccessible::Description);
    // 1 September 2001 was a Saturday; the month has 30 days.
    EXPECT_EQ(days.rfind("1日(土) 2日(日) 3日(月) ", 0), 0u) << days;
    EXPECT_TRUE(days.ends_with(" 29日(土) 30日(日)")) << days;

    // The months paged to and typed are read as they are shown; February of a leap year has 29.
    w.Command3_Click();
    EXPECT_EQ(Text(pic, QAccessible::Name), "2001年10月");
    c.Type("2000", "2");
    EXPECT_EQ(Text(pic, QAccessible::Name), "2000年2月");
    EXPECT_TRUE(Text(pic, QAccessible::Description).ends_with(" 28日(月) 29日(火)"));
}

TEST(Access, TheToolkitsOwnTextsAreJapanese) {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().toStdString().rfind("はい", 0), 0u);
    EXPECT_EQ(box.button(QMessageBox::No)->text().toStdString().rfind("いいえ", 0), 0u);
    // The box keeps what it exposes: an alert.
    EXPECT_EQ(Accessible(&box)->role(), QAccessible::AlertMessage);

    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    std::vector<std::string> texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts.push_back(a->text().toStdString());
    auto has = [&](const char* word) {
        for (const std::string& t : texts)
            if (t.find(word) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("コピー")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(has("貼り付け")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(has("すべてを選択")) << ::testing::PrintToString(texts);
}

// The keyboard's requests for a context menu open the clock's menu; a mouse's request (which
// the toolkit sends after a right press, already handled as a press) opens nothing more.
TEST(Access, TheMenuKeyAndShiftF10OpenTheClocksMenu) {
    ClockFixture f;
    f.StartAt(2001, 9, 15, 10, 9, 30);
    f.Tick();
    QWidget* w = f.f1().NativeWindow();
    const int before = f.f1().mnuMenu->PopupCount();

    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(50, 50), w->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(w, &mouse);
    EXPECT_EQ(f.f1().mnuMenu->PopupCount(), before);

    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), w->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(w, &menuKey);
    EXPECT_EQ(f.f1().mnuMenu->PopupCount(), before + 1);
    EXPECT_TRUE(f.f1().mnuMenu->IsOpen());
    f.f1().mnuMenu->Close();

    QKeyEvent shiftF10(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
    QApplication::sendEvent(w, &shiftF10);
    EXPECT_EQ(f.f1().mnuMenu->PopupCount(), before + 2);
    f.f1().mnuMenu->Close();
    // F10 alone is no request for a menu.
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(w, &f10);
    EXPECT_EQ(f.f1().mnuMenu->PopupCount(), before + 2);
}

// Under a desktop without a theme (the offscreen platform has none) the program's colours and
// box layout are exactly the toolkit's own: the classic look changes nothing there.
TEST(Access, TheClassicLookIsTheToolkitsOwnWithoutATheme) {
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette want = plain->standardPalette(), got = QApplication::palette();
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = QPalette::ColorGroup(g);
            const auto role = QPalette::ColorRole(r);
            EXPECT_EQ(got.color(group, role).rgba(), want.color(group, role).rgba())
                << "group " << g << ", role " << r;
        }
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout),
              plain->styleHint(QStyle::SH_DialogButtonLayout));
}

} // namespace
