// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Colours by name in failure messages: the colours the program draws with by their names (with
// #rrggbb), any other as #rrggbb; an image pixel's alpha too when it is not opaque.
#include <QColor>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

// A colour as 0xRRGGBB (platform::Color; the alpha byte of a QRgb is left out).
inline std::string ColourName(std::uint32_t rgb) {
    static const struct {
        std::uint32_t rgb;
        const char* name;
    } named[] = {
        {0x000000, "black"},    {0xFFFFFF, "white"},        {0xFF0000, "red"},
        {0x0000FF, "blue"},     {0x00FF00, "green"},        {0xFFFF00, "yellow"},
        {0xFF00FF, "magenta"},  {0xA032A0, "purple"},       {0xC0C0C0, "silver"},
        {0xE1E1FF, "lavender"}, {0xFF4040, "Sunday's red"}, {0x4040FF, "Saturday's blue"},
    };
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06x", unsigned(rgb & 0xFFFFFFu));
    for (const auto& n : named)
        if (n.rgb == (rgb & 0xFFFFFFu)) return std::string(n.name) + " (" + hex + ")";
    return hex;
}

// A pixel of an image as 0xAARRGGBB.
inline std::string PixelName(QRgb argb) {
    std::string name = ColourName(argb);
    if (qAlpha(argb) != 255) name += " at alpha " + std::to_string(qAlpha(argb));
    return name;
}

// Pixels in the order given, each by name, for comparing lists or sets of colours.
template <typename Pixels> std::vector<std::string> PixelNames(const Pixels& pixels) {
    std::vector<std::string> names;
    for (const QRgb p : pixels)
        names.push_back(PixelName(p));
    return names;
}

} // namespace testsupport
