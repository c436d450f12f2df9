/*
 * Adds numbered lines, a restart for interrupted scenes and a state dump to the cutscene skeleton.
 * A derived class gives its line count through Lineas, from which campos builds the keys that
 * Start loads and Linea looks up. Its routine begins with TomarControl, speaks by index with
 * Decir, and closes with Terminar. The routine handle kept by the trigger tells a running scene
 * from one that was started and lost.
 */
#include "Cutscenes/CutsceneAlEntrar.hpp"

#include "Player/DariveAnim.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/app/input_script.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"

namespace {

// The state dump of scripted runs: each scene's object, whether its sequence runs and whether
// its camera is showing.
const bool volcadoRegistrado = [] {
    // Entries are keyed by class name, so two objects of the same class would share one entry, the
    // later overwriting the earlier.
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        eng::Json todas = eng::Json::object();
        for (const eng::GameObject* obj : escena.allObjects())
            if (const CutsceneAlEntrar* c = obj->get<CutsceneAlEntrar>())
                todas[c->className()] = {
                    {"object", obj->name()},
                    {"active", obj->activeInHierarchy()},
                    {"running", c->Corriendo()},
                    {"camera", c->CutsceneCam && c->CutsceneCam->activeSelf()}};
        if (!todas.empty()) j["cutscenes"] = std::move(todas);
    });
    // The value only gives the constant something to hold; its initialisation is what registers
    // the writer.
    return true;
}();

} // namespace

std::vector<std::string> CutsceneAlEntrar::campos() const {
    std::vector<std::string> c;
    for (int k = 0; k < Lineas(); ++k)
        c.push_back("dlgs" + std::to_string(k));
    return c;
}

// Replaces the base handler, which would ignore a scene whose started flag is set. Here the flag
// blocks entry only while the routine is running.
void CutsceneAlEntrar::OnTriggerEnter(eng::Collider& other) {
    if (&other.gameObject() != &master->gameObject()) return;
    if (terminoCutscene) return;
    if (comenzoCutscene) {
        if (secuencia_.running()) return;
        eng::Log::warning(std::string(className()) + " on '" + gameObject().name() +
                          "': started but never ended (comenzoCutscene without "
                          "terminoCutscene, a damaged save?); the scene plays again");
    }
    secuencia_ = StartRoutine(Secuencia());
    comenzoCutscene = true;
}

const std::string& CutsceneAlEntrar::Linea(int k) const {
    static const std::string vacia;
    if (k < 0 || k >= Lineas()) return vacia;
    return texto("dlgs" + std::to_string(k));
}

void CutsceneAlEntrar::TomarControl(const std::string& primerPlano, const eng::Color& color,
                                    eng::GameObject* caminata) {
    GenerateText();
    Entregar(primerPlano, caminata);
    Decir(0, color);
}

void CutsceneAlEntrar::Decir(int k, const eng::Color& c) const {
    dialog->nuevoDialogo(Linea(k), c.r, c.g, c.b, c.a, true);
}

// With valor 2 the integer is set to 2 and a second later to 0; valor 0 selects the bool form, so
// it cannot be sent as an integer. Without an animator the second still passes, which keeps the
// scene's timing. The parameter name is read again after the wait, so it must outlive it, as a
// literal does.
eng::Routine CutsceneAlEntrar::Gesto(const char* parametro, int valor) const {
    eng::Animator* cuerpo = master->barAnim ? master->barAnim->anim : nullptr;
    if (cuerpo) {
        if (valor == 0)
            cuerpo->setBool(parametro, true);
        else
            cuerpo->setInt(parametro, valor);
    }
    co_await eng::Seconds(1);
    if (cuerpo) {
        if (valor == 0)
            cuerpo->setBool(parametro, false);
        else
            cuerpo->setInt(parametro, 0);
    }
}

// A pause of 0 or less hands back at once, without yielding a frame.
eng::Routine CutsceneAlEntrar::Terminar(float pausa) {
    if (pausa > 0) co_await eng::Seconds(pausa);
    Devolver();
}
