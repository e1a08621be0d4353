// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// velmo_assetgen: draws the program's pictures and writes them as PNG files into the first
// folder given on the command line (assets/pictures in the source tree), and the desktop's icon
// at every size it is installed in, and as SVG, into the second (assets/icons). It is run by
// hand when a drawing changes; the build embeds and installs the files it wrote, not the
// generator.
#include "Drawings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE_FOLDER ICON_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QDir icons(QString::fromLocal8Bit(argv[2]));
    for (const QDir& dir : {out, icons}) {
        if (!dir.exists() && !QDir().mkpath(dir.path())) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(dir.path()));
            return 1;
        }
    }
    const std::pair<const char*, std::function<QImage()>> pictures[] = {
        {"dial.png", assetgen::MakeDial},
        {"digits.png", assetgen::MakeDigitStrip},
        {"prev.png", assetgen::MakePrevButton},
        {"next.png", assetgen::MakeNextButton},
        {"go.png", assetgen::MakeGoButton},
        {"close.png", assetgen::MakeCloseButton},
        {"clock_icon.png", assetgen::MakeClockIcon},
        {"calendar_icon.png", assetgen::MakeCalendarIcon},
    };
    int failures = 0;
    for (const auto& [name, make] : pictures) {
        const QString path = out.filePath(QString::fromLatin1(name));
        if (!make().save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    for (const int size : assetgen::DesktopIconSizes) {
        const QString path = icons.filePath(QStringLiteral("velmo-%1.png").arg(size));
        if (!assetgen::MakeDesktopIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    QFile svg(icons.filePath(QStringLiteral("velmo.svg")));
    const std::string text = assetgen::DesktopIconSvg();
    if (!svg.open(QIODevice::WriteOnly) ||
        svg.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
