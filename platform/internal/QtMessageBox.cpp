// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "QtMessageBox.h"

#include "../Platform.h"
#include "CloseRequests.h"
#include "Focus.h"
#include "WindowManagerHints.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QWindow>

namespace platform {

int ShowQtMessageBox(Platform& env, const std::string& text, int flags, const std::string& caption) {
    // Taken before anything else can open a box of its own.
    std::function<void()> answered = env.TakeAnswerAction();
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
    BoxOpenScope open(env);
    const int r = box.exec();
    // The window under the box gets the keyboard back.
    ActivateAfterBox(box.windowHandle() ? box.windowHandle()->transientParent() : nullptr);
    if (flags & MB_YESNO) return r == QMessageBox::Yes ? IDYES : IDNO;
    return IDOK;
}

} // namespace platform
