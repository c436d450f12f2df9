/*
 * Answers a press on a locked door with a knock and sometimes a remark. Start takes its
 * collaborators from the dialogue box, so dialog has to be bound in the scene. Interaction plays
 * the clip, may refresh the remarks through GenerateText and offer one, then blocks itself with
 * doOnce until the delayed puedeVolver.
 */
#include "Interiores/IntentarEntrarScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/TextData.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DialogScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

ENG_REGISTER(IntentarEntrarScript)

namespace {
const std::vector<std::string_view>& Campos() {
    // Built once, on the first call. The order decides which slot of dialogos each text fills, and
    // the number of names should stay equal to NumDialogos.
    static const std::vector<std::string_view> campos = {
        "dialogo0", "dialogo1", "dialogo2", "dialogo3", "dialogo4",
        "dialogo5", "dialogo6", "dialogo7", "dialogo8", "dialogo9"};
    return campos;
}
} // namespace

void IntentarEntrarScript::Reflect(eng::ClassBuilder<IntentarEntrarScript>& c) {
    // puedeVolver is invoked by its string name, so a rename has to change both places.
    c.field("dialog", &IntentarEntrarScript::dialog)
        .field("sonidos", &IntentarEntrarScript::sonidos)
        .field("SonidoSource", &IntentarEntrarScript::SonidoSource, eng::Optional)
        .field("doOnce", &IntentarEntrarScript::doOnce, eng::Private)
        .method("Interaction", &IntentarEntrarScript::Interaction)
        .method("puedeVolver", &IntentarEntrarScript::puedeVolver)
        .method("GenerateText", &IntentarEntrarScript::GenerateText)
        .check(&IntentarEntrarScript::Comprobar);
}

void IntentarEntrarScript::Start() {
    lang = dialog->lang;
    input = dialog->input;
    master = dialog->master;
    if (!SonidoSource) SonidoSource = get<eng::AudioSource>();
    // Ten empty strings are set up at once, so a draw from 0 to 9 is a valid index even when
    // GenerateText returns early.
    dialogos.assign(NumDialogos, std::string());
}

void IntentarEntrarScript::GenerateText() {
    int idioma = lang ? lang->LangIndex : -1;
    eng::Result<TextData> textos = TextData::ForComponent("IntentarEntrarScript", Campos());
    if (!textos) {
        eng::Log::error(textos.status().message());
        return;
    }
    auto columna = textos.value().column(idioma);
    if (!columna) return;
    // Stops at the shorter of the two lists; slots without a text keep what they had.
    for (size_t i = 0; i < dialogos.size() && i < columna->size(); ++i)
        dialogos[i] = std::string((*columna)[i]);
}

void IntentarEntrarScript::Interaction() {
    PlayerRaycast& ray = *master->ray;
    if (doOnce) {
        ray.NoInteraccion();
        return;
    }
    ray.CrosshairRojo();
    if (!input->clickOnce) return;
    if (SonidoSource && !sonidos.empty())
        SonidoSource->playOneShot(sonidos[size_t(eng::Random::Range(0, int(sonidos.size())))]);
    // The draw is 0 or 1, so about half the knocks bring a remark.
    if (eng::Random::Range(0, 2) == 0) {
        // Refreshed before the line is chosen, so it comes out in the current language.
        GenerateText();
        const std::string& linea = dialogos[size_t(eng::Random::Range(0, NumDialogos))];
        dialog->nuevoDialogo(linea, 1, 1, 1, 1, false);
    }
    // Set after every knock, with or without a remark, so the pause is the same for both.
    doOnce = true;
    Invoke("puedeVolver", Espera);
}
