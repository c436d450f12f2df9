/*
 * Resizes its own rectangle on each update from another one, treating the two axes separately
 * through Copia; an axis that is not copied is written back at its present size.
 */
#include "UI/Menus/UISizeCopier.hpp"

#include "engine/ui/rect_transform.hpp"

ENG_REGISTER(UISizeCopier)

void UISizeCopier::Reflect(eng::ClassBuilder<UISizeCopier>& c) {
    c.field("rectToCopy", &UISizeCopier::rectToCopy)
        .field("copyHeight", &UISizeCopier::copyHeight)
        .field("copyWidth", &UISizeCopier::copyWidth)
        .field("variacion", &UISizeCopier::variacion);
}

namespace {
float Copia(bool copiar, float fuente, float propia, float variacion) {
    if (!copiar) return propia;
    // With an offset of 20, a source of 100 gives 120, while a source of 0 stays 0.
    return fuente == 0 ? 0 : fuente + variacion;
}
} // namespace

void UISizeCopier::Start() {
    thisRect = get<eng::ui::RectTransform>();
}

void UISizeCopier::Update() {
    if (!thisRect) return;
    const eng::Vec2 fuente = rectToCopy->size();
    const eng::Vec2 propia = thisRect->size();
    thisRect->setSize({Copia(copyWidth, fuente.x, propia.x, variacion),
                       Copia(copyHeight, fuente.y, propia.y, variacion)});
}
