// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The window and drawing calls the forms make, by the names they are known by, written on
// top of this layer.
#include "Form.h"

namespace platform {

using HWND = Form*;

enum SystemMetric : int {
    SM_CXDLGFRAME = 7,
    SM_CYDLGFRAME = 8,
    SM_CYCAPTION = 4,
};

constexpr int HWND_TOPMOST = -1;
constexpr unsigned SWP_SHOWWINDOW = 0x0040;
constexpr unsigned SRCCOPY = 0x00CC0020;

// The frame and caption sizes of a fixed single border, in pixels.
int GetSystemMetrics(int metric);

// Where a shaped window's client area begins in window coordinates: the frame and caption
// sizes that the system reports, which every window region is shifted by so that the caption
// bar and frame are cut away.
struct FrameOrigin {
    int ox;
    int oy;
};
FrameOrigin FrameOffset();

// Regions in window coordinates; the right and bottom edges are excluded.
Region CreateEllipticRgn(int left, int top, int right, int bottom);
Region CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerW, int cornerH);

// Hands the region to the window, which from then on shows only those pixels.
int SetWindowRgn(HWND hWnd, Region region, bool redraw);

// Places the window in pixels and, with HWND_TOPMOST, above all other windows; with
// SWP_SHOWWINDOW it is shown.
bool SetWindowPos(HWND hWnd, int insertAfter, int x, int y, int cx, int cy, unsigned flags);

// Copies a block between two images.
bool BitBlt(Canvas& dst, int x, int y, int w, int h, const Canvas& src, int sx, int sy, unsigned rop);

// A rounded rectangle with the canvas's pen and fill; right and bottom excluded.
bool RoundRect(Canvas& dc, int left, int top, int right, int bottom, int cornerW, int cornerH);

} // namespace platform
