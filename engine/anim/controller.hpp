#pragma once
// Animator controllers: parameters, layers of states with transitions, and the clips
// they play, read from assets/animation/NAME.json (comments allowed). The format is in
// docs/engine/animation.md.
#include "engine/anim/clip.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class AnimParamType { Float, Int, Bool, Trigger };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Float;
    float defaultValue = 0;
};

struct AnimCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    int param = -1;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimTransition {
    int from = -1; // -1: from any state
    int to = 0;
    bool hasExitTime = false;
    float exitTime = 1;               // normalised time of the source state
    float offset = 0;                 // normalised start time in the target state
    bool canTransitionToSelf = false; // for transitions from any state
    std::vector<AnimCondition> conditions;
};

struct AnimState {
    std::string name;
    int clip = -1; // index into the controller's clips, -1 = none
    float speed = 1;
    bool loop = false;
    float length = 1; // seconds; the clip's length when there is a clip
};

struct AnimLayer {
    std::string name;
    float defaultWeight = 1;
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int findState(const std::string& name) const;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimParam> params;
    std::vector<AnimLayer> layers;
    std::vector<AnimClip> clips;

    int findParam(const std::string& name) const;
    static Result<std::shared_ptr<const AnimatorController>> parse(const std::string& name,
                                                                   const std::string& text);
};

/// Controllers by asset name from one folder, each read once. A file that fails to
/// parse is reported once and gives no controller.
class ControllerLibrary {
public:
    explicit ControllerLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
    Result<std::shared_ptr<const AnimatorController>> get(const std::string& name);

private:
    std::filesystem::path folder_;
    std::map<std::string, Result<std::shared_ptr<const AnimatorController>>> cache_;
};

} // namespace eng
