/*
 * Handles the use of a chained gate. Interaction chooses between the padlock overlay and a remark,
 * and hands Abrir to the overlay as the callback for a broken padlock. Abrir records the opening
 * in the story flag, starts the leaves and hides the chains and this object;
 * CargarPuertasCementerio takes the same path when the flag is already set.
 */
#include "Puzzles/PortonCementerioScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "Puzzles/QuiebraCadenasScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/app/input_script.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/scene.hpp"

ENG_REGISTER(PortonCementerioScript)

namespace {
// The cemetery gate's part of the state dumps: its chained object and its leaves' states.
const bool volcadoRegistrado = [] {
    // Registered once, as a side effect of initialising the constant. The writer looks the gate up
    // each time it runs and adds nothing when the scene has none.
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        const PortonCementerioScript* p = escena.findFirst<PortonCementerioScript>();
        if (!p) return;
        eng::Json hojas = eng::Json::array();
        // A missing leaf is written as null and not skipped, so positions in the array match
        // PuertasAnims.
        for (eng::Animator* anim : p->PuertasAnims)
            hojas.push_back(anim ? eng::Json(anim->currentStateName()) : eng::Json(nullptr));
        j["gate"] = {{"active", p->gameObject().activeSelf()}, {"leaves", hojas}};
    });
    return true;
}();
} // namespace

void PortonCementerioScript::Reflect(eng::ClassBuilder<PortonCementerioScript>& c) {
    c.field("master", &PortonCementerioScript::master)
        .field("lang", &PortonCementerioScript::lang)
        .field("input", &PortonCementerioScript::input)
        .field("dialog", &PortonCementerioScript::dialog)
        .field("story", &PortonCementerioScript::story)
        .field("Cadenas", &PortonCementerioScript::Cadenas)
        .field("PuertasAnims", &PortonCementerioScript::PuertasAnims)
        .field("PuertaAbriendoSound", &PortonCementerioScript::PuertaAbriendoSound, eng::Optional)
        .field("CadenasProps", &PortonCementerioScript::CadenasProps)
        .field("NecPie", &PortonCementerioScript::NecPie, eng::Optional)
        .method("Interaction", &PortonCementerioScript::Interaction)
        .method("Abrir", &PortonCementerioScript::Abrir)
        .method("CargarPuertasCementerio", &PortonCementerioScript::CargarPuertasCementerio)
        .method("GenerateText", &PortonCementerioScript::GenerateText);
}

void PortonCementerioScript::Interaction() {
    GenerateText();
    bool conPiedra = master->inv->ObjetoTag("Piedra") != nullptr;
    master->ray->CrosshairRojo();
    // The text, the stone check and the red crosshair above are refreshed on every call; only a
    // new press goes further.
    if (!input->clickOnce) return;
    if (conPiedra) {
        master->ray->NoInteraccion();
        // The overlay keeps this call until the padlock has broken. Leaving earlier through
        // Regresar discards it, so the gate stays shut and the next use passes a new one.
        Cadenas->NuevasCadenas(eng::Call(this, &PortonCementerioScript::Abrir));
    } else {
        dialog->nuevoDialogo(NecPie, 1, 1, 1, 1, true);
    }
}

void PortonCementerioScript::Abrir() {
    story->abrioPortonCementerio = true;
    if (PuertaAbriendoSound) PuertaAbriendoSound->play();
    for (eng::Animator* anim : PuertasAnims)
        if (anim) anim->play("Abrir");
    for (eng::GameObject* prop : CadenasProps)
        if (prop) prop->SetActive(false);
    gameObject().SetActive(false);
}

void PortonCementerioScript::CargarPuertasCementerio() {
    // Reusing Abrir leaves the leaves, the chain props and this object in the same state as
    // breaking the padlock does.
    if (story->abrioPortonCementerio) Abrir();
}

void PortonCementerioScript::GenerateText() {
    // With no text for the language, NecPie keeps its earlier value, which may come from the scene
    // field.
    if (auto t = textos_.text("NecPie", lang->LangIndex)) NecPie = std::string(*t);
}
