#pragma once
// Which pairs of colliders overlap, step to step: the 3D triggers, the 3D contacts and the
// 2D triggers all use it. A pass reports the pairs seen; finishing it gives the exits (pairs
// no longer seen, and those of colliders that left the world since the last pass), the
// enters (pairs new this pass) and the stays (every pair seen, new ones included).
// Pairs are keyed by the colliders' creation order, so results come in a stable order.
#include "engine/core/object.hpp"

#include <map>
#include <utility>
#include <vector>

namespace eng {

template <typename C> class PairTracker {
public:
    struct Pair {
        Ref<C> a, b;
        bool alive() const { return a && b; }
    };
    struct Changes {
        std::vector<Pair> exits, enters, stays;
    };

    void see(C& a, C& b) {
        Key k = key(a, b);
        if (!seen_.count(k))
            seen_.emplace(k, a.sceneOrder() < b.sceneOrder() ? Pair{&a, &b} : Pair{&b, &a});
    }

    Changes finish() {
        Changes ch;
        ch.exits = std::move(pendingExits_);
        pendingExits_.clear();
        for (auto& [k, p] : current_)
            if (!seen_.count(k)) ch.exits.push_back(p);
        for (auto& [k, p] : seen_) {
            if (!current_.count(k)) ch.enters.push_back(p);
            ch.stays.push_back(p);
        }
        current_ = std::move(seen_);
        seen_.clear();
        return ch;
    }

    /// The collider left the world: its pairs end and exit at the next finish().
    void remove(const C& c) {
        for (auto it = current_.begin(); it != current_.end();) {
            if (it->second.a == &c || it->second.b == &c) {
                pendingExits_.push_back(it->second);
                it = current_.erase(it);
            } else {
                ++it;
            }
        }
    }

    /// Takes the queued exits that involve `c` (it is about to be destroyed).
    std::vector<Pair> takeExits(const C& c) {
        std::vector<Pair> out, keep;
        for (auto& p : pendingExits_)
            (p.a == &c || p.b == &c ? out : keep).push_back(p);
        pendingExits_ = std::move(keep);
        return out;
    }

    bool contains(const C& a, const C& b) const { return current_.count(key(a, b)) != 0; }
    size_t size() const { return current_.size(); }
    void clear() {
        current_.clear();
        seen_.clear();
        pendingExits_.clear();
    }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    static Key key(const C& a, const C& b) {
        auto x = a.sceneOrder(), y = b.sceneOrder();
        return x < y ? Key{x, y} : Key{y, x};
    }
    std::map<Key, Pair> current_, seen_;
    std::vector<Pair> pendingExits_;
};

} // namespace eng
