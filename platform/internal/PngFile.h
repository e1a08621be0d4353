#pragma once
// Reads one of the program's compiled-in PNG pictures.
#include <string>

class QIcon;
class QImage;

namespace platform {

// Decodes the PNG picture at a resource path with Qt Gui's own PNG reader. The format is named
// and not guessed, so no image-format plugin is loaded to ask whether it knows the picture.
// A picture that cannot be read gives a null image.
QImage ReadPng(const std::string& resource);

// The picture at a resource path as an icon, built once for the whole run and shared by every
// window and button that shows it: a window opened again then fills no toolkit cache afresh.
const QIcon& SharedIcon(const std::string& resource);

} // namespace platform
