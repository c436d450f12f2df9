/*
 * Starts the strike routine of QuiebraCadenasScript when the assigned stone enters the trigger,
 * and ignores every other object.
 */
#include "Puzzles/CandadoGolpeableScript.hpp"

#include "Puzzles/QuiebraCadenasScript.hpp"

#include "engine/physics/physics2d.hpp"

ENG_REGISTER(CandadoGolpeableScript)

void CandadoGolpeableScript::Reflect(eng::ClassBuilder<CandadoGolpeableScript>& c) {
    c.field("Piedra", &CandadoGolpeableScript::Piedra)
        .field("thisQuiebra", &CandadoGolpeableScript::thisQuiebra);
}

void CandadoGolpeableScript::OnTriggerEnter2D(eng::Collider2D& other) {
    if (&other.gameObject() != Piedra) return;
    // Started through thisQuiebra, so the routine runs on that script and not on this padlock.
    thisQuiebra->StartRoutine(thisQuiebra->Golpeado(Piedra->transform().position(), *Piedra));
}
