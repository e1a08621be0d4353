// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The program's compiled-in PNG pictures: decoding them, and the icons made of them.
#include <string>

class QIcon;
class QImage;

namespace platform {

// Decodes the PNG picture at a resource path with libpng, into the image Qt's own PNG reader
// would give (32-bit, with alpha when the picture has it), without asking any image-format
// plugin. A picture that cannot be read gives a null image.
QImage ReadPng(const std::string& resource);

// The picture at a resource path as an icon, built once for the whole run and shared by every
// window and button that shows it: a window opened again then fills no toolkit cache afresh.
const QIcon& SharedIcon(const std::string& resource);

} // namespace platform
