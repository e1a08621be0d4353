#include "Platform.h"

#include "Controls.h"
#include "WindowManagerHints.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <ctime>

#include <time.h>

namespace platform {

void Platform::RegisterTimer(Timer* t) { timers_.push_back(t); }
void Platform::UnregisterTimer(Timer* t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

LocalTime SystemLocalTime(long long* tzCheckedMinute) {
    // One reading: the date, the time and the weekday all belong to the same instant.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The time zone is looked up again once a minute, not on every reading: looking it up
    // stats /etc/localtime, twenty times a second otherwise. Daylight saving needs no look-up.
    const long long minute = (long long)ts.tv_sec / 60;
    if (!tzCheckedMinute || *tzCheckedMinute != minute) {
        tzset();
        if (tzCheckedMinute) *tzCheckedMinute = minute;
    }
    std::tm t{};
    const std::time_t secs = ts.tv_sec;
    localtime_r(&secs, &t);
    LocalTime lt;
    lt.year = t.tm_year + 1900;
    lt.month = t.tm_mon + 1;
    lt.day = t.tm_mday;
    lt.hour = t.tm_hour;
    lt.minute = t.tm_min;
    lt.second = std::min(t.tm_sec, 59); // a leap second shows as :59
    lt.millisecond = int(ts.tv_nsec / 1000000);
    lt.weekday = t.tm_wday + 1; // Sunday is 1
    return lt;
}

LocalTime QtPlatform::Now() { return SystemLocalTime(&tzCheckedMinute_); }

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
    ApplyBoxHints(&box);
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
