#pragma once
// The skeleton every conversation with a villager follows, written once. Addressed with the
// confirm action, a character takes control (cursor free, movement and ray off), speaks its
// introduction and offers two or three answers; in the two-level shapes each answer leads to a
// line with further answers, each of which ends in a leaf. A leaf's line is shown, the answers
// vanish, the conversation is marked finished (a StoryScript.Dialogos entry or the component's
// own InteraccionFinalizada) and control comes back after the line's reading time; the
// character reacts again 2 s later. Once finished, an address repeats the last line.
//
// Reading time: UTF-16 code units ÷ 32.5 seconds (one member: whole seconds, units ÷ 25).
// Answers accept clicks only after their line's reading time plus their fade-in.
// Body and head: optionally the character turns toward the player, plays "Idle1" and a
// random "Talk" gesture per line, looks at the player's camera, and at the release turns back
// and resumes its old clip, in one of two timing sets (A: three-by-three and single-level,
// B: two-by-two). Everything runs on game time, so a pause freezes the conversation whole.
//
// Each member is a definition row (shape, field naming, finished flag, timing set, reading
// rule, whether its leaves mark it finished and have final lines, its rest after the release)
// and a thin class keeping its name; its texts come from assets/texts/<Class>.json. The travel
// horse's menu keeps only the gate, the hand-over and the release: its run is its own, in the
// one hook a member may take (Abrir).
#include "Controllers/TextData.hpp"

#include "engine/core/call.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Animator;
class HeadLookAt;
} // namespace eng

class DecisionesScript;
class DialogScript;
class GameInput;
class LangController;
class MasterPlayer;
class StoryScript;

namespace conversacion {

/// Menu: the travel horse's one level of three answers, its question and four place names.
enum class Forma { UnNivel, DosPorDos, TresPorTres, Menu };
/// Template naming (intr, rsp1, dlg1x1, fnl1x1, fnlDialogo) or the old, longer Spanish names
/// (introduccion, respuesta1, dialogo1x1, final1x1, finalDialogo).
enum class Nombres { Plantilla, Antiguos };
/// A: "Talk" 1-5, slow head release, body returning from its current rotation.
/// B: "Talk" 1-6, quicker head release, body following a fixed path.
enum class Tiempos { A, B };
enum class Lectura { Unidades, SegundosEnteros };

/// The own InteraccionFinalizada instead of a Dialogos entry.
inline constexpr int Propio = -1;

struct Definicion {
    Forma forma;
    Nombres nombres;
    /// The Dialogos entry that marks the conversation finished, or Propio.
    int dialogo;
    Tiempos tiempos;
    Lectura lectura = Lectura::Unidades;
    /// The templates have none: their only language case empties every field.
    bool conTextos = true;
    /// A leaf marks the conversation finished (the veteran's leaves do not).
    bool hojaMarca = true;
    /// The final lines (finalKxM) have texts; without them they stay empty and their file
    /// holds none.
    bool conFinales = true;
    /// Seconds from Liberar until the character reacts again.
    float descanso = 2;

    /// First-level answers (2 or 3).
    int ramas() const { return forma == Forma::DosPorDos ? 2 : 3; }
    bool dosNiveles() const { return forma == Forma::DosPorDos || forma == Forma::TresPorTres; }
    int gestos() const { return tiempos == Tiempos::A ? 5 : 6; }
    /// The text fields in declaration order.
    std::vector<std::string> campos() const;
    /// The fields GenerateText writes, the keys of the member's text file: all but the final
    /// lines when they have none.
    std::vector<std::string> camposConTexto() const;
    const char* nombreFinal() const {
        return nombres == Nombres::Antiguos ? "finalDialogo" : "fnlDialogo";
    }
};

} // namespace conversacion

class Conversacion : public eng::Behaviour {
public:
    enum class Estado { Listo, Hablando, Cerrando, Descansando };

    LangController* lang = nullptr;
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    DialogScript* dialogScript = nullptr;
    DecisionesScript* decisiones = nullptr;
    /// Only in the members whose finished flag is a Dialogos entry.
    StoryScript* story = nullptr;
    bool puedeInteractuar = false;
    /// Only in the members with their own finished flag; never saved.
    bool InteraccionFinalizada = false;
    bool animarCuerpo = false;
    bool animarCabeza = false;
    eng::Color ColorTexto;
    eng::Quat originalRotation{1, 0, 0, 0};
    std::string originalAnimation;
    /// The repeated line (finalDialogo in the old naming).
    std::string fnlDialogo;

    virtual const conversacion::Definicion& definicion() const = 0;

    void Awake() override;
    void Start() override;

    void Interaction();
    void StartInteraction();
    void Introduccion();
    void Dialogo1() { Nodo(0); }
    void Dialogo2() { Nodo(1); }
    void Dialogo3() { Nodo(2); }
    void Dialogo1x1() { Hoja(0, 0); }
    void Dialogo1x2() { Hoja(0, 1); }
    void Dialogo1x3() { Hoja(0, 2); }
    void Dialogo2x1() { Hoja(1, 0); }
    void Dialogo2x2() { Hoja(1, 1); }
    void Dialogo2x3() { Hoja(1, 2); }
    void Dialogo3x1() { Hoja(2, 0); }
    void Dialogo3x2() { Hoja(2, 1); }
    void Dialogo3x3() { Hoja(2, 2); }
    void Liberar();
    void PuedeInteractuar();
    void HablarAnimacion();
    void ResetAnimacion();
    void GenerateText();
    eng::Routine GirarCuerpo(eng::Transform& direccion);
    eng::Routine GirarCabeza(eng::Transform& direccion);
    eng::Routine LiberarCabeza();
    eng::Routine RegresarRotacion(eng::Quat rot);
    /// Seconds a text takes to read.
    float cooldownTime(const std::string& texto) const;

    /// The finished flag; a Dialogos entry past the story's array reads false (logged).
    bool Terminado() const;
    Estado estado() const { return estado_; }
    static const char* NombreEstado(Estado e);
    /// A text field by its name; empty for an unknown one.
    const std::string& texto(std::string_view campo) const;

protected:
    /// Adds the skeleton's fields and methods to a member's table, in the member's order.
    static void Reflejar(eng::ClassInfo& info, const conversacion::Definicion& d);
    /// What StartInteraction does last, once control is taken: the introduction and the first
    /// answers, or a member's own run.
    virtual void Abrir() { Introduccion(); }
    /// The text field at `i` of the declaration order.
    const std::string& textoEn(size_t i) const { return textos_[i]; }
    void PonerTexto(size_t i, std::string t) { textos_[i] = std::move(t); }
    void PonerEstado(Estado e) { estado_ = e; }

private:
    void Nodo(int k);
    void Hoja(int k, int m);
    void HojaSimple(int k);
    void Repetir();
    void Mostrar(const std::string& linea) const;
    void Ofrecer(const std::vector<eng::Call>& llamadas, const std::vector<std::string>& etiquetas,
                 float segundos);
    void MarcarTerminado();
    /// The Dialogos entry, checked against the story's array; null when it lies past it.
    bool EntradaValida() const;
    void ComprobarEscena() const;
    /// The rig the body animation needs: the "Talk" gestures, "Idle1" and the old clip.
    void ComprobarCuerpo(const std::string& donde) const;

    eng::Animator* anim = nullptr;
    eng::HeadLookAt* lookik = nullptr;
    std::vector<std::string> textos_;
    /// Where each key of the text file goes among textos_.
    std::vector<size_t> destinos_;
    std::optional<TextData> datos_;
    Estado estado_ = Estado::Listo;
};
