// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The fonts that text is drawn in: a face asked for by name, sized in pixels so that every
// screen draws the same picture, and drawn without smoothing.
#include <memory>
#include <string>

class QFont;

namespace platform {

// The family name the default user-interface face is asked for by; the widget layer maps it
// onto the Japanese Gothic fonts installed here.
inline const char* const DefaultUiFace = "Velmo UI";

// A font of the given face ("" for the default user-interface face), in points meant at
// 96 dots per inch and set as a pixel size, so every screen draws the same picture.
QFont MakeFont(const std::string& face, double points, bool bold);

// The font a canvas prints in: chosen by face, size and weight, and made at the first text
// printed, so that a canvas that prints nothing never loads a font.
class PrintFont {
  public:
    PrintFont();
    ~PrintFont();
    PrintFont(const PrintFont&) = delete;
    PrintFont& operator=(const PrintFont&) = delete;

    // The same font chosen again (every tick of the digital face) costs nothing.
    void Choose(const std::string& face, double points, bool bold);
    // The chosen font, made now if it is not yet.
    const QFont& Font();
    // The font's key, which tells fonts apart in a cache of their texts.
    const std::string& Key();
    // Where the baseline lies below the top of a line, in whole pixels.
    int Ascent();

  private:
    void Make();

    std::unique_ptr<QFont> font_;
    bool made_ = false;
    std::string key_;
    int ascent_ = 0;
    std::string face_;
    double points_ = 0;
    bool bold_ = false;
};

} // namespace platform
