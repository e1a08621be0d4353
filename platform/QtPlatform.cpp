// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "QtPlatform.h"

#include "Timer.h"
#include "internal/QtMessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>

namespace platform {

namespace {

// A precise single-shot QTimer: a coarse one may come 5% of its delay late.
class QtTickSource : public TickSource {
  public:
    explicit QtTickSource(Timer& timer) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [&timer] { timer.Fire(); });
    }
    void Arm(int delayMs) override { timer_.start(delayMs); }
    void Stop() override { timer_.stop(); }

  private:
    QTimer timer_;
};

} // namespace

QtPlatform::QtPlatform() = default;

LocalTime QtPlatform::Now() {
    return SystemLocalTime(&tzCheckedMinute_);
}

ScreenRect QtPlatform::PrimaryScreenPx() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0, 1024, 768};
    const QRect g = s->availableGeometry();
    return {g.left(), g.top(), g.width(), g.height()};
}

int QtPlatform::MsgBox(const std::string& text, int flags, const std::string& caption) {
    // Once the end has come, the handlers still on the stack (those below the farewell box, as
    // their boxes' loops leave) open no new box: it would flash up and close at once.
    if (ended_) {
        TakeAnswerAction();
        return (flags & MB_YESNO) ? IDNO : IDOK;
    }
    return ShowQtMessageBox(*this, text, flags, caption);
}

std::unique_ptr<TickSource> QtPlatform::NewTickSource(Timer& timer) {
    return std::make_unique<QtTickSource>(timer);
}

void QtPlatform::EndProgram(int code) {
    ended_ = true;
    // Every event loop, nested ones included, leaves; main then destroys the windows without
    // running any window's closing steps.
    QApplication::exit(code);
}

} // namespace platform
