#include "PngFile.h"

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <map>

namespace platform {

QImage ReadPng(const std::string& resource) {
    QImageReader reader(QString::fromStdString(resource), "png");
    // Without detection the reader asks only a plugin registered for "png" (there is none:
    // Qt Gui reads PNG itself) instead of loading every plugin to ask each one.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

const QIcon& SharedIcon(const std::string& resource) {
    // Never destroyed: the icons live as long as the program, and none outlives the toolkit.
    static auto* icons = new std::map<std::string, QIcon>;
    auto it = icons->find(resource);
    if (it == icons->end()) it = icons->emplace(resource, QIcon(QPixmap::fromImage(ReadPng(resource)))).first;
    return it->second;
}

} // namespace platform
