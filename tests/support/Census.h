// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// What a long run must leave as it found it: the native widgets of every kind (the windows,
// their client and picture areas, the controls, menus and menu bars), the timers the program
// owns (each holds a tick source of the test platform), and the heap. Every window, picture area and control
// of the layer owns one native widget that lives exactly as long as it does, so the widgets count them; the
// images and regions they hold are counted by the heap (and by the leak checker of the sanitizer build).
#include "TestPlatform.h"

#include <QApplication>
#include <QWidget>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

struct Census {
    std::map<std::string, long> widgets; // by class, windows apart
    long timers = 0;
    bool operator==(const Census& o) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Census& c) {
    for (const auto& [kind, n] : c.widgets)
        os << kind << " " << n << ", ";
    return os << "timers " << c.timers;
}

// `env`: the platform the program runs on, whose timers it counts.
inline Census CountLive(const platform::TestPlatform& env) {
    Census c;
    for (const QWidget* w : QApplication::allWidgets())
        ++c.widgets[std::string(w->isWindow() ? "window " : "") + w->metaObject()->className()];
    c.timers = long(env.TimersLive());
    return c;
}

// The heap in use once pending events have run, the least of a few readings: another thread of
// the toolkit may hold a passing allocation at the moment of one reading.
inline std::size_t HeapInUse() {
    std::size_t least = SIZE_MAX;
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        least = std::min(least, std::size_t(mallinfo2().uordblks));
    }
    return least;
}
