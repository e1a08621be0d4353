#include "Platform.h"

#include "Controls.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace platform {

void Platform::RegisterTimer(Timer* t) { timers_.push_back(t); }
void Platform::UnregisterTimer(Timer* t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

LocalTime SystemLocalTime() {
    // One reading: the date, the time and the weekday all belong to the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    LocalTime lt;
    lt.year = d.year();
    lt.month = d.month();
    lt.day = d.day();
    lt.hour = t.hour();
    lt.minute = t.minute();
    lt.second = t.second();
    lt.millisecond = t.msec();
    lt.weekday = d.dayOfWeek() % 7 + 1; // Qt counts Monday 1 .. Sunday 7
    return lt;
}

LocalTime QtPlatform::Now() { return SystemLocalTime(); }

int QtPlatform::ScreenWidthPx() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int QtPlatform::ScreenHeightPx() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

int QtPlatform::MsgBox(const std::string& text, int flags, const std::string& caption) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(shown);
    box.setIcon((flags & MB_ICONERROR) ? QMessageBox::Critical : QMessageBox::NoIcon);
    // Modal to the whole program, and above the clock, which stays on top of everything.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (flags & MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    if (flags & MB_SETFOREGROUND) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    // exec runs a nested event loop, so the clock's ticks go on while the box is open.
    const int r = box.exec();
    if (flags & MB_YESNO) return r == QMessageBox::Yes ? IDYES : IDNO;
    return IDOK;
}

void QtPlatform::EndProgram(int code) {
    // Every event loop, nested ones included, leaves; main then destroys the windows without
    // running any window's closing steps.
    QApplication::exit(code);
}

} // namespace platform
