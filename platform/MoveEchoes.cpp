// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "MoveEchoes.h"

namespace platform {

void MoveEchoes::Requested(int x, int y) {
    const Point p{x, y};
    target_ = p;
    onItsWay_ = true;
    // A new place asked for may be asked for once more if it is not taken.
    askedAgain_ = false;
    if (!pending_.empty() && pending_.back() == p) return;
    pending_.push_back(p);
    if (pending_.size() > Kept) pending_.pop_front();
}

void MoveEchoes::Mapped() {
    onItsWay_ = true;
    mapped_ = true;
    askedAgain_ = false;
    if (pending_.empty() || !(pending_.back() == target_)) pending_.push_back(target_);
}

MoveEchoes::Heard MoveEchoes::Reported(int x, int y) {
    const Point p{x, y};
    lastReported_ = p;
    reported_ = true;
    if (mapped_) {
        // The window manager's first word after the window was mapped: where it placed it. A
        // place other than the one asked for is asked for once more, at once.
        mapped_ = false;
        if (onItsWay_ && !askedAgain_ && !(p == target_)) {
            AskAgain();
            return Heard::PlacedElsewhere;
        }
    }
    if (!onItsWay_) return Heard::Foreign;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i] == p) {
            // The reports come in the order of the requests: the ones before it will not.
            pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(i) + 1);
            if (pending_.empty() && p == target_) {
                AtRest();
                return Heard::AtRest;
            }
            return Heard::OnTheWay;
        }
    }
    return Heard::OnTheWay;
}

MoveEchoes::Verdict MoveEchoes::Settled(int x, int y) {
    if (!onItsWay_) return Verdict::AtRest;
    const Point real{x, y};
    if (real == target_) {
        AtRest();
        return Verdict::AtRest;
    }
    // A place the window manager never told of (the request may have been lost) is asked for
    // once more; a place it reported (a move kept on the screen, a move of its own) is where it
    // keeps the window.
    if (!askedAgain_ && (!reported_ || !(real == lastReported_))) {
        AskAgain();
        return Verdict::AskAgain;
    }
    AtRest();
    return Verdict::Adopt;
}

void MoveEchoes::PlacementOver() {
    mapped_ = false;
}

void MoveEchoes::AskAgain() {
    askedAgain_ = true;
    mapped_ = false;
    pending_.assign(1, target_);
}

void MoveEchoes::Forget() {
    AtRest();
}

void MoveEchoes::AtRest() {
    pending_.clear();
    onItsWay_ = false;
    mapped_ = false;
    askedAgain_ = false;
}

} // namespace platform
