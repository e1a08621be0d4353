// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "CommandLine.h"

#include <QCommandLineParser>

namespace {

// The toolkit's options the program passes on, as the toolkit spells them (one dash; it takes
// two as well). A null value name: the option takes no value.
struct ToolkitOption {
    const char* name;
    const char* valueName;
    const char* description;
};
constexpr ToolkitOption Passed[] = {
    {"display", "name", "The X display to show the clock on, instead of DISPLAY."},
    {"platform", "name", "The toolkit's platform plugin (xcb, offscreen), instead of QT_QPA_PLATFORM."},
    {"platformpluginpath", "path", "Where the toolkit looks for its platform plugins."},
    {"platformtheme", "name", "The toolkit's platform theme, instead of QT_QPA_PLATFORMTHEME."},
    {"plugin", "name", "An input plugin for the toolkit to load."},
    {"name", "name", "The instance name in the windows' class (WM_CLASS)."},
    {"visual", "id", "The X visual of the windows."},
    {"session", "id", "The session a session manager restores."},
    {"nograb", nullptr, "Menus never grab the mouse and the keyboard."},
    {"dograb", nullptr, "Menus grab them, also under a debugger."},
    {"testability", nullptr, "The toolkit loads its testability plugin."},
    {"widgetcount", nullptr, "At the end, the toolkit tells how many widgets were left."},
};
// The toolkit's options that would change the clock's own look, place, size or title, which the
// clock keeps whatever it is told (the style is the classic one, the place the screen's corner).
constexpr ToolkitOption Refused[] = {
    {"geometry", "geometry", nullptr}, {"qwindowgeometry", "geometry", nullptr},
    {"title", "title", nullptr},       {"qwindowtitle", "title", nullptr},
    {"icon", "file", nullptr},         {"qwindowicon", "file", nullptr},
    {"style", "style", nullptr},       {"stylesheet", "file", nullptr},
    {"reverse", nullptr, nullptr},
};

QCommandLineOption Option(const ToolkitOption& o) {
    const QString name = QString::fromLatin1(o.name);
    QCommandLineOption option = o.valueName ? QCommandLineOption(name, QString::fromUtf8(o.description),
                                                                 QString::fromLatin1(o.valueName))
                                            : QCommandLineOption(name, QString::fromUtf8(o.description));
    if (!o.description) option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

CommandLine Ends(int status, const QString& text) {
    CommandLine line;
    line.runs = false;
    line.status = status;
    line.text = text + QLatin1Char('\n');
    return line;
}

} // namespace

CommandLine ReadCommandLine(const QStringList& args) {
    QCommandLineParser parser;
    // -display, as every X program and the toolkit spell it, rather than -d -i -s ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Velmo, a small always-on-top desktop clock with alarms and a calendar.\n"
                       "No option changes what the clock does: besides --help and --version, the program\n"
                       "takes the toolkit's options that say where it runs and how it meets the desktop."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    for (const ToolkitOption& o : Passed)
        parser.addOption(Option(o));
    for (const ToolkitOption& o : Refused)
        parser.addOption(Option(o));

    const QString program = QStringLiteral("velmo: ");
    // An unknown option, a value missing or one given to an option that takes none.
    if (!parser.parse(args))
        return Ends(1, program + parser.errorText() + QStringLiteral(" See velmo --help."));
    for (const ToolkitOption& o : Refused)
        if (parser.isSet(QString::fromLatin1(o.name)))
            return Ends(1, program + QStringLiteral("-%1 is not taken: the clock keeps its own look, "
                                                    "place, size and title.")
                                         .arg(QString::fromLatin1(o.name)));
    if (!parser.positionalArguments().isEmpty())
        return Ends(1, program + QStringLiteral("unexpected argument '%1': the clock takes none.")
                                     .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help)) {
        // The parser's usage line names the program as the application object was started, and
        // none is yet.
        const QString text = parser.helpText().trimmed();
        return Ends(0, QStringLiteral("Usage: velmo [options]") + text.mid(text.indexOf(QLatin1Char('\n'))));
    }
    if (parser.isSet(version)) return Ends(0, QStringLiteral("velmo " VELMO_VERSION));

    CommandLine line;
    line.toolkitArgs << args.value(0, QStringLiteral("velmo")).toLocal8Bit();
    for (const ToolkitOption& o : Passed) {
        const QString name = QString::fromLatin1(o.name);
        const QByteArray option = '-' + QByteArray(o.name);
        if (!o.valueName) {
            if (parser.isSet(name)) line.toolkitArgs << option;
            continue;
        }
        for (const QString& value : parser.values(name))
            line.toolkitArgs << option << value.toLocal8Bit();
    }
    if (parser.isSet(QStringLiteral("display"))) line.display = parser.value(QStringLiteral("display"));
    if (parser.isSet(QStringLiteral("platform"))) line.platform = parser.value(QStringLiteral("platform"));
    return line;
}
