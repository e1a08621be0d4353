// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The start of the toolkit: the X display checked by the program itself first (the toolkit
// aborts the program when it cannot connect, and waits forever on a server that never answers),
// and the toolkit's messages held while it starts, so that a failure there is one line.
#include <QString>

struct xcb_connection_t;

namespace platform {

class ToolkitStart {
  public:
    // Holds the toolkit's messages from now until Started().
    ToolkitStart();
    ~ToolkitStart();
    ToolkitStart(const ToolkitStart&) = delete;
    ToolkitStart& operator=(const ToolkitStart&) = delete;

    // Run before the application object exists, with the platform and the display the command
    // line names (null when it names none; then QT_QPA_PLATFORM and DISPLAY say). The clock
    // places and stacks its own windows, which Wayland clients cannot do: unless a platform was
    // chosen it runs on X (through XWayland under a Wayland session). On X it checks the
    // display, waiting a few seconds at most for its answer. Returns 0 when the program can go
    // on; otherwise it has told the user why in one line on the standard error, and returns the
    // program's exit status, 1.
    int CheckDisplay(const QString& platform, const QString& display);

    // Once the application object exists. The check's connection stays open until then: a
    // server that resets when its last client leaves (Xvfb and Xorg do, by default) refuses
    // connections while it resets, and the toolkit's would come just then. The messages held
    // are passed on to the standard error. Until then, a fatal message (a platform plugin that
    // cannot load) ends the program with status 1 and "velmo: the toolkit cannot start: "
    // followed by what the toolkit said before it and its last word.
    void Started();

  private:
    xcb_connection_t* connection_ = nullptr;
};

} // namespace platform
