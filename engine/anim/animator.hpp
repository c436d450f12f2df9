#pragma once
// Plays an animator controller on an object: one current state per layer, switched at
// once (no blending between states), parameters that drive transitions, and layer
// weights that blend a layer's channels over the layers below it.
#include "engine/anim/controller.hpp"
#include "engine/anim/properties.hpp"
#include "engine/core/reflect.hpp"

#include <memory>
#include <set>

namespace eng {

class Animator : public Behaviour {
    ENG_COMPONENT(Animator)
public:
    AssetRef controller;       // assets/animation/NAME.json
    float speed = 1;           // 0 freezes every layer
    bool unscaledTime = false; // runs on real time (animates while the game is paused)
    /// When the object is deactivated: keep state and parameters (true) or start again
    /// from the default states and parameters on the next activation (false).
    bool keepStateOnDisable = false;

    static void Reflect(ClassBuilder<Animator>& c);

    /// Switches a layer to a state at once. Layer -1 picks the first layer that has the
    /// state. Unknown states warn; an inactive object's animator warns and does nothing.
    void play(const std::string& state, int layer = 0, float normalizedTime = 0);

    void setBool(const std::string& name, bool v);
    void setInt(const std::string& name, int v);
    void setFloat(const std::string& name, float v);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getBool(const std::string& name) const;
    int getInt(const std::string& name) const;
    float getFloat(const std::string& name) const;
    bool hasParameter(const std::string& name) const;

    int layerCount() const { return int(layers_.size()); }
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    std::string currentStateName(int layer = 0) const;
    /// The clip of the current state (the state's name when it has no clip).
    std::string currentClipName(int layer = 0) const;
    bool isInState(const std::string& state, int layer = 0) const;
    /// Seconds in the state divided by its length; grows past 1 (a looping state counts
    /// its loops in the integer part).
    float normalizedTime(int layer = 0) const;
    /// A non-looping state that has reached its end.
    bool isFinished(int layer = 0) const;

    /// Default states, weights and parameters again.
    void reset();
    /// Replaces the controller (by asset name, or directly); state and parameters restart.
    void setController(const std::string& assetName);
    void setController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controllerData() const { return ctrl_.get(); }

    /// Advances the layers by dt (already scaled by the clock choice) and writes the pose.
    void update(float dt);

    void Prepare() override; // reads the controller asset
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int state = 0;
        double time = 0; // seconds in the state
        float weight = 1;
    };
    // A clip's channels bound to objects and properties of this animator's hierarchy.
    struct BoundTransform {
        Ref<GameObject> target;
        const TransformChannel* channel;
        bool written = false;
        Vec3 lastEuler{0};
        Quat lastRotation{1, 0, 0, 0};
    };
    struct BoundProperty {
        Ref<GameObject> target;
        PropertyAccess access;
        const Curve* curve;
    };
    struct BoundClip {
        bool bound = false;
        std::vector<BoundTransform> transforms;
        std::vector<BoundProperty> properties;
    };

    bool ensureController();
    const AnimState* stateOf(int layer) const;
    int param(const std::string& name) const;
    void setParam(const std::string& name, float v);
    void advanceLayer(size_t layer, double dt);
    bool conditionsHold(const AnimTransition& t) const;
    bool transitionReady(const AnimTransition& t, const LayerState& ls, double nt) const;
    void applyLayer(size_t layer);
    void applyChannel(BoundTransform& bt, float t, float w);
    BoundClip& bind(int clip);
    void warnOnce(const std::string& message) const;

    std::shared_ptr<const AnimatorController> ctrl_;
    bool loadTried_ = false;
    std::vector<LayerState> layers_;
    std::vector<float> params_;
    std::vector<BoundClip> bound_;
    mutable std::set<std::string> warned_;
};

} // namespace eng
