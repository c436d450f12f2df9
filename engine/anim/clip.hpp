#pragma once
// A keyframe clip: curves on transform channels of the animated object or of a child
// path, and on named float properties (see properties.hpp).
#include "engine/anim/curve.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct TransformChannel {
    enum class Kind { Position, Rotation, Scale }; // rotation as Euler angles in degrees
    std::string path; // "" = the animated object itself, "A/B" = a child path
    Kind kind = Kind::Position;
    std::array<std::optional<Curve>, 3> axes; // x, y, z; an absent axis is left alone
};

struct PropertyChannel {
    std::string path;
    std::string property;
    Curve curve;
};

struct AnimClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<TransformChannel> transforms;
    std::vector<PropertyChannel> properties;

    /// {"length": 2, "loop": true, "curves": [{"path": "", "property": "position.y",
    ///   "keys": [[0, 0], [1, 0.5]], "interp": "smooth"}, ...]}. Properties named
    /// position|rotation|scale.x|y|z are transform channels; any other name is a float
    /// property. Without "length" the clip lasts until its last key.
    static Result<AnimClip> fromJson(const std::string& name, const nlohmann::json& j);
};

} // namespace eng
