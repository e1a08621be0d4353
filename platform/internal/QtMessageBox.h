// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The message box of the running program: a Qt box, modal to the whole program, above the
// clock, with ticks going on while it is open.
#include <string>

namespace platform {

class Platform;

// Shows the box and returns the button pressed: IDOK, IDYES or IDNO.
int ShowQtMessageBox(Platform& env, const std::string& text, int flags, const std::string& caption);

} // namespace platform
