#include "QtPlatform.h"

#include "internal/CloseRequests.h"
#include "internal/QtMessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace platform {

QtPlatform::QtPlatform() {
    PassCloseRequestsThroughBoxes();
}

LocalTime QtPlatform::Now() {
    return SystemLocalTime(&tzCheckedMinute_);
}

ScreenRect QtPlatform::PrimaryScreenPx() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0, 1024, 768};
    const QRect g = s->geometry();
    return {g.left(), g.top(), g.width(), g.height()};
}

int QtPlatform::MsgBox(const std::string& text, int flags, const std::string& caption) {
    return ShowQtMessageBox(*this, text, flags, caption);
}

void QtPlatform::EndProgram(int code) {
    // Every event loop, nested ones included, leaves; main then destroys the windows without
    // running any window's closing steps.
    QApplication::exit(code);
}

} // namespace platform
