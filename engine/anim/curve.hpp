#pragma once
// A keyframe curve of one float: linear, stepped or smooth (Catmull-Rom style tangents).
#include "engine/core/status.hpp"

#include <nlohmann/json.hpp>
#include <vector>

namespace eng {

class Curve {
public:
    enum class Interp { Linear, Step, Smooth };
    struct Key {
        float time = 0, value = 0;
    };

    Curve() = default;
    Curve(std::vector<Key> keys, Interp interp = Interp::Linear);

    /// Holds the first and last values outside the keys.
    float evaluate(float t) const;
    bool empty() const { return keys_.empty(); }
    float endTime() const { return keys_.empty() ? 0.f : keys_.back().time; }
    const std::vector<Key>& keys() const { return keys_; }

    /// [[t, v], ...]; keys are sorted by time. `interp` is "linear", "step" or "smooth".
    static Result<Curve> fromJson(const nlohmann::json& keys, const std::string& interp);

private:
    std::vector<Key> keys_;
    Interp interp_ = Interp::Linear;
};

} // namespace eng
