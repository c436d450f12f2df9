#pragma once
// A prop the player drags while holding the action button on it: it becomes a child of the
// camera with its position axes frozen, so it moves with the view; late in every frame without
// the button it goes back to its parent with its body free, and falls where it was let go.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng {
class Rigidbody;
class Transform;
} // namespace eng

class GameInput;
class LangController;
class MasterPlayer;

class ArrastreScript : public eng::Behaviour {
    ENG_COMPONENT(ArrastreScript)
public:
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    LangController* lang = nullptr;
    std::string Arrast;

    void Start() override;
    void LateUpdate() override;

    void Interaction();
    void GenerateText();

    static void Reflect(eng::ClassBuilder<ArrastreScript>& c);

private:
    eng::Rigidbody* rigid = nullptr;
    eng::Ref<eng::GameObject> originalParent;
};
