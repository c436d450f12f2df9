#pragma once
// The polygons an agent walks through toward its target, trimmed at the front as it moves.
#include "engine/nav/types.hpp"

#include <vector>

namespace eng {

class NavCorridor {
public:
    void clear() { polys_.clear(); }
    bool empty() const { return polys_.empty(); }
    void set(std::vector<NavPolyRef> polys, const Vec3& target) {
        polys_ = std::move(polys);
        target_ = target;
    }
    const std::vector<NavPolyRef>& polys() const { return polys_; }
    const Vec3& target() const { return target_; }

    /// The agent moved across `visited` (from its old polygon to its new one). The corridor
    /// then starts at the new polygon and rejoins the old one at the furthest polygon the
    /// move crossed. False when the move never touched the corridor (it must be planned
    /// again).
    bool moveStart(const std::vector<NavPolyRef>& visited);

private:
    std::vector<NavPolyRef> polys_;
    Vec3 target_{0};
};

} // namespace eng
