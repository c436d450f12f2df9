#include "UI/Menus/TextLinesResize.hpp"

#include "engine/ui/text.hpp"

ENG_REGISTER(TextLinesResize)

void TextLinesResize::Reflect(eng::ClassBuilder<TextLinesResize>& c) {
    c.field("startSize", &TextLinesResize::startSize);
}

void TextLinesResize::Start() {
    Texto = get<eng::ui::Text>();
    if (Texto) startSize = Texto->fontSize;
}

void TextLinesResize::Update() {
    if (!Texto) return;
    // The count is laid out at the size in use; it does not depend on the size.
    Texto->fontSize =
        Texto->characterCount() >= CaracteresLargo ? startSize - Reduccion : startSize;
}
