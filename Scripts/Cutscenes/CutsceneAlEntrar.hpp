#pragma once
// The frame of the scenes that start when the player walks into a place (the veteran's house,
// the grandmother's place, the arrival at the cathedral), on the cutscene skeleton. Each
// member is a thin class: its fields, its first shot, its line colours and its sequence.
//
// Entry: only the player's body starts an unplayed scene; a running or ended one ignores the
// volume. Taking control, in one frame: GenerateText, movement and look off, the hands emptied,
// the player's camera off (its listener stays on), interaction off, the play canvas hidden
// and the cutscene camera on its first shot (its listener off), the member's first walk when
// it asks for one, the cursor free and the in-game screen blocked, then line 0. The lines are
// a list read by index (dlgs: the member's N lines from assets/texts/<Class>.json, empty past
// them); each is followed by the line wait. Timed pauses are game time.
// Hand-back, in one frame: navigation off, movement, camera and interaction back, the normal
// crosshair shown, the play canvas back and the cutscene camera off, the cursor locked, then
// the finished flag. After the player's death nothing is given back.
//
// The game saves only at doors, with the player in control, so no real save holds a started
// scene that has not ended. A file that does (damaged, or edited) would leave the story
// waiting for ever; the next entry plays such a scene again, with a warning.
#include "Cutscenes/Cutscene.hpp"

class CutsceneAlEntrar : public Cutscene {
public:
    static constexpr cutscene::Definicion Def{true, false, false, true};

    bool comenzoCutscene = false;
    bool terminoCutscene = false;

    const cutscene::Definicion& definicion() const override { return Def; }
    /// "dlgs0" to "dlgs<N-1>".
    std::vector<std::string> campos() const override;
    bool& Comenzo() override { return comenzoCutscene; }
    bool& Termino() override { return terminoCutscene; }

    void OnTriggerEnter(eng::Collider& other) override;

    /// Entry k of dlgs: empty past the member's lines.
    const std::string& Linea(int k) const;
    /// The sequence has started and not yet ended.
    bool Corriendo() const { return secuencia_.running(); }

protected:
    /// How many lines GenerateText writes (N).
    virtual int Lineas() const = 0;

    /// The take-control steps, ending with line 0 in `color`.
    void TomarControl(const std::string& primerPlano, const eng::Color& color,
                      eng::GameObject* caminata = nullptr);
    void Decir(int k, const eng::Color& color) const;
    /// A pulse on the player's body animation: a bool parameter (valor 0) set true, or an
    /// integer one set to `valor`; 1 s later reset to false or 0.
    eng::Routine Gesto(const char* parametro, int valor = 0) const;
    /// The pause before the hand-back, then the hand-back.
    eng::Routine Terminar(float pausa);

private:
    eng::RoutineHandle secuencia_;
};
