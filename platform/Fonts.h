#pragma once
#include <string>

class QFont;

namespace platform {

// The Japanese Gothic face that the windows ask for by name.
inline const char* const GothicFace = "ＭＳ Ｐゴシック";

// Maps the requested faces onto the Japanese Gothic fonts installed here. Call once after the
// application object exists.
void InstallFontSubstitutes();

// The application's font for menus, message boxes and controls without a font of their own.
QFont UiFont();

// A font of the given face ("" for the default user-interface face), in points meant at
// 96 dots per inch and set as a pixel size, so every screen draws the same picture.
QFont MakeFont(const std::string& face, double points, bool bold);

} // namespace platform
