// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The month calendar window: one month as a grid of seven columns, Sunday first, drawn on a
// picture area inside a rounded window, with boxes for the year and the month, buttons to page
// and to jump to the typed month, and a close button that brings the clock back.
#include "app/RunningProgram.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"

#include <memory>
#include <string>

class Form3 : public platform::Form {
  public:
    explicit Form3(RunningProgram& program);
    ~Form3() override;

    // Events.
    void Form_Load();
    void Form_QueryClose() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // Day-count arithmetic.
    // Days from 1 January 1900 to the first day of CalMonth of CalYear.
    int Nisuu_Kei() const;
    // The Gregorian rule. It takes a double so that a typed year can be judged by the same rule
    // before it is known to fit an integer.
    static bool IsLeapYear(double y);
    // The column (0 Sunday .. 6 Saturday) of a day that lies `count` days after 1 January 1900,
    // a Monday.
    static int FirstColumn(int count);

    // Drawing.
    void CalEdgeDraw();
    void Draw_Cal();

    // The drag rule, with this window's own reference point.
    void MS_Move(int Button, double X, double Y);

    // State. MonthDays is indexed by the month 1..12; entry 0 is unused.
    int MonthDays[13] = {};
    int LeapAdd = 0;
    int CalYear = 0;
    int CalMonth = 0;
    double OldMouseX = 0, OldMouseY = 0;

    // Controls. Picture1 comes first so that its children, declared after it, are destroyed
    // before it.
    std::unique_ptr<platform::PictureBox> Picture1;
    std::unique_ptr<platform::TextBox> Text1;
    std::unique_ptr<platform::Label> Label1;
    std::unique_ptr<platform::TextBox> Text2;
    std::unique_ptr<platform::Label> Label2;
    std::unique_ptr<platform::CommandButton> Command2;
    std::unique_ptr<platform::CommandButton> Command3;
    std::unique_ptr<platform::CommandButton> Command1;
    std::unique_ptr<platform::CommandButton> Command4;

  private:
    void FillMonthDays();
    // Writes the displayed year and month into the two boxes.
    void ShowCalInBoxes();
    // Repaints Picture1, then draws the frame and the month afresh, and tells a screen reader
    // the month now shown: the focus stays on the button pressed, so nothing else would.
    void Redraw();
    // The month shown, in words: 2001年9月.
    std::string MonthShown() const;
    // The checks of Command1 and, when they pass, the typed month shown; the message of the
    // first check that fails, else empty.
    std::string ShowTypedMonth();

    RunningProgram& program_;
};
