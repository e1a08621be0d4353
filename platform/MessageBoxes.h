// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// How many message boxes are open. A box runs a nested event loop inside the handler that
// opened it, and a box opened from inside that loop runs another inside the first: the boxes
// open are the loops on the user-interface thread's stack, however many platforms a process
// builds one after another. The program destroys no unloaded window while one is open (its
// handler may still be on the stack), and the window system closes no window but the clock.

namespace platform {

// How many message boxes are open, stacked inside one another.
int BoxesOpen();

// Held by a platform's message box while its modal loop runs: BoxesOpen counts them.
class BoxOpenScope {
  public:
    BoxOpenScope();
    ~BoxOpenScope();
    BoxOpenScope(const BoxOpenScope&) = delete;
    BoxOpenScope& operator=(const BoxOpenScope&) = delete;
};

} // namespace platform
