// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The check view, which lists the three slots, and the way back to the entry view.
#include "alarm/AlarmText.h"
#include "alarm/Form2.h"

#include <initializer_list>
#include <string>

void Form2::ShowEntryView(bool shown) {
    const std::initializer_list<platform::Control*> entry = {
        Text1.get(),  Text2.get(),  Text3.get(),  Text4.get(),  Text5.get(),     Label1.get(),
        Label2.get(), Label3.get(), Label4.get(), Label5.get(), Label6[0].get(), Command1.get()};
    for (platform::Control* c : entry)
        c->SetVisible(shown);
}

void Form2::Check_Click() {
    Check->SetEnabled(false);
    Timer->SetEnabled(false);
    Hide();
    SetWidth(CheckWidth);
    Centre();
    ShowEntryView(false);
    Command2->Move(0, 88, 275, Command2->Height());
    Command2->SetVisible(true);
    for (int n = 1; n <= 3; ++n)
        Label6[n]->SetVisible(true);
    Show();
    // Written once, on entering: a slot that fires while the view is open keeps its line.
    const Module1& m = program_.State();
    // A screen reader reads each line in words, and hears the three as the view opens: the
    // focus lands on the button, and the lines, hidden when the window was first read, are
    // passed over by a reader that still holds them as hidden.
    std::string heard;
    for (int n = 1; n <= 3; ++n) {
        Label6[n]->SetCaption(CheckLine(m, n));
        const std::string words = CheckLineWords(m, n);
        Label6[n]->SetAccessibleName(words);
        heard += (n > 1 ? "、" : "") + words;
    }
    Announce(heard);
}

void Form2::Command2_Click() {
    Check->SetEnabled(true);
    Timer->SetEnabled(true);
    Hide();
    SetHeight(ViewHeight);
    SetWidth(EntryWidth);
    Centre();
    ShowEntryView(true);
    Command2->SetVisible(false);
    for (int n = 1; n <= 3; ++n)
        Label6[n]->SetVisible(false);
    Show();
    // The focus goes back to the first text, where it was when the window opened.
    Text1->SetFocus();
}
