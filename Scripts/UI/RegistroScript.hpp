#pragma once
// The log page: one sheet of paper listing every notice of the story, newest first, each
// followed by three line breaks. A new notice also plays the toast on the play screen (its
// "NuevoRegistro" animation and sound) with a localized title. On opening, the paper grows
// to fit the text (text height + 120 when above 710, else 820) two frames later, and the
// scroll sound stays muted for 1 s of real time. The text is the log's one saved field;
// nothing replays on load.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng {
class Animator;
class AudioSource;
namespace ui {
class Button;
class RectTransform;
class Scrollbar;
class Text;
} // namespace ui
} // namespace eng
class LangController;

class RegistroScript : public eng::Behaviour {
    ENG_COMPONENT(RegistroScript)
public:
    static constexpr const char* Separador = "<br><br><br>";
    static constexpr float TamañoManija = 0.08f;

    LangController* lang = nullptr;
    eng::ui::RectTransform* rectText = nullptr;
    eng::ui::RectTransform* rectPapel = nullptr;
    eng::ui::Text* texto = nullptr;
    std::string RegistroContenido;
    eng::ui::Scrollbar* scrollBar = nullptr;
    bool canReproduceSound = false;
    std::vector<eng::ui::Button*> BotonesMenu;
    eng::AudioSource* scrollSound = nullptr;
    /// The toast on the play screen, with its animator and sound.
    eng::GameObject* UIParent = nullptr;
    eng::Animator* UIAnim = nullptr;
    eng::AudioSource* UISource = nullptr;
    /// The toast's title and text.
    std::vector<eng::ui::Text*> UITextos;
    std::string nuevoObjetivo;

    void OnEnable() override;
    void LateUpdate() override;

    void NuevoRegistro(const std::string& contenido, bool animacion);
    void Scrolleo();

    static void Reflect(eng::ClassBuilder<RegistroScript>& c);

private:
    void BuscarToast();
    void MostrarTexto();
    void Anunciar(const std::string& contenido);
    eng::Routine Refrescar();
    eng::Routine Abrir();
};
