// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Velmo: a small always-on-top desktop clock.
#include "app/Program.h"
#include "platform/AppSetup.h"
#include "platform/Display.h"
#include "platform/QtPlatform.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    if (const int status = platform::CheckDisplayBeforeStart()) return status;
    platform::HoldToolkitMessages();
    platform::Application app(argc, argv);
    platform::PassHeldToolkitMessages();
    platform::QtPlatform env;
    Program program(env);
    program.Start();
    // The clock's window is shown before the event loop starts: shown from the loop, it would
    // wait behind the loop's first step, which starts the toolkit's accessibility bridge and
    // waits for the session bus (see ShowBeforeChildren).
    QCoreApplication::sendPostedEvents();
    return app.exec();
}
