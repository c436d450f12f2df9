#include "engine/nav/corridor.hpp"

namespace eng {

bool NavCorridor::moveStart(const std::vector<NavPolyRef>& visited) {
    if (visited.empty()) return false;
    for (size_t i = polys_.size(); i-- > 0;) {
        for (size_t j = visited.size(); j-- > 0;) {
            if (polys_[i] != visited[j]) continue;
            // The new start back along the move to the join, then the rest of the corridor.
            std::vector<NavPolyRef> out(visited.rbegin(),
                                        visited.rend() - static_cast<std::ptrdiff_t>(j + 1));
            out.insert(out.end(), polys_.begin() + static_cast<std::ptrdiff_t>(i), polys_.end());
            polys_ = std::move(out);
            return true;
        }
    }
    return false;
}

} // namespace eng
