/*
 * Runs the language picker as two fades around one choice. InicializarIdiomas raises the flag and
 * starts the fade-in, which enables the buttons at its end; SetIdioma stores the choice and starts
 * the fade-out, which lowers the flag. Whoever opened the picker waits on NECESITAIDIOMA, so the
 * flag has to stay up until the picker has gone.
 */
#include "UI/Menus/CambiarIdiomaScript.hpp"

#include "Controllers/PrefsManager.hpp"

#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(CambiarIdiomaScript)

void CambiarIdiomaScript::Reflect(eng::ClassBuilder<CambiarIdiomaScript>& c) {
    c.field("prefs", &CambiarIdiomaScript::prefs)
        .field("Titulo", &CambiarIdiomaScript::Titulo)
        .field("Botones", &CambiarIdiomaScript::Botones)
        .field("FistSelect", &CambiarIdiomaScript::FistSelect)
        .field("inicializado", &CambiarIdiomaScript::inicializado)
        .method("InicializarIdiomas", &CambiarIdiomaScript::InicializarIdiomas)
        .method("SetIdioma", &CambiarIdiomaScript::SetIdioma)
        .method("Inicializar", &CambiarIdiomaScript::Inicializar);
}

void CambiarIdiomaScript::Start() {
    if (!inicializado) Inicializar();
}

// Callers test inicializado first, because a second run would append each button's components
// again.
void CambiarIdiomaScript::Inicializar() {
    for (eng::GameObject* b : Botones) {
        Imgs.push_back(b->get<eng::ui::Image>());
        Btns.push_back(b->get<eng::ui::Button>());
    }
    inicializado = true;
}

void CambiarIdiomaScript::InicializarIdiomas() {
    // The picker can be opened before Start has run, so the lists are filled here if needed.
    if (!inicializado) Inicializar();
    gameObject().SetActive(true);
    FistSelect->SetActive(false);
    prefs->NECESITAIDIOMA = true;
    Clicables(false);
    // Starting at alpha 0 keeps the previous opening's colours from showing before the fade.
    Pintar(0);
    StartRoutine(InicializacionCoroutine());
}

void CambiarIdiomaScript::SetIdioma(int nuevoIdioma) {
    prefs->Idioma = nuevoIdioma;
    prefs->ActualizarIdioma();
    FistSelect->SetActive(false);
    StartRoutine(FinalizacionCoroutine());
}

eng::Routine CambiarIdiomaScript::InicializacionCoroutine() {
    float a = 0;
    while (true) {
        a += eng::Time::deltaTime();
        // Painting comes before the test, so the last step is drawn too: with frames of 0.25 s the
        // alphas are 0.25, 0.5, 0.75 and 1.
        Pintar(a);
        if (a >= 1) break;
        co_await eng::NextFrame();
    }
    Clicables(true);
    FistSelect->SetActive(true);
}

eng::Routine CambiarIdiomaScript::FinalizacionCoroutine() {
    // Clicks go off for the whole fade, since another choice would start a second one.
    Clicables(false);
    float a = 1;
    while (true) {
        a -= eng::Time::deltaTime();
        Pintar(a);
        if (a <= 0) break;
        co_await eng::NextFrame();
    }
    prefs->NECESITAIDIOMA = false;
    gameObject().SetActive(false);
}

void CambiarIdiomaScript::Pintar(float alpha) {
    // The buttons take the title's colour during both fades, not their own.
    eng::Color c = Titulo->color;
    c.a = alpha;
    Titulo->color = c;
    for (eng::ui::Image* img : Imgs)
        if (img) img->color = c;
}

void CambiarIdiomaScript::Clicables(bool si) {
    for (eng::ui::Button* b : Btns)
        if (b) b->interactable = si;
    for (eng::ui::Image* img : Imgs)
        if (img) img->raycastTarget = si;
}
