// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "TextFont.h"

#include <QFont>
#include <QFontMetricsF>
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

PrintFont::PrintFont() : font_(std::make_unique<QFont>()) {}

PrintFont::~PrintFont() = default;

void PrintFont::Choose(const std::string& face, double points, bool bold) {
    if (face == face_ && points == points_ && bold == bold_) return;
    face_ = face, points_ = points, bold_ = bold;
    made_ = false;
}

const QFont& PrintFont::Font() {
    Make();
    return *font_;
}

const std::string& PrintFont::Key() {
    Make();
    return key_;
}

int PrintFont::Ascent() {
    Make();
    return ascent_;
}

void PrintFont::Make() {
    if (made_) return;
    made_ = true;
    *font_ = MakeFont(face_, points_, bold_);
    key_ = font_->key().toStdString();
    // The text's top-left corner is the top of its line: the baseline lies the font's ascent
    // below it, rounded down, so a 12-pixel face keeps its ink within 12 rows.
    ascent_ = int(std::floor(QFontMetricsF(*font_).ascent()));
}

} // namespace platform
