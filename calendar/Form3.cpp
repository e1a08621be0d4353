// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The calendar window's design, its Load, the drag and the close.
#include "calendar/Form3.h"

#include "assets/Pictures.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/WinApi.h"

using namespace platform;

namespace {

FormStyle Form3Style() {
    FormStyle s;
    // A fixed single border that the window region cuts away; an ordinary window with a task
    // bar button, never topmost.
    s.shaped = true;
    return s;
}

const FontSpec BoxFont{GothicFace, 11.25, true};
const FontSpec LabelFont{GothicFace, 12, true};

} // namespace

Form3::Form3(Shell& shell) : Form(shell.Env(), Form3Style()), shell_(shell) {
    SetCaption("カレンダー");
    SetIcon(assets::IconCalendar);

    // The drawing area covers the client area and holds every other control.
    Picture1 =
        std::make_unique<PictureBox>(*this, *this, 0, 0, TwipsToPixels(3375), TwipsToPixels(3135), vbWhite);
    Canvas& c = Picture1->Surface();
    c.ForeColor = vbBlack;
    c.FillSolid = true;
    c.FillColor = vbWhite;
    c.SetFont(BoxFont.face, BoxFont.points, BoxFont.bold);
    Picture1->OnMouseMove = [this](int b, double x, double y) { MS_Move(b, x, y); };

    Text1 = std::make_unique<TextBox>(*Picture1, TwipsToPixels(360), TwipsToPixels(240), TwipsToPixels(645),
                                      TwipsToPixels(330));
    Text1->SetFont(BoxFont);
    Label1 = std::make_unique<Label>(*Picture1, TwipsToPixels(1080), TwipsToPixels(285), TwipsToPixels(255),
                                     TwipsToPixels(255), "年");
    Label1->SetFont(LabelFont);
    Label1->SetBackColor(vbWhite);
    Text2 = std::make_unique<TextBox>(*Picture1, TwipsToPixels(1440), TwipsToPixels(240), TwipsToPixels(450),
                                      TwipsToPixels(330));
    Text2->SetFont(BoxFont);
    Label2 = std::make_unique<Label>(*Picture1, TwipsToPixels(1920), TwipsToPixels(285), TwipsToPixels(255),
                                     TwipsToPixels(255), "月");
    Label2->SetFont(LabelFont);
    Label2->SetBackColor(vbWhite);

    Command2 = std::make_unique<CommandButton>(*Picture1, TwipsToPixels(2280), TwipsToPixels(150),
                                               TwipsToPixels(240), TwipsToPixels(270), "");
    Command2->SetPicture(assets::PicturePrev);
    Command2->OnClick = [this] { Command2_Click(); };
    Command3 = std::make_unique<CommandButton>(*Picture1, TwipsToPixels(2520), TwipsToPixels(150),
                                               TwipsToPixels(240), TwipsToPixels(270), "");
    Command3->SetPicture(assets::PictureNext);
    Command3->OnClick = [this] { Command3_Click(); };
    Command1 = std::make_unique<CommandButton>(*Picture1, TwipsToPixels(2280), TwipsToPixels(420),
                                               TwipsToPixels(480), TwipsToPixels(270), "");
    Command1->SetPicture(assets::PictureGo);
    Command1->OnClick = [this] { Command1_Click(); };
    Command4 = std::make_unique<CommandButton>(*Picture1, TwipsToPixels(2880), TwipsToPixels(240),
                                               TwipsToPixels(210), TwipsToPixels(195), "");
    Command4->SetPicture(assets::PictureClose);
    Command4->OnClick = [this] { Command4_Click(); };

    // What a screen reader says of the boxes and of the picture buttons.
    Label1->SetLabelFor(*Text1);
    Label2->SetLabelFor(*Text2);
    Command2->SetAccessibleName("前の月");
    Command3->SetAccessibleName("次の月");
    Command1->SetAccessibleName("入力した年月を表示");
    Command4->SetAccessibleName("閉じる");
}

Form3::~Form3() = default;

void Form3::Form_Load() {
    // The right edge of the primary screen, wherever that screen lies in the virtual desktop.
    Platform& env = shell_.Env();
    const double screenRight = env.PrimaryScreenTwips().Right();
    SetWidth(230.0 * TwipsPerPixel);
    SetHeight(230.0 * TwipsPerPixel);
    // Line up with the clock's left edge when the calendar fits to the right of it, else stand
    // against the right edge of the screen. The top is left to the window system, which puts
    // the new window where it puts new windows.
    const double form1Left = shell_.Form1Left();
    if (screenRight - form1Left > Width()) {
        SetLeft(form1Left);
    } else {
        SetLeft(screenRight - Width());
    }

    const auto [ox, oy] = FrameOffset();
    SetWindowRgn(this, CreateRoundRectRgn(ox, oy, ox + 220, oy + 170, 30, 30), true);
    Show();

    FillMonthDays();
    const Module1& m = shell_.M();
    CalYear = m.NowYear;
    CalMonth = m.NowMonth;
    ShowCalInBoxes();
    LeapAdd = 0;
    CalEdgeDraw();
    Draw_Cal();
}

void Form3::ShowCalInBoxes() {
    Text1->SetText(std::to_string(CalYear));
    Text2->SetText(std::to_string(CalMonth));
}

void Form3::MS_Move(int Button, double X, double Y) {
    if (Button == vbLeftButton) {
        SetTop(Top() + (Y - OldMouseY) * 20);
        Y = OldMouseY;
        SetLeft(Left() + (X - OldMouseX) * 20);
        X = OldMouseX;
    }
    OldMouseY = Y;
    OldMouseX = X;
}

void Form3::Command4_Click() {
    // The window is destroyed once this handler has returned.
    shell_.UnloadForm3();
    shell_.ShowForm1();
    shell_.Form1MostFront();
}

// Closing the calendar through the window system brings the clock back as the close button
// does; otherwise the program would run on with no window at all.
void Form3::Form_QueryClose() {
    Command4_Click();
}
