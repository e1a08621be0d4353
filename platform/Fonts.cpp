// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Fonts.h"

#include "platform/draw/TextFont.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

namespace {
// The proportional Japanese Gothic face from fonts-ipafont-gothic stands in for the Windows
// face; the fixed-pitch one is its fallback.
const char* const Substitute = "IPAPGothic";
const char* const SecondSubstitute = "IPAGothic";
} // namespace

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(QString::fromUtf8(GothicFace), QStringList{Substitute, SecondSubstitute});
    QFont::insertSubstitutions(DefaultUiFace, QStringList{Substitute, SecondSubstitute});
}

QFont UiFont() {
    // Menus and message boxes speak Japanese: they use the same Gothic face as the windows, at
    // 9 points, and keep the toolkit's smoothing.
    QFont f{QString(DefaultUiFace)};
    f.setPixelSize(12);
    // The face's own hinting instructions fit its strokes to the pixel grid. The automatic
    // hinter that a desktop's slight hinting asks for would first measure the face from a few
    // dozen sample ideographs spread over its 6 MB of outlines, and keep 1.3 MB of the file
    // mapped for the program's whole life to draw a menu of eight items.
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

} // namespace platform
