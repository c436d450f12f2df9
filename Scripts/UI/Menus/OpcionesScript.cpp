/*
 * Moves values between the screen's controls and PrefsManager in both directions. Enabling the
 * object fills the controls and the labels; after that each Cambiar handler pushes one control's
 * value back, and disabling the object writes the preferences out. The references to prefs, lang
 * and the controls are used without null checks, so the scene has to set them before the screen
 * opens. Label texts come from textos_, matched to the scene's labels through a list of indices
 * that has gaps.
 */
#include "UI/Menus/OpcionesScript.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/PrefsManager.hpp"

#include "engine/core/log.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

#include <string>

ENG_REGISTER(OpcionesScript)

void OpcionesScript::Reflect(eng::ClassBuilder<OpcionesScript>& c) {
    // The class attaches no control events itself; the Cambiar handlers are offered by name here.
    c.field("lang", &OpcionesScript::lang)
        .field("prefs", &OpcionesScript::prefs)
        .field("DebugText", &OpcionesScript::DebugText)
        .field("DebugToggle", &OpcionesScript::DebugToggle)
        .field("VolumenSlider", &OpcionesScript::VolumenSlider)
        .field("MusicaSlider", &OpcionesScript::MusicaSlider)
        .field("SensiSlider", &OpcionesScript::SensiSlider)
        .field("TutosToggle", &OpcionesScript::TutosToggle)
        .field("LogrosToggle", &OpcionesScript::LogrosToggle)
        .field("FotosensibleToggle", &OpcionesScript::FotosensibleToggle)
        .field("FPSToggle", &OpcionesScript::FPSToggle)
        .field("GraficosBajosToggle", &OpcionesScript::GraficosBajosToggle)
        .field("Textos", &OpcionesScript::Textos)
        .field("BrilloSlider", &OpcionesScript::BrilloSlider)
        .method("CambiarVolumen", &OpcionesScript::CambiarVolumen)
        .method("CambiarVolumenMusicas", &OpcionesScript::CambiarVolumenMusicas)
        .method("CambiarSensibilidad", &OpcionesScript::CambiarSensibilidad)
        .method("CambiarBrillo", &OpcionesScript::CambiarBrillo)
        .method("CambiarTutorial", &OpcionesScript::CambiarTutorial)
        .method("CambiarLogro", &OpcionesScript::CambiarLogro)
        .method("CambiarFPS", &OpcionesScript::CambiarFPS)
        .method("CambiarGraficos", &OpcionesScript::CambiarGraficos)
        .method("CambiarFotosensibilidad", &OpcionesScript::CambiarFotosensibilidad)
        .method("CambiarDebug", &OpcionesScript::CambiarDebug)
        .method("InicializarOpciones", &OpcionesScript::InicializarOpciones)
        .method("GenerateText", &OpcionesScript::GenerateText);
}

namespace {

// PrefsManager keeps its switches as numbers, so a toggle is stored as 1 or 0, the two values that
// Mostrar accepts on the way back.
int Entero(const eng::ui::Toggle* t) {
    return t->isOn ? 1 : 0;
}

/// On for exactly 1, off for exactly 0; any other value leaves the toggle.
void Mostrar(eng::ui::Toggle* t, int valor) {
    if (valor == 1 || valor == 0) t->setIsOn(valor == 1);
}

} // namespace

// Runs at every opening, so values or a language changed while the screen was closed are picked
// up.
void OpcionesScript::OnEnable() {
    InicializarOpciones();
    GenerateText();
}

void OpcionesScript::OnDisable() {
    // A failed flush is only logged; the values already applied stay in PrefsManager.
    eng::Status s = eng::Preferences::shared().flush();
    if (!s) eng::Log::error(s.message());
}

// The field is written first because AplicarVolumen takes no argument and has to find the new
// value there. The handlers below keep the same order.
void OpcionesScript::CambiarVolumen() {
    prefs->Volumen = VolumenSlider->value;
    prefs->AplicarVolumen();
}
void OpcionesScript::CambiarVolumenMusicas() {
    prefs->VolumenMusica = MusicaSlider->value;
    prefs->AplicarVolumenMusica();
}
void OpcionesScript::CambiarSensibilidad() {
    prefs->Sensibilidad = SensiSlider->value;
    prefs->AplicarSensibilidad();
}
void OpcionesScript::CambiarBrillo() {
    prefs->Brillo = BrilloSlider->value;
    prefs->AplicarBrillo();
}
void OpcionesScript::CambiarTutorial() {
    prefs->QuiereTutorial = Entero(TutosToggle);
    prefs->AplicarTutoriales();
}
void OpcionesScript::CambiarLogro() {
    prefs->QuiereLogro = Entero(LogrosToggle);
    prefs->AplicarLogros();
}
void OpcionesScript::CambiarFPS() {
    prefs->LimitFPS = Entero(FPSToggle);
    prefs->SetLimitFPS();
}
void OpcionesScript::CambiarGraficos() {
    prefs->graficosBajos = Entero(GraficosBajosToggle);
    prefs->AplicarGraficos();
}
void OpcionesScript::CambiarFotosensibilidad() {
    prefs->fotosensible = Entero(FotosensibleToggle);
    prefs->AplicarFotoSensible();
}
void OpcionesScript::CambiarDebug() {
    // This switch has no field in PrefsManager; the debug line's own active state is the only
    // record of it, and InicializarOpciones reads it back from there.
    DebugText->SetActive(DebugToggle->isOn);
}

void OpcionesScript::InicializarOpciones() {
    VolumenSlider->setValue(prefs->Volumen);
    MusicaSlider->setValue(prefs->VolumenMusica);
    SensiSlider->setValue(prefs->Sensibilidad);
    BrilloSlider->setValue(prefs->Brillo);
    Mostrar(TutosToggle, prefs->QuiereTutorial);
    Mostrar(LogrosToggle, prefs->QuiereLogro);
    Mostrar(FotosensibleToggle, prefs->fotosensible);
    Mostrar(FPSToggle, prefs->LimitFPS);
    Mostrar(GraficosBajosToggle, prefs->graficosBajos);
    DebugToggle->setIsOn(DebugText->activeInHierarchy());
}

// Position k here belongs to name k of CamposDeTexto, while the value is the slot in Textos. The
// two part at the first gap: k = 7 gives slot 8, k = 8 gives 10, and the last, k = 12, gives 14.
const std::vector<int>& OpcionesScript::IndicesEscritos() {
    static const std::vector<int> indices = {0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14};
    return indices;
}

std::vector<std::string_view> OpcionesScript::CamposDeTexto() {
    // The returned views point into these strings, so they are static and outlive the call. Both
    // lists are built on first use, which lets the initializer of textos_ call this function while
    // the component is being constructed.
    static const std::vector<std::string> nombres = [] {
        std::vector<std::string> n;
        for (int i : IndicesEscritos())
            n.push_back("Textos" + std::to_string(i));
        return n;
    }();
    return {nombres.begin(), nombres.end()};
}

void OpcionesScript::GenerateText() {
    const std::vector<std::string_view> campos = CamposDeTexto();
    for (size_t k = 0; k < campos.size(); ++k) {
        std::optional<std::string> t = textos_.Texto(campos[k], lang->LangIndex);
        // A missing text ends the whole pass: if k = 7 has none, labels 8 and 10 to 14 keep what
        // they showed.
        if (!t) return;
        size_t i = size_t(IndicesEscritos()[k]);
        // A scene with fewer labels, or with an empty slot, just skips that text.
        if (i < Textos.size() && Textos[i]) Textos[i]->text = *t;
    }
}
