/*
 * Reads animator controllers from JSON and hands them out as shared, immutable data. Names are
 * resolved to indices while parsing, so playback never looks up a clip, a transition's target or a
 * condition's parameter by name. The helpers throw on the first problem, and the parse function
 * turns that into a status with the controller's name. The library on top reads a file once per
 * name and keeps the outcome.
 */
#include "engine/anim/controller.hpp"

#include "engine/core/log.hpp"

#include <fstream>
#include <iterator>

namespace eng {

using nlohmann::json;

namespace {

// Carries a message out of the nested readers. The parser catches it through its standard base
// class, together with the JSON library's own exceptions.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

AnimParamType paramType(const std::string& t) {
    if (t == "float") return AnimParamType::Float;
    if (t == "int") return AnimParamType::Int;
    if (t == "bool") return AnimParamType::Bool;
    if (t == "trigger") return AnimParamType::Trigger;
    throw ParseError("unknown parameter type '" + t + "'");
}

AnimCondition::Mode conditionMode(const std::string& m) {
    using M = AnimCondition::Mode;
    static const std::map<std::string, M> modes{{"if", M::If},           {"ifNot", M::IfNot},
                                                {"greater", M::Greater}, {"less", M::Less},
                                                {"equals", M::Equals},   {"notEqual", M::NotEqual}};
    auto it = modes.find(m);
    if (it == modes.end()) throw ParseError("unknown condition mode '" + m + "'");
    return it->second;
}

void readParams(AnimatorController& c, const json& j) {
    for (const auto& p : j) {
        AnimParam param;
        param.name = p.at("name").get<std::string>();
        param.type = paramType(p.value("type", "float"));
        if (p.contains("default")) {
            const json& d = p["default"];
            // A boolean default becomes 1 or 0, since parameters of every type are held as floats.
            param.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.f : 0.f) : d.get<float>();
        }
        // Lookup returns the first match, so a second parameter of the same name could never be
        // reached.
        if (c.findParam(param.name) >= 0) throw ParseError("parameter '" + param.name + "' twice");
        c.params.push_back(param);
    }
}

int clipIndex(const AnimatorController& c, const std::string& name) {
    for (size_t i = 0; i < c.clips.size(); ++i)
        if (c.clips[i].name == name) return int(i);
    return -1;
}

// The clips must already be in the controller, because loop and length are taken from them.
AnimState readState(const AnimatorController& c, const json& s) {
    AnimState st;
    st.name = s.at("name").get<std::string>();
    std::string clip = s.value("clip", st.name); // states are usually named after their clips
    st.clip = clipIndex(c, clip);
    // Only a clip named explicitly has to exist. A state whose own name matches no clip is kept
    // without one: it takes up time and can have transitions, but writes no pose.
    if (st.clip < 0 && s.contains("clip"))
        throw ParseError("state '" + st.name + "': no clip '" + clip + "'");
    st.speed = s.value("speed", 1.f);
    st.loop = s.value("loop", st.clip >= 0 ? c.clips[size_t(st.clip)].loop : false);
    // A clip's length wins over a "length" given in the state, which counts only for a state
    // without a clip and is 1 second when absent.
    st.length = st.clip >= 0 ? c.clips[size_t(st.clip)].length : s.value("length", 1.f);
    if (!(st.length > 0)) throw ParseError("state '" + st.name + "': length must be positive");
    return st;
}

int stateIndex(const AnimLayer& layer, const std::string& name) {
    int i = layer.findState(name);
    if (i < 0) throw ParseError("layer '" + layer.name + "': no state '" + name + "'");
    return i;
}

// Source and target are looked up in the layer itself, so its states must all have been read, and
// a transition cannot lead into another layer.
AnimTransition readTransition(const AnimatorController& c, const AnimLayer& layer, const json& t) {
    AnimTransition tr;
    std::string from = t.at("from").get<std::string>();
    // The word "any" is taken as the wildcard and stored as -1, so it never refers to a state of
    // that name.
    tr.from = from == "any" ? -1 : stateIndex(layer, from);
    tr.to = stateIndex(layer, t.at("to").get<std::string>());
    tr.hasExitTime = t.contains("exitTime");
    tr.exitTime = t.value("exitTime", 1.f);
    tr.offset = t.value("offset", 0.f);
    tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
    const json conditions = t.value("conditions", json::array());
    for (const auto& k : conditions) {
        AnimCondition cond;
        std::string param = k.at("param").get<std::string>();
        cond.param = c.findParam(param);
        if (cond.param < 0) throw ParseError("transition condition: no parameter '" + param + "'");
        AnimParamType type = c.params[size_t(cond.param)].type;
        bool flag = type == AnimParamType::Bool || type == AnimParamType::Trigger;
        // Bools and triggers may leave the mode out and then mean "if". For numbers that would
        // only test for non-zero, so they must say which comparison they want.
        if (!k.contains("mode") && !flag)
            throw ParseError("condition on '" + param + "' needs a mode");
        cond.mode = conditionMode(k.value("mode", "if"));
        cond.threshold = k.value("value", 0.f);
        tr.conditions.push_back(cond);
    }
    // With neither, the transition would count as ready on every frame and its source state would
    // be left at once.
    if (!tr.hasExitTime && tr.conditions.empty())
        throw ParseError("a transition needs an exit time or a condition");
    return tr;
}

AnimLayer readLayer(const AnimatorController& c, const json& l, size_t index) {
    AnimLayer layer;
    layer.name =
        l.value("name", index == 0 ? std::string("Base") : "Layer" + std::to_string(index));
    // Layer 0 ignores a weight in the file. Further layers start at 0 when none is given, so they
    // have no effect until a script raises their weight.
    layer.defaultWeight = index == 0 ? 1.f : l.value("weight", 0.f);
    for (const auto& s : l.at("states")) {
        AnimState st = readState(c, s);
        // Must run before the state is added, or it would find itself.
        if (layer.findState(st.name) >= 0) throw ParseError("state '" + st.name + "' twice");
        layer.states.push_back(st);
    }
    if (layer.states.empty()) throw ParseError("layer '" + layer.name + "' has no states");
    if (l.contains("default"))
        layer.defaultState = stateIndex(layer, l["default"].get<std::string>());
    const json transitions = l.value("transitions", json::array());
    for (const auto& t : transitions)
        layer.transitions.push_back(readTransition(c, layer, t));
    return layer;
}

} // namespace

int AnimLayer::findState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

int AnimatorController::findParam(const std::string& n) const {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == n) return int(i);
    return -1;
}

Result<std::shared_ptr<const AnimatorController>>
AnimatorController::parse(const std::string& name, const std::string& text) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    try {
        // The last two arguments keep exceptions on, which the catch below relies on, and allow
        // comments in the file.
        json j = json::parse(text, nullptr, true, true);
        // The order matters: states refer to clips and conditions refer to parameters, so both are
        // read before the layers.
        readParams(*c, j.value("parameters", json::array()));
        const json clips = j.value("clips", json::object());
        for (const auto& [clipName, clipJson] : clips.items()) {
            Result<AnimClip> clip = AnimClip::fromJson(clipName, clipJson);
            if (!clip) throw ParseError(clip.status().message());
            c->clips.push_back(std::move(clip.value()));
        }
        const json& layers = j.at("layers");
        for (size_t i = 0; i < layers.size(); ++i)
            c->layers.push_back(readLayer(*c, layers[i], i));
        if (c->layers.empty()) throw ParseError("no layers");
    } catch (const std::exception& e) {
        return Status::Error("animator controller '" + name + "': " + e.what());
    }
    return std::shared_ptr<const AnimatorController>(std::move(c));
}

// Failures are cached like successes, so a missing or broken file is read and logged once, and
// later calls get the stored error. Animators that ask for the same name share one controller.
Result<std::shared_ptr<const AnimatorController>> ControllerLibrary::get(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    auto file = folder_ / (name + ".json");
    std::ifstream in(file);
    Result<std::shared_ptr<const AnimatorController>> result =
        Status::Error("animator controller '" + name + "': cannot read " + file.string());
    if (in) {
        std::string text((std::istreambuf_iterator<char>(in)), {});
        result = AnimatorController::parse(name, text);
        if (!result) result = Status::Error(file.string() + ": " + result.status().message());
    }
    if (!result) Log::error(result.status().message());
    cache_.emplace(name, result);
    return result;
}

} // namespace eng
