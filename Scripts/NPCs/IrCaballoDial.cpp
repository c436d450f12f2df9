/*
 * Runs the travel menu from the question to the arrival. Abrir fills the labels through Nombres,
 * offers the answers and starts Cuenta; from there either Cuenta runs out and releases the player,
 * or an answer reaches Elegir, which stops Cuenta and hands over to Irse. DestinoInvalido is the
 * one test of a place index, used by Start to report scene errors and by Elegir to refuse the
 * trip. Irse indexes the arrays without testing again, so it must be entered through Elegir.
 */
#include "NPCs/IrCaballoDial.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

ENG_REGISTER(IrCaballoDial)

namespace {

// Where the texts sit among the fields: intr, rsp1-3, then the four place names.
constexpr size_t kIntr = 0, kRsp = 1, kUbics = 4, kLugares = 4;

} // namespace

void IrCaballoDial::Reflect(eng::ClassBuilder<IrCaballoDial>& c) {
    using C = IrCaballoDial;
    c.field<LangController*>("lang", &C::lang)
        .field<MasterPlayer*>("master", &C::master)
        .field<GameInput*>("input", &C::input)
        .field<DialogScript*>("dialogScript", &C::dialogScript)
        .field<DecisionesScript*>("decisiones", &C::decisiones)
        .field("black", &C::black)
        .field<StoryScript*>("story", &C::story)
        .field("CaballoSonido", &C::CaballoSonido, eng::Optional)
        .field<bool>("puedeInteractuar", &C::puedeInteractuar)
        .field<eng::Quat>("originalRotation", &C::originalRotation)
        .field<std::string>("originalAnimation", &C::originalAnimation)
        .field<std::string>("fnlDialogo", &C::fnlDialogo)
        .field("Ubicacion1", &C::Ubicacion1)
        .field("Ubicacion2", &C::Ubicacion2)
        .field("Ubicacion3", &C::Ubicacion3)
        .field("Ubics", &C::Ubics)
        .field("UbicacionesPoint", &C::UbicacionesPoint)
        .field("OtrosCaballos", &C::OtrosCaballos, eng::Optional);
    // A second builder over the same class table, so that the inherited methods can be added with
    // Conversacion's own member pointers.
    eng::ClassBuilder<Conversacion> esqueleto(c.info());
    esqueleto.method("Interaction", &Conversacion::Interaction)
        .method("StartInteraction", &Conversacion::StartInteraction)
        .method("GenerateText", &Conversacion::GenerateText)
        .method("Liberar", &Conversacion::Liberar)
        .method("PuedeInteractuar", &Conversacion::PuedeInteractuar);
    // The name Introduccion leads to Abrir here, so a call by name opens the horse's menu and its
    // countdown, not the base introduction.
    c.method("Introduccion", &C::Abrir)
        .method("Dialogo1", &C::Dialogo1)
        .method("Dialogo2", &C::Dialogo2)
        .method("Dialogo3", &C::Dialogo3);
}

// Returns the tail of a log sentence that the caller opens with the index. With four names but
// three points, index 3 gives "lies outside 'UbicacionesPoint' (3 entries)". An unset entry in
// OtrosCaballos passes, since Irse skips it, but the array must still reach the index.
std::string IrCaballoDial::DestinoInvalido(int donde) const {
    auto fuera = [donde](size_t n) { return donde < 0 || size_t(donde) >= n; };
    if (fuera(Ubics.size()))
        return "lies outside 'Ubics' (" + std::to_string(Ubics.size()) + " entries)";
    if (fuera(UbicacionesPoint.size()))
        return "lies outside 'UbicacionesPoint' (" + std::to_string(UbicacionesPoint.size()) +
               " entries)";
    if (fuera(OtrosCaballos.size()))
        return "lies outside 'OtrosCaballos' (" + std::to_string(OtrosCaballos.size()) +
               " entries)";
    if (!UbicacionesPoint[size_t(donde)]) return "has no point in 'UbicacionesPoint'";
    return "";
}

// Only logs: a faulty destination still gets its place on the menu, and Elegir turns it down when
// it is picked.
void IrCaballoDial::Start() {
    Conversacion::Start();
    std::string donde = "IrCaballoDial on '" + gameObject().name() + "'";
    if (Ubics.size() < kLugares)
        eng::Log::error(donde + ": field 'Ubics' holds " + std::to_string(Ubics.size()) +
                        " entries, fewer than 4");
    const int destinos[3] = {Ubicacion1, Ubicacion2, Ubicacion3};
    for (int i = 0; i < 3; ++i) {
        std::string motivo = DestinoInvalido(destinos[i]);
        if (!motivo.empty())
            eng::Log::error(donde + ": field 'Ubicacion" + std::to_string(i + 1) +
                            "': " + std::to_string(destinos[i]) + " " + motivo);
    }
}

// GenerateText has just filled the question and the place names; the labels follow the
// destinations. Outside the ten languages every field keeps what it held.
void IrCaballoDial::Nombres() {
    int idioma = lang->LangIndex;
    if (idioma < 0 || idioma > 9) return;
    if (Ubics.size() < kLugares) Ubics.resize(kLugares);
    for (size_t i = 0; i < kLugares; ++i)
        Ubics[i] = textoEn(kUbics + i);
    const int destinos[3] = {Ubicacion1, Ubicacion2, Ubicacion3};
    for (size_t k = 0; k < 3; ++k) {
        int d = destinos[k];
        // With Ubicacion2 at 3, rsp2 becomes Ubics[3], which came from field 7. An index outside
        // Ubics gives an empty label.
        PonerTexto(kRsp + k, d >= 0 && size_t(d) < Ubics.size() ? Ubics[size_t(d)] : "");
    }
}

void IrCaballoDial::Abrir() {
    // Must come first, because it writes the three labels read below.
    Nombres();
    dialogScript->nuevoDialogo(textoEn(kIntr), 1, 1, 1, 1, true);
    decisiones->Nuevas3Decisiones(eng::Call(this, &IrCaballoDial::Dialogo1),
                                  eng::Call(this, &IrCaballoDial::Dialogo2),
                                  eng::Call(this, &IrCaballoDial::Dialogo3), textoEn(kRsp),
                                  textoEn(kRsp + 1), textoEn(kRsp + 2), EsperaRespuestas);
    StartRoutine(Cuenta());
}

// Sums frame times until they reach Plazo, then closes the menu unless Elegir has stopped it. The
// 5 s include the answers' 1 s wait, which leaves less than 4 s for a click.
eng::Routine IrCaballoDial::Cuenta() {
    float t = 0;
    do {
        t += eng::Time::deltaTime();
        co_await eng::NextFrame();
    } while (t < Plazo);
    dialogScript->LimpiarDialogo();
    Liberar();
    decisiones->decisionesState = DecisionesScript::Ocultas;
}

void IrCaballoDial::Elegir(int donde) {
    // Ends Cuenta, which would otherwise release the player in the middle of the trip. It has to
    // precede StartRoutine, or it would stop Irse as well.
    StopAllRoutines();
    std::string motivo = DestinoInvalido(donde);
    if (!motivo.empty()) {
        // Reported at start; the menu closes as after a timeout rather than strand the player.
        eng::Log::error("IrCaballoDial on '" + gameObject().name() + "': destination " +
                        std::to_string(donde) + " " + motivo);
        decisiones->decisionesState = DecisionesScript::Ocultas;
        Liberar();
        return;
    }
    PonerEstado(Estado::Cerrando);
    StartRoutine(Irse(donde));
}

eng::Routine IrCaballoDial::Irse(int donde) {
    // After the player's death the death screen owns the cursor and the controls.
    if (!master->Muerto) {
        master->usandoCursor = false;
        Cursor::Bloquear();
    }
    black->BlackState = 1;
    black->Correr();
    if (CaballoSonido) CaballoSonido->play();
    decisiones->decisionesState = DecisionesScript::Ocultas;
    co_await eng::Seconds(Oscuro);

    // Comes after the Oscuro wait so that the jump and the other horse's appearance happen behind
    // the black screen.
    master->Teletransportar(UbicacionesPoint[size_t(donde)]->transform());
    if (eng::GameObject* otro = OtrosCaballos[size_t(donde)]) otro->SetActive(true);
    black->BlackState = 2;
    black->Correr();
    story->DondeEstaCaballo = donde;
    co_await eng::Seconds(Aclarar);

    // Tested afresh, because the player can die during the two waits.
    if (!master->Muerto) {
        master->ActivarCamMov();
        master->ActivarInteraccion();
        master->ray->CrosshairNormal();
    }
    // Reset before the object goes inactive, so that the horse can be addressed if it is switched
    // on again.
    puedeInteractuar = true;
    PonerEstado(Estado::Listo);
    gameObject().SetActive(false);
}
