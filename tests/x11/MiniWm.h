// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A window manager of a few lines, on a connection of its own to the test's X server, run from
// the test's own loop (Pump). It behaves as the window managers the program meets do where they
// differ from a plain X server: it keeps windows on the screen (clamping a move past the edge,
// and answering one that changes nothing with a synthetic configure, as mutter and KWin do),
// ignores the first placement of a window it maps (as fluxbox does with a frameless window: it
// maps the window, moves it to (0, 0) and refuses the requests that came with the mapping),
// drops the requests to map a window until it announces itself ready (as a window manager that
// is still starting may), or keeps the book of ICCCM and EWMH on the windows it manages
// (WM_STATE Normal once mapped, Iconic when it minimises or hides one; a window its client
// unmaps is let go, WM_STATE Withdrawn and _NET_WM_STATE removed, at once or when the test
// says; the states a client asks of a window it manages, EWMH's client message, are set), or
// frames the windows it maps as mutter does: it puts each window into a frame of its own (one
// without borders, so the frame's place is the window's), answers the requests that come with
// the mapping and reports the place to the window with a synthetic configure, and maps the
// window only once it has answered every request of it, so that nothing comes after the
// mapping; a move asked for later moves the frame, reported the same way. It may start after
// the program's windows are shown, taking them over as a starting window manager does
// (announcing itself on the root window, and putting each window at (0, 0) when it ignores
// placements), and it may answer late: while held, requests wait until the test lets them
// through (as on a loaded machine, or while a window manager is starting). It draws no frames.
// It also acts as another program does on the program's windows: unmapping and destroying them.
// Every length is in the X server's (device) pixels.
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class MiniWm {
  public:
    // ClientsOnScreen: as KeepOnScreen for what a client asks of the server (the moves, and
    // where it maps a window), but a move asked through the window manager
    // (_NET_MOVERESIZE_WINDOW, which it lists in _NET_SUPPORTED) may leave the screen, as the
    // user's and a tool's moves may: KWin.
    enum class Mode {
        Honour,
        KeepOnScreen,
        ClientsOnScreen,
        IgnorePlacement,
        LoseMapsUntilReady,
        Icccm,
        Frame
    };
    MiniWm(Mode mode, int screenW, int screenH);
    ~MiniWm();
    MiniWm(const MiniWm&) = delete;
    MiniWm& operator=(const MiniWm&) = delete;

    // Whether it holds the screen (no other window manager runs).
    bool Running() const { return running_; }
    // Handles the requests that have come in (all of them: it asks the server first); returns
    // how many it handled.
    int Pump();
    // While held, requests are kept and answered once the hold ends.
    void Hold(bool on) { held_ = on; }
    // Requests waiting for the hold to end.
    std::size_t Waiting() const { return queue_.size(); }
    // Whether a request to map the window waits for the hold to end.
    bool MapWaiting(xcb_window_t w) const;
    // Moves a window on its own, as a user's drag through the manager or a tool would.
    void Move(xcb_window_t w, int x, int y);
    // Where the window is on the server, and whether it is viewable.
    bool Place(xcb_window_t w, int& x, int& y);
    bool Viewable(xcb_window_t w);
    int MapRequests() const { return mapRequests_; }

    // LoseMapsUntilReady: from now on it maps windows, and says so on the root window
    // (_NET_SUPPORTING_WM_CHECK, as an EWMH window manager does once it runs).
    void Announce();
    // Icccm: holds the windows its clients unmap until LetGo, as a window manager that answers
    // late; then lets them go.
    void HoldWithdrawals() { holdWithdrawals_ = true; }
    // Icccm: lets the windows go as xfwm4 does, WM_STATE Withdrawn first, and holds the removal
    // of _NET_WM_STATE that follows until LetGo (a loaded manager between the two).
    void HoldStateRemoval() { holdStateRemoval_ = true; }
    void LetGo();
    // Icccm: minimises the window as a window manager does (WM_STATE Iconic, then unmapped).
    void Iconify(xcb_window_t w);
    // Icccm: hides the window as KWin hides a utility window whose application it finds
    // inactive: as Iconify, but a request to map it does not bring it back, only a request to
    // activate it (_NET_ACTIVE_WINDOW).
    void Hide(xcb_window_t w);
    // Whether the window's _NET_WM_STATE holds the state (for example "_NET_WM_STATE_ABOVE").
    bool HasState(xcb_window_t w, const char* state);
    // Client unmaps it has seen of windows it manages.
    int Unmaps() const { return unmaps_; }

    // What another program does (xdotool windowunmap, windowclose).
    void Unmap(xcb_window_t w);
    void Destroy(xcb_window_t w);

  private:
    void Handle(const xcb_generic_event_t* e);
    void Configure(const xcb_configure_request_event_t* e);
    void Refuse(const xcb_configure_request_event_t* e, int x, int y);
    bool KeepsOnScreen() const { return mode_ == Mode::KeepOnScreen || mode_ == Mode::ClientsOnScreen; }
    // A synthetic configure: the window manager's word on the window's place and size.
    void Tell(xcb_window_t w, int x, int y, int width, int height);
    void TakeOver();
    void SayRunning();
    void SetWmState(xcb_window_t w, std::uint32_t state);
    void Withdraw(xcb_window_t w);
    // Frame: the frame holding the window (0 when it has none), and the window's place and
    // size reported to it as a window manager reports them.
    xcb_window_t FrameOf(xcb_window_t w) const;
    void Report(xcb_window_t w);
    void ChangeStates(const xcb_client_message_event_t* m);
    xcb_atom_t Atom(const char* name);
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    Mode mode_;
    int screenW_, screenH_;
    bool running_ = false;
    bool held_ = false;
    std::vector<xcb_generic_event_t*> queue_;
    // The windows it is placing while it handles one batch of requests.
    std::vector<xcb_window_t> placing_;
    int mapRequests_ = 0;
    bool ready_ = false;
    bool holdWithdrawals_ = false, holdStateRemoval_ = false;
    int unmaps_ = 0;
    // Icccm: the windows it manages, those it unmapped itself, those held for LetGo (to let
    // go, and to remove the states of), those hidden until activated.
    std::vector<xcb_window_t> managed_, ownUnmaps_, withdrawn_, statesToRemove_, hidden_;
    // Frame: each framed window with its frame, and the windows waiting for their mapping.
    std::vector<std::pair<xcb_window_t, xcb_window_t>> frames_;
    std::vector<xcb_window_t> toMap_;
};
