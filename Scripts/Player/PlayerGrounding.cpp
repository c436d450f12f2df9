/*
 * Classifies the surface under the object each frame by testing a small sphere at its position
 * against five layer masks. Start resolves the masks from layer names, and Update writes the first
 * match to Pisando, which the movement and footstep scripts read.
 */
#include "Player/PlayerGrounding.hpp"

#include "engine/core/layers.hpp"
#include "engine/physics/physics.hpp"

#include <array>
#include <utility>

ENG_REGISTER(PlayerGrounding)

void PlayerGrounding::Start() {
    TerrenoMask = eng::Layers::GetMask({"Terreno"});
    MetalMask = eng::Layers::GetMask({"Metal"});
    HojasMask = eng::Layers::GetMask({"Hojas"});
    MaderaMask = eng::Layers::GetMask({"Madera"});
    RocaMask = eng::Layers::GetMask({"Roca"});
}

void PlayerGrounding::Update() {
    // The first layer that meets the probe decides, in this order.
    const std::array<std::pair<int, int>, 5> orden = {{{TerrenoMask, Tierra},
                                                       {RocaMask, Roca},
                                                       {MetalMask, Metal},
                                                       {HojasMask, Hojas},
                                                       {MaderaMask, Madera}}};
    eng::Vec3 pies = transform().position();
    for (auto [mask, suelo] : orden) {
        if (eng::Physics::CheckSphere(pies, RadioSonda, mask)) {
            Pisando = suelo;
            return;
        }
    }
    // Reached only when no mask matched, so leaving the ground clears the last surface instead of
    // keeping it.
    Pisando = Aire;
}
