#pragma once
// The creature: one hunter in the world, inactive while away. Brought in by the spawner, the
// ambush points, the story and the cutscenes; it leaves by deactivating its own object.
//
// EstadoAI: 0 still (scripted poses, jumps, strangling, exorcism, the dance), 1 chase,
// 2 flee and vanish, 3 final fight, 99 dead. The chase walks to the player's last reachable
// position, runs after being seen a while, whips within 2 m, rolls a strangling once per
// second between 2 and 3 m, jumps when the way is long or blocked and vanishes when far and
// unseen. Hits wear down Resistencia until it flees; in the final fight they take Salud.
//
// The timed sequences (EnemyScriptAtaques.cpp) mark themselves in fields the per-frame step
// reads and park the machine in state 0. Deactivation stops them; activation clears every
// mark they may have left and a deactivation releases a held player, so a creature removed
// mid-sequence comes back whole. Writes of EstadoAI through CambiarEstadoAI are counted: a
// jump or a stun restores the state it remembered only when nothing else wrote one meanwhile.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng {
class Animator;
class AudioSource;
class HeadLookAt;
class IkRig;
struct IkEffector;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;
namespace render {
class Camera;
class MeshRenderer;
} // namespace render
namespace ui {
class Image;
} // namespace ui
} // namespace eng

class EnemySpawner;
class GameInput;
class LangController;
class MasterPlayer;

class EnemyScript : public eng::Behaviour {
    ENG_COMPONENT(EnemyScript)
public:
    static constexpr int Quieto = 0, Persiguiendo = 1, Huyendo = 2, PeleaFinal = 3, Muerte = 99;

    eng::NavMeshAgent* nav = nullptr;
    eng::Animator* anim = nullptr;
    eng::IkRig* fbik = nullptr;
    eng::HeadLookAt* look = nullptr;
    eng::IkEffector* headik = nullptr;
    std::vector<eng::render::MeshRenderer*> visibleBalls;
    int EstadoAI = 0;
    int Resistencia = 0;
    int Salud = 0;
    float distanciaDesaparecido = 60;
    float velocidadCaminando = 2;
    float velocidadCorriendo = 5;
    float velocidadFloat = 0;
    float distanciaMinimaAtaque = 2.2f;
    bool puedeAtacar = true;
    int DañoHecho = -1;
    float distanciaJugador = 0;
    bool puedeSerExorcisado = true;
    bool puedeSerDisparado = true;
    bool Muerto = false;
    bool Saltando = false;
    bool puedeEstrangular = true;
    float tiempoEstrangulado = 0;
    int probabilidadEstrangular = 0;
    float porcentajeEstrangulado = 0;
    float porcentajeSoltado = 0;
    bool Coñazo = false;
    bool puedeMorir = false;
    bool Cubrirse = false;
    bool Visible = false;
    bool GestoDaño = false;
    bool PuedeDesaparecerDistancia = true;
    float tiempoVisible = 0;
    float maxTiempoVisible = 2;
    bool Atacando = false;
    bool EnemyActivo = false;
    eng::GameObject* Objetivo = nullptr;
    eng::Ref<eng::GameObject> puntoHuida;
    std::vector<eng::Rigidbody*> RigidsRagdoll;
    MasterPlayer* master = nullptr;
    bool puedeCorrer = false;
    bool puedeJumpscarear = true;
    EnemySpawner* enSpawn = nullptr;
    std::vector<eng::ParticleSystem*> ParticulasExorciso;
    eng::AudioSource* SonidoExorciso = nullptr;
    eng::render::Camera* UlbrCamera = nullptr;
    float tiempoObjetivo = 0;
    eng::ui::Image* ViñetaEstrangulamiento = nullptr;
    float tiempoSpawnNormal = 0;
    float tiempoSpawnLargo = 0;
    float tiempoCubriendo = 0;
    float tiempoHuyendo = 0;
    float tiempoDesdeAparecio = 0;
    bool haciaAtras = false;
    eng::Vec3 lastObjetivePos{0};
    eng::GameObject* BuscadorPuntoIda = nullptr;
    eng::AudioSource* stepSource = nullptr;
    eng::AudioSource* gruntSource = nullptr;
    eng::AudioSource* jumpStartSource = nullptr;
    eng::AudioSource* jumpLoopSource = nullptr;
    std::vector<eng::AssetRef> jumpStarts;
    eng::AudioSource* LatigoSound = nullptr;
    eng::AudioSource* MuerteSonido = nullptr;
    LangController* lang = nullptr;
    GameInput* input = nullptr;
    std::string presionaSoltar;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Bringing the creature in and out.
    void Spawnear(eng::Transform& Ubicacion, int nuevoEstadoAI);
    void SpawnearAnimacion(eng::Transform& Ubicacion, const std::string& AnimacionName,
                           float Duracion, float tiempoJumpscareo, bool ponerCorrer);
    void SpawnearAnimacionParte2() { CambiarEstadoAI(Persiguiendo); }
    void DesaparecerEnemigoManualmente();

    // What reaches it.
    void Disparado(int Daño);
    void Molesto();
    void Exorcisado();

    /// The one writer of EstadoAI that the jump and the stun can see (see the header).
    void CambiarEstadoAI(int estado);
    /// How many states were written through CambiarEstadoAI so far.
    int EscriturasEstado() const { return escriturasEstado_; }

    void DejarCorrer() { puedeCorrer = false; }
    void VerificarVisibilidad();
    void ActivarRagdoll();
    void DesactivarRagdoll();
    void EstablecerDestino(const eng::Vec3& destino);
    void Salto();
    /// Flee target: the farthest collider within 150 m of BuscadorPuntoIda with a complete
    /// path, skipping the player's and the creature's own colliders. False when none.
    bool EscogerPuntoHuida();
    bool EncontroObjetivo();
    void Cubrir();
    void ResetIK();

    // Sequences (EnemyScriptAtaques.cpp).
    void Jumpscarear();
    void ReproducirSonidos();
    void PararSonidos();
    void DesatenuarSource(eng::AudioSource& s);
    void GenerateText();
    /// The prompt's suffix for a language; the current prompt's for an index outside 0-9.
    static bool SufijoSoltar(int langIndex, std::string& sufijo);

    static void Reflect(eng::ClassBuilder<EnemyScript>& c);

private:
    // Per-frame states.
    void PasoQuieto();
    void PasoPersecucion();
    void PasoHuida();
    void PasoPeleaFinal();
    void DispararCorrer();
    void Velocidad();
    void MirarObjetivo();
    void DejarDeMirar();
    void Animar();
    void MirarJugador();
    void EleccionAtaque();
    void DesaparecerSiLejos();
    void MemoriaVista();
    void MoverAgente(bool mover);
    void Huir(float tiempoMaximoBase);
    void Morir();
    void RedibujarSpawn(float base);
    void Desaparecer();
    void PrepararAparicion(eng::Transform& Ubicacion);
    void ComprobarEscena() const;
    void ComprobarColisionadores() const;
    bool AgenteActivo() const;
    int IslaPropia() const;
    bool EnLaIsla(const eng::Vec3& p, int isla) const;

    // Sequences.
    eng::Routine NuevoSalto(eng::Vec3 Direccion);
    eng::Routine AtaqueLatigoCoroutine();
    eng::Routine AtaqueManoCoroutine();
    eng::Routine Golpe(bool latigo);
    eng::Routine EstrangularCoroutine();
    eng::Routine Escape(eng::Ref<eng::GameObject> revolver);
    eng::Routine Aturdimiento(float ritmo, int estadoPrevio, int escrituras);
    eng::Routine DañoCabeza();
    eng::Routine ExorcisadoCoroutine();
    eng::Routine Fundido(eng::Ref<eng::AudioSource> fuente, float volumen);
    void restaurarFundidos();
    void Soltar(bool muerte);
    eng::GameObject* RevolverCargado() const;
    void PonerManoDerecha(float peso);
    bool Vigente(int escrituras) const;

    int escriturasEstado_ = 0;
    eng::RoutineHandle latigo_;
    /// The grip of a strangling: the hand's previous target and the player held (a reference
    /// that reads null once the player is gone, as when the scene is torn down mid-grip).
    eng::Ref<eng::GameObject> objetivoManoPrevio_;
    eng::Ref<MasterPlayer> sujetado_;
    /// An exorcism under way, and what its end gives PuedeDesaparecerDistancia.
    bool exorcizando_ = false;
    bool desaparecerTrasExorcismo_ = true;
    std::vector<eng::Ref<eng::GameObject>> marcasSalto_;
    eng::Vec3 pedidoHuida_{0};
    /// Fades in progress and the volume each one brings its source back to.
    struct FundidoEnCurso {
        eng::Ref<eng::AudioSource> fuente;
        float volumen = 1;
    };
    std::vector<FundidoEnCurso> fundidos_;
};
