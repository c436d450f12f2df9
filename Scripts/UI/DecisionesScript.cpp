/*
 * Puts two or three answers on screen and moves them through the states of decisionesState, which
 * Update acts on each frame. Ofrecer fills the buttons, sets Inactivas and schedules
 * ActivarDecisiones; from then on Mostrar fades the texts in and makes the buttons clickable,
 * until a caller sets Ocultas and Ocultar tears the offer down. The dialogue box's puedeClicar is
 * switched along the way, off while the answers are dead and on again once they are hidden.
 */
#include "UI/DecisionesScript.hpp"

#include "UI/DialogScript.hpp"

#include "engine/app/input_script.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(DecisionesScript)

namespace {
// "wait until answers-ready" in input scripts: the answers are offered and take a click.
const bool condicionRegistrada = [] {
    eng::InputScript::addCondition("answers-ready", [](const eng::Scene& escena) {
        // Activas alone is not enough, because the buttons become interactable only after their
        // texts have faded in. Just the first two are checked, as a two-answer offer leaves the
        // third inactive.
        const DecisionesScript* d = escena.findFirst<DecisionesScript>();
        if (!d || d->decisionesState != DecisionesScript::Activas) return false;
        for (const eng::ui::Button* b : {d->btn1, d->btn2})
            if (!b || !b->interactable) return false;
        return true;
    });
    return true;
}();
} // namespace

void DecisionesScript::Reflect(eng::ClassBuilder<DecisionesScript>& c) {
    using eng::Optional;
    using eng::Private;
    c.field("Decision1", &DecisionesScript::Decision1)
        .field("Decision2", &DecisionesScript::Decision2)
        .field("Decision3", &DecisionesScript::Decision3)
        .field("FirstSelect", &DecisionesScript::FirstSelect)
        .field("dialog", &DecisionesScript::dialog)
        .field("btn1", &DecisionesScript::btn1, Private | Optional)
        .field("btn2", &DecisionesScript::btn2, Private | Optional)
        .field("btn3", &DecisionesScript::btn3, Private | Optional)
        .field("btnImg1", &DecisionesScript::btnImg1, Private | Optional)
        .field("btnImg2", &DecisionesScript::btnImg2, Private | Optional)
        .field("btnImg3", &DecisionesScript::btnImg3, Private | Optional)
        .field("txt1", &DecisionesScript::txt1, Private | Optional)
        .field("txt2", &DecisionesScript::txt2, Private | Optional)
        .field("txt3", &DecisionesScript::txt3, Private | Optional)
        .field("decisionesDesactivadas", &DecisionesScript::decisionesDesactivadas)
        .field("decisionesState", &DecisionesScript::decisionesState)
        .method("ActivarDecisiones", &DecisionesScript::ActivarDecisiones);
}

// Gathers the parts of one answer so that the other methods can loop over 0 to 2. The pointers are
// copies, but they lead to the live objects; an index other than 0 or 1 gives the third answer.
DecisionesScript::Respuesta DecisionesScript::respuesta(int i) const {
    switch (i) {
    case 0:
        return {Decision1, btn1, btnImg1, txt1};
    case 1:
        return {Decision2, btn2, btnImg2, txt2};
    default:
        return {Decision3, btn3, btnImg3, txt3};
    }
}

void DecisionesScript::Start() {
    auto buscar = [](eng::GameObject* cont, eng::ui::Button*& b, eng::ui::Image*& img,
                     eng::ui::Text*& txt) {
        b = cont->getInChildren<eng::ui::Button>(true);
        // The image on the button's own object is the one whose raycastTarget later lets the
        // pointer through or stops it.
        img = b ? b->get<eng::ui::Image>() : nullptr;
        txt = cont->getInChildren<eng::ui::Text>(true);
    };
    buscar(Decision1, btn1, btnImg1, txt1);
    buscar(Decision2, btn2, btnImg2, txt2);
    buscar(Decision3, btn3, btnImg3, txt3);
}

void DecisionesScript::Nuevas2Decisiones(eng::Call decision1, eng::Call decision2,
                                         const std::string& textoDecision1,
                                         const std::string& textoDecision2, float segundosActivar) {
    const eng::Call respuestas[] = {std::move(decision1), std::move(decision2)};
    const std::string textos[] = {textoDecision1, textoDecision2};
    Ofrecer(2, respuestas, textos, segundosActivar);
}

void DecisionesScript::Nuevas3Decisiones(eng::Call decision1, eng::Call decision2,
                                         eng::Call decision3, const std::string& textoDecision1,
                                         const std::string& textoDecision2,
                                         const std::string& textoDecision3, float segundosActivar) {
    const eng::Call respuestas[] = {std::move(decision1), std::move(decision2),
                                    std::move(decision3)};
    const std::string textos[] = {textoDecision1, textoDecision2, textoDecision3};
    Ofrecer(3, respuestas, textos, segundosActivar);
}

// Both public offers end here. The arrays must hold at least cuantas entries, and cuantas is 2 or
// 3.
void DecisionesScript::Ofrecer(int cuantas, const eng::Call* respuestas, const std::string* textos,
                               float segundosActivar) {
    FirstSelect->SetActive(true);
    // A container beyond the count is switched off, so a third answer left from an earlier offer
    // disappears, and Mostrar and Apagar then skip it.
    for (int i = 0; i < 3; ++i)
        respuesta(i).contenedor->SetActive(i < cuantas);
    for (int i = 0; i < cuantas; ++i)
        respuesta(i).texto->text = textos[i].empty() ? DialogScript::SinTexto : textos[i];
    for (int i = 0; i < cuantas; ++i) {
        eng::ui::Button* b = respuesta(i).boton;
        // Without this, the calls of an earlier offer that was never hidden would run along with
        // the new one.
        b->onClick.removeAll();
        b->onClick.add(respuestas[i]);
    }
    // Until the delay ends, Update holds the texts at alpha 0 and the buttons dead through Apagar.
    decisionesState = Inactivas;
    Navegacion(cuantas);
    // The gamepad starts from the hidden first selection, one step above the first answer.
    if (eng::ui::EventSystem* es = eng::ui::EventSystem::current())
        es->setSelectedGameObject(FirstSelect);
    // The string is the method name registered in Reflect, so the two have to change together.
    Invoke("ActivarDecisiones", segundosActivar);
}

// Links the answers in a closed ring by explicit up and down neighbours. No answer links back to
// the first selection, so once the gamepad has left it, the links cannot return there.
void DecisionesScript::Navegacion(int cuantas) {
    eng::ui::Selectable* primero = FirstSelect->get<eng::ui::Selectable>();
    eng::ui::Selectable* b[3] = {btn1, btn2, btn3};
    eng::ui::Navigation vacia;
    vacia.mode = eng::ui::NavigationMode::Explicit;
    // The ring is closed by the links themselves.
    vacia.wrapAround = false;
    auto enlazar = [&](eng::ui::Selectable* s, eng::ui::Selectable* arriba,
                       eng::ui::Selectable* abajo) {
        if (!s) return;
        eng::ui::Navigation n = vacia;
        n.selectOnUp = arriba;
        n.selectOnDown = abajo;
        s->setNavigation(n);
    };
    // All links are emptied first, so that with two answers the third keeps none from an earlier
    // offer.
    for (eng::ui::Selectable* s : {primero, b[0], b[1], b[2]})
        if (s) s->setNavigation(vacia);
    // With two answers, up and down both lead to the other one. From the hidden first selection,
    // down reaches the first answer and up the last.
    if (cuantas == 2) {
        enlazar(primero, b[1], b[0]);
        enlazar(b[0], b[1], b[1]);
        enlazar(b[1], b[0], b[0]);
    } else {
        // With three, going down runs 1, 2, 3, 1 and going up runs 3, 2, 1, 3.
        enlazar(primero, b[2], b[0]);
        enlazar(b[0], b[2], b[1]);
        enlazar(b[1], b[0], b[2]);
        enlazar(b[2], b[1], b[0]);
    }
}

// The two shown states clear decisionesDesactivadas so that the next change to Ocultas runs
// Ocultar once; after that the hidden state costs nothing per frame.
void DecisionesScript::Update() {
    switch (decisionesState) {
    case Activas:
        decisionesDesactivadas = false;
        Mostrar(eng::Time::deltaTime());
        break;
    case Inactivas:
        decisionesDesactivadas = false;
        Apagar();
        dialog->puedeClicar = false;
        break;
    case Ocultas:
        if (!decisionesDesactivadas) Ocultar();
        break;
    default:
        break;
    }
}

// The fade takes about 0.2 s of game time. With frames of 0.05 s the alpha goes 0, 0.25, 0.5,
// 0.75, 1, and since it is tested before it is raised, the fifth call is the one that enables the
// button.
void DecisionesScript::Mostrar(float dt) {
    for (int i = 0; i < 3; ++i) {
        Respuesta r = respuesta(i);
        if (!r.contenedor->activeInHierarchy()) continue;
        bool visible = r.texto->color.a >= 1;
        r.boton->interactable = visible;
        r.imagen->raycastTarget = visible;
        // The alpha is not limited: it may end a little above 1.
        if (!visible) r.texto->color.a += 5 * dt;
    }
}

// Only the alpha is reset, so the text keeps its colour.
void DecisionesScript::Apagar() {
    for (int i = 0; i < 3; ++i) {
        Respuesta r = respuesta(i);
        if (!r.contenedor->activeInHierarchy()) continue;
        r.boton->interactable = false;
        r.imagen->raycastTarget = false;
        if (r.texto->color.a != 0) r.texto->color.a = 0;
    }
}

// Unlike Mostrar and Apagar, this treats all three answers whether active or not, so no button
// keeps a caller's call.
void DecisionesScript::Ocultar() {
    for (int i = 0; i < 3; ++i) {
        Respuesta r = respuesta(i);
        r.texto->color = eng::Color(1, 1, 1, 0);
        r.boton->onClick.removeAll();
        r.boton->interactable = false;
        r.imagen->raycastTarget = false;
    }
    FirstSelect->SetActive(false);
    Decision3->SetActive(false);
    Decision2->SetActive(false);
    Decision1->SetActive(false);
    // Gives the confirm action back to the dialogue box, which ignores it for dismissing a line
    // while this is false.
    dialog->puedeClicar = true;
    decisionesDesactivadas = true;
}
