// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The alarm settings window's design, its Load, the centring and the close.
#include "alarm/Form2.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <string>

using namespace platform;

namespace {

FormStyle Form2Style() {
    // A fixed tool window: thin frame, small caption with only a close box, no icon and no
    // task-bar button; and a menu bar above the client area.
    FormStyle s;
    s.toolWindow = true;
    s.menuBar = true;
    return s;
}

const FontSpec UnitFont{GothicFace, 12, false};
const FontSpec HeaderFont{GothicFace, 12, true};
// What the window leaves to the platform: its own user-interface face.
const FontSpec DefaultFont{};

std::unique_ptr<TextBox> MakeText(Container& parent, int l, int t, int w, int h, const char* tip) {
    auto box = std::make_unique<TextBox>(parent, TwipsToPixels(l), TwipsToPixels(t), TwipsToPixels(w),
                                         TwipsToPixels(h));
    box->SetFont(DefaultFont);
    box->SetToolTip(tip);
    box->SetMaxLength(0);
    return box;
}

std::unique_ptr<Label> MakeUnit(Container& parent, int l, int t, const char* caption) {
    auto label = std::make_unique<Label>(parent, TwipsToPixels(l), TwipsToPixels(t), TwipsToPixels(255),
                                         TwipsToPixels(255), caption);
    label->SetFont(UnitFont);
    return label;
}

} // namespace

Form2::Form2(RunningProgram& program) : Form(program.Env(), Form2Style()), program_(program) {
    SetCaption("お知らせ機能設定");

    Label6[0] = std::make_unique<Label>(*this, TwipsToPixels(0), TwipsToPixels(45), TwipsToPixels(3375),
                                        TwipsToPixels(255), "");
    Label6[0]->SetFont(HeaderFont);
    Text1 = MakeText(*this, 600, 360, 495, 270, "年 を入力");
    Label1 = MakeUnit(*this, 1200, 360, "年");
    Text2 = MakeText(*this, 1680, 360, 375, 270, "月 を入力");
    Label2 = MakeUnit(*this, 2160, 360, "月");
    Text3 = MakeText(*this, 2640, 360, 375, 270, "日にちを入力");
    Label3 = MakeUnit(*this, 3120, 360, "日");
    Text4 = MakeText(*this, 1680, 960, 375, 270, "時間を入力");
    Label4 = MakeUnit(*this, 2160, 960, "時");
    Text5 = MakeText(*this, 2640, 960, 375, 270, "分を入力");
    Label5 = MakeUnit(*this, 3120, 960, "分");
    Command1 = std::make_unique<CommandButton>(*this, TwipsToPixels(0), TwipsToPixels(1320),
                                               TwipsToPixels(3375), TwipsToPixels(375), "この時間に知らせる");
    Command1->SetFont(DefaultFont);
    Command1->OnClick = [this] { Command1_Click(); };
    Command2 = std::make_unique<CommandButton>(*this, TwipsToPixels(0), TwipsToPixels(1800),
                                               TwipsToPixels(3375), TwipsToPixels(375), "確認終了");
    Command2->SetFont(DefaultFont);
    Command2->SetVisible(false);
    Command2->OnClick = [this] { Command2_Click(); };
    // A screen reader names each box by the unit beside it.
    Label1->SetLabelFor(*Text1);
    Label2->SetLabelFor(*Text2);
    Label3->SetLabelFor(*Text3);
    Label4->SetLabelFor(*Text4);
    Label5->SetLabelFor(*Text5);
    SetTabOrder(
        {Text1.get(), Text2.get(), Text3.get(), Text4.get(), Text5.get(), Command1.get(), Command2.get()});

    BuildMenu();
}

Form2::~Form2() = default;

void Form2::BuildMenu() {
    Menus = std::make_unique<MenuBar>(*this);
    Timer = &Menus->Add("Timer", "タイマー");
    Timer1 = &Timer->Add("Timer1", "Timer1");
    Timer1->OnClick = [this] { Timer1_Click(); };
    Timer2 = &Timer->Add("Timer2", "Timer2");
    Timer2->OnClick = [this] { Timer2_Click(); };
    Timer3 = &Timer->Add("Timer3", "Timer3");
    Timer3->OnClick = [this] { Timer3_Click(); };
    Check = &Menus->Add("Check", "確認");
    Check->OnClick = [this] { Check_Click(); };
    Menus->Build();
}

void Form2::Form_Load() {
    SetHeight(ViewHeight);
    SetWidth(EntryWidth);
    Centre();
    PrefillTexts();
    Label6[0]->SetCaption("＊タイマー番号を選択してね＊");
    const int tops[4] = {0, 10, 30, 50};
    for (int n = 1; n <= 3; ++n) {
        Label6[n] = Label::CopyOf(*Label6[0]);
        Label6[n]->Move(Label6[n]->Left(), tops[n], 280, Label6[n]->Height());
    }
    // The slot chosen in an earlier opening stays chosen; the window leaves it alone.
    Text1->SetFocus();
}

void Form2::Centre() {
    Platform& env = Env();
    // The centre of the primary screen, wherever it lies in the virtual desktop.
    const Platform::TwipsRect screen = env.PrimaryScreenTwips();
    SetTop(screen.top + screen.height / 2 - Height() / 2);
    SetLeft(screen.left + screen.width / 2 - Width() / 2);
}

void Form2::PrefillTexts() {
    const Module1& m = program_.State();
    Text1->SetText(std::to_string(m.NowYear));
    Text2->SetText(std::to_string(m.NowMonth));
    Text3->SetText(std::to_string(m.NowDay));
    Text4->SetText(std::to_string(m.NowHour));
    Text5->SetText(std::to_string(m.NowMinute));
}

// The close box: closing is never refused.
void Form2::Form_QueryClose() {
    Form_Unload();
}

void Form2::Form_Unload() {
    program_.ShowForm1();
    program_.Form1MostFront();
    // The window is destroyed once the handler that unloads it has returned.
    program_.UnloadForm2();
}
