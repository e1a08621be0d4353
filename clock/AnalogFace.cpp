// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The analog face: the dial with its three hands, the edge ring and its colour cycle, and the
// switch back to this face.
#include "clock/Form1.h"

#include "platform/Twips.h"
#include "platform/WinApi.h"

using namespace platform;

namespace {
constexpr double SecondDiv = 1.2;
constexpr double MinuteDiv = 1.0;
constexpr double HourDiv = 1.4;
constexpr int Centre = 49;
} // namespace

Form1::HandPt Form1::HandPoint(int k, double d) const {
    const int x = SecData[k][1], y = SecData[k][2];
    // The full-length hand takes the table's point as it is; the shorter ones are computed in
    // double precision and handed on in single precision, unrounded.
    if (d == 1.0) return {float(x), float(y)};
    return {float(Centre + (x - Centre) / d), float(Centre + (y - Centre) / d)};
}

// Every hand and every white line that erases one is drawn here, so an erasing line always
// covers the pixels of the hand it erases.
void Form1::HandLine(int k, double d, Color c) {
    const HandPt p = HandPoint(k, d);
    AnClock->Surface().Line(Centre, Centre, p.x, p.y, c);
}

void Form1::DrawFirstHands() {
    HandLine(state_.OldSecond, SecondDiv, vbRed);
    HandLine(state_.OldMinute, MinuteDiv, AnClock->Surface().ForeColor);
    HandLine(OldHourIdx, HourDiv, AnClock->Surface().ForeColor);
}

void Form1::AnalogTick() {
    Canvas& dial = AnClock->Surface();
    const Color fore = dial.ForeColor;
    // Within one second, the sweep and the three hands paint what the last tick left: every
    // pixel keeps its colour as long as nothing else drew on the dial since and the same hands
    // in the same colour are asked for. Nothing of them would show, so they are left out.
    const bool secondChanges = state_.NowSecond != state_.OldSecond;
    if (SkipUnchangedDrawing && !secondChanges &&
        anLast_.Same(dial.Generation(), state_.NowSecond, state_.NowMinute, HourIdx, fore))
        return;
    for (int k = 0; k <= 59; ++k) {
        HandLine(k, MinuteDiv, vbWhite);
        HandLine(k, HourDiv, vbWhite);
    }
    HandLine(state_.NowSecond, SecondDiv, vbRed);
    HandLine(state_.NowMinute, MinuteDiv, fore);
    HandLine(HourIdx, HourDiv, fore);
    if (secondChanges) {
        HandLine(state_.OldSecond, SecondDiv, vbWhite);
        state_.OldSecond = state_.NowSecond;
        HandLine(state_.NowSecond, SecondDiv, vbRed);
        if (state_.NowSecond == 0 && state_.NowMinute != state_.OldMinute) {
            HandLine(state_.OldMinute, MinuteDiv, vbWhite);
            state_.OldMinute = state_.NowMinute;
            HandLine(state_.NowMinute, MinuteDiv, fore);
        }
        if (state_.NowMinute == 0 && HourIdx != OldHourIdx) {
            HandLine(OldHourIdx, HourDiv, vbWhite);
            OldHourIdx = HourIdx;
            HandLine(HourIdx, HourDiv, fore);
        }
        // All hands start at the centre, so the white lines over the old hands took pixels of
        // the current ones with them (at hh:01:00 the old minute hand lies along the whole new
        // second hand). The three are drawn again in the steady order, so this frame is the one
        // every later tick of the second would draw, and leaving those ticks out loses nothing.
        HandLine(state_.NowSecond, SecondDiv, vbRed);
        HandLine(state_.NowMinute, MinuteDiv, fore);
        HandLine(HourIdx, HourDiv, fore);
    }
    // What the dial holds now is what the sweep and the three hands would paint over it again.
    anLast_ = {dial.Generation(), state_.NowSecond, state_.NowMinute, HourIdx, fore};
}

void Form1::AnEdgeDraw() {
    Canvas& c = AnClock->Surface();
    c.ForeColor = AnEdgeColor;
    c.Circle(Centre, Centre, 47, AnEdgeColor);
    c.ForeColor = vbBlack;
    Refresh();
}

platform::Color Form1::NextEdgeColor(Color c, int count) const {
    for (int k = 1; k <= count; ++k)
        if (c == EdgePalette[k]) return EdgePalette[k == count ? 1 : k + 1];
    return c;
}

void Form1::AnClock_DblClick() {
    if (DispMode != 1) return;
    AnEdgeColor = NextEdgeColor(AnEdgeColor, 6);
    AnEdgeDraw();
}

void Form1::mnuAn_Click() {
    Hide();
    SetWidth(1800);
    SetHeight(1950);
    DispMode = 1;
    SetAccessibleDescription("アナログ時計");
    faceName_.clear();
    SetFaceName(faceName_);
    AnClock->SetVisible(true);
    ShapeAnalog();
    SetPosition();
    for (int k = 0; k <= 59; ++k) {
        HandLine(k, MinuteDiv, vbWhite);
        HandLine(k, HourDiv, vbWhite);
    }
}
