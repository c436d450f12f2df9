#pragma once
// Float properties that animation clips can drive by name, besides the transform
// channels. Other modules define theirs (a UI rectangle's anchored position, an image's
// alpha, a light's intensity):
//   eng::AnimProperties::define("intensity", [](eng::GameObject& g) -> eng::PropertyAccess {
//       auto* light = g.get<Light>();
//       if (!light) return {};
//       return {[light] { return light->intensity; }, [light](float v) { light->intensity = v; }};
//   });
// The engine defines "active" (the object is active while the value is above 0.5).
#include <functional>
#include <string>

namespace eng {

class GameObject;

/// Reads and writes one property of one object; empty when the object lacks it.
struct PropertyAccess {
    std::function<float()> get;
    std::function<void(float)> set;
    explicit operator bool() const { return bool(set); }
};

class AnimProperties {
public:
    using Binder = std::function<PropertyAccess(GameObject&)>;
    /// Defines (or replaces) a property; call it from a static initialiser or at start-up.
    static void define(const std::string& name, Binder binder);
    /// Binds a property to an object; empty when the name is unknown or the object lacks it.
    static PropertyAccess bind(const std::string& name, GameObject& obj);
    static bool known(const std::string& name);
};

} // namespace eng
