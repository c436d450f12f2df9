// The player hub's scripted moves: the hand reach request (and, with their own issue, the
// navigation walk, the turn, the head look-at and the scare effects).
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"

void MasterPlayer::NuevaInteraccionManos(eng::Transform& ubicacion, bool persistente,
                                         bool rotarMano) {
    ik->NuevaInteraccion(ubicacion, persistente);
    if (rotarMano) ik->rotarManos = true;
    StartRoutine(EsperarManos());
}

eng::Routine MasterPlayer::EsperarManos() {
    ray->PuedeInteractuar = false;
    co_await eng::NextFrame();
    const bool derecha = ik->RHandState == 1;
    ray->PuedeInteractuar = false;
    move->canRun = false;
    const float velocidad = move->baseSpeed;
    move->baseSpeed = velocidad / 3;
    while ((derecha ? ik->RHandState : ik->LHandState) != 0)
        co_await eng::NextFrame();
    co_await eng::NextFrame();
    ray->PuedeInteractuar = true;
    move->canRun = true;
    move->baseSpeed = velocidad;
    ik->rotarManos = false;
}
