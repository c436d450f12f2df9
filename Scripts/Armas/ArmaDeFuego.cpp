/*
 * Update reads the input of a carried weapon, blends the hands towards or away from the aim, and
 * starts a shot or a reload as a routine. Disparado and master->recargando are the locks: while
 * one is set, Update leaves the hands to the running routine, which clears its lock when it
 * finishes. Hand placement goes through PonerManos as a blend of two poses, with apuntadoFloat
 * holding the aim's progress between frames. Limits, timings and poses are read from dif_, so the
 * same code serves different weapons. A state writer for scripted runs is registered at load time.
 */
#include "Armas/ArmaDeFuego.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "Enemy/EnemyComunicator.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/MunicionScript.hpp"
#include "Objetos e Inventario/ObjetoMunicionScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/FPSMouse.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/anim/animator.hpp"
#include "engine/app/input_script.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>

namespace {

// clang-format off
constexpr textos::Texto kTeQuedan = {
    "Te quedan ", "You have ", "Restam-te ", "Ti restano ", "Il te reste ", "Du hast noch ",
    "Осталось патронов: ", "你还剩 ", "残りの弾は ", "남은 총알: "};
constexpr textos::Texto kBalasRestantes = {
    " balas restantes", " remaining bullets", " balas", " proiettili", " balles",
    " Patronen übrig", " шт.", " 发子弹", " 発", " 발"};
constexpr textos::Texto kNecesitasRecargar = {
    "Necesitas recargar", "You need to reload", "Precisas de recarregar", "Devi ricaricare",
    "Tu dois recharger", "Du musst nachladen", "Нужно перезарядить", "你需要装弹",
    "リロードが必要だ", "재장전해야 한다"};
constexpr textos::Texto kNoMunicion = {
    "No te queda municion", "You have no ammo left", "Não tens mais munição",
    "Non hai più munizioni", "Tu n'as plus de munitions", "Du hast keine Munition mehr",
    "Патроны закончились", "你没有弹药了", "弾薬が尽きた", "탄약이 떨어졌다"};
// clang-format on
const textos::Registro kFilas({{"ArmaDeFuego.cpp", "kTeQuedan", &kTeQuedan},
                               {"ArmaDeFuego.cpp", "kBalasRestantes", &kBalasRestantes},
                               {"ArmaDeFuego.cpp", "kNecesitasRecargar", &kNecesitasRecargar},
                               {"ArmaDeFuego.cpp", "kNoMunicion", &kNoMunicion}});

// Also the last entry in the layer list of EfectoDeCapa, so its effect is at index 6.
constexpr int kCapaEnemigo = 14;
constexpr float kVidaImpacto = 3;

/// The impact effect's index in Particulas for a layer, or -1 for none.
int EfectoDeCapa(int capa) {
    // The position here is the index in Particulas, so both orders must change together: layer 4
    // gives 1, layer 9 gives 4, and a layer not listed gives -1.
    constexpr int capas[] = {6, 4, 7, 8, 9, 10, kCapaEnemigo};
    for (int i = 0; i < int(std::size(capas)); ++i)
        if (capas[i] == capa) return i;
    return -1;
}

// The state dump of scripted runs: each firearm's raise and shot marks, the reload under way,
// the ray's line, the impact effects showing and the shots the creature's colliders took.
const bool volcadoRegistrado = [] {
    // The bool exists only to make this registration run during static initialisation.
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        eng::Json armas = eng::Json::object(), golpes = eng::Json::object();
        int impactos = 0;
        for (const eng::GameObject* obj : escena.allObjects()) {
            if (const ArmaDeFuego* a = obj->get<ArmaDeFuego>()) {
                const eng::Vec3 p = obj->transform().position();
                armas[obj->id()] = {{"Municion", a->Municion},
                                    {"apuntado", a->apuntado},
                                    {"Disparado", a->Disparado},
                                    {"position", {p.x, p.y, p.z}}};
            }
            if (const EnemyComunicator* e = obj->get<EnemyComunicator>())
                golpes[obj->id()] = e->disparosRecibidos;
            // rfind with position 0 is a starts-with test; the resulting bool adds 0 or 1 to the
            // count.
            impactos += obj->activeInHierarchy() && obj->name().rfind("Impacto", 0) == 0;
        }
        // Without a firearm in the scene the dump gets none of these keys, not even the creature's
        // hits.
        if (armas.empty()) return;
        j["firearms"] = std::move(armas);
        j["creatureHits"] = std::move(golpes);
        j["impacts"] = impactos;
        if (const MasterPlayer* m = escena.findFirst<MasterPlayer>()) {
            j["recargando"] = m->recargando;
            if (m->ray && m->ray->InfoText) j["infoText"] = m->ray->InfoText->text;
            if (m->ray) j["PuedeInteractuar"] = m->ray->PuedeInteractuar;
            if (m->mouse) j["rotacionVertical"] = m->mouse->rotacionVertical;
        }
    });
    return true;
}();

} // namespace

void ArmaDeFuego::Reflect(eng::ClassBuilder<ArmaDeFuego>& c) {
    c.field("master", &ArmaDeFuego::master)
        .field("ik", &ArmaDeFuego::ik)
        .field("sonidoPrefab", &ArmaDeFuego::sonidoPrefab)
        .field("Disparado", &ArmaDeFuego::Disparado, eng::Private)
        .field("Municion", &ArmaDeFuego::Municion, eng::Saved)
        .field("apuntado", &ArmaDeFuego::apuntado, eng::Private)
        .field("apuntadoFloat", &ArmaDeFuego::apuntadoFloat, eng::Private)
        .field("ReloadSound", &ArmaDeFuego::ReloadSound, eng::Optional)
        .field("EmptySound", &ArmaDeFuego::EmptySound, eng::Optional)
        .field("Particulas", &ArmaDeFuego::Particulas)
        .method("InterrumpirRecarga", &ArmaDeFuego::InterrumpirRecarga)
        .method("Tirado", &ArmaDeFuego::Tirado);
}

void ArmaDeFuego::Start() {
    // input and lang are borrowed from the ObjetoScript on the same object. Without one, input
    // stays unset, and Update returns before reading it.
    obj = get<ObjetoScript>();
    anim = get<eng::Animator>();
    if (obj) {
        input = obj->input;
        lang = obj->lang;
    }
    // PoseIdle and PoseApuntado read these copies, not dif_, so before Start they give zero
    // positions and identity rotations.
    IdleRHandPos = dif_.idle.rPos;
    IdleRHandRot = dif_.idle.rRot;
    IdleLHandPos = dif_.idle.lPos;
    IdleLHandRot = dif_.idle.lRot;
    ApuntRHandPos = dif_.apuntado.rPos;
    ApuntRHandRot = dif_.apuntado.rRot;
    ApuntLHandPos = dif_.apuntado.lPos;
    ApuntLHandRot = dif_.apuntado.lRot;
    DispRHandRot = dif_.disparo.rRot;
}

void ArmaDeFuego::OnEnable() {
    apuntado = false;
    apuntadoFloat = 0;
    Disparado = false;
    // anim is null until Start has run, so the check covers an enable that comes first.
    if (anim) anim->play("Normal");
}

void ArmaDeFuego::OnDisable() {
    // Put away or taken from the hands mid-reload: the reload ends with no transfer. The
    // control switches are left to whoever emptied the hands.
    if (master && master->recargando) {
        // The flag belongs to the player, not to this weapon; left set, it would make Update
        // return early on every later frame.
        master->recargando = false;
        if (ReloadSound) ReloadSound->stop();
    }
    // A shot cut short never reaches the reset at the end of DisparoCoroutine.
    Disparado = false;
}

bool ArmaDeFuego::Recargando() const {
    return master->recargando;
}

bool ArmaDeFuego::PulsoFuego() {
    // The pad's trigger reads as held: only its first frame fires.
    const bool gatillo = input->manualFire && !gatilloAntes_;
    gatilloAntes_ = input->manualFire;
    return input->clickOnce || gatillo;
}

void ArmaDeFuego::Update() {
    if (!obj || !obj->EnInventario || master->Muerto) return;
    // Read before the checks below so that gatilloAntes_ keeps following the trigger while firing
    // is blocked. A trigger held through a menu then does not count as a new press when the menu
    // closes.
    const bool fuego = PulsoFuego();
    const bool activo =
        master->puedeDisparar && !master->usandoCursor && eng::Time::timeScale() != 0;
    if (!activo) {
        // The aim is lowered here too, except during a shot or a reload, whose routine is placing
        // the hands.
        if (!Recargando() && !Disparado) QuitarApuntado();
        return;
    }
    if (Recargando() || Disparado) return;
    if (!input->rightClick) {
        QuitarApuntado();
        return;
    }
    Apuntar();
    // Null when the inventory holds no object with this weapon's ammunition tag; the branches
    // below tell the two cases apart.
    eng::GameObject* caja = master->inv->ObjetoTag(std::string(dif_.tagMunicion));
    if (Municion > 0) {
        Mostrar(teQuedanBalas);
        if (fuego) {
            // Raised before the routine starts, so the next Update cannot begin a second shot. The
            // bullet itself is taken only when the kick reaches its peak.
            Disparado = true;
            StartRoutine(DisparoCoroutine());
            master->DesactivarInteraccion(false);
        }
    } else if (caja) {
        Mostrar(NecesitasRecargar);
        if (fuego) EmpezarRecarga(*caja);
    } else {
        Mostrar(NoMunicion);
        if (fuego && EmptySound && !EmptySound->isPlaying()) EmptySound->play();
    }
    // Recargando is asked again because a fire press with an empty weapon may have started a
    // reload a few lines above; a second routine would apply its transfer as well.
    if (Municion < dif_.capacidad && input->reload && !Recargando() && caja) {
        master->ray->NoInteraccion();
        EmpezarRecarga(*caja);
    }
}

void ArmaDeFuego::EmpezarRecarga(eng::GameObject& caja) {
    // Raised before the routine starts, since the routine clears it when it fails early and a
    // later write could leave it stuck on.
    master->recargando = true;
    StartRoutine(RecargaCoroutine(&caja));
    master->DesactivarInteraccion(false);
}

void ArmaDeFuego::Apuntar() {
    if (apuntadoFloat >= 1) return;
    // Interaction is switched off only on the frame the aim begins. apuntado then stays true until
    // QuitarApuntado has finished lowering, so aiming again halfway down carries on from the
    // current blend.
    if (!apuntado) {
        master->DesactivarInteraccion(false);
        apuntado = true;
    }
    // At 60 frames per second a step is about 0.083, so the blend takes some 12 frames, and the
    // last step can end slightly above 1.
    apuntadoFloat += 5 * eng::Time::deltaTime();
    PonerManos(PoseIdle(), PoseApuntado(), apuntadoFloat);
}

void ArmaDeFuego::QuitarApuntado() {
    if (!apuntado) return;
    // Lowering runs over several calls, and interaction comes back only on the call after the
    // blend has reached 0 or less. From 0.05 a step of 0.083 gives -0.033, and the next call falls
    // through to ActivarInteraccion.
    if (apuntadoFloat > 0) {
        apuntadoFloat -= 5 * eng::Time::deltaTime();
        PonerManos(PoseIdle(), PoseApuntado(), apuntadoFloat);
        return;
    }
    master->ActivarInteraccion();
    apuntado = false;
}

void ArmaDeFuego::GenerateText() {
    const int i = lang ? lang->LangIndex : 0;
    // A language index with no text keeps the previous messages. Testing one table stands for the
    // four, which hold ten entries each in the same language order.
    if (!textos::Elegir(kTeQuedan, i)) return;
    const auto texto = [i](const textos::Texto& t) { return std::string(*textos::Elegir(t, i)); };
    // With 3 bullets the English text reads "You have 3 remaining bullets"; the spaces around the
    // number are part of the table entries.
    teQuedanBalas = texto(kTeQuedan) + std::to_string(Municion) + texto(kBalasRestantes);
    NecesitasRecargar = texto(kNecesitasRecargar);
    NoMunicion = texto(kNoMunicion);
}

void ArmaDeFuego::Mostrar(const std::string& texto) {
    // Rebuilt on each call so that the bullet count and the language shown are current.
    GenerateText();
    // `texto` names one of the three fields, so it already holds the rebuilt text.
    master->ray->InfoText->text = texto;
    master->ray->CrosshairAim();
}

void ArmaDeFuego::PonerManos(const Pose& a, const Pose& b, float f) {
    IKPlayer& manos = *master->ik;
    eng::Transform& r = manos.RHandTarget->transform();
    eng::Transform& l = manos.LHandTarget->transform();
    // f is passed on as it comes, and the callers' last step can lie a little outside 0 to 1.
    r.setLocalPosition(eng::math::lerp(a.rPos, b.rPos, f));
    r.setLocalRotation(eng::math::slerp(a.rRot, b.rRot, f));
    l.setLocalPosition(eng::math::lerp(a.lPos, b.lPos, f));
    l.setLocalRotation(eng::math::slerp(a.lRot, b.lRot, f));
}

ArmaDeFuego::Pose ArmaDeFuego::PoseActual() const {
    const IKPlayer& manos = *master->ik;
    // Read in the same local space that PonerManos writes, so the result can serve as an end point
    // of a blend.
    const eng::Transform& r = manos.RHandTarget->transform();
    const eng::Transform& l = manos.LHandTarget->transform();
    return {r.localPosition(), r.localRotation(), l.localPosition(), l.localRotation()};
}

eng::Routine ArmaDeFuego::DisparoCoroutine() {
    apuntado = true;
    SonidoDisparo();
    if (anim) anim->play("Disparo");
    float k = 0;
    // The outward half of the kick: k rises by 10 per second, so the hands reach the shot pose in
    // about 0.1 s. The ray is cast and the bullet spent only after that, so a shot stopped during
    // this loop costs nothing and hits nothing.
    while (k < 1) {
        PonerManos(PoseApuntado(), dif_.disparo, k);
        k += 10 * eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
    Impacto();
    master->mouse->rotacionVertical -= dif_.patadaVista;
    --Municion;
    // k starts here at 1 or just above, so the return begins from the full kick and again takes
    // about 0.1 s.
    while (k > 0) {
        PonerManos(PoseApuntado(), dif_.disparo, k);
        k -= 10 * eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
    // With this pause a shot holds the Disparado lock for about 0.3 s, which sets the shortest
    // time between two shots.
    co_await eng::Seconds(0.1f);
    Disparado = false;
}

void ArmaDeFuego::SonidoDisparo() {
    if (sonidoPrefab.empty()) return;
    eng::Transform& arma = transform();
    // Without a parent the copy stays where the shot was fired; as a child it moves along with the
    // weapon.
    eng::GameObject* copia = gameObject().scene().instantiate(
        sonidoPrefab, arma.position(), arma.rotation(), dif_.sonidoAlMundo ? nullptr : &arma);
    if (copia) eng::Destroy(*copia, dif_.vidaSonido);
}

void ArmaDeFuego::Impacto() {
    const eng::Transform& cam = master->MainCamera->transform();
    eng::GameObject& jugador = master->gameObject();
    std::optional<eng::RaycastHit> hit;
    // The loop stops at the first hit it accepts, so it relies on the hits coming nearest first.
    // Comparing roots skips colliders anywhere in the player's hierarchy, not just on the player
    // object itself.
    for (const eng::RaycastHit& h :
         eng::Physics::RaycastAll(cam.position(), cam.forward(), dif_.alcance)) {
        if (&h.gameObject->root() == &jugador.root()) continue; // the player's own colliders
        hit = h;
        break;
    }
    if (!hit) return;
    const int capa = hit->gameObject->layer();
    const int efecto = EfectoDeCapa(capa);
    // A layer with no effect, a list that is too short or an empty slot only skips the visual; the
    // damage below is still dealt.
    if (efecto >= 0 && efecto < int(Particulas.size()) && !Particulas[size_t(efecto)].empty()) {
        // The effect is turned from the hit point towards the camera, whatever the slope of the
        // surface.
        const eng::Quat mira = eng::math::lookRotation(cam.position() - hit->point);
        if (eng::GameObject* copia =
                gameObject().scene().instantiate(Particulas[size_t(efecto)], hit->point, mira))
            eng::Destroy(*copia, kVidaImpacto);
    }
    if (capa != kCapaEnemigo) return;
    auto* enemigo = hit->gameObject->get<EnemyComunicator>();
    if (!enemigo) {
        eng::Log::error("El disparo dio en '" + hit->gameObject->name() +
                        "' de la capa del enemigo, que no tiene EnemyComunicator");
        return;
    }
    // The +1 makes dañoMax reachable, because the upper bound of the range is excluded: 1 and 2
    // become Range(1, 3), which yields 1 or 2.
    enemigo->Disparado(eng::Random::Range(dif_.dañoMin, dif_.dañoMax + 1));
}

eng::Routine ArmaDeFuego::Tramo(Pose a, Pose b, float ritmo) {
    float f = 0;
    while (f < 1) {
        // Advances before placing the hands, so the last frame shows the end pose or slightly past
        // it. A rate of 4 takes about 0.25 s, and the rate must be above zero or the leg never
        // ends.
        f += ritmo * eng::Time::deltaTime();
        PonerManos(a, b, f);
        co_await eng::NextFrame();
    }
}

eng::Routine ArmaDeFuego::RecargaCoroutine(eng::Ref<eng::GameObject> MunObjeto) {
    auto* caja = MunObjeto ? MunObjeto->get<MunicionScript>() : nullptr;
    auto* objCaja = MunObjeto ? MunObjeto->get<ObjetoMunicionScript>() : nullptr;
    if (!caja) {
        eng::Log::error("La caja de municion no tiene MunicionScript");
        master->recargando = false;
        co_return;
    }
    // The amounts are fixed before the first wait. With a capacity of 6, 2 loaded and 3 in the
    // box, espacio is 4, n is 3 and the box is spent; with 10 in the box, n is 4 and 6 remain.
    const int espacio = dif_.capacidad - Municion;
    const int n = std::min(espacio, caja->CantidadMunicion);
    const bool gastada = espacio >= caja->CantidadMunicion;
    if (ReloadSound) ReloadSound->play();
    const Pose inicio = dif_.recargaDesdeApuntado ? PoseApuntado() : PoseActual();
    // Step numbers are one ahead of the key list: 0 is the starting pose and 3 reads claves[2]. A
    // step naming a key beyond the list would read out of bounds.
    const auto pose = [&](int i) { return i == 0 ? inicio : dif_.claves[size_t(i - 1)]; };
    for (const Paso& paso : dif_.recarga) {
        switch (paso.tipo) {
        case Paso::Mover:
            co_await Tramo(pose(paso.desde), pose(paso.hasta), paso.ritmo);
            break;
        case Paso::Recarga:
            // Does not wait for the animation, so the following steps play over it.
            if (anim) anim->play("Recarga");
            break;
        case Paso::Esperar:
            co_await eng::Seconds(paso.ritmo);
            break;
        }
    }
    // The box can be destroyed during the waits, and caja and objCaja point into it, so it is
    // tested again before either is used.
    if (!MunObjeto) {
        eng::Log::error("La caja de municion desaparecio durante la recarga");
        master->recargando = false;
        co_return;
    }
    Municion += n;
    caja->CantidadMunicion -= n;
    if (gastada && objCaja) objCaja->ConsumirObjetoFondo();
    master->recargando = false;
    // The reload ends as a completed aim. If the aim action is no longer held, QuitarApuntado
    // lowers the hands from here and switches interaction back on.
    apuntado = true;
    apuntadoFloat = 1;
}

void ArmaDeFuego::InterrumpirRecarga() {
    // Outside a reload nothing happens, so a shot in progress is not cut off by StopAllRoutines.
    if (!master->recargando) return;
    eng::Log::info("Interrumpio la recarga!");
    if (anim) anim->play("Normal");
    if (ReloadSound) ReloadSound->stop();
    // Ends RecargaCoroutine before its closing lines, which are the ones that move bullets and
    // clear the flag; the flag therefore has to be cleared by hand below.
    StopAllRoutines();
    apuntadoFloat = 1;
    apuntado = true;
    // The aiming pose: the weapon stays up and can fire at once.
    PonerManos(PoseApuntado(), PoseApuntado(), 1);
    master->recargando = false;
}

void ArmaDeFuego::Tirado() {
    // Gives back the interaction that Apuntar switched off, at once and without the lowering
    // blend. When no aim is in force there is nothing to give back.
    if (!apuntado || master->Muerto) return;
    master->ActivarInteraccion();
    apuntado = false;
}
