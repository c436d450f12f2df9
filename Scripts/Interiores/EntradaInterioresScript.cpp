#include "Interiores/EntradaInterioresScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/PrefsManager.hpp"
#include "Controllers/SaveController.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/BlackscreenScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(EntradaInterioresScript)

void EntradaInterioresScript::Reflect(eng::ClassBuilder<EntradaInterioresScript>& c) {
    using eng::Optional;
    c.field("puedeEntrar", &EntradaInterioresScript::puedeEntrar)
        .field("master", &EntradaInterioresScript::master)
        .field("input", &EntradaInterioresScript::input)
        .field("black", &EntradaInterioresScript::black)
        .field("prefs", &EntradaInterioresScript::prefs)
        .field("Sonido", &EntradaInterioresScript::Sonido, Optional)
        .field("PuntoIda", &EntradaInterioresScript::PuntoIda)
        .field("save", &EntradaInterioresScript::save, Optional)
        .field("GUARDAR", &EntradaInterioresScript::GUARDAR)
        .field("AclararOscurecer", &EntradaInterioresScript::AclararOscurecer)
        .field("ObjetoDesactivar", &EntradaInterioresScript::ObjetoDesactivar, Optional)
        .field("ObjetoActivar", &EntradaInterioresScript::ObjetoActivar, Optional)
        .field("Lamparas", &EntradaInterioresScript::Lamparas, Optional)
        .field("EntradaSalidaOtro", &EntradaInterioresScript::EntradaSalidaOtro)
        .field("LamparaPoint", &EntradaInterioresScript::LamparaPoint, Optional)
        .field("ID_Ubicacion", &EntradaInterioresScript::ID_Ubicacion)
        .field("MusicaReproducir", &EntradaInterioresScript::MusicaReproducir, Optional)
        .method("Interaction", &EntradaInterioresScript::Interaction)
        .method("SetLamparas", &EntradaInterioresScript::SetLamparas)
        .check(&EntradaInterioresScript::Comprobar);
}

std::string EntradaInterioresScript::Comprobar(const EntradaInterioresScript& d) {
    if (d.Lamparas.size() != 0 && d.Lamparas.size() != 2)
        return eng::str("Lamparas holds ", d.Lamparas.size(), " lamps, not 0 or 2");
    if (d.save && d.ID_Ubicacion > 0) {
        const auto& interiores = d.save->Interiores;
        if (size_t(d.ID_Ubicacion) >= interiores.size() || !interiores[size_t(d.ID_Ubicacion)])
            return eng::str("ID_Ubicacion ", d.ID_Ubicacion,
                            " has no entry in the saver's Interiores");
    }
    return {};
}

void EntradaInterioresScript::Interaction() {
    PlayerRaycast& ray = *master->ray;
    if (!puedeEntrar) {
        ray.NoInteraccion();
        return;
    }
    ray.CrosshairPuerta();
    input->GenerateText();
    const std::string* prompts[] = {&input->InteractEnter, &input->InteractExit,
                                    &input->InteractText};
    bool conPrompt = EntradaSalidaOtro >= 0 && EntradaSalidaOtro < 3;
    ray.InfoText->text = conPrompt ? *prompts[EntradaSalidaOtro] : std::string();
    if (!input->clickOnce) return;
    if (Sonido) Sonido->play();
    puedeEntrar = false;
    StartRoutine(TeletransporteCoroutine());
}

eng::Routine EntradaInterioresScript::TeletransporteCoroutine() {
    black->BlackState = 1;
    black->Correr();
    master->DesactivarCamMov();
    master->ray->NoInteraccion();
    if (ObjetoActivar) ObjetoActivar->SetActive(true);
    co_await eng::Seconds(EsperaNegro);
    Llegar();
    co_await eng::Seconds(EsperaLlegada);
    black->BlackState = 2;
    black->Correr();
    co_await eng::Seconds(EsperaClaro);
    if (ObjetoDesactivar) ObjetoDesactivar->SetActive(false);
    master->ActivarCamMov();
    puedeEntrar = true;
}

// Everything that happens on the far side while the screen is black; the save comes last,
// so it records the arrival.
void EntradaInterioresScript::Llegar() {
    if (MusicaReproducir) MusicaReproducir->play();
    master->Teletransportar(PuntoIda->transform());
    master->NuevaUbicacion(ID_Ubicacion);
    Brillo();
    if (!Lamparas.empty() && LamparaPoint) SetLamparas();
    if (!GUARDAR) return;
    if (save)
        save->GuardarPartida();
    else
        eng::Log::warning("ERROR, NO TIENE SAVE ASIGNADO");
}

void EntradaInterioresScript::Brillo() {
    if (AclararOscurecer == 1) prefs->AclararBrillo();
    if (AclararOscurecer == 2) prefs->NormalizarBrillo();
}

void EntradaInterioresScript::SetLamparas() {
    for (eng::GameObject* lampara : Lamparas) {
        ObjetoScript* item = lampara ? lampara->get<ObjetoScript>() : nullptr;
        if (item && item->EnInventario) return;
    }
    if (Lamparas.size() < 2 || !Lamparas[1]) return;
    eng::GameObject& segunda = *Lamparas[1];
    segunda.SetActive(true);
    segunda.transform().setPositionAndRotation(LamparaPoint->transform().position(),
                                               LamparaPoint->transform().rotation());
}
