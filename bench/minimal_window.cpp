// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The yardstick for the clock's whole-process cost: the least a Qt Widgets program can do that
// looks like the clock from the outside. One small top-level window, frameless and kept on top
// as the clock's is (a title bar would have the window manager redraw it at every new title),
// and a 50 ms precise timer that sets the window's title to the time of day; nothing is drawn
// but the window itself.
#include <QApplication>
#include <QTime>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(600, 300, 120, 130);
    window.setWindowTitle(QStringLiteral("minimal"));
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&window] {
        window.setWindowTitle(QTime::currentTime().toString(QStringLiteral("H:mm:ss")));
    });
    timer.start();
    window.show();
    return app.exec();
}
