#pragma once
// A main-menu sign's highlight: while highlighted its highlight object (and the extra one,
// when set) is shown. A pointer press drops the highlight (the highlight protocol of
// ResaltadoBoton).
#include "UI/Menus/ResaltadoBoton.hpp"

class BotonCartelesAnimacionScript : public ResaltadoBoton, public eng::ui::PointerDownHandler {
    ENG_COMPONENT(BotonCartelesAnimacionScript)
public:
    eng::GameObject* obj = nullptr;
    eng::GameObject* objExtra = nullptr;

    void OnPointerDown(eng::ui::PointerEventData& e) override;

    static void Reflect(eng::ClassBuilder<BotonCartelesAnimacionScript>& c);

protected:
    void MostrarResaltado() override { Mostrar(true); }
    void QuitarResaltado() override { Mostrar(false); }

private:
    void Mostrar(bool visible);
};
