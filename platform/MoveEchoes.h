#pragma once
// Tells the window system's reports of a window's position apart: the late echoes of moves the
// program asked for, and moves it did not ask for (the window manager's, a user's Alt+drag, a
// tool). On X11 a move takes effect some time after it is asked for, and the reports of a
// quick series of moves (a drag) arrive one by one behind it.
#include <deque>

namespace platform {

class MoveEchoes {
  public:
    // The program asked for the window's outer top-left corner to be at (x, y) pixels.
    void Requested(int x, int y);
    // The window system reports the window at (x, y). True when that is a move of its own:
    // no request of the program's is still on its way there. An echo, and every request
    // before it, is then taken off the list.
    bool Foreign(int x, int y);
    // Requests still on their way.
    std::size_t Pending() const { return pending_.size(); }

  private:
    struct Point {
        int x, y;
    };
    std::deque<Point> pending_;
    // A request whose echo never comes (the toolkit sent nothing, the window was moved
    // meanwhile) must not hold on for ever: only the latest ones are kept.
    static constexpr std::size_t Kept = 64;
};

} // namespace platform
