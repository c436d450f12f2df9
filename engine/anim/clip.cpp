/*
 * Turns the JSON form of a clip into typed curves. Each entry is parsed as a curve first, then
 * sorted by its property name into a transform axis or a free float property. The clip's length is
 * settled last, because it may depend on the keys read. Errors come back as a status that names
 * the clip.
 */
#include "engine/anim/clip.hpp"

#include <algorithm>

namespace eng {

namespace {

bool transformKind(const std::string& base, TransformChannel::Kind& kind) {
    if (base == "position")
        kind = TransformChannel::Kind::Position;
    else if (base == "rotation")
        kind = TransformChannel::Kind::Rotation;
    else if (base == "scale")
        kind = TransformChannel::Kind::Scale;
    else
        return false;
    return true;
}

// Gathers the axes of one path and kind in a single channel, so position.x and position.y are
// applied together. The reference is good only until another channel is added, as the vector may
// move.
TransformChannel& channelFor(AnimClip& clip, const std::string& path, TransformChannel::Kind kind) {
    for (auto& c : clip.transforms)
        if (c.path == path && c.kind == kind) return c;
    clip.transforms.push_back({path, kind, {}});
    return clip.transforms.back();
}

Status addCurve(AnimClip& clip, const nlohmann::json& c) {
    if (!c.is_object() || !c.contains("property") || !c["property"].is_string())
        return Status::Error("a curve needs a \"property\"");
    std::string path = c.value("path", "");
    std::string property = c["property"].get<std::string>();
    Result<Curve> curve =
        Curve::fromJson(c.value("keys", nlohmann::json()), c.value("interp", "linear"));
    if (!curve) return Status::Error("curve '" + property + "': " + curve.status().message());

    // Splits at the last dot: "position.y" gives the position kind and axis y. A name whose front
    // part is no transform kind becomes a float property, while "position.w" is an error.
    size_t dot = property.rfind('.');
    TransformChannel::Kind kind;
    if (dot != std::string::npos && transformKind(property.substr(0, dot), kind)) {
        std::string axis = property.substr(dot + 1);
        int index = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
        if (index < 0) return Status::Error("curve '" + property + "': the axis must be x, y or z");
        // A second curve for the same path and axis replaces the first.
        channelFor(clip, path, kind).axes[size_t(index)] = curve.value();
    } else {
        clip.properties.push_back({path, property, curve.value()});
    }
    return Status::Ok();
}

} // namespace

Result<AnimClip> AnimClip::fromJson(const std::string& name, const nlohmann::json& j) {
    if (!j.is_object()) return Status::Error("clip '" + name + "' must be an object");
    AnimClip clip;
    clip.name = name;
    clip.loop = j.value("loop", false);
    float end = 0;
    if (j.contains("curves")) {
        if (!j["curves"].is_array())
            return Status::Error("clip '" + name + "': curves must be an array");
        for (const auto& c : j["curves"]) {
            if (Status s = addCurve(clip, c); !s)
                return Status::Error("clip '" + name + "': " + s.message());
        }
    }
    for (const auto& t : clip.transforms)
        for (const auto& a : t.axes)
            if (a) end = std::max(end, a->endTime());
    for (const auto& p : clip.properties)
        end = std::max(end, p.curve.endTime());
    // Without an explicit length, last keys at 0.5 and 2 give 2 seconds; a clip with no key after
    // 0 gets 1 second.
    clip.length = j.value("length", end > 0 ? end : 1.f);
    // Playback divides by the length and wraps time with it, so zero cannot be let through.
    if (!(clip.length > 0)) return Status::Error("clip '" + name + "': length must be positive");
    return clip;
}

} // namespace eng
