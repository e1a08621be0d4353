// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Tells where a window is from what the program asked for and what the window system reports.
// On X11 a move takes effect some time after it is asked for, its reports arrive one by one
// behind a quick series of moves (a drag), and some moves are never reported at all: one that
// changed nothing the toolkit had heard of, one the window manager refused or folded into the
// next. A window manager may also put the window elsewhere (keeping it on the screen, ignoring
// a first placement) or move it on its own. So while requests are on their way the window is
// taken to be where it was last asked to be, and once nothing has been heard for a while the
// layer looks where the window really is and settles with this book: the window is at rest
// where it was asked to be, or the place is asked for once more, or the real place is adopted.
#include <cstddef>
#include <deque>

namespace platform {

class MoveEchoes {
  public:
    // The program asked for the window's outer top-left corner to be at (x, y) pixels.
    void Requested(int x, int y);
    // The window was mapped, to be shown at the place last asked for; the window manager places
    // a window as it maps it, and may put it elsewhere: its first report after the mapping, if
    // it comes before PlacementOver, says where (Heard::PlacedElsewhere).
    void Mapped();
    // The moment in which the window manager answers a mapping is over: a report after it is
    // not its placement (a tool's move or a user's).
    void PlacementOver();

    enum class Heard {
        AtRest,          // the report of the place last asked for: nothing is on its way any more
        OnTheWay,        // a report of an earlier request, or one that only looking can explain
        Foreign,         // nothing was on its way: the window system moved the window on its own
        PlacedElsewhere, // the window manager's placement as it mapped the window, not the
                         // place asked for: to be asked for once more (TargetX, TargetY)
    };
    // The window system reports the window at (x, y).
    Heard Reported(int x, int y);

    enum class Verdict {
        AtRest,   // where it was asked to be (or nothing was on its way)
        AskAgain, // the place was not taken and never reported: ask for it once more
        Adopt,    // the window system keeps the window where it really is
    };
    // Nothing has been heard for a while and the window really is at (x, y).
    Verdict Settled(int x, int y);
    // The window is not on the screen: what was on its way is of no more use.
    void Forget();

    bool OnItsWay() const { return onItsWay_; }
    int TargetX() const { return target_.x; }
    int TargetY() const { return target_.y; }
    // Requests whose reports may still come.
    std::size_t Pending() const { return pending_.size(); }

  private:
    struct Point {
        int x, y;
        bool operator==(const Point&) const = default;
    };
    void AtRest();
    void AskAgain();

    std::deque<Point> pending_;
    Point target_{0, 0};
    Point lastReported_{0, 0};
    bool reported_ = false;
    bool onItsWay_ = false;
    bool mapped_ = false;
    bool askedAgain_ = false;
    // Between two settlings a drag asks for a few hundred places at most; a bound keeps a
    // flood of requests that are never reported from growing the list.
    static constexpr std::size_t Kept = 256;
};

} // namespace platform
