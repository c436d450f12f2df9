#pragma once
// The veteran's scene in his house (interior 2). The player is walked up to the old man and
// turned toward him; they talk; two story pictures show the village's past; the veteran
// tells of the gate on the battlefield and of the three keys: the Argentine cemetery, the
// colonial fort and the native tribe. His head turns to the player and away again (Mirar,
// DejarMirar); the player's lines come with body gestures. 24 lines, then 0.5 s and the
// hand-back. The story turns the finished flag into the notice and the objectives for the
// keys; the scene itself sets no story field.
#include "Cutscenes/CutsceneAlEntrar.hpp"

#include <vector>

namespace eng {
class HeadLookAt;
}

class StoryImagesScript;

class CutsceneVeterano : public CutsceneAlEntrar {
    ENG_COMPONENT(CutsceneVeterano)
public:
    static constexpr int N = 24;

    StoryImagesScript* story = nullptr;
    /// Entries 0 and 1 are shown.
    std::vector<eng::AssetRef> imagenesHistoria;
    eng::Color ColorDarive;
    eng::Color ColorVeterano;
    /// The veteran's figure, with a head look-at solver.
    eng::GameObject* Veterano = nullptr;
    eng::GameObject* PlayerWalkPos = nullptr;

    void Start() override;

    eng::Routine CutsceneCoroutine();
    /// The head of `solver` turns to `target`: its weight rises by `speed` per second while
    /// below 1.
    eng::Routine Mirar(eng::HeadLookAt& solver, eng::GameObject& target, float speed);
    /// The reverse: the weight falls by `speed` per second while above 0.
    eng::Routine DejarMirar(eng::HeadLookAt& solver, eng::GameObject& target, float speed);

    static void Reflect(eng::ClassBuilder<CutsceneVeterano>& c);

protected:
    int Lineas() const override { return N; }
    eng::Routine Secuencia() override { return CutsceneCoroutine(); }

private:
    void ComprobarEscena() const;
    /// Mirar (speed > 0) or DejarMirar (speed < 0) on the veteran, toward the player's camera.
    void Cabeza(float speed);
};
