/*
 * Files each renderer under a cell keyed by its box centre and notes the cell index and slot in
 * the renderer itself, so that removal needs no search. Placing widens a cell's box at once, while
 * taking out only marks the box stale. Until refresh() rebuilds the marked boxes, a box may be too
 * large but not too small.
 */
#include "engine/render/culling_grid.hpp"

#include "engine/render/renderer.hpp"

#include <cmath>

namespace eng::render {

namespace {
Aabb merged(const Aabb& a, const Aabb& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}
} // namespace

int CullingGrid::cellFor(const Aabb& bounds) {
    const Vec3 c = bounds.isEmpty() ? Vec3(0) : bounds.center();
    const auto ix = int32_t(std::floor(c.x / cellSize_));
    const auto iz = int32_t(std::floor(c.z / cellSize_));
    // Both indices pass through uint32_t, so the sign bits of a negative iz cannot spill over ix.
    // With 32-unit cells, x = -5 gives floor(-0.16) = -1, kept as 0xFFFFFFFF.
    const uint64_t key = (uint64_t(uint32_t(ix)) << 32) | uint32_t(iz);
    auto [it, fresh] = byKey_.try_emplace(key, int(cells_.size()));
    if (fresh) cells_.emplace_back();
    return it->second;
}

void CullingGrid::take(Renderer& r) {
    Cell& cell = cells_[size_t(r.gridCell_)];
    const size_t slot = r.gridSlot_;
    // The last item fills the gap, and its renderer must learn the new slot or its own removal
    // would hit another item.
    if (slot + 1 != cell.items.size()) {
        cell.items[slot] = cell.items.back();
        cell.items[slot].renderer->gridSlot_ = slot;
    }
    cell.items.pop_back();
    cell.stale = true;
    r.gridCell_ = -1;
    --count_;
}

void CullingGrid::place(Renderer& r, const Aabb& bounds) {
    if (r.gridCell_ >= 0) take(r);
    const int index = cellFor(bounds);
    Cell& cell = cells_[size_t(index)];
    r.gridCell_ = index;
    r.gridSlot_ = cell.items.size();
    cell.items.push_back({&r, bounds});
    if (!bounds.isEmpty()) cell.bounds = merged(cell.bounds, bounds);
    ++count_;
}

void CullingGrid::remove(Renderer& r) {
    if (r.gridCell_ >= 0) take(r);
}

bool CullingGrid::contains(const Renderer& r) const {
    return r.gridCell_ >= 0;
}

void CullingGrid::refresh() {
    for (Cell& c : cells_) {
        if (!c.stale) continue;
        c.bounds = Aabb::empty();
        for (const Item& it : c.items)
            if (!it.bounds.isEmpty()) c.bounds = merged(c.bounds, it.bounds);
        c.stale = false;
    }
}

} // namespace eng::render
