// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// A form's refresh: what was drawn on the form and on its picture areas since the last
// refresh goes to the screen, and only that.
#include "Form.h"

#include "FormNative.h"
#include "PictureBox.h"
#include "internal/ClientArea.h"

#include <QRect>

#include <algorithm>

namespace platform {

void Form::Refresh() {
    const PixelRect d = surface_.TakeDirty();
    if (!d.Empty()) native_->client->update(QRect(d.l, d.t, d.r - d.l, d.b - d.t));
    for (PictureBox* p : pictures_)
        p->Refresh();
}

void Form::AddPicture(PictureBox* p) {
    pictures_.push_back(p);
}
void Form::RemovePicture(PictureBox* p) {
    pictures_.erase(std::remove(pictures_.begin(), pictures_.end(), p), pictures_.end());
}

} // namespace platform
