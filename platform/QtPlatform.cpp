// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "QtPlatform.h"

#include "MessageBoxes.h"
#include "Timer.h"
#include "internal/BoxWindow.h"
#include "internal/CloseRequests.h"
#include "internal/Focus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWindow>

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

// The message box of the running program: a Qt box, modal to the whole program, above the
// clock, with ticks going on while it is open. Returns the button pressed: IDOK, IDYES or IDNO.
int ShowQtMessageBox(const std::string& text, int flags, const std::string& caption,
                     const std::function<void()>& answered) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(shown);
    box.setIcon((flags & MB_ICONERROR) ? QMessageBox::Critical : QMessageBox::NoIcon);
    // Modal to the whole program, and above the clock, which stays on top of everything.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The buttons say the toolkit's own words in its translation: a desktop theme would put
    // its own in (GNOME's, for one, with an underlined shortcut letter).
    if (flags & MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("QPlatformTheme", "&Yes"));
        box.button(QMessageBox::No)->setText(QCoreApplication::translate("QPlatformTheme", "&No"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
    }
    ApplyBoxHints(&box);
    if (answered) {
        // The answer acts when the box is answered, not when its loop returns: that waits for
        // every box opened above it.
        MarkAnsweredAtOnce(&box);
        QObject::connect(&box, &QDialog::finished, &box, [answered] { answered(); });
    }
    if (flags & MB_SETFOREGROUND) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    // exec runs a nested event loop, in which the ticks go on.
    BoxOpenScope open;
    const int r = box.exec();
    // The window under the box gets the keyboard back.
    ActivateAfterBox(box.windowHandle() ? box.windowHandle()->transientParent() : nullptr);
    if (flags & MB_YESNO) return r == QMessageBox::Yes ? IDYES : IDNO;
    return IDOK;
}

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

int QtPlatform::MsgBox(const std::string& text, int flags, const std::string& caption,
                       std::function<void()> answered) {
    // Once the end has come, the handlers still on the stack (those below the farewell box, as
    // their boxes' loops leave) open no new box: it would flash up and close at once.
    if (ended_) return (flags & MB_YESNO) ? IDNO : IDOK;
    return ShowQtMessageBox(text, flags, caption, answered);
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
