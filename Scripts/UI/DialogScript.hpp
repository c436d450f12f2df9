#pragma once
// The dialogue box: one line at a time in the speaker's colour, typed character by
// character, dismissed by the confirm action or a touch once typed, cleared by itself after
// a while. There is no queue: a line offered while the box is busy is dropped unless it is
// important, and an important line replaces whatever is shown. Runs on game time.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng {
class AudioSource;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace eng

class GameInput;
class LangController;
class MasterPlayer;

class DialogScript : public eng::Behaviour {
    ENG_COMPONENT(DialogScript)
public:
    static constexpr const char* SinTexto = "[NO TEXT FOUND]";

    GameInput* input = nullptr;
    LangController* lang = nullptr;
    MasterPlayer* master = nullptr;
    /// The line on screen; empty text means no line is shown.
    eng::ui::Text* dialogText = nullptr;
    eng::AudioSource* textSonido = nullptr;
    eng::ui::Image* TextBackground = nullptr;
    bool puedeClicar = false;
    /// The line being shown; non-empty while the box is busy.
    std::string sentencia;
    /// Seconds after each typed character.
    float velocidadEscritura = 0;
    bool Escribiendo = false;
    float tiempoCooldown = 0;
    /// A finished line clears itself once tiempoCooldown exceeds this.
    float maxCooldown = 0;
    float backgroundAlphaProgress = 0;

    void Start() override;
    void Update() override;

    /// Offers a line in the colour (r, g, b), each 0 to 1; the alpha is ignored.
    void nuevoDialogo(const std::string& nuevaSentencia, float r, float g, float b, float a,
                      bool Importante);
    void LimpiarDialogo();

    /// "<color=#RRGGBB>": each channel × 255, rounded half to even, limited to 0-255.
    static std::string EtiquetaColor(float r, float g, float b);

    static void Reflect(eng::ClassBuilder<DialogScript>& c);

private:
    eng::Routine Escribir(float r, float g, float b);
    void Enfriar(float dt);
    void Fondo(float dt);
    void Sonido(bool suena);
    bool Confirma() const;

    eng::RoutineHandle escritura_;
};
