/*
 * Writes the screen's texts in the current language each time it is enabled, then adds the credit
 * lines below the first one.
 */
#include "UI/Menus/InformacionScript.hpp"

#include "Controllers/LangController.hpp"

#include "engine/ui/text.hpp"

ENG_REGISTER(InformacionScript)

void InformacionScript::Reflect(eng::ClassBuilder<InformacionScript>& c) {
    c.field("lang", &InformacionScript::lang)
        .field("Textos", &InformacionScript::Textos)
        .field("Creditos", &InformacionScript::Creditos)
        .method("GenerateText", &InformacionScript::GenerateText);
}

std::vector<std::string_view> InformacionScript::CamposDeTexto() {
    // The order matters: the key at index i fills Textos[i].
    return {"Textos0", "Textos1", "Textos2", "Textos3", "Textos4", "Textos5", "Textos6"};
}

void InformacionScript::OnEnable() {
    GenerateText();
}

void InformacionScript::GenerateText() {
    const std::vector<std::string_view> campos = CamposDeTexto();
    for (size_t i = 0; i < campos.size() && i < Textos.size(); ++i) {
        std::optional<std::string> t = textos_.Texto(campos[i], lang->LangIndex);
        // The first missing text ends the loop, and the labels from there on keep what they had.
        if (!t) break;
        Textos[i]->text = *t;
    }
    if (Textos.empty()) return;
    // Appended for any language, so an index outside 0-9 appends them again at each opening.
    for (const std::string& linea : Creditos)
        Textos[0]->text += "<br>" + linea;
}
