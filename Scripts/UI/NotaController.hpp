#pragma once
// The note reader overlay: a note opens on its picture alone over a dark background, with
// one of four entry animations; a click darkens the picture and shows page 1 (with page
// buttons when there are more pages, wrapping both ways); a further click closes it. While
// open it frees the cursor, stops movement and look, and switches the interaction ray off;
// on closing the ray comes back one frame later, so the closing click cannot reopen the note.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng {
class Animator;
class AudioSource;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace eng
class MasterPlayer;

class NotaController : public eng::Behaviour {
    ENG_COMPONENT(NotaController)
public:
    static constexpr int MaxPaginas = 10;

    MasterPlayer* master = nullptr;
    int paginasActuales = 0;
    int paginaActual = 1;
    /// The note's picture; its object is active while the reader is open.
    eng::ui::Image* Nota = nullptr;
    eng::ui::Text* TextoNota = nullptr;
    eng::GameObject* Botones = nullptr;
    eng::GameObject* firstSelect = nullptr;
    eng::GameObject* BlackFondo = nullptr;
    eng::Color colorNormal{1, 1, 1, 1}, colorOscuro{0.3f, 0.3f, 0.3f, 1};
    eng::AudioSource* Sonido1 = nullptr;
    eng::AudioSource* Sonido2 = nullptr;
    std::string NotaContenido1, NotaContenido2, NotaContenido3, NotaContenido4, NotaContenido5,
        NotaContenido6, NotaContenido7, NotaContenido8, NotaContenido9, NotaContenido10;

    /// Opens the reader with a note's picture and page count.
    void NuevaNota(const eng::AssetRef& foto, int paginas);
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
    /// The picture shown: show the text; the text shown: close.
    void ClickNota();
    /// Turns the page by +1 or -1, wrapping around.
    void ProximaPagina(int MasOMenos);
    /// Closes at once, without sound.
    void ForzarQuitarNota();
    bool NotaMostrada() const;

    static void Reflect(eng::ClassBuilder<NotaController>& c);

private:
    void MostrarPagina();
    void Cerrar(bool sonido);
    eng::Routine DevolverRayo();
    bool TextoMostrado() const;
};
