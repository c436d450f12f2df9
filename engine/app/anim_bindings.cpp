// Animation properties that join two modules: "alpha", the colour alpha of a widget (an image,
// a raw image or a text) on the animated object.
#include "engine/anim/properties.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"

namespace eng {
namespace {

const bool kAlpha = [] {
    AnimProperties::define("alpha", [](GameObject& g) -> PropertyAccess {
        auto* widget = g.get<ui::Graphic>();
        if (!widget) return {};
        return {[widget] { return widget->color.a; }, [widget](float v) { widget->color.a = v; }};
    });
    return true;
}();

} // namespace
} // namespace eng
