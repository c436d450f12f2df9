/*
 * Checks at start that the configured dialogue entry is one this box may use, and logs an error if
 * not. EntradaInvalida does the checking without an instance and returns the reason as the end of
 * a sentence, which Start completes with the object's name and the id.
 */
#include "UI/nuevoDialogoColisionStory.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/core/log.hpp"

#include <algorithm>

ENG_REGISTER(nuevoDialogoColisionStory)

void nuevoDialogoColisionStory::Reflect(eng::ClassBuilder<nuevoDialogoColisionStory>& c) {
    c.field("dialog", &nuevoDialogoColisionStory::dialog)
        .field("lang", &nuevoDialogoColisionStory::lang)
        .field("story", &nuevoDialogoColisionStory::story)
        .field("dialogoID", &nuevoDialogoColisionStory::dialogoID)
        .field("dialogoLangs", &nuevoDialogoColisionStory::dialogoLangs);
}

std::string nuevoDialogoColisionStory::EntradaInvalida(const StoryScript& story, int id) {
    // Negative ids are ruled out before the cast, which would turn them into huge positive
    // numbers. With 10 entries the valid ids are 0 to 9.
    if (id < 0 || size_t(id) >= story.Dialogos.size())
        return "lies outside StoryScript.Dialogos (" + std::to_string(story.Dialogos.size()) +
               " entries)";
    const auto& reservadas = StoryScript::EntradasReservadas;
    if (std::find(reservadas.begin(), reservadas.end(), id) == reservadas.end()) return "";
    return id == 3 ? "is the veteran's entry, which only the scene sets"
                   : "is a conversation's own entry";
}

void nuevoDialogoColisionStory::Start() {
    // `story` is dereferenced here, so it must be assigned before the component starts.
    std::string motivo = EntradaInvalida(*story, dialogoID);
    if (!motivo.empty())
        eng::Log::error("nuevoDialogoColisionStory on '" + gameObject().name() +
                        "': field 'dialogoID': " + std::to_string(dialogoID) + " " + motivo);
}
