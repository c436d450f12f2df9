/*
 * Turns what the devices report into the input state that the rest of a frame reads. Once per
 * frame the devices fill one shared DeviceFrame, from which keys, mouse, pads and touches are
 * updated before finger landings go out to subscribers. Physical pads live in a map by id, while
 * the virtual pad is a member that on-screen controls write directly. Both compete for current_,
 * which is never left null after an update.
 */
#include "engine/input/input_system.hpp"

#include <algorithm>

namespace eng {

InputSystem::InputSystem()
    : virtual_(VirtualGamepadId, GamepadKind::Other, "Virtual gamepad", true) {
    current_ = &virtual_;
}

void InputSystem::inputPhase() {
    DeviceFrame frame;
    // Devices write into the same frame in the order they were added, so pad ids must be unique
    // across them and differ from VirtualGamepadId.
    for (auto& d : devices_)
        d->poll(frame);
    keyboard_ = frame.keyboard;
    mouse_ = frame.mouse;
    keys_.advance(frame.keys);
    mouseButtons_.advance(frame.mouseButtons);
    // With no position reported, the last known one stays; delta and wheel are replaced every
    // frame.
    if (frame.hasMousePosition) mousePosition_ = frame.mousePosition;
    mouseDelta_ = frame.mouseDelta;
    wheel_ = frame.wheel;
    updatePads(frame);
    updateTouches(frame);
    // Runs last so that subscribers already see this frame's keys, pads and touches.
    deliverFingerDowns();
}

void InputSystem::updatePads(DeviceFrame& frame) {
    // Ends the edges made by on-screen controls since the last update; held controls are not
    // polled, so they keep their values until written again.
    virtual_.beginFrame();
    for (auto it = pads_.begin(); it != pads_.end();) {
        if (frame.pad(it->first)) {
            ++it;
            continue;
        }
        // Must come before the erase, which destroys the Gamepad and would leave current_
        // dangling.
        if (current_ == it->second.get()) current_ = nullptr;
        it = pads_.erase(it);
    }
    for (const PadFrame& p : frame.pads) {
        auto& slot = pads_[p.id];
        // operator[] inserts a null pointer for an unknown id, which marks a new connection; kind
        // and name are taken only then.
        bool connected = !slot;
        if (connected) slot = std::make_unique<Gamepad>(p.id, p.kind, p.name);
        Gamepad& pad = *slot;
        pad.beginFrame();
        pad.takeDigital(p.buttons);
        for (size_t a = 0; a < GamepadAxisCount; ++a)
            pad.setAxis(GamepadAxis(a), p.axes[a]);
        // A new pad becomes current even if untouched. If several qualify in one frame, the last
        // in frame order wins.
        if (connected || pad.actuatedThisFrame()) current_ = &pad;
    }
    // Reached when the current pad has disconnected and no other took over: the highest id is
    // chosen, or the virtual pad if none remain.
    if (!current_) current_ = pads_.empty() ? &virtual_ : pads_.rbegin()->second.get();
}

void InputSystem::updateTouches(const DeviceFrame& frame) {
    std::vector<Touch> next;
    next.reserve(frame.fingers.size());
    for (const FingerFrame& f : frame.fingers) {
        Touch t{f.id, f.position, Vec2(0), false};
        auto before = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& o) { return o.id == f.id; });
        // A finger absent from the previous list keeps a zero delta; one that moved from (10, 10)
        // to (13, 8) gets (3, -2).
        if (before != touches_.end()) t.delta = f.position - before->position;
        for (const FingerFrame& d : frame.fingerDowns)
            if (d.id == f.id) t.began = true;
        next.push_back(t);
    }
    touches_ = std::move(next);
    // Landings are kept apart from touches_, so one is delivered even if its finger is no longer
    // in frame.fingers.
    landings_ = frame.fingerDowns;
}

void InputSystem::deliverFingerDowns() {
    if (!touchEnabled_) return;
    std::erase_if(fingerDownHandlers_, [](const auto& h) { return !h.second.target(); });
    // Subscribers may subscribe or unsubscribe while being called.
    auto handlers = fingerDownHandlers_;
    for (const FingerFrame& f : landings_) {
        // Iterates the copy but checks each token against the real list: a handler removed by an
        // earlier one is skipped, and one added now waits for a later update.
        for (auto& [token, call] : handlers) {
            bool live = std::any_of(fingerDownHandlers_.begin(), fingerDownHandlers_.end(),
                                    [&](const auto& h) { return h.first == token; });
            if (live) call(Value(int(f.id)));
        }
    }
}

std::vector<const Gamepad*> InputSystem::gamepads() const {
    std::vector<const Gamepad*> out;
    // One extra slot for the virtual pad, which comes last after the physical pads in id order.
    out.reserve(pads_.size() + 1);
    for (auto& [id, p] : pads_)
        out.push_back(p.get());
    out.push_back(&virtual_);
    return out;
}

const Gamepad* InputSystem::gamepad(int id) const {
    if (id == VirtualGamepadId) return &virtual_;
    auto it = pads_.find(id);
    return it == pads_.end() ? nullptr : it->second.get();
}

void InputSystem::setVirtualControl(const GamepadControl& control, float value) {
    virtual_.setControl(control, value);
    current_ = &virtual_;
}

void InputSystem::setVirtualStick(Stick stick, Vec2 value) {
    virtual_.setStick(stick, value);
    current_ = &virtual_;
}

const std::vector<Touch>& InputSystem::touches() const {
    return touchEnabled_ ? touches_ : noTouches_;
}

int InputSystem::onFingerDown(Call call) {
    int token = nextToken_++;
    fingerDownHandlers_.emplace_back(token, std::move(call));
    return token;
}

void InputSystem::removeFingerDown(int token) {
    std::erase_if(fingerDownHandlers_, [token](const auto& h) { return h.first == token; });
}

} // namespace eng
