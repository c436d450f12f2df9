#pragma once
// The render system's spatial index: renderers binned by the centre of their world bounds
// into square cells of the ground plane (x, z), each cell keeping the union of its members'
// bounds. Culling tests a cell's box first and its members only when the box is in view, so
// the cost follows the cells in view, not the size of the world.
//
// Limits: a renderer much larger than a cell widens its cell's box (the cell is then in view
// more often, its members still tested one by one). A cell's box shrinks when a member leaves
// or moves, at the next refresh(); cells stay once made.
#include "engine/render/bounds.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng::render {

class Renderer;

class CullingGrid {
public:
    explicit CullingGrid(float cellSize = 32.f) : cellSize_(cellSize) {}

    /// Adds a renderer with its world bounds, or moves it to new bounds.
    void place(Renderer& r, const Aabb& bounds);
    void remove(Renderer& r);
    bool contains(const Renderer& r) const;
    /// Recomputes the boxes of cells that lost or moved members.
    void refresh();
    size_t size() const { return count_; }

    /// Calls fn(renderer, worldBounds) for the members of every cell whose box meets the
    /// frustum, cell by cell.
    template <typename F> void visit(const Frustum& frustum, F&& fn) const {
        for (const Cell& c : cells_)
            if (!c.items.empty() && frustum.intersects(c.bounds))
                for (const Item& it : c.items)
                    fn(*it.renderer, it.bounds);
    }

private:
    struct Item {
        Renderer* renderer;
        Aabb bounds;
    };
    struct Cell {
        Aabb bounds = Aabb::empty();
        std::vector<Item> items;
        bool stale = false;
    };
    int cellFor(const Aabb& bounds);
    void take(Renderer& r);

    float cellSize_;
    std::vector<Cell> cells_;
    std::unordered_map<uint64_t, int> byKey_;
    size_t count_ = 0;
};

} // namespace eng::render
