#include "Platform.h"

#include "CloseRequests.h"
#include "Timer.h"
#include "Twips.h"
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

Platform::TwipsRect Platform::PrimaryScreenTwips() {
    const ScreenRect s = PrimaryScreenPx();
    return {double(s.left) * TwipsPerPixel, double(s.top) * TwipsPerPixel, double(s.width) * TwipsPerPixel,
            double(s.height) * TwipsPerPixel};
}

NestedLoopScope::NestedLoopScope(Platform& env) : env_(env) {
    // Only a timer whose every way of ticking is held by a running handler needs a stand-in;
    // a box opened by a click inside a box that a tick opened finds the cadence kept already.
    for (Timer* t : env_.Timers())
        if (!t->Deliverable()) held_.push_back(t);
    for (Timer* t : held_) t->BeginNestedLoop();
}

NestedLoopScope::~NestedLoopScope() {
    // A timer destroyed while the box was open has nothing left to release.
    const std::vector<Timer*>& live = env_.Timers();
    for (Timer* t : held_)
        if (std::find(live.begin(), live.end(), t) != live.end()) t->EndNestedLoop();
}

LocalTime SystemLocalTime(long long* tzCheckedMinute) {
    // One reading: the date, the time and the weekday all belong to the same instant.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The time zone is looked up again once a minute, not on every reading: looking it up
    // stats /etc/localtime, twenty times a second otherwise. Daylight saving needs no look-up.
    const long long minute = (long long)ts.tv_sec / 60;
    bool zoneLookedUp = false;
    if (!tzCheckedMinute || *tzCheckedMinute != minute) {
        tzset();
        zoneLookedUp = true;
        if (tzCheckedMinute) *tzCheckedMinute = minute;
    }
    // The broken-down time changes once a second, and the ticks come twenty times a second:
    // it is worked out once per new second (and after every look-up of the zone). It depends
    // on nothing but the second and the zone, so one cache serves every caller of the thread.
    struct Broken {
        std::time_t secs = -1;
        std::tm tm{};
    };
    thread_local Broken last;
    const std::time_t secs = ts.tv_sec;
    if (zoneLookedUp || secs != last.secs) {
        localtime_r(&secs, &last.tm);
        last.secs = secs;
    }
    const std::tm& t = last.tm;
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

QtPlatform::QtPlatform() { PassCloseRequestsThroughBoxes(); }

LocalTime QtPlatform::Now() { return SystemLocalTime(&tzCheckedMinute_); }

ScreenRect QtPlatform::PrimaryScreenPx() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0, 1024, 768};
    const QRect g = s->geometry();
    return {g.left(), g.top(), g.width(), g.height()};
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
    // exec runs a nested event loop; the scope keeps the ticks going inside it also when the
    // box was opened by a tick.
    NestedLoopScope ticksGoOn(*this);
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
