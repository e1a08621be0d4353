// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "PngFile.h"

#include "platform/AppSetup.h"

#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QResource>
#include <QString>
#include <QtGlobal>

#include <png.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace platform {

namespace {

// The picture's bytes. An embedded one is read through QResource, which, unlike QFile, is no
// QObject: the thread that decodes ahead may run before the toolkit knows its main thread.
QByteArray BytesOf(const std::string& path) {
    const QString name = QString::fromStdString(path);
    if (name.startsWith(QLatin1Char(':'))) {
        const QResource resource(name, QLocale::c());
        return resource.isValid() ? resource.uncompressedData() : QByteArray();
    }
    QFile file(name);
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

// The pictures decoded ahead and not yet asked for, and those still being decoded.
struct Ahead {
    std::mutex m;
    std::condition_variable decoded;
    std::map<std::string, QImage> ready;
    std::set<std::string> pending;
};

Ahead& TheAhead() {
    // Never destroyed: the decoding thread may still hold it while the program ends.
    static auto* ahead = new Ahead;
    return *ahead;
}

// The picture decoded ahead, once, waiting for it while it is being decoded; nothing for one
// that was not asked for ahead or was taken already.
std::optional<QImage> TakeDecodedAhead(const std::string& resource) {
    Ahead& a = TheAhead();
    std::unique_lock<std::mutex> lock(a.m);
    a.decoded.wait(lock, [&] { return a.pending.count(resource) == 0; });
    auto it = a.ready.find(resource);
    if (it == a.ready.end()) return std::nullopt;
    QImage image = std::move(it->second);
    a.ready.erase(it);
    return image;
}

} // namespace

void DecodePicturesAhead(std::vector<std::string> resources) {
    Ahead& a = TheAhead();
    {
        std::lock_guard<std::mutex> lock(a.m);
        a.pending.insert(resources.begin(), resources.end());
    }
    std::thread([resources = std::move(resources)] {
        Ahead& a = TheAhead();
        for (const std::string& r : resources) {
            QImage image = Decode(BytesOf(r));
            {
                std::lock_guard<std::mutex> lock(a.m);
                a.ready[r] = std::move(image);
                a.pending.erase(r);
            }
            a.decoded.notify_all();
        }
    }).detach();
}

int PicturesDecodedAheadUnread() {
    Ahead& a = TheAhead();
    std::lock_guard<std::mutex> lock(a.m);
    return int(a.ready.size() + a.pending.size());
}

QImage ReadPng(const std::string& resource) {
    if (std::optional<QImage> image = TakeDecodedAhead(resource)) return std::move(*image);
    return Decode(BytesOf(resource));
}

const QIcon& SharedIcon(const std::string& resource) {
    // Never destroyed: the icons live as long as the program, and none outlives the toolkit.
    static auto* icons = new std::map<std::string, QIcon>;
    auto it = icons->find(resource);
    if (it == icons->end()) {
        it = icons->emplace(resource, QIcon(QPixmap::fromImage(ReadPng(resource)))).first;
    } else {
        // Already built: a copy decoded ahead is not kept.
        TakeDecodedAhead(resource);
    }
    return it->second;
}

} // namespace platform
