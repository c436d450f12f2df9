#pragma once
// Two or three answer buttons beside the dialogue box's line. Offered answers show first
// transparent and dead, come alive after the caller's delay, fade their texts in and only
// then take a click, a touch or the gamepad's submit. Each answer runs the caller's call
// (eng::Call(this, &Conversation::Answer1)), and the caller hides the answers again by
// setting decisionesState to 0.
#include "engine/core/call.hpp"

#include <string>

namespace eng::ui {
class Button;
class Image;
class Text;
} // namespace eng::ui

class DialogScript;

class DecisionesScript : public eng::Behaviour {
    ENG_COMPONENT(DecisionesScript)
public:
    enum Estado { Ocultas = 0, Inactivas = 1, Activas = 2 };

    eng::GameObject* Decision1 = nullptr;
    eng::GameObject* Decision2 = nullptr;
    eng::GameObject* Decision3 = nullptr;
    /// Shown with the answers; holds the gamepad's starting selection.
    eng::GameObject* FirstSelect = nullptr;
    DialogScript* dialog = nullptr;
    eng::ui::Button *btn1 = nullptr, *btn2 = nullptr, *btn3 = nullptr;
    eng::ui::Image *btnImg1 = nullptr, *btnImg2 = nullptr, *btnImg3 = nullptr;
    eng::ui::Text *txt1 = nullptr, *txt2 = nullptr, *txt3 = nullptr;
    bool decisionesDesactivadas = false;
    /// 0 hidden, 1 shown but inactive, 2 active.
    int decisionesState = 0;

    void Start() override;
    void Update() override;

    void Nuevas2Decisiones(eng::Call decision1, eng::Call decision2,
                           const std::string& textoDecision1, const std::string& textoDecision2,
                           float segundosActivar);
    void Nuevas3Decisiones(eng::Call decision1, eng::Call decision2, eng::Call decision3,
                           const std::string& textoDecision1, const std::string& textoDecision2,
                           const std::string& textoDecision3, float segundosActivar);
    void ActivarDecisiones() { decisionesState = Activas; }

    static void Reflect(eng::ClassBuilder<DecisionesScript>& c);

private:
    struct Respuesta {
        eng::GameObject* contenedor;
        eng::ui::Button* boton;
        eng::ui::Image* imagen;
        eng::ui::Text* texto;
    };
    Respuesta respuesta(int i) const;
    void Ofrecer(int cuantas, const eng::Call* respuestas, const std::string* textos,
                 float segundosActivar);
    void Navegacion(int cuantas);
    void Mostrar(float dt);
    void Apagar();
    void Ocultar();
};
