/*
 * Keeps one audio source playing the clip that matches the ground while the player moves, and
 * stops it at rest or in the air. Start finds the source and the ground probe on its own object.
 * Each Update then reads the state left by PlayerMovement and PlayerGrounding, chooses a clip
 * through ClipPara and sets the pitch.
 */
#include "Player/SonidosPisadasScript.hpp"

#include "Player/PlayerGrounding.hpp"
#include "Player/PlayerMovement.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"

ENG_REGISTER(SonidosPisadasScript)

void SonidosPisadasScript::Reflect(eng::ClassBuilder<SonidosPisadasScript>& c) {
    // ground and audioPlayer may be left unset because Start overwrites both; move is not looked
    // up there and must be assigned.
    c.field("ground", &SonidosPisadasScript::ground, eng::Private | eng::Optional)
        .field("move", &SonidosPisadasScript::move)
        .field("audioPlayer", &SonidosPisadasScript::audioPlayer, eng::Private | eng::Optional)
        .field("sonTierra", &SonidosPisadasScript::sonTierra, eng::Optional)
        .field("sonMadera", &SonidosPisadasScript::sonMadera, eng::Optional)
        .field("sonHojas", &SonidosPisadasScript::sonHojas, eng::Optional)
        .field("sonMetal", &SonidosPisadasScript::sonMetal, eng::Optional)
        .field("sonRoca", &SonidosPisadasScript::sonRoca, eng::Optional);
}

void SonidosPisadasScript::Start() {
    audioPlayer = get<eng::AudioSource>();
    ground = get<PlayerGrounding>();
    if (!audioPlayer || !ground)
        eng::Log::error("ERROR, las pisadas de '" + gameObject().name() +
                        "' necesitan un AudioSource y un PlayerGrounding en el mismo objeto");
}

const eng::AssetRef& SonidosPisadasScript::ClipPara(int pisando) const {
    switch (pisando) {
    case PlayerGrounding::Madera:
        return sonMadera;
    case PlayerGrounding::Hojas:
        return sonHojas;
    case PlayerGrounding::Metal:
        return sonMetal;
    case PlayerGrounding::Roca:
        return sonRoca;
    // Tierra lands here, as does any value without its own case. Aire does not, since Update stops
    // the sound before asking for a clip.
    default:
        return sonTierra;
    }
}

void SonidosPisadasScript::Update() {
    if (!audioPlayer || !ground) return; // reported at Start
    eng::AudioSource& fuente = *audioPlayer;
    if ((!move->isWalking && !move->isRunning) || ground->Pisando == PlayerGrounding::Aire) {
        if (fuente.isPlaying()) fuente.stop();
    } else {
        const eng::AssetRef& clip = ClipPara(ground->Pisando);
        fuente.setClip(clip); // another surface stops the old sound
        // Started only when silent, so on an unchanged surface the clip runs on instead of
        // restarting each frame.
        if (!fuente.isPlaying()) fuente.play();
    }
    fuente.pitch = move->isRunning ? 2.f : 1.f;
}
