// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Velmo: a small always-on-top desktop clock.
#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/AppSetup.h"
#include "platform/Display.h"
#include "platform/QtPlatform.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    CommandLine line = ReadCommandLine(QStringList(argv, argv + argc));
    if (!line.runs) {
        std::fputs(line.text.toLocal8Bit().constData(), line.status ? stderr : stdout);
        return line.status;
    }
    platform::ToolkitStart start;
    if (const int status = start.CheckDisplay(line.platform, line.display)) return status;
    std::vector<char*> toolkitArgv;
    for (QByteArray& a : line.toolkitArgs)
        toolkitArgv.push_back(a.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = int(line.toolkitArgs.size());
    platform::Application app(toolkitArgc, toolkitArgv.data());
    start.Started();
    // What the toolkit left it did not take: an X option on a platform other than X.
    if (toolkitArgc > 1) {
        std::fprintf(stderr, "velmo: the toolkit's platform %s does not take %s.\n",
                     QGuiApplication::platformName().toLocal8Bit().constData(), toolkitArgv[1]);
        return 1;
    }
    platform::QtPlatform env;
    Program program(env);
    program.Start();
    // The clock's window is shown before the event loop starts: shown from the loop, it would
    // wait behind the loop's first step, which starts the toolkit's accessibility bridge and
    // waits for the session bus (see ShowBeforeChildren).
    QCoreApplication::sendPostedEvents();
    return app.exec();
}
