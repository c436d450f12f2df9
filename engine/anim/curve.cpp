/*
 * Samples a keyframe curve at a given time and builds one from JSON. The constructor sorts the
 * keys, and evaluate depends on that order for its end checks and its binary search. fromJson
 * passes its parsed keys through the same constructor.
 */
#include "engine/anim/curve.hpp"

#include <algorithm>

namespace eng {

Curve::Curve(std::vector<Key> keys, Interp interp) : keys_(std::move(keys)), interp_(interp) {
    // The sort is stable, so keys that share a time keep their given order and the curve jumps
    // from the first one's value to the last one's there.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // Finds the first key later than t. The two end checks above ensure there is a key on either
    // side, so i and i + 1 are valid.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float x, const Key& k) { return x < k.time; });
    size_t i = size_t(hi - keys_.begin()) - 1;
    const Key& a = keys_[i];
    const Key& b = keys_[i + 1];
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.f;
    switch (interp_) {
    case Interp::Step:
        return a.value;
    case Interp::Linear:
        return a.value + (b.value - a.value) * u;
    case Interp::Smooth:
        break;
    }
    // Hermite with slopes from the neighbouring keys; end keys get flat slopes.
    auto slope = [&](size_t k) {
        if (k == 0 || k + 1 >= keys_.size()) return 0.f;
        float dt = keys_[k + 1].time - keys_[k - 1].time;
        return dt > 0 ? (keys_[k + 1].value - keys_[k - 1].value) / dt : 0.f;
    };
    // Slopes are per unit of time, and multiplying by span makes them per unit of u. Keys (0,0),
    // (1,1), (2,4) at t = 0.5 give m0 = 0, m1 = 2 and a result of 0.5 - 0.125 * 2 = 0.25.
    float m0 = slope(i) * span, m1 = slope(i + 1) * span;
    float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.value +
           (u3 - u2) * m1;
}

Result<Curve> Curve::fromJson(const nlohmann::json& j, const std::string& interp) {
    Interp mode = Interp::Linear;
    if (interp == "step")
        mode = Interp::Step;
    else if (interp == "smooth")
        mode = Interp::Smooth;
    else if (interp != "linear")
        return Status::Error("unknown interpolation '" + interp + "'");
    if (!j.is_array() || j.empty()) return Status::Error("keys must be a non-empty array");
    std::vector<Key> keys;
    for (const auto& k : j) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            return Status::Error("a key must be [time, value]");
        keys.push_back({k[0].get<float>(), k[1].get<float>()});
    }
    return Curve(std::move(keys), mode);
}

} // namespace eng
