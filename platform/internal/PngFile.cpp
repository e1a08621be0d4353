// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "PngFile.h"

#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

#include <png.h>

#include <map>

namespace platform {

namespace {

// The picture's bytes; a path starting with ':' names an embedded one.
QByteArray BytesOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage Decode(const QByteArray& data) {
    // libpng's own reader, which Qt Gui also reads PNG with, straight from the bytes: Qt's
    // image reader would first scan every image-format plugin's metadata, at each start.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (data.isEmpty() || !png_image_begin_read_from_memory(&png, data.constData(), size_t(data.size())))
        return {};
    // The formats Qt's reader gives: 32-bit with the picture's alpha when it has one, opaque
    // 32-bit otherwise, in the byte order of a 32-bit 0xAARRGGBB word.
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(int(png.width), int(png.height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        png_image_free(&png);
        return {};
    }
    // The stride counts one-byte components, so it is the image's bytes per line.
    if (!png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr)) {
        png_image_free(&png);
        return {};
    }
    return image;
}

} // namespace

QImage ReadPng(const std::string& resource) {
    return Decode(BytesOf(resource));
}

const QIcon& SharedIcon(const std::string& resource) {
    // Never destroyed: the icons live as long as the program, and none outlives the toolkit.
    static auto* icons = new std::map<std::string, QIcon>;
    auto it = icons->find(resource);
    if (it == icons->end()) it = icons->emplace(resource, QIcon(QPixmap::fromImage(ReadPng(resource)))).first;
    return it->second;
}

} // namespace platform
