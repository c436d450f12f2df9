/*
 * Lets the player cross by rope to newPos, with the blackscreen run before and after the move.
 * Interaction checks the position and the rope, shows the prompt and starts Cruzar on a press;
 * Cruzar holds the player still, teleports and then gives control back.
 */
#include "Interiores/PasarCuerdaScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/BlackscreenScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(PasarCuerdaScript)

void PasarCuerdaScript::Reflect(eng::ClassBuilder<PasarCuerdaScript>& c) {
    c.field("master", &PasarCuerdaScript::master)
        .field("input", &PasarCuerdaScript::input)
        .field("black", &PasarCuerdaScript::black)
        .field("XMinimo", &PasarCuerdaScript::XMinimo)
        .field("YMinimo", &PasarCuerdaScript::YMinimo)
        .field("ZMinimo", &PasarCuerdaScript::ZMinimo)
        .field("Cuerda", &PasarCuerdaScript::Cuerda)
        .field("newPos", &PasarCuerdaScript::newPos)
        .field("tirarCuerda", &PasarCuerdaScript::tirarCuerda, eng::Optional)
        .method("Interaction", &PasarCuerdaScript::Interaction);
}

bool PasarCuerdaScript::PasoLaEsquina() const {
    eng::Vec3 p = master->transform().position();
    // All three coordinates must be strictly beyond the minimum; standing exactly on one of them
    // does not count.
    return p.x > XMinimo && p.y > YMinimo && p.z > ZMinimo;
}

void PasarCuerdaScript::Interaction() {
    PlayerRaycast& ray = *master->ray;
    if (!PasoLaEsquina() || !Cuerda->EnInventario) {
        ray.NoInteraccion();
        return;
    }
    ray.CrosshairRojo();
    input->GenerateText();
    // Written before the press is tested, so the prompt shows while the player is only looking.
    ray.InfoText->text = input->InteractText;
    if (!input->clickOnce) return;
    StartRoutine(Cruzar());
    ray.NoInteraccion();
}

eng::Routine PasarCuerdaScript::Cruzar() {
    master->DesactivarCamMov();
    // No flag in this class marks a crossing in progress, so switching interaction off is what
    // holds back a second press.
    master->DesactivarInteraccion(false);
    black->BlackState = 1;
    black->Correr();
    if (tirarCuerda) tirarCuerda->play();
    co_await eng::Seconds(1.25f);
    // The move comes 1.25 s after the first blackscreen run starts and 0.75 s before the second.
    master->Teletransportar(newPos->transform());
    co_await eng::Seconds(0.75f);
    black->BlackState = 2;
    black->Correr();
    co_await eng::Seconds(1.25f);
    // Control returns 1.25 + 0.75 + 1.25 = 3.25 s after the crossing began.
    master->ActivarCamMov();
    master->ActivarInteraccion();
}
