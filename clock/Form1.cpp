// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "clock/Form1.h"

#include "app/WindowDrag.h"
#include "assets/Pictures.h"
#include "platform/Twips.h"
#include "platform/WinApi.h"

#include <cmath>

using namespace platform;

namespace {

// Entry 0 is blank so that a weekday of 1 (Sunday) to 7 (Saturday) indexes directly.
const char* const WeekdayKanji[8] = {"", "日", "月", "火", "水", "木", "金", "土"};

FormStyle Form1Style() {
    FormStyle s;
    s.shaped = true;
    s.topmost = true;
    s.main = true;
    return s;
}

} // namespace

Form1::Form1(RunningProgram& program)
    : Form(program.Env(), Form1Style()), program_(program), state_(program.State()) {
    SetCaption(RunningProgram::AppTitle);
    SetIcon(assets::IconClock);
    // Design: black background, black drawing colour, solid black fill.
    Surface().SetBackColor(vbBlack);
    Surface().ForeColor = vbBlack;
    Surface().FillSolid = true;
    Surface().FillColor = vbBlack;
    Timer1 = std::make_unique<Timer>(Env());
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    BuildMenu();
}

Form1::~Form1() {
    // The program's end destroys the window without any of its closing steps.
    Timer1->SetEnabled(false);
}

void Form1::BuildMenu() {
    mnuMenu = std::make_unique<PopupMenu>(*this, "mnuMenu");
    MenuItem& root = mnuMenu->Root();
    root.Add("mnuAn", "アナログ表示").OnClick = [this] { mnuAn_Click(); };
    root.Add("mnuDigi", "デジタル表示").OnClick = [this] { mnuDigi_Click(); };
    root.Add("mnuSeparator0", "-");
    MenuItem& op = root.Add("mnuOp", "オプション");
    op.Add("mnuCal", "カレンダー表示").OnClick = [this] { mnuCal_Click(); };
    op.Add("mnuTimer", "タイマーセット").OnClick = [this] { mnuTimer_Click(); };
    root.Add("mnuSetPos", "セットポジション").OnClick = [this] { mnuSetPos_Click(); };
    root.Add("mnuSeparator2", "-");
    root.Add("mnuEnd", "終了").OnClick = [this] { mnuEnd_Click(); };
}

// Gives 0..11 for the dial: 13 becomes 1, 23 becomes 11, and both 0 and 12 become 0.
int Form1::Reduce12(int h) {
    if (h > 12 && h < 24) h -= 12;
    if (h == 12) h = 0;
    return h;
}

// The hour hand uses the same 60 table rows as the minute hand and moves on one row every 12
// minutes: 3:30 gives 15 + 2.5, floored to 17. With h12 in 0..11 the highest result is 59, from
// 11:48 on, so it stays inside SecData; an unreduced 12 would give 60.
int Form1::HourIndex(int h12, int m) {
    return int(std::floor(5 * h12 + m / 12.0));
}

std::string Form1::CaptionOf(int h, int m, int s) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about a chain of
    // std::string additions that starts from a literal.
    std::string caption = std::to_string(h);
    for (const int v : {m, s}) {
        caption += v < 10 ? ":0" : ":";
        caption += std::to_string(v);
    }
    return caption;
}

void Form1::Form_Load() {
    SecDataSet();

    EdgePalette[1] = RGB(0, 0, 255);
    EdgePalette[2] = RGB(255, 0, 0);
    EdgePalette[3] = RGB(255, 255, 0);
    EdgePalette[4] = RGB(160, 50, 160);
    EdgePalette[5] = RGB(255, 0, 255);
    EdgePalette[6] = RGB(192, 192, 192);

    DateX = 10, DateY = 10, DateW = 122, DateH = 10;
    DigiFaceW = 140, DigiFaceH = 55;
    DispMode = 1;
    DigiH = 19, DigiW = 14, DigiGap = 1, DigiX0 = 8, DigiY0 = 25;
    HourX = DigiX0;
    HourY = DigiY0;
    MinX = DigiX0 + 3 * DigiW + 3 * DigiGap;
    MinY = DigiY0;
    SecX = DigiX0 + 6 * DigiW + 6 * DigiGap;
    SecY = DigiY0;
    DigiRound = 10;

    // Pixel scale and a persistent image are how every form of this layer works.
    Platform& env = Env();
    SetWidth(120.0 * TwipsPerPixel);
    SetHeight(130.0 * TwipsPerPixel);
    // "The screen" is the primary screen, with its place in the virtual desktop.
    const Platform::TwipsRect screen = env.PrimaryScreenTwips();
    SetLeft(screen.left + (screen.width - Width()) / 2);
    SetTop(screen.top + (screen.height - Height()) / 2);

    DigiData = std::make_unique<PictureBox>(*this, *this, 5, 20, 210, 26, vbBlack);
    DigiData->SetPicture(assets::PictureDigits);
    DigiData->SetVisible(false);

    AnClock = std::make_unique<PictureBox>(*this, *this, 1, 1, 100, 100, vbWhite);
    AnClock->SetPicture(assets::PictureDial);
    AnClock->SetToolTip("アナログ時計だよ");
    AnClock->SetAccessibleName("アナログ時計");
    AnClock->Surface().ForeColor = vbBlack;
    AnClock->OnMouseDown = [this](int b, double x, double y) { Form_MouseDown(b, x, y); };
    AnClock->OnMouseMove = [this](int b, double x, double y) { MS_Move(b, x, y); };
    AnClock->OnDblClick = [this] { AnClock_DblClick(); };
    AnClock->SetVisible(true);

    ShapeAnalog();
    SetAccessibleDescription("アナログ時計");
    MostFront();
    Show();

    DigiEdgeColor = EdgePalette[1];
    AnEdgeColor = EdgePalette[6];

    for (int i = 1; i <= 4; ++i)
        state_.AL_Flag[i] = 0;

    Timer1->SetInterval(50);

    const LocalTime t = env.Now();
    state_.OldHour12 = std::int16_t(t.hour);
    state_.OldMinute = std::int16_t(t.minute);
    state_.OldSecond = std::int16_t(t.second);
    state_.OldHour12 = std::int16_t(Reduce12(state_.OldHour12));
    OldHourIdx = HourIndex(state_.OldHour12, state_.OldMinute);
    DrawFirstHands();

    SetPosition();
}

// The program's end disables Timer1, so no tick comes after it.
void Form1::Timer1_Timer() {
    // One reading of the clock per tick: the time and the date come from the same instant,
    // so a tick at midnight never pairs 23:59 with the next day's date.
    const LocalTime t = Env().Now();
    state_.NowHour = std::int16_t(t.hour);
    state_.NowMinute = std::int16_t(t.minute);
    state_.NowSecond = std::int16_t(t.second);
    // The caption is set on every tick; its text is built only when the time shown changed.
    if (!SkipUnchangedDrawing || state_.NowSecond != captionSecondOf_ ||
        state_.NowMinute != captionMinuteOf_ || state_.NowHour != captionHourOf_) {
        captionText_ = CaptionOf(state_.NowHour, state_.NowMinute, state_.NowSecond);
        captionSecondOf_ = state_.NowSecond, captionMinuteOf_ = state_.NowMinute,
        captionHourOf_ = state_.NowHour;
    }
    SetCaption(captionText_);
    state_.NowDay = std::int16_t(t.day);
    state_.NowMonth = std::int16_t(t.month);
    state_.NowYear = std::int16_t(t.year);
    state_.NowWeekday = (t.weekday >= 1 && t.weekday <= 7) ? WeekdayKanji[t.weekday] : "";
    state_.NowHour12 = std::int16_t(Reduce12(state_.NowHour));
    HourIdx = HourIndex(state_.NowHour12, state_.NowMinute);
    if (DispMode == 1) AnalogTick();
    if (DispMode == 2) DigitalTick();
    Refresh();
    program_.AlarmCheck();
}

void Form1::SecDataSet() {
    static const int given[30][2] = {
        {0, 0},   {52, 19}, {55, 20}, {58, 21}, {61, 22}, {64, 24}, {66, 26}, {68, 28}, {70, 30}, {72, 32},
        {74, 34}, {76, 37}, {77, 40}, {78, 43}, {79, 46}, {79, 49}, {79, 52}, {78, 55}, {77, 58}, {76, 61},
        {74, 64}, {72, 67}, {70, 69}, {68, 71}, {66, 73}, {64, 75}, {61, 77}, {58, 78}, {55, 79}, {52, 80},
    };
    for (int k = 1; k <= 29; ++k) {
        SecData[k][1] = given[k][0];
        SecData[k][2] = given[k][1];
    }
    // The left half mirrors the right half about x = 49.
    for (int i = 1; i <= 29; ++i) {
        // Row 30 + i takes its point from row 30 - i, which the loop above has to have filled: row
        // 31 gets x 49 - (52 - 49) = 46 and y 80 from row 29.
        SecData[30 + i][1] = 49 - (SecData[30 - i][1] - 49);
        SecData[30 + i][2] = SecData[30 - i][2];
    }
    SecData[0][1] = 49, SecData[0][2] = 19;
    SecData[30][1] = 49, SecData[30][2] = 80;
}

void Form1::ShapeAnalog() {
    // The region is measured from the window's corner, so the frame offset is added to reach the
    // dial, which sits at (1, 1).
    const auto [ox, oy] = FrameOffset();
    SetWindowRgn(this, CreateEllipticRgn(ox + 1, oy + 1, ox + 101, oy + 100), true);
}

void Form1::SetPosition() {
    // The top-right corner of the primary screen, which need not start at (0, 0).
    Platform& env = Env();
    Hide();
    const Platform::TwipsRect screen = env.PrimaryScreenTwips();
    SetTop(screen.top);
    SetLeft(screen.Right() - Width());
    Show();
}

void Form1::MostFront() {
    // Twips become whole pixels at 15 to one: a width of 1800 gives 120.
    SetWindowPos(this, HWND_TOPMOST, int(std::lround(Left() / 15)), int(std::lround(Top() / 15)),
                 int(std::lround(Width() / 15)), int(std::lround(Height() / 15)), SWP_SHOWWINDOW);
}

void Form1::MS_Move(int Button, double X, double Y) {
    DragWindow(*this, OldMouseX, OldMouseY, Button, X, Y);
}

void Form1::Form_MouseDown(int button, double, double) {
    if (button == vbRightButton) mnuMenu->PopupAtPointer();
}

// The Menu key and Shift+F10 open the menu at the middle of the face, as a right click there
// would: the dial's centre, or the digital panel's.
void Form1::Form_ContextMenuKey() {
    if (DispMode == 2) {
        mnuMenu->PopupAt(DigiFaceW / 2, DigiFaceH / 2);
    } else {
        mnuMenu->PopupAt(AnClock->Left() + 49, AnClock->Top() + 49);
    }
}

void Form1::Form_MouseMove(int button, double x, double y) {
    MS_Move(button, x, y);
}

void Form1::mnuSetPos_Click() {
    SetPosition();
}

void Form1::mnuCal_Click() {
    Hide();
    program_.OpenForm3();
}

void Form1::mnuTimer_Click() {
    Hide();
    program_.OpenForm2();
}

void Form1::mnuEnd_Click() {
    Form_Unload();
}

void Form1::Form_QueryClose() {
    Form_Unload();
}

void Form1::Form_Unload() {
    // A second close request while the farewell box is open asks nothing more.
    if (unloading_) return;
    unloading_ = true;
    // Its answer ends the program at once, whatever other boxes are open.
    program_.FarewellBox("ご使用ありがとうございます！\r\nまた明日も起動してくださいね。", MB_OK);
}
