#pragma once
// The firearms' skeleton; each weapon is a thin class handing it its table of differences.
// Carried with the aim action held, the hands blend from the idle to the aiming pose in about
// 0.2 s and the ray's item actions are off. A fire press shoots one bullet along the camera's
// line of sight (all layers except triggers and the player's own colliders): an impact copy by
// the layer hit, a hit on the creature's layer reports the weapon's damage, and the view kicks
// up. An empty weapon, or the reload key while aiming, reloads from the first carried box of
// its kind through the weapon's key poses; the transfer is decided at the start and applied at
// the end, so a hit on the player (InterrumpirRecarga) or a disable mid-way moves no bullet.
// Once the player is dead the weapon does nothing.
#include "engine/core/reflect.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Animator;
class AudioSource;
} // namespace eng

class GameInput;
class IKPlayer;
class LangController;
class MasterPlayer;
class ObjetoScript;

class ArmaDeFuego : public eng::Behaviour {
public:
    static const char* staticClassName() { return "ArmaDeFuego"; }

    /// Both hand targets, local to their parent.
    struct Pose {
        eng::Vec3 rPos{0};
        eng::Quat rRot{1, 0, 0, 0};
        eng::Vec3 lPos{0};
        eng::Quat lRot{1, 0, 0, 0};
    };
    /// One step of a reload: a leg between poses (0 the reload's first pose, k key k), the
    /// "Recarga" state, or a wait.
    struct Paso {
        enum Tipo { Mover, Recarga, Esperar } tipo;
        int desde = 0, hasta = 0;
        float ritmo = 0; // per second for a leg, seconds for a wait
    };
    struct Diferencias {
        int capacidad;
        std::string_view tagMunicion;
        float alcance;
        int dañoMin, dañoMax; // inclusive
        float patadaVista;    // degrees up per shot
        bool sonidoAlMundo;   // the shot sound's copy detached into the world
        float vidaSonido;
        Pose idle, apuntado;
        /// The kick at a shot, blended from the aiming pose.
        Pose disparo;
        /// The reload starts and ends at the aiming pose, else at the hands' pose at its start.
        bool recargaDesdeApuntado;
        std::vector<Pose> claves; // key k at index k - 1
        std::vector<Paso> recarga;
    };

    MasterPlayer* master = nullptr;
    IKPlayer* ik = nullptr;
    GameInput* input = nullptr;
    LangController* lang = nullptr;
    eng::Animator* anim = nullptr;
    eng::TemplateRef sonidoPrefab;
    eng::Vec3 IdleRHandPos{0}, IdleLHandPos{0}, ApuntRHandPos{0}, ApuntLHandPos{0};
    eng::Quat IdleRHandRot{1, 0, 0, 0}, IdleLHandRot{1, 0, 0, 0}, ApuntRHandRot{1, 0, 0, 0},
        ApuntLHandRot{1, 0, 0, 0}, DispRHandRot{1, 0, 0, 0};
    bool Disparado = false;
    int Municion = 0;
    bool apuntado = false;
    float apuntadoFloat = 0;
    eng::AudioSource* ReloadSound = nullptr;
    eng::AudioSource* EmptySound = nullptr;
    /// Impact effects by the layer hit: 6, 4, 7, 8, 9, 10, 14.
    std::vector<eng::TemplateRef> Particulas;
    std::string teQuedanBalas, NecesitasRecargar, NoMunicion;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void InterrumpirRecarga();
    void Tirado();
    void GenerateText();
    const Diferencias& diferencias() const { return dif_; }

    static void Reflect(eng::ClassBuilder<ArmaDeFuego>& c);

protected:
    explicit ArmaDeFuego(const Diferencias& d) : dif_(d) {}

private:
    bool PulsoFuego();
    void Apuntar();
    void QuitarApuntado();
    void Mostrar(const std::string& texto);
    void EmpezarRecarga(eng::GameObject& caja);
    bool Recargando() const;
    void PonerManos(const Pose& a, const Pose& b, float f);
    Pose PoseIdle() const { return {IdleRHandPos, IdleRHandRot, IdleLHandPos, IdleLHandRot}; }
    Pose PoseApuntado() const {
        return {ApuntRHandPos, ApuntRHandRot, ApuntLHandPos, ApuntLHandRot};
    }
    Pose PoseActual() const;
    eng::Routine DisparoCoroutine();
    eng::Routine RecargaCoroutine(eng::Ref<eng::GameObject> MunObjeto);
    eng::Routine Tramo(Pose a, Pose b, float ritmo);
    void Impacto();
    void SonidoDisparo();

    const Diferencias& dif_;
    ObjetoScript* obj = nullptr;
    bool gatilloAntes_ = false;
};
