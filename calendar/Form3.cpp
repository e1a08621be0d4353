// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The calendar window's design, its Load, the drag and the close.
#include "calendar/Form3.h"

#include "app/WindowDrag.h"
#include "assets/Pictures.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/WinApi.h"

#include <functional>
#include <memory>
#include <utility>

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

// The boxes for the year and the month, and the label after each, stand in one row; places in
// twips on the drawing area.
std::unique_ptr<TextBox> EntryBox(PictureBox& area, int left, int width) {
    auto box = std::make_unique<TextBox>(area, TwipsToPixels(left), TwipsToPixels(240), TwipsToPixels(width),
                                         TwipsToPixels(330));
    box->SetFont(BoxFont);
    return box;
}
std::unique_ptr<Label> UnitLabel(PictureBox& area, int left, const char* text) {
    auto label = std::make_unique<Label>(area, TwipsToPixels(left), TwipsToPixels(285), TwipsToPixels(255),
                                         TwipsToPixels(255), text);
    label->SetFont(LabelFont);
    label->SetBackColor(vbWhite);
    return label;
}

// A button that shows a picture and no caption, placed in twips on the drawing area.
std::unique_ptr<CommandButton> PictureButton(PictureBox& area, int left, int top, int width, int height,
                                             const char* picture, std::function<void()> click) {
    auto b = std::make_unique<CommandButton>(area, TwipsToPixels(left), TwipsToPixels(top),
                                             TwipsToPixels(width), TwipsToPixels(height), "");
    b->SetPicture(picture);
    b->OnClick = std::move(click);
    return b;
}

} // namespace

Form3::Form3(RunningProgram& program) : Form(program.Env(), Form3Style()), program_(program) {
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

    Text1 = EntryBox(*Picture1, 360, 645);
    Label1 = UnitLabel(*Picture1, 1080, "年");
    Text2 = EntryBox(*Picture1, 1440, 450);
    Label2 = UnitLabel(*Picture1, 1920, "月");

    Command2 =
        PictureButton(*Picture1, 2280, 150, 240, 270, assets::PicturePrev, [this] { Command2_Click(); });
    Command3 =
        PictureButton(*Picture1, 2520, 150, 240, 270, assets::PictureNext, [this] { Command3_Click(); });
    Command1 = PictureButton(*Picture1, 2280, 420, 480, 270, assets::PictureGo, [this] { Command1_Click(); });
    Command4 =
        PictureButton(*Picture1, 2880, 240, 210, 195, assets::PictureClose, [this] { Command4_Click(); });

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
    Platform& env = Env();
    const double screenRight = env.PrimaryScreenTwips().Right();
    SetWidth(230.0 * TwipsPerPixel);
    SetHeight(230.0 * TwipsPerPixel);
    // Line up with the clock's left edge when the calendar fits to the right of it, else stand
    // against the right edge of the screen. The top is left to the window system, which puts
    // the new window where it puts new windows.
    const double form1Left = program_.Form1Left();
    if (screenRight - form1Left > Width()) {
        SetLeft(form1Left);
    } else {
        SetLeft(screenRight - Width());
    }

    const auto [ox, oy] = FrameOffset();
    SetWindowRgn(this, CreateRoundRectRgn(ox, oy, ox + 220, oy + 170, 30, 30), true);
    Show();

    FillMonthDays();
    const Module1& m = program_.State();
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
    DragWindow(*this, OldMouseX, OldMouseY, Button, X, Y);
}

void Form3::Command4_Click() {
    // The window is destroyed once this handler has returned.
    program_.UnloadForm3();
    program_.ShowForm1();
    program_.Form1MostFront();
}

// Closing the calendar through the window system brings the clock back as the close button
// does; otherwise the program would run on with no window at all.
void Form3::Form_QueryClose() {
    Command4_Click();
}
