// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A window the window manager minimises. None of the program's windows offers minimising (the
// alarm window has no task-bar button to bring it back by, and the clock would be hidden behind
// it), so one minimised anyway comes back as it was, as a box does.
#include <functional>

class QWidget;

namespace platform {

bool Minimised(const QWidget* w);

// When the window manager minimises `window` while `shown` says the program shows it (always,
// when `shown` is empty), the window comes back as it was, once the window system's event has
// been handled: restored, shown, raised and active.
void BringBackWhenMinimised(QWidget* window, std::function<bool()> shown);

} // namespace platform
