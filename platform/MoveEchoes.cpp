#include "MoveEchoes.h"

namespace platform {

void MoveEchoes::Requested(int x, int y) {
    if (!pending_.empty() && pending_.back().x == x && pending_.back().y == y) return;
    pending_.push_back({x, y});
    if (pending_.size() > Kept) pending_.pop_front();
}

bool MoveEchoes::Foreign(int x, int y) {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].x == x && pending_[i].y == y) {
            pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(i) + 1);
            return false;
        }
    }
    // A move of the window system's own supersedes whatever the program asked before it.
    pending_.clear();
    return true;
}

} // namespace platform
