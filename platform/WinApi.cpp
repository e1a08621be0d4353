// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "WinApi.h"

#include "platform/draw/Spans.h"

namespace platform {

int GetSystemMetrics(int metric) {
    switch (metric) {
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CYCAPTION:
        return 19;
    default:
        return 0;
    }
}

// With the metrics above this is 3 across and 3 + 19 = 22 down: the caption lies only at the top,
// so only the vertical offset includes it.
FrameOrigin FrameOffset() {
    return {GetSystemMetrics(SM_CXDLGFRAME),
            GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION)};
}

Region CreateEllipticRgn(int left, int top, int right, int bottom) {
    return Region(EllipseSpans(left, top, right, bottom));
}

Region CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerW, int cornerH) {
    return Region(RoundRectSpans(left, top, right, bottom, cornerW, cornerH));
}

int SetWindowRgn(HWND hWnd, Region region, bool redraw) {
    // 0 tells the caller there was no window; the region, taken by value, is then simply dropped.
    if (!hWnd) return 0;
    hWnd->ApplyRegion(std::move(region), redraw);
    return 1;
}

bool SetWindowPos(HWND hWnd, int insertAfter, int x, int y, int cx, int cy, unsigned flags) {
    if (!hWnd) return false;
    if (insertAfter == HWND_TOPMOST) hWnd->ApplyTopmost(x, y, cx, cy);
    // Shown last, so a hidden window has been given its place before it appears.
    if (flags & SWP_SHOWWINDOW) hWnd->Show();
    return true;
}

bool BitBlt(Canvas& dst, int x, int y, int w, int h, const Canvas& src, int sx, int sy, unsigned rop) {
    if (rop != SRCCOPY) return false;
    // CopyFrom takes the source point and the size first and the destination point last, unlike
    // the parameters here.
    dst.CopyFrom(src, sx, sy, w, h, x, y);
    return true;
}

bool RoundRect(Canvas& dc, int left, int top, int right, int bottom, int cornerW, int cornerH) {
    dc.RoundRect(left, top, right, bottom, cornerW, cornerH);
    return true;
}

} // namespace platform
