/*
 * Gathers raw input between input updates and combines several devices into one frame. A poll
 * merges a device's live frame into the target and then clears the live transients, so edges and
 * motion are delivered once while held state persists.
 */
#include "engine/input/device.hpp"

#include <algorithm>

namespace eng {

void DeviceFrame::merge(const DeviceFrame& o) {
    keyboard = keyboard || o.keyboard;
    mouse = mouse || o.mouse;
    keys.merge(o.keys);
    mouseButtons.merge(o.mouseButtons);
    // With several devices, the last one merged that placed the pointer wins.
    if (o.hasMousePosition) {
        hasMousePosition = true;
        mousePosition = o.mousePosition;
    }
    mouseDelta += o.mouseDelta;
    wheel += o.wheel;
    pads.insert(pads.end(), o.pads.begin(), o.pads.end());
    fingers.insert(fingers.end(), o.fingers.begin(), o.fingers.end());
    fingerDowns.insert(fingerDowns.end(), o.fingerDowns.begin(), o.fingerDowns.end());
}

void DeviceFrame::clearTransients() {
    keys.clearEdges();
    mouseButtons.clearEdges();
    hasMousePosition = false;
    mouseDelta = Vec2(0);
    wheel = 0;
    for (auto& p : pads)
        p.buttons.clearEdges();
    fingerDowns.clear();
}

PadFrame* DeviceFrame::pad(int id) {
    for (auto& p : pads)
        if (p.id == id) return &p;
    return nullptr;
}

void DeviceFrame::fingerDown(int64_t id, Vec2 position) {
    // Drops an entry left under the same id, so fingers holds an id at most once; fingerDowns
    // keeps the landing even if the finger lifts before the next poll.
    fingerUp(id);
    fingers.push_back({id, position});
    fingerDowns.push_back({id, position});
}

void DeviceFrame::fingerMove(int64_t id, Vec2 position) {
    for (auto& f : fingers)
        if (f.id == id) f.position = position;
}

void DeviceFrame::fingerUp(int64_t id) {
    std::erase_if(fingers, [id](const FingerFrame& f) { return f.id == id; });
}

} // namespace eng
