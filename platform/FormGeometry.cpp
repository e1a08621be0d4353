// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// A form's geometry: the outer rectangle in twips, the client area inside it in pixels, and
// both laid onto the native window.
#include "Form.h"

#include "FormNative.h"
#include "Twips.h"
#include "WinApi.h"
#include "internal/ClientArea.h"
#include "internal/TopWindow.h"
#include "internal/WindowPlace.h"

#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// Window-manager decoration of a tool window: thin frame, small caption, and a menu bar row.
constexpr int ToolFrame = 3;
constexpr int ToolCaption = 17;
constexpr int ToolMenuRow = 17;

} // namespace

void Form::SetLeft(double twips) {
    left_ = twips;
    ApplyGeometry();
}
void Form::SetTop(double twips) {
    top_ = twips;
    topSet_ = true;
    ApplyGeometry();
}
void Form::SetWidth(double twips) {
    width_ = twips;
    ApplyGeometry();
}
void Form::SetHeight(double twips) {
    height_ = twips;
    ApplyGeometry();
}
void Form::Move(double left, double top, double width, double height) {
    left_ = left, top_ = top, width_ = width, height_ = height;
    topSet_ = true;
    ApplyGeometry();
}

int Form::ClientOriginX() const {
    return style_.shaped ? FrameOffset().ox : ToolFrame;
}
int Form::ClientOriginY() const {
    if (style_.shaped) return FrameOffset().oy;
    return ToolFrame + ToolCaption + (style_.menuBar ? ToolMenuRow : 0);
}
int Form::ClientWidthPx() const {
    return std::max(0, TwipsToPixels(width_) - ClientOriginX() - ToolFrame);
}
int Form::ClientHeightPx() const {
    const int bottom = style_.shaped ? GetSystemMetrics(SM_CYDLGFRAME) : ToolFrame;
    return std::max(0, TwipsToPixels(height_) - ClientOriginY() - bottom);
}

double Form::ScreenClientX() const {
    return TwipsToPixels(left_) + (style_.shaped ? ClientOriginX() : 0);
}
double Form::ScreenClientY() const {
    return TwipsToPixels(top_) + (style_.shaped ? ClientOriginY() : 0);
}

void Form::ApplyGeometry() {
    const int x = TwipsToPixels(left_), y = TwipsToPixels(top_);
    const int cw = ClientWidthPx(), ch = ClientHeightPx();
    surface_.EnsureSize(std::max(cw, 1), std::max(ch, 1));
    TopWindow* w = native_->window.get();
    // A window whose top is the window system's choice is not positioned before the window
    // system has put it: any position given to a new window becomes a "user specified"
    // place, top included.
    if (topSet_ && (!requested_ || x != requestedX_ || y != requestedY_)) {
        requested_ = true;
        requestedX_ = x, requestedY_ = y;
        native_->place->Requested(x, y);
    }
    if (style_.shaped) {
        // The native window is the whole outer rectangle; the frame is emulated.
        const int ow = std::max(TwipsToPixels(width_), 1), oh = std::max(TwipsToPixels(height_), 1);
        if (topSet_) {
            w->setGeometry(x, y, ow, oh);
        } else {
            w->resize(ow, oh);
        }
        native_->client->setGeometry(ClientOriginX(), ClientOriginY(), cw, ch);
    } else {
        // The window manager draws the frame; the native window is what lies inside it.
        const int menuH = native_->menuBar ? native_->menuBar->sizeHint().height() : 0;
        w->setFixedSize(std::max(cw, 1), std::max(ch + menuH, 1));
        if (topSet_) w->move(x, y);
        if (native_->menuBar) native_->menuBar->setGeometry(0, 0, cw, menuH);
        native_->client->setGeometry(0, menuH, cw, ch);
    }
}

void Form::ApplyTopmost(int xPx, int yPx, int wPx, int hPx) {
    left_ = double(xPx) * TwipsPerPixel;
    top_ = double(yPx) * TwipsPerPixel;
    width_ = double(wPx) * TwipsPerPixel;
    height_ = double(hPx) * TwipsPerPixel;
    ApplyGeometry();
    topmostSet_ = true;
    Show();
}

void Form::AttachMenuBar(QWidget* bar) {
    native_->menuBar = bar;
    ApplyGeometry();
}

} // namespace platform
