/*
 * Vec2 events hand their calls one float, dropping y.
 */
#include "engine/ui/ui_event.hpp"

namespace eng::ui {

Value toValue(const Vec2& v) {
    return v.x;
}

} // namespace eng::ui
