// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The faces the windows and the user interface ask for, mapped onto the fonts installed here.
// The fonts text is drawn in are made in platform/draw/TextFont.h.
class QFont;

namespace platform {

// The Japanese Gothic face that the windows ask for by name.
inline const char* const GothicFace = "ＭＳ Ｐゴシック";

// Maps the requested faces onto the Japanese Gothic fonts installed here. Call once after the
// application object exists.
void InstallFontSubstitutes();

// The application's font for menus, message boxes and controls without a font of their own.
QFont UiFont();

} // namespace platform
