// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "TextFont.h"

#include <QFont>
#include <QString>

#include <cmath>

namespace platform {

QFont MakeFont(const std::string& face, double points, bool bold) {
    QFont f(face.empty() ? QString(DefaultUiFace) : QString::fromStdString(face));
    f.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    // Text is drawn without smoothing so that the same text always paints the same pixels.
    f.setStyleStrategy(QFont::NoAntialias);
    // Unhinted outlines keep a 12-pixel bold face within 11 rows, the height of the band that
    // clears the digital face's date.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace platform
