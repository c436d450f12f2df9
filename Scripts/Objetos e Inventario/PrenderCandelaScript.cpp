/*
 * Answers the "Interaction" message that the ray sends while the player aims at a fire.
 * Interaction either refuses by resetting the display, or rebuilds and shows the prompt and, on a
 * click, lights the fire. Whether LlamaConLuz is active is the lit state itself: the refusal test
 * and the state dump both read it, and no separate flag is kept.
 */
#include "Objetos e Inventario/PrenderCandelaScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/app/input_script.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>

ENG_REGISTER(PrenderCandelaScript)

namespace {

// clang-format off
constexpr textos::Texto kEncender = {
    "para encender este fuego", "to ignite this fire", "para acender esta fogueira",
    "per accendere questo fuoco", "pour allumer ce feu", "um dieses Feuer zu entzünden",
    "чтобы разжечь этот огонь", "来点燃这堆火", "この火をともす", "이 불을 붙이기"};
// clang-format on
const textos::Registro kFilas({{"PrenderCandelaScript.cpp", "kEncender", &kEncender}});

// The state dump of scripted runs: whether each fire is lit.
const bool volcadoRegistrado = [] {
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        eng::Json fuegos = eng::Json::object();
        // A fire without LlamaConLuz is written as false, and a scene without fires gets no
        // "fires" entry.
        for (const eng::GameObject* obj : escena.allObjects())
            if (const PrenderCandelaScript* f = obj->get<PrenderCandelaScript>())
                fuegos[obj->id()] = f->LlamaConLuz && f->LlamaConLuz->activeSelf();
        if (!fuegos.empty()) j["fires"] = std::move(fuegos);
    });
    return true;
}();

} // namespace

void PrenderCandelaScript::Reflect(eng::ClassBuilder<PrenderCandelaScript>& c) {
    c.field("master", &PrenderCandelaScript::master)
        .field("input", &PrenderCandelaScript::input)
        .field("lang", &PrenderCandelaScript::lang)
        .field("LlamaConLuz", &PrenderCandelaScript::LlamaConLuz)
        .field("SonidoEncendido", &PrenderCandelaScript::SonidoEncendido, eng::Optional)
        .field("Lamparas", &PrenderCandelaScript::Lamparas, eng::Optional)
        .method("Interaction", &PrenderCandelaScript::Interaction);
}

bool PrenderCandelaScript::LamparaEnMano() const {
    eng::GameObject* enMano = master->inv->currentObj;
    // With Lamparas empty nothing matches, so the fire cannot be lit.
    return enMano && std::find(Lamparas.begin(), Lamparas.end(), enMano) != Lamparas.end();
}

void PrenderCandelaScript::Interaction() {
    PlayerRaycast& ray = *master->ray;
    // The flame is tested for null before its state is read, and the held item is looked up last,
    // only for a fire that can still be lit.
    if (!LlamaConLuz || LlamaConLuz->activeSelf() || !LamparaEnMano()) {
        ray.NoInteraccion();
        return;
    }
    // Rebuilt on each message, so a change of language shows while the player is still aiming.
    GenerateText();
    ray.InfoText->text = encFue;
    ray.CrosshairRojo();
    if (!input->clickOnce) return;
    if (SonidoEncendido) SonidoEncendido->play();
    // From the next message on, the test at the top finds the flame active and clears the prompt.
    LlamaConLuz->SetActive(true);
}

void PrenderCandelaScript::GenerateText() {
    // Called before InteractGeneric is read below, so the prompt uses the text as it stands after
    // this call.
    input->GenerateText();
    auto frase = textos::Elegir(kEncender, lang->LangIndex);
    // Without a phrase for this language index, encFue keeps its earlier text.
    if (frase) encFue = input->InteractGeneric + std::string(*frase);
}
