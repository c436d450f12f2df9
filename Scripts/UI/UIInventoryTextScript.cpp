/*
 * Shows a short notice for the item in hand. ActualizarTexto writes the label and sets `tiempo` to
 * 0; Update then does all the animation, raising alpha while `tiempo` is below 4 and lowering it
 * afterwards. The position is derived from alpha, so fade and slide cannot drift apart.
 */
#include "UI/UIInventoryTextScript.hpp"

#include "Controllers/LangController.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/ObjInfoScript.hpp"
#include "UI/InventarioUI.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>

ENG_REGISTER(UIInventoryTextScript)

void UIInventoryTextScript::Reflect(eng::ClassBuilder<UIInventoryTextScript>& c) {
    c.field("normalPos", &UIInventoryTextScript::normalPos)
        .field("hiddenPos", &UIInventoryTextScript::hiddenPos)
        .field("texto", &UIInventoryTextScript::texto, eng::Private | eng::Optional)
        .field("rect", &UIInventoryTextScript::rect, eng::Private | eng::Optional)
        .field("inv", &UIInventoryTextScript::inv)
        .field("tiempo", &UIInventoryTextScript::tiempo)
        .method("ActualizarTexto", &UIInventoryTextScript::ActualizarTexto);
}

void UIInventoryTextScript::Start() {
    texto = get<eng::ui::Text>();
    rect = get<eng::ui::RectTransform>();
}

void UIInventoryTextScript::ActualizarTexto() {
    eng::GameObject* enMano = inv->currentObj;
    // With empty hands the previous notice simply runs out.
    if (!enMano) return;
    const int* puesto = inventario_ui::Puesto(*enMano);
    ObjInfoScript* info = enMano->get<ObjInfoScript>();
    if (info)
        info->GenerateText(inv->lang->LangIndex);
    else
        eng::Log::error("Error, el objeto: " + enMano->name() +
                        " no pudo generar correctamente los textos");
    if (!texto) texto = get<eng::ui::Text>();
    // The stored index counts from 0, so index 1 reads "2. " and the name. The name is read after
    // GenerateText has run for the current language.
    texto->text = std::to_string((puesto ? *puesto : 0) + 1) + ". " + (info ? info->Nombre : "");
    tiempo = 0;
}

void UIInventoryTextScript::Update() {
    const float dt = eng::Time::deltaTime();
    eng::Color color = texto->color;
    // Alpha resumes from its present value, so a notice arriving during the fade-out turns it
    // round without a jump.
    if (tiempo < 4) {
        tiempo += 2 * dt;
        if (color.a < 1) color.a += 2 * dt;
    } else if (color.a > 0) {
        color.a -= 2 * dt;
    }
    texto->color = color;
    // A step can carry alpha slightly past 0 or 1, for example from 0.98 to 1.02; the clamp keeps
    // the label between its two positions.
    const float t = std::clamp(color.a, 0.f, 1.f);
    const eng::Vec3 pos = hiddenPos + (normalPos - hiddenPos) * t;
    rect->setAnchoredPosition({pos.x, pos.y});
}
