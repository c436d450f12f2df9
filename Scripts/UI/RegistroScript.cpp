/*
 * Keeps the story log as a single string and shows it on a sheet of paper sized from the text.
 * NuevoRegistro puts a notice in front, refreshes the label and, if asked, lets Anunciar show the
 * toast. OnEnable starts Abrir, which measures and resizes over several frames, so the page is not
 * settled when OnEnable returns. The flag canReproduceSound links that opening to Scrolleo, which
 * stays silent until Abrir has finished.
 */
#include "UI/RegistroScript.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(RegistroScript)

namespace {

const textos::Texto kNuevoObjetivo = {"Nuevo Objetivo en el registro",
                                      "New Objective in the log",
                                      "Novo objetivo no registro",
                                      "Nuovo obiettivo nel registro",
                                      "Nouvel objectif dans le journal",
                                      "Neues Ziel im Tagebuch",
                                      "Новая цель в журнале",
                                      "日志中有新目标",
                                      "記録に新しい目的",
                                      "기록에 새 목표"};
const textos::Registro kFilas({{"RegistroScript.cpp", "kNuevoObjetivo", &kNuevoObjetivo}});

// A text 710 high or less gets the 820 sheet; one of 711 gets 831 and one of 1000 gets 1120.
constexpr float kAlturaMinima = 710, kPapelMinimo = 820, kMargenPapel = 120;
constexpr float kSilencioAlAbrir = 1; // real seconds

} // namespace

void RegistroScript::Reflect(eng::ClassBuilder<RegistroScript>& c) {
    using eng::Optional;
    using eng::Private;
    c.field("lang", &RegistroScript::lang)
        .field("rectText", &RegistroScript::rectText)
        .field("rectPapel", &RegistroScript::rectPapel)
        .field("texto", &RegistroScript::texto)
        .field("RegistroContenido", &RegistroScript::RegistroContenido, eng::Saved)
        .field("scrollBar", &RegistroScript::scrollBar)
        .field("canReproduceSound", &RegistroScript::canReproduceSound)
        .field("BotonesMenu", &RegistroScript::BotonesMenu)
        .field("scrollSound", &RegistroScript::scrollSound)
        .field("UIParent", &RegistroScript::UIParent)
        .field("UIAnim", &RegistroScript::UIAnim, Private | Optional)
        .field("UISource", &RegistroScript::UISource, Private | Optional)
        .field("UITextos", &RegistroScript::UITextos)
        .field("nuevoObjetivo", &RegistroScript::nuevoObjetivo)
        .method("Scrolleo", &RegistroScript::Scrolleo);
}

void RegistroScript::NuevoRegistro(const std::string& contenido, bool animacion) {
    // Adding notice B to a log that holds A gives B, separator, A, separator.
    RegistroContenido = contenido + Separador + RegistroContenido;
    MostrarTexto();
    if (animacion) Anunciar(contenido);
}

void RegistroScript::MostrarTexto() {
    texto->text = RegistroContenido;
    // With the page closed the text is only stored in the label; OnEnable shows it again through
    // Abrir.
    if (gameObject().activeInHierarchy()) StartRoutine(Refrescar());
}

// One frame later the label gets a trailing space, so that its layout is taken afresh.
eng::Routine RegistroScript::Refrescar() {
    co_await eng::NextFrame();
    texto->text += " ";
}

void RegistroScript::BuscarToast() {
    UIAnim = UIParent->get<eng::Animator>();
    UISource = UIParent->get<eng::AudioSource>();
}

void RegistroScript::Anunciar(const std::string& contenido) {
    // If no title is found for the language, nuevoObjetivo keeps its last value.
    if (auto titulo = textos::Elegir(kNuevoObjetivo, lang->LangIndex))
        nuevoObjetivo = std::string(*titulo);
    // A notice can arrive before the page has ever been enabled, when OnEnable has not yet looked
    // these up.
    if (!UIAnim || !UISource) BuscarToast();
    // Title and text need two labels; with fewer, the animation and the sound still play.
    if (UITextos.size() >= 2) {
        UITextos[0]->text = nuevoObjetivo;
        UITextos[1]->text = contenido;
    }
    if (UIAnim) UIAnim->play("NuevoRegistro", 0, 0);
    if (UISource) UISource->play();
}

void RegistroScript::OnEnable() {
    BuscarToast();
    StartRoutine(Abrir());
    // Up from a menu button leads to the scrollbar; the other links are kept as they are.
    for (eng::ui::Button* boton : BotonesMenu) {
        eng::ui::Navigation nav = boton->navigation();
        nav.selectOnUp = scrollBar;
        boton->setNavigation(nav);
    }
    // Abrir sets this to true only after its waits, so clearing it after the routine has started
    // does not undo that.
    canReproduceSound = false;
}

eng::Routine RegistroScript::Abrir() {
    MostrarTexto();
    co_await eng::NextFrame();
    // Measured one frame after the text is set and applied a frame later still; the paper's width
    // is written back unchanged.
    const float alto = rectText->size().y;
    const float ancho = rectPapel->size().x;
    co_await eng::NextFrame();
    rectPapel->setSize({ancho, alto > kAlturaMinima ? alto + kMargenPapel : kPapelMinimo});
    co_await eng::RealSeconds(kSilencioAlAbrir);
    canReproduceSound = true;
}

void RegistroScript::LateUpdate() {
    // Written again each frame, so a handle size set elsewhere does not last.
    scrollBar->setSize(TamañoManija);
}

void RegistroScript::Scrolleo() {
    // A sound still playing is not started again, so a run of scroll events does not keep cutting
    // it back to its beginning.
    if (canReproduceSound && !scrollSound->isPlaying()) scrollSound->play();
}
