/*
 * Fills in the table of limits, hand poses and reload steps that the shared firearm code plays
 * back; no behaviour is added here. The table is built on the first construction and shared by
 * every revolver.
 */
#include "Armas/RevolverScript.hpp"

ENG_REGISTER(RevolverScript)

namespace {

using P = ArmaDeFuego::Paso;

// Listed as (x, y, z, w).
eng::Quat Q(float x, float y, float z, float w) {
    // The quaternion constructor takes w first, so the listed order is rearranged here.
    return eng::Quat(w, x, y, z);
}

std::vector<P> Recarga() {
    // Pose 0 is the aiming pose for this weapon, because its table sets recargaDesdeApuntado.
    std::vector<P> pasos = {
        {P::Mover, 0, 1, 4}, {P::Recarga}, {P::Mover, 1, 2, 4}, {P::Mover, 2, 3, 4}};
    // Eleven legs between keys 3 and 4, ending on key 4: the left hand turns the cylinder.
    for (int i = 0; i < 11; ++i)
        pasos.push_back(i % 2 == 0 ? P{P::Mover, 3, 4, 5} : P{P::Mover, 4, 3, 5});
    // Starts from key 4, where the loop must therefore end; an even number of legs would stop at
    // key 3 and make the left hand jump.
    pasos.push_back({P::Mover, 4, 5, 4});
    pasos.push_back({P::Mover, 5, 0, 4});
    return pasos;
}

const ArmaDeFuego::Diferencias& Revolver() {
    const eng::Quat apuntR = Q(0.4503165f, -0.5497838f, -0.5365411f, 0.4550566f);
    // The shot pose reuses both aiming positions, so the kick only turns the hands.
    const eng::Vec3 apuntRPos{0.16f, -0.124f, 0.218f}, apuntLPos{0.08f, -0.155f, 0.225f};
    // Keys 3 and 4 share these rotations and the right hand's position, so only the left hand
    // travels between them.
    const eng::Quat tercera = Q(0.6282945f, -0.7185165f, -0.2980204f, 0.0128038f);
    const eng::Quat terceraL = Q(0.2332774f, 0.290306f, 0.05917137f, 0.9261765f);
    const eng::Quat primeraL = Q(0.7214416f, 0.007481958f, 0.6917417f, 0.03097712f);
    // Static because the base class keeps a reference to the table, which must outlive each
    // weapon. The values follow the member order of Diferencias.
    static const ArmaDeFuego::Diferencias d{
        6,
        "Municion1",
        70,
        1,
        2,
        1,
        false,
        2.5f,
        {{0.1597f, -0.1236f, 0.2591f},
         Q(0.5158514f, -0.4592509f, -0.6158162f, 0.3791522f),
         {0.076f, -0.154f, 0.269f},
         Q(-0.5217279f, -0.5980359f, -0.5321605f, -0.2948869f)},
        {apuntRPos, apuntR, apuntLPos, Q(-0.4498428f, -0.6567803f, -0.452434f, -0.4019759f)},
        {apuntRPos, Q(0.3783621f, -0.6228332f, -0.4496891f, 0.5164309f), apuntLPos,
         Q(-0.3857104f, -0.7162704f, -0.3507384f, -0.4638607f)},
        true,
        {{{0.146f, -0.123f, 0.19f},
          Q(0.4445528f, -0.7120722f, -0.4654948f, -0.2804293f),
          {-0.142f, -0.615f, -0.073f},
          primeraL},
         {{0.209f, -0.157f, 0.18f},
          Q(0.7086953f, -0.6184314f, -0.3265673f, -0.09299103f),
          {-0.142f, -0.781f, -0.073f},
          primeraL},
         {{0.243f, -0.157f, 0.197f}, tercera, {0.0613f, -0.2059f, 0.1334f}, terceraL},
         {{0.243f, -0.157f, 0.197f}, tercera, {0.0219f, -0.2059f, 0.1359f}, terceraL},
         {{0.2668f, -0.157f, 0.2053f},
          Q(0.6033477f, -0.6340075f, -0.4800856f, -0.05936268f),
          {-0.173f, -0.243f, 0.128f},
          Q(0.4504266f, 0.6414161f, 0.2430379f, 0.571519f)}},
        Recarga()};
    return d;
}

} // namespace

RevolverScript::RevolverScript() : ArmaDeFuego(Revolver()) {}
