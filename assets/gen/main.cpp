// velmo_assetgen: draws the program's pictures and writes them as PNG files into the folder
// given on the command line (assets/pictures in the source tree). It is run by hand when a
// drawing changes; the build embeds the files it wrote, not the generator.
#include "Drawings.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <functional>
#include <utility>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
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
    return failures == 0 ? 0 : 1;
}
