#include "Fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <cmath>

namespace platform {

namespace {
// The proportional Japanese Gothic face from fonts-ipafont-gothic stands in for the Windows
// face; the fixed-pitch one is its fallback.
const char* const Substitute = "IPAPGothic";
const char* const SecondSubstitute = "IPAGothic";
const char* const DefaultUiFace = "Velmo UI";
} // namespace

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(QString::fromUtf8(GothicFace), QStringList{Substitute, SecondSubstitute});
    QFont::insertSubstitutions(DefaultUiFace, QStringList{Substitute, SecondSubstitute});
}

QFont UiFont() {
    // Menus and message boxes speak Japanese: they use the same Gothic face as the windows, at
    // 9 points, and keep the toolkit's smoothing.
    QFont f{QString(DefaultUiFace)};
    f.setPixelSize(12);
    return f;
}

QFont MakeFont(const std::string& face, double points, bool bold) {
    QFont f(face.empty() ? QString(DefaultUiFace) : QString::fromStdString(face));
    f.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    // Text is drawn without smoothing so that the same text always paints the same pixels.
    f.setStyleStrategy(QFont::NoAntialias);
    // Unhinted outlines keep a 12-pixel bold face within 11 rows, the height of the band that
    // clears the digital face's date.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace platform
