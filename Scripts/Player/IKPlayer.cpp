/*
 * Fades the solver's weights for two hands and places the targets they reach for. NuevaInteraccion
 * moves a target and starts the reach, Update then steps each hand through PasoMano, and Soltar
 * fades it out and brings the target home. RHandState and LHandState are public, so a hold can be
 * set from outside, while a reach ends by itself.
 */
#include "Player/IKPlayer.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"

#include "engine/anim/ik_rig.hpp"
#include "engine/core/time.hpp"

ENG_REGISTER(IKPlayer)

namespace {

// clang-format off
constexpr textos::Texto kManosOcupadas = {
    "Tienes las manos ocupadas", "You've got your hands full", "Você está com as mãos ocupadas",
    "Hai le mani occupate", "Tu as les mains prises", "Du hast die Hände voll",
    "У тебя заняты руки", "你腾不出手来", "両手がふさがっている", "양손이 다 차 있다"};
// clang-format on

} // namespace

void IKPlayer::Reflect(eng::ClassBuilder<IKPlayer>& c) {
    c.field("ik", &IKPlayer::ik)
        .field("lang", &IKPlayer::lang)
        .field("IKParent", &IKPlayer::IKParent)
        .field("RHandTarget", &IKPlayer::RHandTarget)
        .field("LHandTarget", &IKPlayer::LHandTarget)
        .field("RHandState", &IKPlayer::RHandState)
        .field("LHandState", &IKPlayer::LHandState)
        .field("ManosOcupadas", &IKPlayer::ManosOcupadas)
        .field("handsSpeed", &IKPlayer::handsSpeed)
        .field("rotarManos", &IKPlayer::rotarManos)
        .field("maxProgress", &IKPlayer::maxProgress)
        .field("IKActivo", &IKPlayer::IKActivo)
        .field("ManosOcupadasString", &IKPlayer::ManosOcupadasString)
        .method("BloquearCuerpo", &IKPlayer::BloquearCuerpo)
        .method("DesbloquearCuerpo", &IKPlayer::DesbloquearCuerpo)
        .method("GenerateText", &IKPlayer::GenerateText);
}

void IKPlayer::Inicializar() {
    ik->rightHand.setTarget(&RHandTarget->transform());
    ik->leftHand.setTarget(&LHandTarget->transform());
    // The resting poses must be read before a target is moved, because Soltar returns the targets
    // to exactly these values.
    originalRight = {RHandTarget->transform().localPosition(),
                     RHandTarget->transform().localRotation()};
    originalLeft = {LHandTarget->transform().localPosition(),
                    LHandTarget->transform().localRotation()};
}

void IKPlayer::Update() {
    // Refreshed before the IKActivo test, so the busy flag stays right while the solver steps are
    // off.
    ManosOcupadas = RHandState != 0 && LHandState != 0;
    if (!IKActivo) return;
    float dt = eng::Time::deltaTime();
    PasoMano(RHandState, RProgress, ik->rightHand, ik->rightArmBendWeight, RHandTarget,
             originalRight, dt);
    PasoMano(LHandState, LProgress, ik->leftHand, ik->leftArmBendWeight, LHandTarget, originalLeft,
             dt);
}

void IKPlayer::PasoMano(int& estado, float& progreso, eng::IkEffector& mano, float& doblez,
                        eng::GameObject* target, const Reposo& reposo, float dt) {
    // handsSpeed is weight per second: at 2, a hand needs half a second from 0 to 1.
    const float paso = dt * handsSpeed;
    switch (estado) {
    case 2:
        // Adds to the present weights instead of restarting, so a hold that follows a reach
        // continues from where the hand is.
        if (mano.positionWeight < 1) {
            mano.positionWeight += paso;
            doblez += paso;
            mano.rotationWeight += paso;
        }
        break;
    case 1:
        // With maxProgress 1 and a step of 0.25, four frames bring the weight to 1, the fifth sets
        // the state to 0, and the sixth begins the fade.
        if (progreso < maxProgress) {
            progreso += paso;
            mano.positionWeight = doblez = progreso;
            if (rotarManos) mano.rotationWeight = progreso;
        } else {
            // Only the state and progress are reset; the weights stay at their peak for Soltar to
            // lower.
            estado = 0;
            progreso = 0;
        }
        break;
    case 0:
        Soltar(mano, doblez, target, reposo, paso);
        break;
    default:
        break;
    }
}

void IKPlayer::Soltar(eng::IkEffector& mano, float& doblez, eng::GameObject* target,
                      const Reposo& reposo, float paso) {
    // The target stays where it is until the weight is gone; moving it earlier would drag the
    // visible hand along.
    if (mano.positionWeight > 0) {
        mano.positionWeight -= paso;
        mano.rotationWeight -= paso;
        doblez -= paso;
        return;
    }
    eng::Transform& t = target->transform();
    // A target already at rest stops here. Without this test an idle hand would clear the body
    // weights in every frame, even while the other hand is reaching.
    if (eng::math::approximately(t.localPosition(), reposo.pos)) return;
    // The parent comes first, because the stored pose is local to IKParent.
    t.setParent(&IKParent->transform());
    t.setLocalRotation(reposo.rot);
    DesbloquearCuerpo();
    t.setLocalPosition(reposo.pos);
}

void IKPlayer::NuevaInteraccion(eng::Transform& ubicacion, bool ubicacionPersistente) {
    // State 0 counts as free, even if that hand's weight is still fading out.
    int* estado = RHandState == 0 ? &RHandState : (LHandState == 0 ? &LHandState : nullptr);
    if (!estado) return;
    eng::Transform& t = (estado == &RHandState ? RHandTarget : LHandTarget)->transform();
    // Detached first, so the target stays at this spot in the world instead of moving with the
    // player.
    t.setParent(nullptr);
    t.setPositionAndRotation(ubicacion.position(), ubicacion.rotation());
    if (ubicacionPersistente) t.setParent(&ubicacion);
    *estado = 1;
    BloquearCuerpo();
}

void IKPlayer::BloquearCuerpo() {
    ik->body.positionWeight = 1;
    ik->leftShoulder.positionWeight = ik->rightShoulder.positionWeight = 0.7f;
    ik->leftArmBendWeight = ik->rightArmBendWeight = 1;
}

void IKPlayer::DesbloquearCuerpo() {
    ik->body.positionWeight = 0;
    ik->leftShoulder.positionWeight = ik->rightShoulder.positionWeight = 0;
    ik->leftArmBendWeight = ik->rightArmBendWeight = 0;
}

void IKPlayer::GenerateText() {
    // Without a phrase for the language index the earlier text stays.
    if (auto frase = textos::Elegir(kManosOcupadas, lang->LangIndex))
        ManosOcupadasString = std::string(*frase);
}
