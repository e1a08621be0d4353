// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// What a screen reader, a keyboard and the toolkit's own texts give the user: the windows'
// roles and names, the controls' names, the faces and the calendar's month as text, the month
// said after paging, the text boxes read whole, the check view in words, the Japanese toolkit
// texts, the keyboard's way to the clock's menu, and the classic colours.
#include "AlarmFixture.h"
#include "CalendarFixture.h"

#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"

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

#include <functional>
#include <memory>
#include <string>
#include <tuple>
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

// The notifications that appear while it lives, with what each says: a notification is spoken
// by a screen reader as it is shown, wherever the focus is. (The toolkit tells the bus of each
// widget shown right after the widget's show event.)
class Announcements : public QObject {
  public:
    Announcements() { qApp->installEventFilter(this); }
    ~Announcements() override { qApp->removeEventFilter(this); }
    void Clear() { said_.clear(); }
    const std::vector<std::string>& Said() const { return said_; }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType())
            if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o))
                if (a->role() == QAccessible::Notification)
                    said_.push_back(a->text(QAccessible::Name).toStdString());
        return false;
    }

  private:
    std::vector<std::string> said_;
};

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

// The digital face is an image named by its date and weekday, as the dial is by its name, and
// follows the date (that it is told once per new date, not on every tick, is counted on the
// accessibility bus end to end). On the analog face the form's client area is a plain
// container again, which screen readers pass over.
TEST(Access, TheDigitalFaceIsNamedByItsDateOncePerDate) {
    ClockFixture f;
    f.StartAt(2001, 9, 15, 23, 59, 58);
    ShowQueuedWindows();
    f.Tick();
    QWidget* face = f.f1().ClientWidget();
    EXPECT_EQ(Accessible(face)->role(), QAccessible::Client);

    f.f1().mnuDigi_Click();
    f.Tick();
    EXPECT_EQ(Accessible(face)->role(), QAccessible::Graphic);
    EXPECT_EQ(Text(face, QAccessible::Name), "2001年9月15日（土）");
    f.RunFor(1500);
    EXPECT_EQ(Text(face, QAccessible::Name), "2001年9月15日（土）");
    f.RunFor(1000);
    EXPECT_EQ(Text(face, QAccessible::Name), "2001年9月16日（日）");

    f.f1().mnuAn_Click();
    f.Tick();
    EXPECT_EQ(Accessible(face)->role(), QAccessible::Client);
    EXPECT_EQ(Text(face, QAccessible::Name), "");
    // Back in the digital face on the same date, it is named again with its first tick.
    f.f1().mnuDigi_Click();
    f.Tick();
    EXPECT_EQ(Text(face, QAccessible::Name), "2001年9月16日（日）");
}

// A text box reads as one run of attributes over its whole text, so a reader that joins the
// runs (Orca does, to find where the language changes) reads every character of it. The
// toolkit's own answer, an empty run at each offset, had "2027" read as "202". The word at the
// caret at the end of the text is answered.
TEST(Access, ATextBoxReadsItsWholeTextAsOneRun) {
    TestPlatform env;
    Form form(env, FormStyle{});
    TextBox box(form, 0, 0, 40, 20);
    QAccessibleInterface* a = Accessible(box.Widget());
    ASSERT_NE(a->textInterface(), nullptr);
    ASSERT_NE(a->editableTextInterface(), nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_TRUE(a->state().editable);
    for (const char* text : {"2027", "12", "7", "1900.5", "年", ""}) {
        box.SetText(text);
        QAccessibleTextInterface* t = a->textInterface();
        const int n = int(QString::fromUtf8(text).size());
        EXPECT_EQ(a->text(QAccessible::Value).toStdString(), text);
        EXPECT_EQ(t->characterCount(), n);
        EXPECT_EQ(t->cursorPosition(), n) << text;
        std::string joined;
        for (int offset = 0; offset < n;) {
            int start = -1, end = -1;
            t->attributes(offset, &start, &end);
            ASSERT_LE(start, offset) << text;
            ASSERT_GT(end, offset) << text << " at " << offset;
            joined += t->text(offset, end).toStdString();
            offset = end;
        }
        EXPECT_EQ(joined, text);
        // The line at the caret, asked for at the last character as a reader does; the word and
        // the sentence at the caret, at the end of the text, where the toolkit's own search
        // never returned and the program hung.
        if (n > 0) {
            int start = -1, end = -1;
            EXPECT_EQ(t->textAtOffset(n - 1, QAccessible::LineBoundary, &start, &end).toStdString(), text);
            for (auto unit : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
                EXPECT_EQ(t->textAtOffset(n, unit, &start, &end).toStdString(), text);
                EXPECT_EQ(std::pair(start, end), std::pair(0, n));
                EXPECT_EQ(t->textAtOffset(-2, unit, &start, &end).toStdString(), text);
            }
        }
    }

    // Words around kanji, where the toolkit's search for a word's end never returned: the
    // word at, before and after an offset.
    QAccessibleTextInterface* t = a->textInterface();
    box.SetText("2027年1月");
    const std::tuple<int, const char*, const char*, const char*> words[] = {
        {0, "", "2027", "年"}, {2, "", "2027", "年"}, {4, "2027", "年", "1"},
        {5, "年", "1", "月"},  {6, "1", "月", ""},    {7, "月", "月", ""},
    };
    for (const auto& [offset, before, at, after] : words) {
        int start = -1, end = -1;
        EXPECT_EQ(t->textBeforeOffset(offset, QAccessible::WordBoundary, &start, &end).toStdString(), before)
            << offset;
        EXPECT_EQ(t->textAtOffset(offset, QAccessible::WordBoundary, &start, &end).toStdString(), at)
            << offset;
        EXPECT_EQ(t->textAfterOffset(offset, QAccessible::WordBoundary, &start, &end).toStdString(), after)
            << offset;
    }

    // The selection and the editing calls act on the box itself.
    box.SetText("2027");
    t->setSelection(0, 1, 3);
    EXPECT_EQ(static_cast<QLineEdit*>(box.Widget())->selectedText().toStdString(), "02");
    int start = -1, end = -1;
    t->selection(0, &start, &end);
    EXPECT_EQ(t->selectionCount(), 1);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
    t->removeSelection(0);
    EXPECT_EQ(t->selectionCount(), 0);
    a->editableTextInterface()->replaceText(0, 2, QStringLiteral("19"));
    EXPECT_EQ(box.Text(), "1927");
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

// After each paging and each month shown by GO the calendar says the month now shown,
// wherever the focus is: it stays on the pressed button, whose name does not change. At a
// bound, where the month stays, the month is said again; a refused GO says nothing.
TEST(Access, TheCalendarSaysTheMonthAfterEachPagingAndGo) {
    calendar_test::CalendarFixture c;
    Form3& w = c.OpenAt(2001, 9, 15);
    ShowQueuedWindows();
    Announcements heard;
    const std::pair<std::function<void()>, const char*> steps[] = {
        {[&] { w.Command3->Click(); }, "2001年10月"},  {[&] { w.Command2->Click(); }, "2001年9月"},
        {[&] { c.Type("2099", "12"); }, "2099年12月"}, {[&] { w.Command3->Click(); }, "2099年12月"},
        {[&] { w.Command3->Click(); }, "2099年12月"},  {[&] { c.Type("1900", "1"); }, "1900年1月"},
        {[&] { w.Command2->Click(); }, "1900年1月"},
    };
    for (const auto& [step, month] : steps) {
        heard.Clear();
        step();
        EXPECT_EQ(heard.Said(), std::vector<std::string>{month});
    }
    heard.Clear();
    c.Type("1899", "1");
    EXPECT_EQ(c.f.env.boxes.back().text, "年の値の範囲が不正です");
    EXPECT_TRUE(heard.Said().empty());
    EXPECT_EQ(Text(w.Command3->Widget(), QAccessible::Name), "次の月");
    EXPECT_EQ(Text(w.Command2->Widget(), QAccessible::Name), "前の月");
}

// The check view's lines read in words, a free slot as 未設定 rather than its dashes, while
// their captions (what is drawn) stay; the three are said as the view opens.
TEST(Access, TheCheckViewsLinesReadInWords) {
    AlarmFixture a;
    a.StartTicking(2001, 9, 15, 6, 0, 0);
    a.SetSlot(3, 2001, 9, 15, 7, 5);
    Form2& w = a.Open();
    ShowQueuedWindows();
    Announcements heard;
    w.Menus->Find("Check")->Click();
    const char* const captions[] = {"", " タイマー1   -- 年--月--日--時--分",
                                    " タイマー2   -- 年--月--日--時--分", " タイマー3  2001年9月15日7時5分"};
    const char* const words[] = {"", "タイマー1 未設定", "タイマー2 未設定", "タイマー3 2001年9月15日7時5分"};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(w.Label6[n]->Caption(), captions[n]);
        EXPECT_EQ(Text(w.Label6[n]->Widget(), QAccessible::Name), words[n]);
    }
    EXPECT_EQ(heard.Said(),
              std::vector<std::string>{"タイマー1 未設定、タイマー2 未設定、タイマー3 2001年9月15日7時5分"});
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
