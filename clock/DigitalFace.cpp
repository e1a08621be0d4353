// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The digital face: the rounded black panel with its coloured frame, the time in digit images
// copied from the strip, and the date with its weekday above them.
#include "clock/Form1.h"

#include "platform/WinApi.h"

using namespace platform;

void Form1::mnuDigi_Click() {
    Hide();
    SetWidth(15.0 * (DigiFaceW + 10));
    SetHeight(1950);
    DispMode = 2;
    SetAccessibleDescription("デジタル時計");
    AnClock->SetVisible(false);
    const auto [ox, oy] = FrameOffset();
    SetWindowRgn(this, CreateRoundRectRgn(ox, oy, ox + DigiFaceW, oy + DigiFaceH, DigiRound, DigiRound),
                 true);
    SetBackColor(vbWhite);
    DigiEdgeDraw();
    SetPosition();
}

void Form1::DigiEdgeDraw() {
    Canvas& c = Surface();
    for (int i = 0; i <= 3; ++i) {
        c.ForeColor = i <= 1 ? DigiEdgeColor : RGB(32 * (i - 2), 32 * (i - 2), 32 * (i - 2));
        RoundRect(c, i, i, DigiFaceW - i, DigiFaceH - i, DigiRound, DigiRound);
    }
    Refresh();
}

void Form1::DigitalTick() {
    Canvas& c = Surface();
    const Canvas& strip = DigiData->Surface();
    const int h = state_.NowHour, mi = state_.NowMinute, s = state_.NowSecond;
    const int colon = 140, blank = 154;
    // A cell or the date that holds what the last tick put there, with nothing drawn on the
    // face since, would be painted with the colours it already has: it is left out. (The strip
    // is never drawn on after Load.) The cells and the band do not overlap, so the rest keep
    // their order and effect.
    const bool untouched = SkipUnchangedDrawing && c.Generation() == digiLast_.generation;
    int n = 0;
    auto cell = [&](int x, int y, int sx) {
        if (!(untouched && digiLast_.cellSource[n] == sx))
            BitBlt(c, x, y, DigiW, DigiH, strip, sx, 0, SRCCOPY);
        digiLast_.cellSource[n++] = sx;
    };
    cell(HourX, HourY, h < 10 ? blank : DigiW * (h / 10));
    cell(HourX + DigiW + DigiGap, HourY, DigiW * (h % 10));
    cell(DigiX0 + 2 * DigiW + 2 * DigiGap, DigiY0, colon);
    cell(MinX, MinY, mi < 10 ? 0 : DigiW * (mi / 10));
    cell(MinX + DigiW + DigiGap, MinY, DigiW * (mi % 10));
    cell(DigiX0 + 5 * DigiW + 5 * DigiGap, DigiY0, colon);
    cell(SecX, SecY, s < 10 ? 0 : DigiW * (s / 10));
    cell(SecX + DigiW + DigiGap, SecY, DigiW * (s % 10));

    // The date text changes once a day: it is built again only when the date changed.
    const long dateKey = long(state_.NowYear) * 10000 + state_.NowMonth * 100 + state_.NowDay;
    if (!SkipUnchangedDrawing || digiLast_.dateText.empty() || dateKey != digiLast_.dateKey ||
        state_.NowWeekday != digiLast_.weekday) {
        digiLast_.dateText = std::to_string(state_.NowYear) + "年" + std::to_string(state_.NowMonth) + "月" +
                             std::to_string(state_.NowDay) + "日" + "（" + state_.NowWeekday + "）";
        digiLast_.dateKey = dateKey;
        digiLast_.weekday = state_.NowWeekday;
    }
    // A screen reader reads the face by its date and weekday, as it reads the dial by its name.
    if (digiLast_.dateText != faceName_) {
        faceName_ = digiLast_.dateText;
        SetFaceName(faceName_);
    }
    const bool sameDate = untouched && digiLast_.dateText == digiLast_.date;
    if (!sameDate) c.FillBox(DateX, DateY, DateX + DateW, DateY + DateH, vbBlack);
    c.SetFont("", 9, true);
    c.ForeColor = vbYellow;
    c.CurrentX = DateX;
    c.CurrentY = DateY;
    if (sameDate) {
        // Printing moves the current point down by a line; so does leaving the print out.
        c.CurrentY = digiLast_.dateEndY;
    } else {
        c.Print(digiLast_.dateText);
        digiLast_.date = digiLast_.dateText;
        digiLast_.dateEndY = c.CurrentY;
    }
    digiLast_.generation = c.Generation();
}

void Form1::Form_DblClick() {
    if (DispMode != 2) return;
    DigiEdgeColor = NextEdgeColor(DigiEdgeColor, 5);
    DigiEdgeDraw();
}
