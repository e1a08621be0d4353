#include "QtMessageBox.h"

#include "../Platform.h"
#include "WindowManagerHints.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace platform {

int ShowQtMessageBox(Platform& env, const std::string& text, int flags, const std::string& caption) {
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
    NestedLoopScope ticksGoOn(env);
    const int r = box.exec();
    if (flags & MB_YESNO) return r == QMessageBox::Yes ? IDYES : IDNO;
    return IDOK;
}

} // namespace platform
