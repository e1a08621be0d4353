// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The alarm settings window: the user picks a slot from the menu "タイマー", edits the date and
// time prefilled from the clock and arms the slot; the menu "確認" shows the three slots in a
// check view. The window is built afresh at every opening and destroyed when closed.
#include "app/RunningProgram.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/TextBox.h"
#include "platform/Timer.h"

#include <cstdint>
#include <memory>

class Form2 : public platform::Form {
  public:
    explicit Form2(RunningProgram& program);
    ~Form2() override;

    // Events.
    void Form_Load();
    void Form_QueryClose() override;
    void Form_Unload();
    void Timer1_Click();
    void Timer2_Click();
    void Timer3_Click();
    void Command1_Click();
    void Check_Click();
    void Command2_Click();

    // Chooses the slot for setting: the texts show the clock's date and time afresh, and the
    // header names the slot.
    void AL_Init(std::int16_t slot);

    // Controls. Label6 is a group: element 0 is the entry view's header, elements 1 to 3 are
    // the check view's lines, created by Load.
    std::unique_ptr<platform::Label> Label6[4];
    std::unique_ptr<platform::TextBox> Text1;
    std::unique_ptr<platform::Label> Label1;
    std::unique_ptr<platform::TextBox> Text2;
    std::unique_ptr<platform::Label> Label2;
    std::unique_ptr<platform::TextBox> Text3;
    std::unique_ptr<platform::Label> Label3;
    std::unique_ptr<platform::TextBox> Text4;
    std::unique_ptr<platform::Label> Label4;
    std::unique_ptr<platform::TextBox> Text5;
    std::unique_ptr<platform::Label> Label5;
    std::unique_ptr<platform::CommandButton> Command1;
    std::unique_ptr<platform::CommandButton> Command2;

    // The menu bar: "タイマー" with its three slots, and "確認", which acts itself.
    std::unique_ptr<platform::MenuBar> Menus;
    platform::MenuItem* Timer = nullptr;
    platform::MenuItem* Timer1 = nullptr;
    platform::MenuItem* Timer2 = nullptr;
    platform::MenuItem* Timer3 = nullptr;
    platform::MenuItem* Check = nullptr;

  private:
    // The outer sizes of the two views, in twips.
    static constexpr double EntryWidth = 3465, CheckWidth = 4200, ViewHeight = 2295;

    void BuildMenu();
    void SlotMenu(std::int16_t slot);
    // The five texts from the clock state of the latest tick.
    void PrefillTexts();
    void Centre();
    void ShowEntryView(bool shown);

    RunningProgram& program_;
};
