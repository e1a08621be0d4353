#include "PngFile.h"

#include <QImage>
#include <QImageReader>
#include <QString>

namespace platform {

QImage ReadPng(const std::string& resource) {
    QImageReader reader(QString::fromStdString(resource), "png");
    // Without detection the reader asks only a plugin registered for "png" (there is none:
    // Qt Gui reads PNG itself) instead of loading every plugin to ask each one.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace platform
