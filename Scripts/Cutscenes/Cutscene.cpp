/*
 * Carries a scene from the trigger to the hand-back, with the derived class supplying the routine,
 * the flags and the row of differences. Start sizes the line buffer and loads the text file, and
 * GenerateText must fill the buffer before Decir has anything to show. The derived routine then
 * calls Entregar, alternates lines and shots with the waits, and ends in Devolver or its faded
 * form. textos_ runs parallel to campos(), so the two must keep the same order and length.
 */
#include "Cutscenes/Cutscene.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/LangController.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/text.hpp"

// Takes the bare ClassInfo, so a derived class can add this method to its own registration by
// passing c.info() from its Reflect.
void Cutscene::Reflejar(eng::ClassInfo& info) {
    eng::ClassBuilder<Cutscene> c(info);
    c.method("GenerateText", &Cutscene::GenerateText);
}

// The lines stay empty strings until GenerateText runs. If no data was loaded, datos_ is empty and
// GenerateText leaves them so. A derived Start must call this one.
void Cutscene::Start() {
    std::vector<std::string> nombres = campos();
    textos_.assign(nombres.size(), std::string());
    datos_ = TextData::LoadForComponent(className(), nombres);
}

void Cutscene::OnTriggerEnter(eng::Collider& other) {
    if (&other.gameObject() != &master->gameObject()) return;
    if (Comenzo() || Termino()) return;
    StartRoutine(Secuencia());
    Comenzo() = true;
}

void Cutscene::GenerateText() {
    if (datos_) datos_->fill(lang->LangIndex, textos_);
}

// Finds the text by the position of its name in campos(). The bound on textos_ covers a call
// before Start, when the buffer is still empty. The static empty string gives the returned
// reference something lasting to point to.
const std::string& Cutscene::texto(std::string_view campo) const {
    static const std::string vacio;
    std::vector<std::string> nombres = campos();
    for (size_t i = 0; i < nombres.size() && i < textos_.size(); ++i)
        if (nombres[i] == campo) return textos_[i];
    return vacio;
}

void Cutscene::Entregar(const std::string& primerPlano, eng::GameObject* caminata) {
    const cutscene::Definicion& d = definicion();
    master->DesactivarCamMov();
    master->inv->ResetInv();
    // The same flag decides below whether the cutscene camera's listener is switched off, so one
    // of the two listeners is left to hear the scene.
    master->DeshabilitarCamara(d.oyeCutscene);
    if (d.tocaInteraccion) master->DesactivarInteraccion(true);
    PlayerCanvas->SetActive(false);
    // The listener goes off before the camera shows, so two listeners never hear at once.
    if (!d.oyeCutscene) OidoCutscene(false);
    CutsceneCam->SetActive(true);
    Plano(primerPlano);
    if (caminata) master->NuevaDireccionNav(caminata->transform(), false);
    master->usandoCursor = true;
    master->puedeVerInventario = false;
    if (d.quitaPausa) master->puedePausar = false;
    Cursor::Liberar();
}

// The finished flag goes up before the death check, so a scene that gets here after the player's
// death counts as finished although no control is returned.
void Cutscene::Devolver(bool conMovimiento) {
    Termino() = true;
    if (master->Muerto) return;
    const cutscene::Definicion& d = definicion();
    if (conMovimiento) master->ActivarCamMov();
    CutsceneCam->SetActive(false);
    master->HabilitarCamara(true);
    if (d.tocaInteraccion) master->ActivarInteraccion();
    if (d.muestraMira) master->ray->CrosshairNormal();
    PlayerCanvas->SetActive(true);
    if (!d.oyeCutscene) OidoCutscene(true);
    master->DesactivarNav();
    master->usandoCursor = false;
    master->puedeVerInventario = true;
    if (d.quitaPausa) master->puedePausar = true;
    Cursor::Bloquear();
}

// Devolver gets false so that the player cannot walk behind the black screen; movement returns
// about 2.4 s after the call, once both 1.2 s waits are over. TrasFundido runs before the
// hand-back, while the cutscene camera is still the one in use.
eng::Routine Cutscene::DevolverConFundido() {
    black->BlackState = 1;
    black->Correr();
    co_await eng::Seconds(1.2f);
    TrasFundido();
    Devolver(false);
    black->BlackState = 2;
    black->Correr();
    co_await eng::Seconds(1.2f);
    // Death may also come during the second wait, after Devolver made its own check.
    if (!master->Muerto) master->ActivarCamMov();
}

void Cutscene::Decir(std::string_view campo, const eng::Color& c) const {
    dialog->nuevoDialogo(texto(campo), c.r, c.g, c.b, c.a, true);
}

void Cutscene::Plano(const std::string& estado) const {
    if (auto* anim = CutsceneCam->get<eng::Animator>()) anim->play(estado);
}

// The animator goes off first, or it could overwrite the pose set here. Each call needs its
// CamaraDeVuelta before the next: a second call in a row would remember the holder as the camera's
// parent.
void Cutscene::CamaraEn(eng::Transform& holder) {
    if (auto* anim = CutsceneCam->get<eng::Animator>()) anim->setEnabled(false);
    eng::Transform& cam = CutsceneCam->transform();
    padreCamara_ = cam.parent();
    cam.setParent(&holder);
    cam.setLocalPosition(eng::Vec3(0));
    cam.setLocalRotation(eng::Quat(1, 0, 0, 0));
}

void Cutscene::CamaraDeVuelta() {
    CutsceneCam->transform().setParent(padreCamara_);
    if (auto* anim = CutsceneCam->get<eng::Animator>()) anim->setEnabled(true);
}

void Cutscene::OidoCutscene(bool encendido) const {
    if (auto* oido = CutsceneCam->get<eng::AudioListener>()) oido->setEnabled(encendido);
}

bool cutscene::LineaLeida(const DialogScript& caja) {
    return !caja.dialogText || caja.dialogText->text.empty();
}

bool Cutscene::LineaLeida() const {
    return cutscene::LineaLeida(*dialog);
}

// Each wait tests first, then yields, and goes on in the frame after the test held: the step
// after a wait never runs in the frame its condition came true.
eng::Routine cutscene::EsperarLinea(const DialogScript& caja) {
    for (bool listo = false; !listo;) {
        listo = LineaLeida(caja);
        co_await eng::NextFrame();
    }
}

// Hands on the free function's routine, which keeps a reference to the box, so the box must
// outlive the wait.
eng::Routine Cutscene::EsperarLinea() const {
    return cutscene::EsperarLinea(*dialog);
}

bool Cutscene::Llego(const eng::GameObject& marca) const {
    if (!master->navLlegoDestino) return false;
    // The missing path is looked at only after arrival is reported, so a failed walk must raise
    // navLlegoDestino too, or the waits would not end.
    if (master->navSinCamino)
        eng::Log::warning(std::string(className()) + " on '" + gameObject().name() +
                          "': no path to the mark '" + marca.name() + "'; the scene goes on");
    return true;
}

eng::Routine Cutscene::EsperarCaminata(const eng::GameObject& marca) const {
    for (bool listo = false; !listo;) {
        listo = Llego(marca);
        co_await eng::NextFrame();
    }
}

eng::Routine Cutscene::EsperarLineaYCaminata(const eng::GameObject& marca) const {
    for (bool listo = false; !listo;) {
        // Llego is asked only once the line has been read, so its warning is logged once and not
        // in each frame the player spends reading.
        listo = LineaLeida() && Llego(marca);
        co_await eng::NextFrame();
    }
}
