// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "PictureBox.h"

#include "Form.h"
#include "internal/ClientArea.h"
#include "internal/PngFile.h"

#include <QImage>
#include <QPointF>
#include <QRect>

#include <algorithm>

namespace platform {

PictureBox::PictureBox(Form& form, Container& parent, int left, int top, int width, int height, Color back)
    : PlacedWidget(left, top, width, height), form_(form), parent_(parent),
      surface_(std::max(width, 1), std::max(height, 1), back) {
    auto* area = new ClientArea(parent.ClientWidget(), surface_, ClientArea::Of::Picture,
                                [this] { return QPointF(ScreenClientX(), ScreenClientY()); });
    area->setGeometry(left, top, width, height);
    area->down = [this](int b, double x, double y) {
        if (OnMouseDown) OnMouseDown(b, x, y);
    };
    area->move = [this](int b, double x, double y) {
        if (OnMouseMove) OnMouseMove(b, x, y);
    };
    area->dbl = [this] {
        if (OnDblClick) OnDblClick();
    };
    area->show();
    SetNative(area);
    form_.AddPicture(this);
}

// The native area goes here, before the image it paints and the rest of the picture area are
// taken apart.
PictureBox::~PictureBox() {
    form_.RemovePicture(this);
    delete Native();
}

// The image grows with the area before the native widget takes the new size.
void PictureBox::Resizing(int width, int height) {
    surface_.EnsureSize(std::max(width, 1), std::max(height, 1));
}

void PictureBox::SetPicture(const std::string& resource) {
    surface_.SetPicture(ReadPng(resource));
}

void PictureBox::Refresh() {
    const PixelRect d = surface_.TakeDirty();
    if (!d.Empty()) Native()->update(QRect(d.l, d.t, d.r - d.l, d.b - d.t));
}

QWidget* PictureBox::ClientWidget() {
    return Native();
}
double PictureBox::ScreenClientX() const {
    return parent_.ScreenClientX() + Left();
}
double PictureBox::ScreenClientY() const {
    return parent_.ScreenClientY() + Top();
}

} // namespace platform
