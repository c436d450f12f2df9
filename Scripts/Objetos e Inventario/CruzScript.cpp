/*
 * Runs one use of a held cross from prompt to breakage. Update picks the target each frame and
 * Ofrecer shows the matching prompt; a press starts the routine Uso, which raises the hand,
 * applies the effect, then calls Romper and later Recomponer. Two variables tie this together:
 * cruzUsada keeps Update from offering a second use meanwhile, and fase_ tells OnDisable how far
 * the use had got when the object is switched off. Inicializar has to succeed before the rest may
 * touch objScript or master.
 */
#include "Objetos e Inventario/CruzScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "Enemy/EnemyScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DialogScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <array>

ENG_REGISTER(CruzScript)

namespace {

// clang-format off
constexpr textos::Texto kEnTi = {
    "para usar la cruz en ti mismo", "to use the cross on yourself",
    "para usar a cruz em ti mesmo", "per usare la croce su te stesso",
    "pour utiliser la croix sur toi-même", "um das Kreuz an dir selbst zu benutzen",
    "чтобы применить крест на себе", "对自己使用十字架", "十字架を自分に使う",
    "십자가를 자신에게 사용하기"};
constexpr textos::Texto kEnUlbrenteza = {
    "para usar la cruz en el Ulbrenteza", "to use the cross on Ulbrenteza",
    "para usar a cruz no Ulbrenteza", "per usare la croce sull'Ulbrenteza",
    "pour utiliser la croix sur l'Ulbrenteza", "um das Kreuz gegen den Ulbrenteza zu benutzen",
    "чтобы применить крест против Ульбрентесы", "对Ulbrenteza使用十字架",
    "十字架をウルブレンテサに使う", "십자가를 울브렌테사에게 사용하기"};
constexpr std::array<textos::Texto, 5> kComentarios = {{
    {"Esta cruz tiene una energia muy extraña...", "This cross has a very strange energy...",
     "Esta cruz tem uma energia muito estranha...", "Questa croce ha un'energia molto strana...",
     "Cette croix dégage une énergie très étrange...", "Dieses Kreuz hat eine sehr seltsame Energie...",
     "У этого креста очень странная энергия...", "这个十字架有一股非常奇怪的能量……",
     "この十字架はとても奇妙な力を持っている……", "이 십자가에는 아주 기묘한 기운이 있다..."},
    {"Hay algo especial y raro en esta cruz...", "There's something special and rare about this cross...",
     "Há algo especial e raro nesta cruz...", "C'è qualcosa di speciale e raro in questa croce...",
     "Il y a quelque chose de spécial et d'étrange dans cette croix...",
     "Dieses Kreuz hat etwas Besonderes und Seltsames an sich...",
     "В этом кресте есть что-то особенное и странное...", "这个十字架有些特别又古怪的地方……",
     "この十字架には何か特別で妙なところがある……", "이 십자가에는 뭔가 특별하고 이상한 점이 있다..."},
    {"Puedo sentir algo extraño viniendo de esta cruz...",
     "I can feel something strange coming from this cross...",
     "Consigo sentir algo estranho vindo desta cruz...",
     "Sento qualcosa di strano provenire da questa croce...",
     "Je sens quelque chose d'étrange émaner de cette croix...",
     "Ich spüre etwas Seltsames, das von diesem Kreuz ausgeht...",
     "Я чувствую, как от этого креста исходит что-то странное...",
     "我能感觉到这个十字架散发出奇怪的东西……", "この十字架から何か奇妙なものを感じる……",
     "이 십자가에서 뭔가 이상한 것이 느껴진다..."},
    {"¿Para que servira esta cruz? Es bastante extraña",
     "What could this cross be used for? It's quite strange.",
     "Para que servirá esta cruz? É bastante estranha.",
     "A cosa servirà questa croce? È piuttosto strana.",
     "À quoi peut bien servir cette croix ? Elle est assez étrange.",
     "Wofür dieses Kreuz wohl gut ist? Es ist ziemlich seltsam.",
     "Для чего может пригодиться этот крест? Он довольно странный.",
     "这个十字架能拿来做什么？真是奇怪。", "この十字架は何に使うんだろう？かなり奇妙だ。",
     "이 십자가는 어디에 쓰는 걸까? 꽤 기묘하다."},
    {"¿Servira para algo esta cruz? Tiene una energia extraña",
     "Will this cross serve any purpose? It has a strange energy.",
     "Servirá esta cruz para alguma coisa? Tem uma energia estranha.",
     "Servirà a qualcosa questa croce? Ha un'energia strana.",
     "Cette croix servira-t-elle à quelque chose ? Elle a une énergie étrange.",
     "Wird dieses Kreuz zu etwas nütze sein? Es hat eine seltsame Energie.",
     "Пригодится ли на что-нибудь этот крест? От него веет странной энергией.",
     "这个十字架会有什么用处吗？它有股奇怪的能量。",
     "この十字架は何かの役に立つのだろうか？奇妙な力を感じる。",
     "이 십자가가 쓸모가 있을까? 기묘한 기운이 느껴진다."},
}};
// clang-format on
const textos::Registro kFilas({{"CruzScript.cpp", "kEnTi", &kEnTi},
                               {"CruzScript.cpp", "kEnUlbrenteza", &kEnUlbrenteza},
                               {"CruzScript.cpp", "kComentarios[0]", &kComentarios[0]},
                               {"CruzScript.cpp", "kComentarios[1]", &kComentarios[1]},
                               {"CruzScript.cpp", "kComentarios[2]", &kComentarios[2]},
                               {"CruzScript.cpp", "kComentarios[3]", &kComentarios[3]},
                               {"CruzScript.cpp", "kComentarios[4]", &kComentarios[4]}});

// Only layer 14 is tested by the aiming ray, so colliders on other layers do not block it.
constexpr int kMascaraEnemigo = 1 << 14;
// Upper limit, in seconds, for the blessing time left after a use.
constexpr float kBendicionMaxima = 420;

// Listed as (x, y, z, w).
eng::Quat Q(float x, float y, float z, float w) {
    // The engine's constructor takes w first, so the last listed number moves to the front:
    // Q(0.14, -0.20, -0.34, 0.91) has w = 0.91.
    return eng::Quat(w, x, y, z);
}

} // namespace

void CruzScript::Reflect(eng::ClassBuilder<CruzScript>& c) {
    c.field("Ulbrenteza", &CruzScript::Ulbrenteza, eng::Optional)
        .field("ParticulasUso", &CruzScript::ParticulasUso, eng::Optional)
        .field("CruzQuebrada", &CruzScript::CruzQuebrada, eng::Optional)
        .field("childs", &CruzScript::childs)
        .method("UsarMismo", &CruzScript::UsarMismo)
        .method("UsarUlbren", &CruzScript::UsarUlbren)
        .method("Tirado", &CruzScript::Tirado);
}

// Called from OnEnable until it succeeds once. A second successful run would append the poses of
// the pieces to pos and rots again, which inicializado prevents.
bool CruzScript::Inicializar() {
    objScript = get<ObjetoScript>();
    // inicializado stays false on this path, so OnDisable returns at once and the null objScript
    // is not touched there.
    if (!objScript) {
        eng::Log::info("La cruz no encontro objScript");
        setEnabled(false);
        return false;
    }
    master = objScript->master;
    input = objScript->input;
    lang = objScript->lang;
    dialog = master->dialog;
    // pos[i] and rots[i] belong to childs[i], and Recomponer relies on that, so the list must not
    // be reordered or grow after this point. The poses are local to each piece's parent, which has
    // to be the cross itself, since that is where the pieces are put back.
    for (eng::GameObject* pieza : childs) {
        pos.push_back(pieza->transform().localPosition());
        rots.push_back(pieza->transform().localRotation());
    }
    // The size must match kComentarios: GenerateText writes by index without growing the vector,
    // and OnEnable picks one of these five entries.
    dlgs.assign(5, "");
    inicializado = true;
    return true;
}

// Reads objScript and master unchecked, so it is valid only once Inicializar has succeeded.
bool CruzScript::Activa() const {
    return objScript->EnInventario && !master->Muerto && master->sabeUsarCruz;
}

// Equipping the cross either brings a random remark, for a player who cannot use it yet, or turns
// off the normal interaction so that the action button belongs to the cross.
void CruzScript::OnEnable() {
    if (!inicializado && !Inicializar()) return;
    if (!objScript->EnInventario || master->Muerto) return;
    if (!master->sabeUsarCruz) {
        GenerateText();
        if (dialog) dialog->nuevoDialogo(dlgs[size_t(eng::Random::Range(0, 5))], 1, 1, 1, 1, false);
        return;
    }
    master->ray->PuedeInteractuar = false;
}

// What happens depends on fase_: during the raise the use is cancelled, between effect and
// breakage the cross is consumed, and otherwise a usable cross still in the inventory just gives
// the normal interaction back.
void CruzScript::OnDisable() {
    if (!inicializado) return;
    // Uso stored the hand's pose before moving it, so an interrupted raise can be undone exactly.
    // Clearing cruzUsada lets Update offer the cross again at the next equip.
    if (fase_ == Fase::Alzando) {
        // Hands emptied before the effect: the cross stays as it was, and usable.
        master->ik->RHandTarget->transform().setLocalPosition(manoPos_);
        master->ik->RHandTarget->transform().setLocalRotation(manoRot_);
        fase_ = Fase::Nada;
        cruzUsada = false;
        return;
    }
    if (fase_ == Fase::Usada) {
        // The effect is spent: the cross is used up without breaking in the hands.
        fase_ = Fase::Nada;
        // Cleared here because Recomponer, which normally does it, belongs to a later step of the
        // use.
        cruzUsada = false;
        if (objScript->EnInventario) objScript->Consumir();
        return;
    }
    if (objScript->EnInventario && Activa()) master->ray->PuedeInteractuar = true;
}

// InventoryScript::Drop sends this message by name, so the name here and the string there have to
// stay equal. It returns the action button to the world when a usable cross is thrown away.
void CruzScript::Tirado() {
    if (inicializado && master->sabeUsarCruz && !master->Muerto)
        master->ray->PuedeInteractuar = true;
}

void CruzScript::Update() {
    // While cruzUsada is set, no prompt is drawn and no press is read, from the press that starts
    // a use until Recomponer or OnDisable clears the flag.
    if (!Activa() || cruzUsada || master->usandoCursor || eng::Time::timeScale() == 0) return;
    GenerateText();
    const eng::Transform& cam = master->MainCamera->transform();
    auto hit = eng::Physics::Raycast(cam.position(), cam.forward(), master->ray->larguraBase,
                                     kMascaraEnemigo);
    // The ray may strike a collider on a child of the creature, so the roots are compared. The
    // order of the tests matters: Ulbrenteza is optional and must be known to be non-null before
    // it is dereferenced.
    const bool alCriatura = hit && Ulbrenteza &&
                            &hit->gameObject->root() == &Ulbrenteza->gameObject() &&
                            Ulbrenteza->puedeSerExorcisado;
    if (alCriatura)
        UsarUlbren();
    else
        UsarMismo();
}

// Runs each frame the cross is held and usable; everything after the clickOnce test happens once
// per use.
void CruzScript::Ofrecer(bool exorcismo) {
    PlayerRaycast& ray = *master->ray;
    ray.CrosshairRojo();
    ray.InfoText->text = exorcismo ? usUlb : usMis;
    if (!input->clickOnce) return;
    StartRoutine(Uso(exorcismo));
    ray.NoInteraccion();
    cruzUsada = true;
}

// The routine of one use. Measured from the press, the effect comes after about 0.5 s, the
// breakage at 2.5 s and the reassembly at 12.5 s. The choice between exorcism and blessing was
// made at the press and holds for the whole routine, even if the aim changes during the raise.
eng::Routine CruzScript::Uso(bool exorcismo) {
    fase_ = Fase::Alzando;
    master->DesactivarInteraccion(true);
    for (eng::ParticleSystem* p : ParticulasUso)
        if (p) p->play();
    eng::Transform& mano = master->ik->RHandTarget->transform();
    // Kept in members rather than locals because OnDisable needs them to put the hand back.
    manoPos_ = mano.localPosition();
    manoRot_ = mano.localRotation();
    const eng::Vec3 destinoPos =
        exorcismo ? eng::Vec3{0.055f, -0.13f, 0.346f} : eng::Vec3{0.099f, -0.217f, 0.221f};
    const eng::Quat destinoRot = exorcismo ? Q(0.1374768f, -0.1976551f, -0.3410081f, 0.9087057f)
                                           : Q(0.5420204f, -0.8297017f, -0.1295907f, -0.03186191f);
    // f grows by 2 per second, so the raise lasts half a second at any frame rate: at 50 frames
    // per second each step adds 0.04, about 25 steps.
    for (float f = 0; f < 1;) {
        mano.setLocalPosition(eng::math::lerp(manoPos_, destinoPos, f));
        mano.setLocalRotation(eng::math::nlerp(manoRot_, destinoRot, f));
        f += 2 * eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
    if (exorcismo) {
        Ulbrenteza->Exorcisado();
    } else {
        master->NuevaBendicion(eng::Random::Range(360.f, 420.f), true);
        // Whatever total NuevaBendicion leaves is cut to the limit: 500 s would become 420 s,
        // while 380 s stays as it is.
        master->tiempoBendicion = std::min(master->tiempoBendicion, kBendicionMaxima);
    }
    // Set only after the effect has been applied. From here, emptying the hands costs the player
    // the cross instead of cancelling the use.
    fase_ = Fase::Usada;
    co_await eng::Seconds(2);
    // Set before Romper, so a disable from now on no longer takes the branch of OnDisable that
    // calls Consumir; Romper does its own consuming.
    fase_ = Fase::Rota;
    Romper();
    co_await eng::Seconds(10);
    Recomponer();
}

void CruzScript::Romper() {
    if (CruzQuebrada) CruzQuebrada->play();
    // The object has to stay active, since the routine running on it still has the ten seconds and
    // Recomponer ahead; the deactivation comes at the very end.
    objScript->ConsumirNoDesactivar();
    if (!master->Muerto) {
        master->ActivarInteraccion();
        master->ray->PuedeInteractuar = true;
    }
    objScript->PuedeSerRecogido = false;
    for (eng::GameObject* pieza : childs) {
        // The pieces keep their world pose when detached, so they start falling from where the
        // hand held them. Their bodies then leave kinematic mode and their colliders come on, so
        // that physics can move them and they can land.
        pieza->transform().setParent(nullptr, true);
        if (auto* body = pieza->get<eng::Rigidbody>()) body->isKinematic = false;
        if (auto* col = pieza->get<eng::Collider>()) col->setEnabled(true);
    }
}

// Reverses Romper piece by piece, so the object is whole and ready if it is activated again:
// parent, local pose, kinematic body, collider off.
void CruzScript::Recomponer() {
    for (size_t i = 0; i < childs.size(); ++i) {
        eng::Transform& t = childs[i]->transform();
        t.setParent(&transform(), false);
        t.setLocalPosition(pos[i]);
        t.setLocalRotation(rots[i]);
        if (auto* body = childs[i]->get<eng::Rigidbody>()) body->isKinematic = true;
        if (auto* col = childs[i]->get<eng::Collider>()) col->setEnabled(false);
    }
    objScript->PuedeSerRecogido = true;
    cruzUsada = false;
    fase_ = Fase::Nada;
    // Last, because it switches off the object this routine runs on and brings on OnDisable; the
    // flags are already back to their resting values by then.
    gameObject().SetActive(false);
}

void CruzScript::GenerateText() {
    const int i = lang->LangIndex;
    // Without a phrase for this language index the earlier strings stay. The lookups below are
    // dereferenced untested, so every table must cover the same indices as kEnTi.
    if (!textos::Elegir(kEnTi, i)) return;
    // Must come first, as InteractGeneric is read right after it to build both prompts.
    input->GenerateText();
    usMis = input->InteractGeneric + std::string(*textos::Elegir(kEnTi, i));
    usUlb = input->InteractGeneric + std::string(*textos::Elegir(kEnUlbrenteza, i));
    for (size_t k = 0; k < kComentarios.size(); ++k)
        dlgs[k] = std::string(*textos::Elegir(kComentarios[k], i));
}
