/*
 * Reads a menu's texts at the first lookup with a valid language and answers later ones from the
 * kept copy.
 */
#include "UI/Menus/TextosDeMenu.hpp"

#include "engine/core/log.hpp"

std::optional<std::string> TextosDeMenu::Texto(std::string_view clave, int langIndex) {
    if (langIndex < 0 || langIndex >= textos::NumIdiomas) return std::nullopt;
    if (!datos_ && !fallo_) {
        eng::Result<TextData> leidos = TextData::ForComponent(componente_, campos_);
        if (leidos)
            datos_ = std::move(leidos.value());
        else
            eng::Log::error(leidos.status().message());
        // Remembering the failure keeps an unreadable file from being read again at each lookup.
        fallo_ = !leidos;
    }
    if (!datos_) return std::nullopt;
    std::optional<std::string_view> t = datos_->text(clave, langIndex);
    if (!t) return std::nullopt;
    return std::string(*t);
}
