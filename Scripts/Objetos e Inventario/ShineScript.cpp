/*
 * Sets the sparkle from the item's tag whenever the object is enabled, then removes surplus ones;
 * Tirado shows it whatever the tag.
 */
#include "Objetos e Inventario/ShineScript.hpp"

#include "engine/core/scene.hpp"

ENG_REGISTER(ShineScript)

void ShineScript::Reflect(eng::ClassBuilder<ShineScript>& c) {
    c.field("thisShine", &ShineScript::thisShine).method("Tirado", &ShineScript::Tirado);
}

bool ShineScript::TieneHijoShine() const {
    // Looks at direct children only; QuitarCopias then searches the whole depth.
    for (eng::Transform* hijo : transform().children())
        if (hijo->gameObject().name() == "Shine") return true;
    return false;
}

namespace {

void QuitarCopias(eng::Transform& t, const eng::GameObject* propio) {
    for (eng::Transform* hijo : t.children()) {
        eng::GameObject& g = hijo->gameObject();
        // An inactive child is skipped together with everything below it.
        if (!g.activeInHierarchy()) continue;
        if (g.name() == "Shine" && &g != propio) eng::Destroy(g, 0.1f);
        QuitarCopias(*hijo, propio);
    }
}

} // namespace

void ShineScript::OnEnable() {
    thisShine->SetActive(compareTag("Interactable"));
    if (TieneHijoShine()) QuitarCopias(transform(), thisShine);
}

void ShineScript::Tirado() {
    thisShine->SetActive(true);
}
