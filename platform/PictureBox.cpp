// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "PictureBox.h"

#include "Form.h"
#include "internal/ClientArea.h"
#include "internal/PngFile.h"

#include <QImage>
#include <QRect>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {
// How long a hidden picture waits before it is packed: well after the window's first frame,
// which it would otherwise hold back at start.
constexpr int StowDelayMs = 250;
} // namespace

struct PictureBox::Native {
    ClientArea* widget = nullptr;
};

PictureBox::PictureBox(Form& form, Container& parent, int left, int top, int width, int height, Color back)
    : PlacedWidget(left, top, width, height), form_(form), parent_(parent),
      surface_(std::max(width, 1), std::max(height, 1), back) {
    native_ = std::make_unique<Native>();
    native_->widget = new ClientArea(parent.ClientWidget(), surface_, *this);
    native_->widget->setGeometry(left, top, width, height);
    native_->widget->down = [this](int b, double x, double y) {
        if (OnMouseDown) OnMouseDown(b, x, y);
    };
    native_->widget->move = [this](int b, double x, double y) {
        if (OnMouseMove) OnMouseMove(b, x, y);
    };
    native_->widget->dbl = [this] {
        if (OnDblClick) OnDblClick();
    };
    native_->widget->show();
    SetNative(native_->widget);
    form_.AddPicture(this);
}

PictureBox::~PictureBox() {
    form_.RemovePicture(this);
    delete native_->widget;
}

// The image grows with the area before the native widget takes the new size.
void PictureBox::Resizing(int width, int height) {
    surface_.EnsureSize(std::max(width, 1), std::max(height, 1));
}

void PictureBox::VisibilityChanged(bool visible) {
    if (visible || stowQueued_) return;
    // Packing takes a moment (the compressor's tables are fresh memory each time), so it waits
    // a little: a picture hidden while the clock starts does not hold back the window's first
    // frame. One shown again by then stays as it is.
    stowQueued_ = true;
    QTimer::singleShot(StowDelayMs, native_->widget, [this] {
        stowQueued_ = false;
        if (Visible()) return;
        surface_.Stow();
    });
}

void PictureBox::SetPicture(const std::string& resource) {
    surface_.SetPicture(ReadPng(resource));
}

void PictureBox::Refresh() {
    const PixelRect d = surface_.TakeDirty();
    if (!d.Empty()) native_->widget->update(QRect(d.l, d.t, d.r - d.l, d.b - d.t));
}

QWidget* PictureBox::ClientWidget() {
    return native_->widget;
}
double PictureBox::ScreenClientX() const {
    return parent_.ScreenClientX() + Left();
}
double PictureBox::ScreenClientY() const {
    return parent_.ScreenClientY() + Top();
}

} // namespace platform
