/*
 * Switches a button label between its resting and hover looks, with no transition. Pointer and
 * selection events meet in Entrar and Salir, which use animado to act once per visit, while Animar
 * and Desanimar change the label and can also be called by name.
 */
#include "UI/Menus/BotonAnimacionScript.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(BotonAnimacionScript)

void BotonAnimacionScript::Reflect(eng::ClassBuilder<BotonAnimacionScript>& c) {
    using B = BotonAnimacionScript;
    c.field("animado", &B::animado, eng::Private)
        .field("texto", &B::texto, eng::Private | eng::Optional)
        .field("btn", &B::btn, eng::Private | eng::Optional)
        .field("img", &B::img, eng::Private | eng::Optional)
        .field("colorOriginal", &B::colorOriginal, eng::Private)
        .field("escalaOriginal", &B::escalaOriginal, eng::Private)
        .method("Animar", &B::Animar)
        .method("Desanimar", &B::Desanimar);
}

void BotonAnimacionScript::Start() {
    btn = get<eng::ui::Button>();
    img = get<eng::ui::Image>();
    texto = gameObject().getInChildren<eng::ui::Text>(true);
    if (!texto) return;
    colorOriginal = texto->color;
    escalaOriginal = texto->transform().localScale();
}

bool BotonAnimacionScript::Activo() const {
    // Checked at each change, so a button without a label or one not interactable is left
    // untouched.
    return texto && btn && btn->interactable && img && img->raycastTarget;
}

void BotonAnimacionScript::Entrar() {
    // Pointer and selection can both arrive; the second one finds the flag set. A click restores
    // the label but leaves the flag, so the hover look waits for a new entry.
    if (animado) return;
    Animar();
    animado = true;
}

void BotonAnimacionScript::Salir() {
    if (!animado) return;
    Desanimar();
    animado = false;
}

void BotonAnimacionScript::Animar() {
    if (!Activo()) return;
    texto->color = {1, 0, 0, 1};
    texto->transform().setLocalScale(eng::Vec3(1.2f));
}

void BotonAnimacionScript::Desanimar() {
    if (!Activo()) return;
    texto->color = colorOriginal;
    texto->transform().setLocalScale(escalaOriginal);
}
