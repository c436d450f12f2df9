#pragma once
// Per-frame button states: held now, went down and went up since the previous input update.
#include <bitset>
#include <cstddef>

namespace eng {

struct ButtonState {
    bool held = false;     // down now
    bool pressed = false;  // went down since the previous input update
    bool released = false; // went up since the previous input update
};

/// N buttons with their held bits and the edges seen since the edges were last cleared.
/// A press and a release inside one frame leave both edges set.
template <size_t N> class ButtonSet {
public:
    void press(size_t i) {
        if (held_[i]) return;
        held_.set(i);
        down_.set(i);
    }
    void release(size_t i) {
        if (!held_[i]) return;
        held_.reset(i);
        up_.set(i);
    }
    void set(size_t i, bool down) { down ? press(i) : release(i); }
    void releaseAll() {
        up_ |= held_;
        held_.reset();
    }
    void clearEdges() {
        down_.reset();
        up_.reset();
    }

    ButtonState state(size_t i) const { return {held_[i], down_[i], up_[i]}; }
    bool held(size_t i) const { return held_[i]; }
    bool anyHeld() const { return held_.any(); }
    bool anyPressed() const { return down_.any(); }

    /// ORs in another set (several devices feeding one frame).
    void merge(const ButtonSet& o) {
        held_ |= o.held_;
        down_ |= o.down_;
        up_ |= o.up_;
    }
    /// Moves to the next frame: held bits from `live`, edges from `live` plus any change
    /// against this set's previous held bits.
    void advance(const ButtonSet& live) {
        std::bitset<N> before = held_;
        held_ = live.held_;
        down_ = live.down_ | (held_ & ~before);
        up_ = live.up_ | (before & ~held_);
    }

private:
    std::bitset<N> held_, down_, up_;
};

} // namespace eng
