#include "UI/NotaController.hpp"

#include "engine/ui/image.hpp"

ENG_REGISTER(NotaController)

void NotaController::Reflect(eng::ClassBuilder<NotaController>& c) {
    c.field("Nota", &NotaController::Nota, eng::Optional)
        .method("ForzarQuitarNota", &NotaController::ForzarQuitarNota);
}

bool NotaController::NotaMostrada() const {
    return Nota && Nota->gameObject().activeSelf();
}

void NotaController::ForzarQuitarNota() {
    if (Nota) Nota->gameObject().SetActive(false);
}
