// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The program's command line, read before the toolkit starts: what ends the program at once and
// with which words, and what reaches the display check and the toolkit. Whether the toolkit
// takes what it is handed is seen on a real X server (desktop_e2e.py displays).
#include "app/CommandLine.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QStringList Args(std::initializer_list<const char*> words) {
    QStringList list{QStringLiteral("/usr/bin/velmo")};
    for (const char* w : words)
        list << QString::fromUtf8(w);
    return list;
}

TEST(CommandLine, WhatReachesTheCheckAndTheToolkit) {
    struct Row {
        std::initializer_list<const char*> args;
        const char* display;  // null: none named
        const char* platform; // null: none named
        std::initializer_list<const char*> toolkit;
    } rows[] = {
        {{}, nullptr, nullptr, {}},
        {{"-display", ":0"}, ":0", nullptr, {"-display", ":0"}},
        // Every spelling reaches the toolkit in the one form it takes.
        {{"--display", ":0"}, ":0", nullptr, {"-display", ":0"}},
        {{"--display=:0"}, ":0", nullptr, {"-display", ":0"}},
        {{"-display=:0.1"}, ":0.1", nullptr, {"-display", ":0.1"}},
        {{"-platform", "offscreen"}, nullptr, "offscreen", {"-platform", "offscreen"}},
        {{"-platform", "xcb", "-display", "host:3"},
         "host:3",
         "xcb",
         {"-display", "host:3", "-platform", "xcb"}},
        // The last one named is the one used, by the check as by the toolkit.
        {{"-display", ":1", "-display", ":2"}, ":2", nullptr, {"-display", ":1", "-display", ":2"}},
        {{"-plugin", "evdevmouse", "-plugin", "evdevkeyboard"},
         nullptr,
         nullptr,
         {"-plugin", "evdevmouse", "-plugin", "evdevkeyboard"}},
        {{"-nograb", "-name", "desk"}, nullptr, nullptr, {"-name", "desk", "-nograb"}},
        {{"-session", "1234_5", "-platformtheme", "gtk3"},
         nullptr,
         nullptr,
         {"-platformtheme", "gtk3", "-session", "1234_5"}},
        // After "--" nothing is an option, and nothing is left.
        {{"--"}, nullptr, nullptr, {}},
    };
    for (const Row& r : rows) {
        const QStringList args = Args(r.args);
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = ReadCommandLine(args);
        ASSERT_TRUE(line.runs) << line.text.toStdString();
        EXPECT_EQ(line.display, r.display ? QString::fromUtf8(r.display) : QString());
        EXPECT_EQ(line.display.isNull(), r.display == nullptr);
        EXPECT_EQ(line.platform, r.platform ? QString::fromUtf8(r.platform) : QString());
        EXPECT_EQ(line.platform.isNull(), r.platform == nullptr);
        QByteArrayList toolkit{"/usr/bin/velmo"};
        for (const char* w : r.toolkit)
            toolkit << w;
        EXPECT_EQ(line.toolkitArgs, toolkit);
    }
}

TEST(CommandLine, HelpAndVersionEndWithStatusZero) {
    for (const char* help : {"--help", "-h", "-help"}) {
        SCOPED_TRACE(help);
        const CommandLine line = ReadCommandLine(Args({help}));
        EXPECT_FALSE(line.runs);
        EXPECT_EQ(line.status, 0);
        EXPECT_TRUE(line.text.startsWith(QStringLiteral("Usage: velmo [options]\n")))
            << line.text.toStdString();
        for (const char* listed : {"--version", "--display <name>", "--platform <name>"})
            EXPECT_TRUE(line.text.contains(QLatin1String(listed))) << listed;
        // The options that are refused are not offered.
        EXPECT_FALSE(line.text.contains(QLatin1String("geometry")));
        EXPECT_TRUE(line.text.endsWith(QLatin1Char('\n')));
    }
    for (const char* version : {"--version", "-v"}) {
        SCOPED_TRACE(version);
        const CommandLine line = ReadCommandLine(Args({version, "-display", ":0"}));
        EXPECT_FALSE(line.runs);
        EXPECT_EQ(line.status, 0);
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^velmo \\d+\\.\\d+\\.\\d+\n$")).match(line.text).hasMatch())
            << line.text.toStdString();
    }
}

TEST(CommandLine, RefusedArgumentsAreNamedInOneLine) {
    struct Row {
        std::initializer_list<const char*> args;
        const char* named; // what the line names
    } rows[] = {
        {{"--bogus"}, "'bogus'"},
        {{"-bogus=1"}, "'bogus'"},
        {{"-x"}, "'x'"},
        {{"-display", ":0", "--alarm", "7:00"}, "'alarm'"},
        {{"anything"}, "'anything'"},
        {{"--", "-display"}, "'-display'"},
        {{"-"}, "'-'"},
        {{"-display"}, "'-display'"},
        {{"-nograb=yes"}, "'-nograb'"},
        // Even beside --help: the user learns what was wrong with the line.
        {{"--help", "--bogus"}, "'bogus'"},
        // The toolkit's options that would change the clock's look, place, size or title.
        {{"-geometry", "50x50+0+0"}, "-geometry"},
        {{"--qwindowgeometry=50x50"}, "-qwindowgeometry"},
        {{"-title", "x"}, "-title"},
        {{"-qwindowtitle", "x"}, "-qwindowtitle"},
        {{"-icon", "x.png"}, "-icon"},
        {{"-qwindowicon", "x.png"}, "-qwindowicon"},
        {{"-style", "windows"}, "-style"},
        {{"-style=windows"}, "-style"},
        {{"-stylesheet", "a.qss"}, "-stylesheet"},
        {{"-reverse"}, "-reverse"},
    };
    for (const Row& r : rows) {
        const QStringList args = Args(r.args);
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = ReadCommandLine(args);
        EXPECT_FALSE(line.runs);
        EXPECT_EQ(line.status, 1);
        EXPECT_TRUE(line.text.startsWith(QStringLiteral("velmo: "))) << line.text.toStdString();
        EXPECT_EQ(line.text.count(QLatin1Char('\n')), 1);
        EXPECT_TRUE(line.text.endsWith(QLatin1Char('\n')));
        EXPECT_TRUE(line.text.contains(QLatin1String(r.named))) << line.text.toStdString();
    }
}

} // namespace
