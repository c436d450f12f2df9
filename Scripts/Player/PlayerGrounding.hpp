/*
 * Declares the ground probe, whose result is a plain int holding one of the Suelo values.
 */
#pragma once
// What kind of ground is under the player's feet.
#include "engine/core/reflect.hpp"

class PlayerGrounding : public eng::Behaviour {
    ENG_COMPONENT(PlayerGrounding)
public:
    // Aire must stay 0 with every surface above it, because PlayerMovement takes Pisando > 0 to
    // mean the player is standing on something.
    enum Suelo { Aire = 0, Madera = 1, Hojas = 2, Metal = 3, Roca = 4, Tierra = 5 };
    static constexpr float RadioSonda = 0.25f;

    /// 0 in the air, 1 wood, 2 leaves, 3 metal, 4 rock, 5 earth.
    int Pisando = 0;
    // Zero until Start fills them, so Update's probes mean something only after Start has run.
    int TerrenoMask = 0, MetalMask = 0, HojasMask = 0, MaderaMask = 0, RocaMask = 0;

    void Start() override;
    void Update() override;

    static void Reflect(eng::ClassBuilder<PlayerGrounding>& c) {
        c.field("Pisando", &PlayerGrounding::Pisando)
            .field("TerrenoMask", &PlayerGrounding::TerrenoMask, eng::Private)
            .field("MetalMask", &PlayerGrounding::MetalMask, eng::Private)
            .field("HojasMask", &PlayerGrounding::HojasMask, eng::Private)
            .field("MaderaMask", &PlayerGrounding::MaderaMask, eng::Private)
            .field("RocaMask", &PlayerGrounding::RocaMask, eng::Private);
    }
};
