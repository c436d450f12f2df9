#include "Interiores/PuertaGrandeScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"

#include <algorithm>

ENG_REGISTER(PuertaGrandeScript)

void PuertaGrandeScript::Reflect(eng::ClassBuilder<PuertaGrandeScript>& c) {
    using eng::Optional;
    c.field("master", &PuertaGrandeScript::master)
        .field("input", &PuertaGrandeScript::input)
        .field("lang", &PuertaGrandeScript::lang)
        .field("story", &PuertaGrandeScript::story)
        .field("PuertaGrandeAnim", &PuertaGrandeScript::PuertaGrandeAnim)
        .field("LlavesObjs", &PuertaGrandeScript::LlavesObjs)
        .field("LlavesProps", &PuertaGrandeScript::LlavesProps)
        .field("TieneLlaves", &PuertaGrandeScript::TieneLlaves, eng::Saved)
        .field("LlaveSound", &PuertaGrandeScript::LlaveSound, Optional)
        .field("AbriendoSound", &PuertaGrandeScript::AbriendoSound, Optional)
        .method("Interaction", &PuertaGrandeScript::Interaction)
        .method("CheckPuerta", &PuertaGrandeScript::CheckPuerta)
        .method("CargarPuerta", &PuertaGrandeScript::CargarPuerta)
        .check(&PuertaGrandeScript::Comprobar);
}

std::string PuertaGrandeScript::Comprobar(const PuertaGrandeScript& p) {
    auto faltan = [](const std::vector<eng::GameObject*>& v) {
        return v.size() != NumLlaves || std::count(v.begin(), v.end(), nullptr) > 0;
    };
    if (faltan(p.LlavesObjs)) return "LlavesObjs needs the three keys";
    if (faltan(p.LlavesProps)) return "LlavesProps needs the three props";
    return {};
}

void PuertaGrandeScript::Awake() {
    TieneLlaves.resize(NumLlaves, false);
}

int PuertaGrandeScript::LlaveEnMano() const {
    eng::GameObject* enMano = master->inv->currentObj;
    if (!enMano) return -1;
    auto it = std::find(LlavesObjs.begin(), LlavesObjs.end(), enMano);
    return it == LlavesObjs.end() ? -1 : int(it - LlavesObjs.begin());
}

void PuertaGrandeScript::Interaction() {
    PlayerRaycast& ray = *master->ray;
    int k = LlaveEnMano();
    if (k < 0) {
        ray.NoInteraccion();
        return;
    }
    ray.CrosshairRojo();
    if (!input->clickOnce) return;
    if (auto* item = LlavesObjs[size_t(k)]->get<ObjetoScript>()) item->Consumir();
    LlavesProps[size_t(k)]->SetActive(true);
    if (LlaveSound) LlaveSound->play();
    TieneLlaves[size_t(k)] = true;
    CheckPuerta();
}

void PuertaGrandeScript::CheckPuerta() {
    if (std::find(TieneLlaves.begin(), TieneLlaves.end(), false) != TieneLlaves.end()) return;
    PuertaGrandeAnim->play("Abrir");
    if (AbriendoSound) AbriendoSound->play();
    story->abrioPortonSantoAntonio = true;
}

void PuertaGrandeScript::CargarPuerta() {
    for (size_t k = 0; k < TieneLlaves.size() && k < LlavesProps.size(); ++k)
        if (TieneLlaves[k]) LlavesProps[k]->SetActive(true);
    if (story->abrioPortonSantoAntonio) PuertaGrandeAnim->play("Abrir");
}
