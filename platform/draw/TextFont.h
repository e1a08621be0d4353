// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The fonts that text is drawn in: a face asked for by name, sized in pixels so that every
// screen draws the same picture, and drawn without smoothing.
#include <string>

class QFont;

namespace platform {

// The family name the default user-interface face is asked for by; the widget layer maps it
// onto the Japanese Gothic fonts installed here.
inline const char* const DefaultUiFace = "Velmo UI";

// A font of the given face ("" for the default user-interface face), in points meant at
// 96 dots per inch and set as a pixel size, so every screen draws the same picture.
QFont MakeFont(const std::string& face, double points, bool bold);

} // namespace platform
