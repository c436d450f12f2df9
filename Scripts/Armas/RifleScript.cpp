/*
 * Describes the rifle to the shared firearm code as one table of limits, hand poses and reload
 * steps, built once and shared by every rifle. Its reload starts from wherever the hands are at
 * that moment and returns them there.
 */
#include "Armas/RifleScript.hpp"

ENG_REGISTER(RifleScript)

namespace {

using P = ArmaDeFuego::Paso;

// Listed as (x, y, z, w).
eng::Quat Q(float x, float y, float z, float w) {
    // Moves w to the front, where the quaternion constructor expects it.
    return eng::Quat(w, x, y, z);
}

const ArmaDeFuego::Diferencias& Rifle() {
    // Idle, aiming and shot poses share this position, so the right hand only turns while aiming
    // and firing.
    const eng::Vec3 rPos{0.226f, -0.255f, 0.071f};
    // The same three poses share this rotation, so the left hand only shifts its position.
    const eng::Quat idleL = Q(-0.4937968f, -0.4841987f, -0.5510414f, 0.4669793f);
    const eng::Quat apuntR = Q(0.4826819f, -0.5200582f, -0.4952215f, 0.5013117f);
    const eng::Vec3 apuntLPos{0.0783f, -0.2063f, 0.3544f};
    // Common to the three reload keys: once the first is reached, the right hand keeps this
    // rotation until the leg back to pose 0.
    const eng::Quat claveR = Q(0.6886133f, -0.6767151f, -0.2570513f, -0.04234635f);
    // Static because the base class stores only a reference. Both damage bounds are 2, so each hit
    // deals exactly 2. The reload steps go from key 1 to 2 to 3 twice, with the leg from 3 to 1
    // joining the two passes. A leg lasts 1 divided by its rate and a wait lasts its own number,
    // which adds up to about 3.8 s. The last leg returns to pose 0.
    static const ArmaDeFuego::Diferencias d{10,
                                            "Municion2",
                                            120,
                                            2,
                                            2,
                                            2,
                                            true,
                                            4,
                                            {rPos,
                                             Q(0.5267063f, -0.4754186f, -0.537542f, 0.4556383f),
                                             {0.065f, -0.242f, 0.352f},
                                             idleL},
                                            {rPos, apuntR, apuntLPos, idleL},
                                            {rPos,
                                             Q(0.4574669f, -0.542371f, -0.4708817f, 0.5242406f),
                                             {0.0768f, -0.1525f, 0.3566f},
                                             idleL},
                                            false,
                                            {{{0.302f, -0.231f, 0.191f},
                                              claveR,
                                              {-0.128f, -0.669f, -0.134f},
                                              Q(-0.4937968f, -0.4841987f, -0.5510415f, 0.4669793f)},
                                             {{0.302f, -0.231f, 0.191f},
                                              claveR,
                                              {0.0371f, -0.0777f, 0.1859f},
                                              Q(-0.6793571f, -0.2512287f, 0.2940783f, -0.6235994f)},
                                             {{0.293f, -0.269f, 0.195f},
                                              claveR,
                                              {0.0261f, -0.138f, 0.1908f},
                                              Q(-0.7237587f, -0.265417f, 0.2704414f, -0.5767049f)}},
                                            {{P::Recarga},
                                             {P::Mover, 0, 1, 3},
                                             {P::Esperar, 0, 0, 0.17f},
                                             {P::Mover, 1, 2, 1},
                                             {P::Mover, 2, 3, 4},
                                             {P::Mover, 3, 1, 4},
                                             {P::Mover, 1, 2, 1},
                                             {P::Mover, 2, 3, 4},
                                             {P::Esperar, 0, 0, 0.25f},
                                             {P::Mover, 3, 0, 3}}};
    return d;
}

} // namespace

// The table comes from a function-local static, created on the first call, so it is ready when the
// base constructor binds its reference.
RifleScript::RifleScript() : ArmaDeFuego(Rifle()) {}
