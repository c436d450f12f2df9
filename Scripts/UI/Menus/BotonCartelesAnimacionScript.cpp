/*
 * Shows or hides one or two highlight objects together, and lets a pointer press end the highlight
 * through the protocol of ResaltadoBoton.
 */
#include "UI/Menus/BotonCartelesAnimacionScript.hpp"

ENG_REGISTER(BotonCartelesAnimacionScript)

void BotonCartelesAnimacionScript::Reflect(eng::ClassBuilder<BotonCartelesAnimacionScript>& c) {
    c.field("obj", &BotonCartelesAnimacionScript::obj)
        .field("objExtra", &BotonCartelesAnimacionScript::objExtra, eng::Optional);
}

void BotonCartelesAnimacionScript::OnPointerDown(eng::ui::PointerEventData&) {
    Desanimar();
}

void BotonCartelesAnimacionScript::Mostrar(bool visible) {
    obj->SetActive(visible);
    // The extra object may be null.
    if (objExtra) objExtra->SetActive(visible);
}
