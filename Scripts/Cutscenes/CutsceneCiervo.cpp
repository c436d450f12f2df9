#include "Cutscenes/CutsceneCiervo.hpp"

#include "Controllers/LangController.hpp"
#include "Player/DariveAnim.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/ik_rig.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"

ENG_REGISTER(CutsceneCiervo)

namespace {
const eng::Color kBlanco{1, 1, 1, 1};
} // namespace

void CutsceneCiervo::Reflect(eng::ClassBuilder<CutsceneCiervo>& c) {
    using C = CutsceneCiervo;
    c.field("cutsceneTerminada", &C::cutsceneTerminada, eng::Saved)
        .field("Ciervo", &C::Ciervo)
        .field<eng::GameObject*>("CutsceneCam", &C::CutsceneCam)
        .field<eng::GameObject*>("PlayerCanvas", &C::PlayerCanvas)
        .field<MasterPlayer*>("master", &C::master)
        .field<LangController*>("lang", &C::lang)
        .field<DialogScript*>("dialog", &C::dialog)
        .field("doOnce", &C::doOnce)
        .field("PosCiervo", &C::PosCiervo)
        .field("PosMama", &C::PosMama)
        .field("ManoDariveCaricia", &C::ManoDariveCaricia)
        .field("DireccionMirar", &C::DireccionMirar)
        .field("NewPlayerPos", &C::NewPlayerPos);
    Reflejar(c.info());
}

void CutsceneCiervo::Ciervo_(bool reacciona) const {
    if (auto* anim = Ciervo->get<eng::Animator>()) anim->setBool("Darive", reacciona);
}

eng::Routine CutsceneCiervo::MoverMano(float hasta) {
    eng::IkEffector& mano = master->ik->ik->rightHand;
    float signo = hasta > 0 ? 1.f : -1.f;
    while (signo > 0 ? mano.positionWeight < hasta : mano.positionWeight > hasta) {
        float paso = signo * 2 * eng::Time::deltaTime();
        mano.rotationWeight += paso;
        mano.positionWeight += paso;
        co_await eng::NextFrame();
    }
}

eng::Routine CutsceneCiervo::CutsceneCiervoCoroutine() {
    GenerateText();
    Entregar("CiervoCut");
    master->NuevaDireccionNav(NewPlayerPos->transform(), false);
    if (auto* sonido = get<eng::AudioSource>()) sonido->play();
    co_await eng::NextFrame();

    dialog->puedeClicar = false;
    Decir("dlg1", kBlanco);
    co_await EsperarCaminata(*NewPlayerPos);

    eng::Animator* cuerpo = master->barAnim->anim;
    if (cuerpo) cuerpo->setBool("Mirando", true);
    master->GirarPlayer(DireccionMirar->transform(), 2);
    master->PlayerMirar(PosCiervo->transform());
    Ciervo_(true);
    co_await eng::Seconds(1);

    if (cuerpo) cuerpo->setBool("Mirando", false);
    Ciervo_(false);
    Decir("dlg2", kBlanco);
    co_await eng::Seconds(1);

    master->ik->IKActivo = false;
    eng::IkEffector& mano = master->ik->ik->rightHand;
    manoAnterior_ = mano.target;
    mano.setTarget(&ManoDariveCaricia->transform());
    co_await MoverMano(1);
    co_await eng::Seconds(3);

    Decir("dlg3", kBlanco);
    master->PlayerMirarOtraCosa(PosMama->transform());
    Plano("CiervoCut2");
    co_await MoverMano(0);
    co_await eng::Seconds(2);

    master->DesactivarPlayerMirar();
    co_await eng::Seconds(2);

    Decir("dlg4", kBlanco);
    co_await eng::Seconds(4);

    if (!master->Muerto) {
        if (cuerpo) cuerpo->play("Idle");
        master->ik->ik->rightHand.target = manoAnterior_;
        master->ik->IKActivo = true;
        dialog->puedeClicar = true;
    }
    Devolver();
}
