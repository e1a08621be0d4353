// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A window manager of a few lines, on a connection of its own to the test's X server, run from
// the test's own loop (Pump). It behaves as the window managers the program meets do where they
// differ from a plain X server: it keeps windows on the screen (refusing, without a word, a move
// past the edge, as mutter, KWin and icewm do), ignores the first placement of a window it maps
// (as fluxbox does with a frameless window), or loses the first request to map a window (as a
// window manager that is still starting may). It draws no frames.
#include <xcb/xcb.h>

class MiniWm {
  public:
    enum class Mode { Honour, KeepOnScreen, IgnorePlacement, LoseFirstMap };
    MiniWm(Mode mode, int screenW, int screenH);
    ~MiniWm();
    MiniWm(const MiniWm&) = delete;
    MiniWm& operator=(const MiniWm&) = delete;

    // Whether it holds the screen (no other window manager runs).
    bool Running() const { return running_; }
    // Handles the requests that have come in.
    void Pump();
    // Moves a window on its own, as a user's drag through the manager or a tool would.
    void Move(xcb_window_t w, int x, int y);
    // Where the window is on the server, and whether it is viewable.
    bool Place(xcb_window_t w, int& x, int& y);
    bool Viewable(xcb_window_t w);
    int MapRequests() const { return mapRequests_; }

  private:
    void Configure(const xcb_configure_request_event_t* e);
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    Mode mode_;
    int screenW_, screenH_;
    bool running_ = false;
    int mapRequests_ = 0;
};
