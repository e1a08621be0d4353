// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// What a long run must leave as it found it: the live windows, regions, images, timers and
// controls the program owns, and the heap.
#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/draw/Canvas.h"

#include <QCoreApplication>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <ostream>

struct Census {
    long forms, regions, images, timers, controls;
    bool operator==(const Census& o) const {
        return forms == o.forms && regions == o.regions && images == o.images && timers == o.timers &&
               controls == o.controls;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Census& c) {
    return os << "forms " << c.forms << ", regions " << c.regions << ", images " << c.images << ", timers "
              << c.timers << ", controls " << c.controls;
}

inline Census CountLive() {
    using namespace platform;
    return {Form::Live(), Region::Live(), Canvas::Live(), Timer::Live(), Control::Live()};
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
