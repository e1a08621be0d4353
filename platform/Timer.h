// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A periodic timer on the user-interface thread.
#include <functional>
#include <memory>

namespace platform {

class Platform;

// A periodic timer on the user-interface thread. With a real platform it runs on its own;
// with the test platform it fires only when the test says so.
class Timer {
  public:
    explicit Timer(Platform& env);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    void SetEnabled(bool e);
    bool Enabled() const { return enabled_; }
    // Runs the handler once, as a tick would (nothing when disabled).
    void Fire();
    std::function<void()> OnTimer;

    // Whether a tick can be delivered now: no handler of this timer is running, or each
    // running one has a nested loop with its stand-in open inside it.
    bool Deliverable() const { return standIns_ >= handlerDepth_; }

    static long Live() { return live_; }

  private:
    friend class NestedLoopScope;
    // A modal loop (a message box) opened inside this timer's handler: the toolkit does not
    // deliver a timer's timeout again while its handler runs, so while the loop is open a
    // stand-in of the same interval keeps the cadence. Loops nest; each keeps its own.
    void BeginNestedLoop();
    void EndNestedLoop();
    void Restart();
    Platform& env_;
    int interval_ = 0;
    bool enabled_ = true;
    int handlerDepth_ = 0;
    int standIns_ = 0;
    struct Native;
    std::unique_ptr<Native> native_;
    static inline long live_ = 0;
};

} // namespace platform
