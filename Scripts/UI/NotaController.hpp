#pragma once
// The note reader overlay. Placeholder: its own issue fills in the reader (picture, pages,
// sounds, cursor); for now it keeps the pages handed to it, and the player hub can close it.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng::ui {
class Image;
}

class NotaController : public eng::Behaviour {
    ENG_COMPONENT(NotaController)
public:
    /// The note's picture; its object is active while the reader is open.
    eng::ui::Image* Nota = nullptr;
    std::string NotaContenido1, NotaContenido2, NotaContenido3, NotaContenido4, NotaContenido5,
        NotaContenido6, NotaContenido7, NotaContenido8, NotaContenido9, NotaContenido10;

    /// Opens the reader with a note's picture and page count.
    void NuevaNota(const eng::AssetRef& foto, int paginas) {}
    void EntregarContenido1(const std::string& cont) { NotaContenido1 = cont; }
    void EntregarContenido2(const std::string& cont) { NotaContenido2 = cont; }
    void EntregarContenido3(const std::string& cont) { NotaContenido3 = cont; }
    void EntregarContenido4(const std::string& cont) { NotaContenido4 = cont; }
    void EntregarContenido5(const std::string& cont) { NotaContenido5 = cont; }
    void EntregarContenido6(const std::string& cont) { NotaContenido6 = cont; }
    void EntregarContenido7(const std::string& cont) { NotaContenido7 = cont; }
    void EntregarContenido8(const std::string& cont) { NotaContenido8 = cont; }
    void EntregarContenido9(const std::string& cont) { NotaContenido9 = cont; }
    void EntregarContenido10(const std::string& cont) { NotaContenido10 = cont; }
    /// Closes the reader at once, without sound (for now: hides the picture).
    void ForzarQuitarNota();
    bool NotaMostrada() const;

    static void Reflect(eng::ClassBuilder<NotaController>& c);
};
