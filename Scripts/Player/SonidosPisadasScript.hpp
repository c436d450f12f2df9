#pragma once
// Footsteps: a looping clip for the ground under the feet while walking, faster when running.
#include "engine/core/reflect.hpp"

namespace eng {
class AudioSource;
}
class PlayerGrounding;
class PlayerMovement;

class SonidosPisadasScript : public eng::Behaviour {
    ENG_COMPONENT(SonidosPisadasScript)
public:
    PlayerGrounding* ground = nullptr;
    PlayerMovement* move = nullptr;
    eng::AudioSource* audioPlayer = nullptr;
    eng::AssetRef sonTierra, sonMadera, sonHojas, sonMetal, sonRoca;

    void Start() override;
    void Update() override;

    static void Reflect(eng::ClassBuilder<SonidosPisadasScript>& c);

private:
    const eng::AssetRef& ClipPara(int pisando) const;
};
