#pragma once
// The player hub: health and state flags, the references to the player's other components
// and overlays, and the operations through which the rest of the game takes and returns
// control, hurts or heals the player, moves it between places and shows or hides it. It
// also opens and closes the in-game screen, runs the hit reaction and the death sequence,
// and counts down the blessing.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng {
class Animator;
class AudioSource;
class HeadLookAt;
class NavMeshAgent;
class ParticleSystem;
namespace render {
class MeshRenderer;
class GlitchFilter;
class VignetteFilter;
class ChromaticAberrationFilter;
} // namespace render
} // namespace eng

class BlackscreenScript;
class ClimaController;
class DariveAnim;
class DialogScript;
class FPSMouse;
class GameInput;
class IKPlayer;
class InventoryScript;
class MuerteCutscene;
class NotaController;
class PlayerMovement;
class PlayerRaycast;
class PrefsManager;
class StaminaScript;

class MasterPlayer : public eng::Behaviour {
    ENG_COMPONENT(MasterPlayer)
public:
    static constexpr int SaludMaxima = 5;

    int Salud = 0;
    bool puedePausar = false;
    bool puedeVerInventario = false;
    bool puedeLeerHacer = false;
    bool puedeRecibirDaño = false;
    bool usandoCursor = false;
    bool usandoInventario = false;
    bool puedeDisparar = false;
    bool recargando = false;
    bool curando = false;
    bool Jumpscareado = false;
    bool estrangulado = false;
    bool Herido = false;
    bool Muerto = false;
    bool Seguro = false;
    bool navLlegoDestino = false, navCorrer = false;
    /// 0 outdoors, k > 0 the interior with index k.
    int DondeEsta = 0;
    float tiempoBendicion = 0;
    bool sabeUsarCruz = false;
    bool esVisible = true;

    DialogScript* dialog = nullptr;
    ClimaController* clima = nullptr;
    eng::AudioSource* MusicaEtheral = nullptr;
    eng::GameObject* NotaParent = nullptr;
    eng::Animator* MainCamAnim = nullptr;
    NotaController* notaCont = nullptr;
    std::vector<eng::render::MeshRenderer*> DariveRenderers;
    MuerteCutscene* muerteCut = nullptr;
    eng::GameObject* MainCamera = nullptr;
    eng::AudioSource* CuraSource = nullptr;
    eng::GameObject* CamJumpRender = nullptr;
    eng::GameObject* Whitescreen = nullptr;
    std::string jumpRender;
    DariveAnim* barAnim = nullptr;
    eng::GameObject* frenteCamara = nullptr;
    GameInput* input = nullptr;
    BlackscreenScript* black = nullptr;
    InventoryScript* inv = nullptr;
    PlayerMovement* move = nullptr;
    FPSMouse* mouse = nullptr;
    PlayerRaycast* ray = nullptr;
    IKPlayer* ik = nullptr;
    PrefsManager* prefs = nullptr;
    StaminaScript* stamina = nullptr;
    eng::HeadLookAt* playerLookAt = nullptr;
    eng::NavMeshAgent* playerNav = nullptr;
    eng::AudioSource* BendicionSound = nullptr;
    std::vector<eng::ParticleSystem*> BendicionParticulas;
    eng::ParticleSystem* HumoBendicion = nullptr;
    bool aplicoEfectosBendicion = false;
    eng::AudioSource* LatigazoSound = nullptr;
    eng::AudioSource* MuerteSound = nullptr;
    eng::GameObject* viñetaRoja = nullptr;
    eng::GameObject* visionVenosa = nullptr;
    eng::TemplateRef sangrePersonaje;
    eng::GameObject* Cuello = nullptr;
    eng::AudioSource* EstrangulamientoSound = nullptr;
    eng::AudioSource* Coñazo = nullptr;
    eng::render::GlitchFilter* JumpFX1 = nullptr;
    eng::render::VignetteFilter* JumpFX2 = nullptr;
    eng::render::ChromaticAberrationFilter* JumpFX3 = nullptr;
    eng::GameObject* InventoryCanvasParent = nullptr;

    void Start() override;
    void Update() override;

    // Control switches.
    void DesactivarCamMov();
    void ActivarCamMov();
    void DesactivarInteraccion(bool desactivarCrosshair);
    void ActivarInteraccion();

    /// The only way the player is hurt: "latigo" for the creature's strikes, with the
    /// health taken (negative) and a stamina boost.
    void Atacado(const std::string& tipoArma, int SaludQuitada, float StaminaBoost);
    void CurarSalud(int nuevaSalud, bool efectos);
    /// 1: a whip hit on the red overlay; 0: only the vein overlay follows the health.
    void AplicaEfectosDaño(int tipoDaño);
    void Sangrar();
    void NuevaBendicion(float Bendicion, bool efectos);
    void NuevaUbicacion(int nuevaUbicacion);
    void AparecioEnemigo() { puedeLeerHacer = false; }
    void DesaparecioEnemigo() { puedeLeerHacer = true; }
    void SorpresaUlbr() {}
    void Teletransportar(eng::Transform& NewPoint);
    void HacerInvisible() { MostrarCuerpo(false); }
    void HaceVisible() { MostrarCuerpo(true); }
    void DeshabilitarCamara(bool deshabilitarListener) { Camara(false, deshabilitarListener); }
    void HabilitarCamara(bool HabilitarListener) { Camara(true, HabilitarListener); }
    /// Real-time fades of the in-game screen's music; starting one ends the other.
    eng::Routine DesatenuarMusicaEtheral();
    eng::Routine AtenuarMusicaEtheral();

    // Scripted moves and scare effects (MasterPlayerMovimientos.cpp). Each routine takes its
    // first step within the call and one step per frame on game time.
    void ActivarNav();
    void DesactivarNav();
    /// Walks along the navigation mesh to `nuevaDireccion` (followed while it moves); the walk
    /// is over when it arrives within 0.25 m of the mesh point nearest the target
    /// (navLlegoDestino), or when no path leads there (navLlegoDestino and navSinCamino, with
    /// a log line). Callers poll navLlegoDestino, then call DesactivarNav.
    void NuevaDireccionNav(eng::Transform& nuevaDireccion, bool puedeCorrer);
    void PlayerMirar(eng::Transform& Ubicacion);
    void PlayerMirarOtraCosa(eng::Transform& nuevaUbicacion);
    void DesactivarPlayerMirar();
    void ForzarDesactivarPlayerMirar();
    /// Turns the body toward `Direccion`, horizontally, in 1 / velocidadGirado seconds.
    void GirarPlayer(eng::Transform& Direccion, float velocidadGirado);
    /// A free hand reaches for `ubicacion`; until it is back the ray is off and the player
    /// walks at a third of the speed and cannot run.
    void NuevaInteraccionManos(eng::Transform& ubicacion, bool persistente, bool rotarMano);
    /// The scare: the three camera filters burst to twice their scene strength and settle,
    /// with a white flash and the frozen frame unless photosensitive mode is on.
    void Jumpscarear();
    /// Fades the filters out and back to their scene values, which are kept once at Start.
    void Desjumpscarear();

    /// The last walk ended without reaching its target (no path there).
    bool navSinCamino = false;

    static void Reflect(eng::ClassBuilder<MasterPlayer>& c);

private:
    void PantallaDeJuego();
    void AlternarPantalla(int pagina);
    eng::Routine RutinaPantalla();
    void Bendicion();
    eng::Routine ReaccionGolpe();
    eng::Routine Muerte();
    eng::Routine FundidoMusica(float desde, float hasta);
    void MostrarCuerpo(bool visible);
    void Camara(bool encendida, bool tambienListener);
    void ReproducirAnimacion(eng::GameObject* overlay, const std::string& estado);
    eng::Routine EsperarManos();
    eng::Routine Caminar(eng::Ref<eng::GameObject> destino);
    bool Llego(const eng::Vec3& meta) const;
    void AnimarCaminata();
    eng::Routine Girar(eng::Quat desde, eng::Quat hacia, float velocidad);
    eng::Routine SubirMirada();
    eng::Routine BajarMirada();
    eng::Routine MoverMirada(eng::Vec3 desde, eng::Ref<eng::GameObject> hacia);
    /// The five filter parameters: glitch speed and fade, vignette amount and dirt, offset.
    struct Filtros {
        float v[5] = {0, 0, 0, 0, 0};
    };
    Filtros LeerFiltros() const;
    void PonerFiltros(const Filtros& f, float escala);
    void EncenderFiltros(bool encendidos);
    eng::Routine Rafaga(int generacion);
    eng::Routine Destello();
    eng::Routine ApagarFiltros(int generacion);

    /// Each music fade takes a new number; an older fade ends when it sees a newer one.
    int fundidoMusica_ = 0;
    /// The scene's filter strengths, the scare's reference; taken once, never mid-fade.
    Filtros filtrosEscena_;
    /// Each burst or fade-out takes a new number; an older one ends when it sees a newer one.
    int jumpscare_ = 0;
};
