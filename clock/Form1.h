// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The clock's main window: start-up, the 50 ms tick, the dial point table, the analog and
// digital faces, the window's shape and place, the drag, the pop-up menu and the end.
#include "app/RunningProgram.h"
#include "platform/Form.h"
#include "platform/Menu.h"
#include "platform/PictureBox.h"
#include "platform/Timer.h"

#include <memory>
#include <string>

class Form1 : public platform::Form {
  public:
    explicit Form1(RunningProgram& program);
    ~Form1() override;

    // Start-up and the tick.
    void Form_Load();
    void Timer1_Timer();

    // Dial point table, filled once by start-up: rows 0..59, columns 1 (x) and 2 (y).
    void SecDataSet();
    int SecData[60][3] = {};

    // Placement.
    void SetPosition();
    void MostFront();
    void MS_Move(int Button, double X, double Y);

    // Analog face.
    void DrawFirstHands();
    void AnalogTick();
    void AnEdgeDraw();
    void AnClock_DblClick();
    void mnuAn_Click();

    // Digital face.
    void mnuDigi_Click();
    void DigiEdgeDraw();
    void DigitalTick();

    // Menu commands.
    void mnuSetPos_Click();
    void mnuCal_Click();
    void mnuTimer_Click();
    void mnuEnd_Click();
    // The unload that ends the program: the farewell box, then the end.
    void Form_Unload();

    // Events.
    void Form_MouseDown(int button, double x, double y) override;
    void Form_MouseMove(int button, double x, double y) override;
    void Form_DblClick() override;
    void Form_QueryClose() override;
    void Form_ContextMenuKey() override;

    // The hand-point of row k shortened by divisor d, as the line drawing receives it.
    struct HandPt {
        float x, y;
    };
    HandPt HandPoint(int k, double d) const;

    // State and constants.
    int HourIdx = 0;
    int OldHourIdx = 0;
    int DispMode = 1;
    int DigiX0 = 0, DigiY0 = 0;
    int HourX = 0, HourY = 0, MinX = 0, MinY = 0, SecX = 0, SecY = 0;
    int DigiH = 0, DigiW = 0, DigiFaceH = 0, DigiFaceW = 0, DigiRound = 0, DigiGap = 0;
    int DateX = 0, DateY = 0, DateW = 0, DateH = 0;
    double OldMouseX = 0, OldMouseY = 0;
    platform::Color DigiEdgeColor = 0;
    platform::Color AnEdgeColor = 0;
    platform::Color EdgePalette[7] = {}; // entries 1..6

    // Off only in tests, which compare the faces drawn with and without leaving out the
    // drawing that cannot change a pixel (and the caption and date texts built on every tick).
    bool SkipUnchangedDrawing = true;

    // Controls.
    std::unique_ptr<platform::PictureBox> AnClock;
    std::unique_ptr<platform::PictureBox> DigiData;
    std::unique_ptr<platform::Timer> Timer1;
    std::unique_ptr<platform::PopupMenu> mnuMenu;

    RunningProgram& program() { return program_; }

  private:
    void BuildMenu();
    void ShapeAnalog();
    void HandLine(int k, double d, platform::Color c);
    static int Reduce12(int h);
    static int HourIndex(int h12, int m);
    static std::string CaptionOf(int h, int m, int s);

    // What a face held after its last tick's drawing: the image's drawing count then and the
    // values it was drawn from. While both are the same, drawing them again changes nothing.
    struct AnalogDrawn {
        unsigned long long generation = ~0ULL;
        int second = -1, minute = -1, hourIdx = -1;
        platform::Color fore = 0;
        bool Same(unsigned long long g, int s, int m, int h, platform::Color f) const {
            return g == generation && s == second && m == minute && h == hourIdx && f == fore;
        }
    };
    struct DigitalDrawn {
        unsigned long long generation = ~0ULL;
        int cellSource[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        std::string date;     // the date as last printed
        std::string dateText; // the date of the current tick
        long dateKey = -1;
        std::string weekday;
        double dateEndY = 0; // the current point after the date was printed
    };
    AnalogDrawn anLast_;
    DigitalDrawn digiLast_;
    // The edge colour that follows c on a double-click: the next of palette entries 1..count,
    // the first after the last; a colour not among them stays.
    platform::Color NextEdgeColor(platform::Color c, int count) const;
    // The caption's text, built once per new second.
    std::string captionText_;
    int captionSecondOf_ = -1, captionMinuteOf_ = -1, captionHourOf_ = -1;
    // The digital face's name for a screen reader (its date and weekday), told once per
    // change; "" while the analog face is shown.
    std::string faceName_;

    RunningProgram& program_;
    // The program's shared state: the tick writes the time into it, the faces and the alarm
    // check read it.
    Module1& state_;
    bool unloading_ = false;
};
