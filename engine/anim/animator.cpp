/*
 * Runs a state machine per layer and writes the sampled curves into the object's hierarchy. The
 * controller data is shared and const; what changes per object lives here, in layer states,
 * parameter values and clip bindings, indexed in step with the controller's layers, parameters and
 * clips. AnimationSystem calls the update, which first moves time and fires transitions on all
 * layers, then applies the layers from the bottom up. Scripts steer it between updates through
 * parameters, or by jumping straight to a state.
 */
#include "engine/anim/animator.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/core/log.hpp"

#include <cmath>

namespace eng {

void Animator::Reflect(ClassBuilder<Animator>& c) {
    c.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable);
}
ENG_REGISTER(Animator)

void Animator::Prepare() {
    ensureController();
}

void Animator::OnEnable() {
    if (auto* sys = engine().system<AnimationSystem>())
        sys->add(*this);
    else
        warnOnce("Animator: no AnimationSystem in the engine; animators do not run");
}

void Animator::OnDisable() {
    if (auto* sys = engine().system<AnimationSystem>()) sys->remove(*this);
    // Disabling the component keeps the state; deactivating the object forgets it unless
    // asked to keep it.
    if (!gameObject().activeInHierarchy() && !keepStateOnDisable) reset();
}

// Each distinct text is logged once per animator, so a problem met again every frame does not
// flood the log.
void Animator::warnOnce(const std::string& message) const {
    if (warned_.insert(message).second) Log::warning(message);
}

// Loads the named asset on first need and tries only once: loadTried_ keeps a failed load from
// being repeated each frame. An empty name does not count as a try, so a name assigned later still
// loads.
bool Animator::ensureController() {
    if (ctrl_) return true;
    if (loadTried_ || controller.empty()) return false;
    loadTried_ = true;
    auto* sys = engine().system<AnimationSystem>();
    if (!sys) return false;
    auto c = sys->controllers().get(controller.name);
    if (!c) return false; // reported by the library
    setController(c.value());
    return true;
}

void Animator::setController(const std::string& assetName) {
    controller.name = assetName;
    ctrl_.reset();
    loadTried_ = false;
    // Emptied before the load, so if it fails the animator has no layers and the queries fall back
    // to their empty results.
    layers_.clear();
    params_.clear();
    ensureController();
}

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    ctrl_ = std::move(c);
    // Set even for a null controller; otherwise the next update would load the asset named in the
    // field instead.
    loadTried_ = true;
    // One unbound entry per clip. Old bindings point at channels inside the previous controller
    // and must not outlive it.
    bound_.assign(ctrl_ ? ctrl_->clips.size() : 0, BoundClip{});
    reset();
}

// Rebuilds both arrays in the controller's order, which is what lets a layer or parameter index
// found there be used here unchecked.
void Animator::reset() {
    layers_.clear();
    params_.clear();
    if (!ctrl_) return;
    for (const AnimLayer& l : ctrl_->layers)
        layers_.push_back({l.defaultState, 0.0, l.defaultWeight});
    for (const AnimParam& p : ctrl_->params)
        params_.push_back(p.defaultValue);
}

// ---- playing and queries -------------------------------------------------------------------

void Animator::play(const std::string& state, int layer, float normalizedTime) {
    if (!gameObject().activeInHierarchy()) {
        Log::warning("Animator.play('" + state + "'): the object '" + name() + "' is inactive");
        return;
    }
    if (!ensureController()) {
        warnOnce("Animator on '" + name() + "' has no controller");
        return;
    }
    if (layer >= int(layers_.size())) {
        Log::warning("Animator.play('" + state + "'): invalid layer " + std::to_string(layer));
        return;
    }
    int found = -1;
    // A negative layer searches from layer 0 upwards and takes the number of the first hit. A
    // layer given by number is tried alone, because the break ends the loop after its miss.
    for (int l = layer < 0 ? 0 : layer; l < int(layers_.size()) && found < 0; ++l) {
        found = ctrl_->layers[size_t(l)].findState(state);
        if (found >= 0) layer = l;
        if (layer >= 0 && found < 0) break;
    }
    if (found < 0) {
        Log::warning("Animator.play: state '" + state + "' could not be found (object '" + name() +
                     "')");
        return;
    }
    LayerState& ls = layers_[size_t(layer)];
    ls.state = found;
    // The start is a fraction of the state's length: 0.5 in a state of 2 seconds starts at 1
    // second.
    ls.time = double(normalizedTime) * ctrl_->layers[size_t(layer)].states[size_t(found)].length;
}

// The bounds check behind the state queries. Null stands for no controller or an invalid layer,
// which callers turn into an empty name, false or 0.
const AnimState* Animator::stateOf(int layer) const {
    if (!ctrl_ || layer < 0 || layer >= int(layers_.size())) return nullptr;
    return &ctrl_->layers[size_t(layer)].states[size_t(layers_[size_t(layer)].state)];
}

std::string Animator::currentStateName(int layer) const {
    const AnimState* s = stateOf(layer);
    return s ? s->name : std::string();
}

std::string Animator::currentClipName(int layer) const {
    const AnimState* s = stateOf(layer);
    if (!s) return {};
    return s->clip >= 0 ? ctrl_->clips[size_t(s->clip)].name : s->name;
}

bool Animator::isInState(const std::string& state, int layer) const {
    const AnimState* s = stateOf(layer);
    return s && s->name == state;
}

float Animator::normalizedTime(int layer) const {
    const AnimState* s = stateOf(layer);
    // The division relies on a positive length, which the controller parser enforces.
    return s ? float(layers_[size_t(layer)].time / s->length) : 0.f;
}

bool Animator::isFinished(int layer) const {
    const AnimState* s = stateOf(layer);
    return s && !s->loop && normalizedTime(layer) >= 1.f;
}

float Animator::layerWeight(int layer) const {
    if (layer < 0 || layer >= int(layers_.size())) return 0;
    return layers_[size_t(layer)].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
    ensureController();
    if (layer < 0 || layer >= int(layers_.size())) {
        warnOnce("Animator.setLayerWeight: invalid layer " + std::to_string(layer));
        return;
    }
    layers_[size_t(layer)].weight = weight;
}

// ---- parameters ----------------------------------------------------------------------------

int Animator::param(const std::string& n) const {
    int i = ctrl_ ? ctrl_->findParam(n) : -1;
    if (i < 0) warnOnce("Animator on '" + name() + "': parameter '" + n + "' does not exist");
    return i;
}

// Every parameter type is stored as a float: bools and triggers as 0 or 1, ints converted. An
// unknown name warns once and changes nothing.
void Animator::setParam(const std::string& n, float v) {
    ensureController();
    int i = param(n);
    if (i >= 0) params_[size_t(i)] = v;
}

void Animator::setBool(const std::string& n, bool v) {
    setParam(n, v ? 1.f : 0.f);
}
void Animator::setInt(const std::string& n, int v) {
    setParam(n, float(v));
}
void Animator::setFloat(const std::string& n, float v) {
    setParam(n, v);
}
void Animator::setTrigger(const std::string& n) {
    setParam(n, 1.f);
}
void Animator::resetTrigger(const std::string& n) {
    setParam(n, 0.f);
}
bool Animator::getBool(const std::string& n) const {
    int i = param(n);
    return i >= 0 && params_[size_t(i)] != 0;
}
int Animator::getInt(const std::string& n) const {
    int i = param(n);
    // Rounds to the nearest whole number, so a stored 2.6 reads as 3.
    return i >= 0 ? int(std::lround(params_[size_t(i)])) : 0;
}
float Animator::getFloat(const std::string& n) const {
    int i = param(n);
    return i >= 0 ? params_[size_t(i)] : 0.f;
}
bool Animator::hasParameter(const std::string& n) const {
    return ctrl_ && ctrl_->findParam(n) >= 0;
}

// ---- the frame update ------------------------------------------------------------------------

void Animator::update(float dt) {
    if (!ensureController()) return;
    double d = double(dt) * speed;
    // Layers advance in ascending order and share the parameters, so a trigger used up by layer 0
    // is already 0 when layer 1 tests it. Applying starts only after all have advanced, and the
    // same order lets higher layers blend over lower ones.
    for (size_t l = 0; l < layers_.size(); ++l)
        advanceLayer(l, d);
    for (size_t l = 0; l < layers_.size(); ++l)
        applyLayer(l);
}

// All conditions must hold. An empty list holds too, which is how a transition with only an exit
// time can fire.
bool Animator::conditionsHold(const AnimTransition& t) const {
    using M = AnimCondition::Mode;
    for (const AnimCondition& c : t.conditions) {
        float v = params_[size_t(c.param)];
        bool ok = false;
        switch (c.mode) {
        case M::If:
            ok = v != 0;
            break;
        case M::IfNot:
            ok = v == 0;
            break;
        case M::Greater:
            ok = v > c.threshold;
            break;
        case M::Less:
            ok = v < c.threshold;
            break;
        case M::Equals:
            ok = v == c.threshold;
            break;
        case M::NotEqual:
            ok = v != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::transitionReady(const AnimTransition& t, const LayerState& ls, double nt) const {
    // A negative source means any state; it is refused only when it would re-enter the current
    // state without permission. Otherwise the source must be the current state.
    if (t.from < 0 ? (!t.canTransitionToSelf && t.to == ls.state) : t.from != ls.state)
        return false;
    // The exit time is compared with the unwrapped time: in a looping state at 1.2, an exit time
    // of 0.75 has already passed, while 2 waits for the second loop to end.
    return (!t.hasExitTime || nt >= t.exitTime) && conditionsHold(t);
}

void Animator::advanceLayer(size_t l, double dt) {
    const AnimLayer& layer = ctrl_->layers[l];
    LayerState& ls = layers_[l];
    const AnimState& st = layer.states[size_t(ls.state)];
    // With a negative speed the state plays backwards and stops at its start, since time is held
    // at 0 or above.
    ls.time = std::max(0.0, ls.time + dt * st.speed);
    double nt = ls.time / st.length;
    // Transitions from any state come first, then the current state's, in file order;
    // at most one fires per layer and frame.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimTransition& t : layer.transitions) {
            // Pass 0 lets through only transitions from any state, pass 1 only those with a named
            // source.
            if ((t.from < 0) != (pass == 0) || !transitionReady(t, ls, nt)) continue;
            // Triggers are cleared only when a transition that tests them fires. Until then a set
            // trigger stays pending across frames.
            for (const AnimCondition& c : t.conditions)
                if (ctrl_->params[size_t(c.param)].type == AnimParamType::Trigger)
                    params_[size_t(c.param)] = 0;
            ls.state = t.to;
            // An offset of 0.25 into a state of 2 seconds starts it at 0.5 seconds. Time left over
            // from the old state is dropped.
            ls.time = double(t.offset) * layer.states[size_t(t.to)].length;
            return;
        }
    }
}

// Resolves a clip's paths and properties on first use and keeps the result. The flag is set before
// the lookups, so a missing target is skipped from then on, not searched for each frame; an object
// added under that path later is picked up only after the controller is set again. The stored
// channel and curve pointers stay valid because ctrl_ shares ownership of the controller.
Animator::BoundClip& Animator::bind(int clipIndex) {
    BoundClip& b = bound_[size_t(clipIndex)];
    if (b.bound) return b;
    b.bound = true;
    const AnimClip& clip = ctrl_->clips[size_t(clipIndex)];
    auto targetOf = [&](const std::string& path) -> GameObject* {
        Transform* t = path.empty() ? &transform() : transform().find(path);
        if (!t)
            warnOnce("Animator on '" + name() + "': clip '" + clip.name + "' animates '" + path +
                     "', which is not there");
        return t ? &t->gameObject() : nullptr;
    };
    for (const TransformChannel& ch : clip.transforms)
        if (GameObject* g = targetOf(ch.path)) b.transforms.push_back({g, &ch});
    for (const PropertyChannel& ch : clip.properties) {
        GameObject* g = targetOf(ch.path);
        if (!g) continue;
        PropertyAccess access = AnimProperties::bind(ch.property, *g);
        if (!access) {
            warnOnce("Animator on '" + name() + "': clip '" + clip.name + "' animates property '" +
                     ch.property + "', which '" + g->name() + "' does not have");
            continue;
        }
        b.properties.push_back({g, std::move(access), &ch.curve});
    }
    return b;
}

namespace {

// An axis without a curve keeps its base value, so a clip that moves only y leaves x and z as they
// were.
Vec3 sampleAxes(const TransformChannel& ch, Vec3 base, float t) {
    for (size_t a = 0; a < 3; ++a)
        if (ch.axes[a]) base[int(a)] = ch.axes[a]->evaluate(t);
    return base;
}

} // namespace

// Blends from the pose the joint has now, which includes what lower layers wrote this frame. With
// weight 0.25, a current x of 2 and a sampled x of 6 give 3.
void Animator::applyChannel(BoundTransform& bt, float t, float w) {
    using K = TransformChannel::Kind;
    Transform& tr = bt.target->transform();
    const TransformChannel& ch = *bt.channel;
    switch (ch.kind) {
    case K::Position: {
        Vec3 cur = tr.localPosition();
        tr.setLocalPosition(glm::mix(cur, sampleAxes(ch, cur, t), w));
        break;
    }
    case K::Scale: {
        Vec3 cur = tr.localScale();
        tr.setLocalScale(glm::mix(cur, sampleAxes(ch, cur, t), w));
        break;
    }
    case K::Rotation: {
        // Decomposing a rotation into Euler angles is ambiguous; while nobody else turned
        // the joint, the angles last written are the base for the axes this clip leaves alone.
        Quat cur = tr.localRotation();
        bool ours = bt.written && math::angle(cur, bt.lastRotation) < 0.01f;
        Vec3 euler = sampleAxes(ch, ours ? bt.lastEuler : tr.localEulerAngles(), t);
        Quat q = math::fromEuler(euler);
        tr.setLocalRotation(w >= 1 ? q : math::slerp(cur, q, w));
        // Only a full-weight write leaves the joint at exactly these angles. After a partial blend
        // the rotation lies between the two, so the next frame must read the angles from the joint
        // again.
        bt.written = w >= 1;
        bt.lastEuler = euler;
        bt.lastRotation = tr.localRotation();
        break;
    }
    }
}

void Animator::applyLayer(size_t l) {
    // The bottom layer applies at full weight whatever weight is stored for it; the others are
    // clamped to 0 to 1.
    float w = l == 0 ? 1.f : math::clamp01(layers_[l].weight);
    const AnimState& st = ctrl_->layers[l].states[size_t(layers_[l].state)];
    if (w <= 0 || st.clip < 0) return;
    const AnimClip& clip = ctrl_->clips[size_t(st.clip)];
    double time = layers_[l].time;
    // The state's loop flag decides here, not the clip's. At 5.5 seconds in a clip of 2 seconds, a
    // looping state samples 1.5 and any other holds the end at 2.
    float t =
        float(st.loop ? std::fmod(time, double(clip.length)) : std::min(time, double(clip.length)));
    BoundClip& b = bind(st.clip);
    for (BoundTransform& bt : b.transforms)
        if (bt.target) applyChannel(bt, t, w);
    for (const BoundProperty& bp : b.properties) {
        if (!bp.target) continue;
        float v = bp.curve->evaluate(t);
        // Blending needs the current value, so a property without a getter takes the sampled value
        // unblended.
        if (w < 1 && bp.access.get) v = math::lerpUnclamped(bp.access.get(), v, w);
        bp.access.set(v);
    }
}

} // namespace eng
