#pragma once
// Reads one of the program's compiled-in PNG pictures.
#include <string>

class QImage;

namespace platform {

// Decodes the PNG picture at a resource path with Qt Gui's own PNG reader. The format is named
// and not guessed, so no image-format plugin is loaded to ask whether it knows the picture.
// A picture that cannot be read gives a null image.
QImage ReadPng(const std::string& resource);

} // namespace platform
