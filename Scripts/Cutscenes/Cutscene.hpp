#pragma once
// The skeleton every trigger-started cutscene follows, written once. When the player's body
// enters the component's trigger volume and the scene has neither started nor finished, the
// scene's routine starts and the started flag is set; a scene therefore plays at most once
// per load (only the finished flag is meant to be saved by every member).
//
// Hand-over, in one frame and in this order (Entregar): the creature vanishes when the row
// says so; movement and look off; the hands emptied; the player's camera off (its listener
// too when the scene listens through the cutscene camera); interaction off, unless the row
// leaves it alone; the play canvas hidden and the cutscene camera shown on its first shot
// (its listener off, so sound is heard at the player, unless the row listens through it);
// the cursor free, the in-game screen (and on the endings the pause) blocked. The hands are
// emptied before interaction goes off because a held item's disable handler switches
// interaction back on.
//
// Waits: a line wait lasts until the dialogue box is found empty, a walk wait until the
// player's navigation has arrived (or found no path); the step after either runs on the
// next frame. Timed beats are game time. Hand-back (Devolver) undoes the hand-over and raises
// the finished flag; the fade-wrapped form does it behind a black screen and gives movement
// back once the screen is clear. After the player's death nothing is handed back: the
// death screen owns the cursor and the controls.
//
// Each member is a thin class with its own fields and routine plus its row of the
// differences table (Definicion); its lines come from assets/texts/<Class>.json.
#include "Controllers/TextData.hpp"

#include "engine/core/reflect.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Collider;
}

class BlackscreenScript;
class DialogScript;
class LangController;
class MasterPlayer;

namespace cutscene {

/// A member's row of the differences table.
struct Definicion {
    /// Interaction off at the start and back on at the end (the deer scene leaves it be).
    bool tocaInteraccion = true;
    /// The scene hears through the cutscene camera: the player's listener goes off with its
    /// camera and the cutscene camera's listener is never touched.
    bool oyeCutscene = false;
    /// The endings also block the pause menu.
    bool quitaPausa = false;
    /// The hand-back shows the normal crosshair; otherwise it stays hidden until the ray next
    /// finds nothing to interact with.
    bool muestraMira = false;
};

/// The box shows no line (an absent text counts as none).
bool LineaLeida(const DialogScript& caja);
/// The line wait of every scripted scene: tests the box once per frame and goes on in the
/// frame after it was found empty.
eng::Routine EsperarLinea(const DialogScript& caja);

} // namespace cutscene

class Cutscene : public eng::Behaviour {
public:
    MasterPlayer* master = nullptr;
    LangController* lang = nullptr;
    DialogScript* dialog = nullptr;
    /// Members with fades.
    BlackscreenScript* black = nullptr;
    eng::GameObject* CutsceneCam = nullptr;
    eng::GameObject* PlayerCanvas = nullptr;

    virtual const cutscene::Definicion& definicion() const = 0;
    /// The text fields in declaration order, each a key of the member's text file.
    virtual std::vector<std::string> campos() const = 0;

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;

    /// Writes every line for the language in force; an index outside 0-9 leaves them as
    /// they are.
    void GenerateText();
    /// The current text of a field; empty for an unknown one.
    const std::string& texto(std::string_view campo) const;

    /// The trigger's flag (comenzoCutscene; doOnce in the deer scene).
    virtual bool& Comenzo() = 0;
    /// The finished flag (terminoCutscene; cutsceneTerminada in the deer scene).
    virtual bool& Termino() = 0;

protected:
    /// The member's routine, started by the trigger.
    virtual eng::Routine Secuencia() = 0;
    /// The scene's clean-up behind the black screen of the fade-wrapped hand-back.
    virtual void TrasFundido() {}

    /// `caminata`, when given, is requested after the first shot and before the cursor is
    /// freed, at walking pace.
    void Entregar(const std::string& primerPlano, eng::GameObject* caminata = nullptr);
    void Decir(std::string_view campo, const eng::Color& color) const;
    /// Plays a shot on the cutscene camera's animator.
    void Plano(const std::string& estado) const;
    /// The camera off its animator onto `holder` (zero local pose), and back.
    void CamaraEn(eng::Transform& holder);
    void CamaraDeVuelta();
    eng::Routine EsperarLinea() const;
    /// A walk that found no path to `marca` ends the wait too, with a log line.
    eng::Routine EsperarCaminata(const eng::GameObject& marca) const;
    eng::Routine EsperarLineaYCaminata(const eng::GameObject& marca) const;
    /// The standard hand-back, then the finished flag. Movement comes back only with
    /// `conMovimiento` (the fade-wrapped form gives it once the screen is clear).
    void Devolver(bool conMovimiento = true);
    eng::Routine DevolverConFundido();
    bool LineaLeida() const;
    bool Llego(const eng::GameObject& marca) const;

    static void Reflejar(eng::ClassInfo& info);

private:
    void OidoCutscene(bool encendido) const;

    std::vector<std::string> textos_;
    std::optional<TextData> datos_;
    eng::Transform* padreCamara_ = nullptr;
};
