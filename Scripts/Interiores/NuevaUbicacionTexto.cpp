/*
 * Shows a place name on entry and limits how often it appears. puedeAvisar says whether the next
 * entry may show the banner, and recuperando says that a re-arm is already scheduled.
 * OnTriggerEnter clears the first and starts Mostrar; OnTriggerExit sets the second and schedules
 * PuedeAvisarDeNuevo, which resets both.
 */
#include "Interiores/NuevaUbicacionTexto.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(NuevaUbicacionTexto)

void NuevaUbicacionTexto::Reflect(eng::ClassBuilder<NuevaUbicacionTexto>& c) {
    c.field("lang", &NuevaUbicacionTexto::lang)
        .field("master", &NuevaUbicacionTexto::master)
        .field("textoUbicacion", &NuevaUbicacionTexto::textoUbicacion)
        .field("Sonido", &NuevaUbicacionTexto::Sonido, eng::Optional)
        .field("EstaUbicacion", &NuevaUbicacionTexto::EstaUbicacion)
        .field("puedeAvisar", &NuevaUbicacionTexto::puedeAvisar, eng::Private)
        .field("recuperando", &NuevaUbicacionTexto::recuperando, eng::Private)
        .method("PuedeAvisarDeNuevo", &NuevaUbicacionTexto::PuedeAvisarDeNuevo)
        .check(&NuevaUbicacionTexto::Comprobar);
}

std::string NuevaUbicacionTexto::Comprobar(const NuevaUbicacionTexto& b) {
    if (b.EstaUbicacion.size() < textos::NumIdiomas)
        return eng::str("EstaUbicacion holds ", b.EstaUbicacion.size(),
                        " names, one per language (10) is needed");
    return {};
}

void NuevaUbicacionTexto::Start() {
    puedeAvisar = true;
    // The volume's mesh is hidden, while its trigger goes on working.
    if (auto* malla = get<eng::render::MeshRenderer>()) malla->setEnabled(false);
}

bool NuevaUbicacionTexto::EsJugador(const eng::Collider& other) const {
    // Compares the object itself, so a collider on a child object of the player does not count.
    return &other.gameObject() == &master->gameObject();
}

void NuevaUbicacionTexto::OnTriggerEnter(eng::Collider& other) {
    if (!EsJugador(other) || !puedeAvisar) return;
    // Cleared before the routine starts, so going out and in again does not show the banner twice.
    puedeAvisar = false;
    StartRoutine(Mostrar());
}

void NuevaUbicacionTexto::OnTriggerExit(eng::Collider& other) {
    // The wait runs from the first exit: with a draw of 400 s, leaving again at 150 s changes
    // nothing and the banner re-arms at 400 s.
    if (!EsJugador(other) || recuperando) return;
    recuperando = true;
    // The upper bound of the integer draw is left out, so the + 1 is what makes 599 possible.
    Invoke("PuedeAvisarDeNuevo", float(eng::Random::Range(RearmeMinimo, RearmeMaximo + 1)));
}

void NuevaUbicacionTexto::PuedeAvisarDeNuevo() {
    puedeAvisar = true;
    recuperando = false;
}

eng::Routine NuevaUbicacionTexto::Mostrar() {
    int idioma = lang ? lang->LangIndex : -1;
    // The sign is tested before the cast, because -1 as size_t would be a huge index.
    bool hay = idioma >= 0 && size_t(idioma) < EstaUbicacion.size();
    textoUbicacion->gameObject().SetActive(true);
    // With no name for the language the text is empty, but the sound and the 6 s still run.
    textoUbicacion->text = hay ? EstaUbicacion[size_t(idioma)] : std::string();
    if (Sonido) Sonido->play();
    co_await eng::Seconds(Duracion);
    textoUbicacion->gameObject().SetActive(false);
    textoUbicacion->text.clear();
}
