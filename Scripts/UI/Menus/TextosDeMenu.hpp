#pragma once
// The texts of one menu screen, read from assets/texts/<component>.json when first asked for
// and kept. A file that cannot be read is logged once; the screen then keeps the texts it has.
#include "Controllers/TextData.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TextosDeMenu {
public:
    TextosDeMenu(std::string_view componente, std::vector<std::string_view> campos)
        : componente_(componente), campos_(std::move(campos)) {}

    /// The key's text in a language; nothing for an index outside 0-9 or an unreadable file.
    std::optional<std::string> Texto(std::string_view clave, int langIndex);
    /// The keys of the file, in the component's order.
    const std::vector<std::string_view>& Campos() const { return campos_; }

private:
    std::string componente_;
    std::vector<std::string_view> campos_;
    std::optional<TextData> datos_;
    bool fallo_ = false;
};
