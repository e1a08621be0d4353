// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The program's command line, read before the toolkit starts (so that --help and --version need
// no display). The clock has no option of its own that changes what it does: --help and
// --version, and the toolkit's options that say where it runs and how it meets the desktop
// (-display, -platform, ...). The toolkit's options that would change the clock's own look,
// place, size or title are refused, as is anything else.
#include <QByteArrayList>
#include <QString>
#include <QStringList>

struct CommandLine {
    // The program goes on to start; otherwise it ends at once with `status`, after writing
    // `text` to the standard output (0: the help or the version) or error (1: one line that
    // names the argument refused).
    bool runs = true;
    int status = 0;
    QString text;
    // The X display and the platform the command line names (null when it names none), for
    // the program's own display check.
    QString display, platform;
    // The arguments for the toolkit, the program's name first, each option in the form it
    // takes (-display :0, whether it was written --display=:0 or -display :0).
    QByteArrayList toolkitArgs;
};

// `args` as main receives them, the program's name first.
CommandLine ReadCommandLine(const QStringList& args);
