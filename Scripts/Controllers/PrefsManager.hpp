#pragma once
// The player's preferences: on creation it writes every missing key with its default, reads
// each key and applies it; the options screen and the language picker call the apply
// operations after changing a field. Also holds the brightness presets (outdoor, interior,
// black) that doors, loading and cutscenes switch between.
#include "engine/core/reflect.hpp"

#include <vector>

namespace eng {
class AudioSource;
class ParticleSystem;
} // namespace eng
class MapaController;
class LangController;

class PrefsManager : public eng::Behaviour {
    ENG_COMPONENT(PrefsManager)
public:
    // The window size at the first start-up, taken once per process and kept across scene
    // reloads; the graphics step renders at a half or a third of it.
    static inline bool GotResolution = false;
    static inline int ScreenHeight = 0;
    static inline int ScreenWidth = 0;

    int Idioma = 0;
    float Sensibilidad = 0;
    /// 0..1.
    float Brillo = 0;
    float Volumen = 0;
    float VolumenMusica = 0;
    int ResolutionIndex = 0;
    bool FullS = false;
    /// 1: 60 frames per second; 0: the platform's default rate.
    int LimitFPS = 0;
    /// 0 full screen, 1 windowed.
    int QuiereVentana = 0;
    int QuiereLogro = 0;
    int QuiereTutorial = 0;
    /// Minutes played.
    int tiempoJugado = 0;
    int graficosBajos = 0;
    /// 1: photosensitive mode (no white flashes).
    int fotosensible = 0;
    /// The language picker must be shown (first run).
    bool NECESITAIDIOMA = false;

    MapaController* mapa = nullptr;
    LangController* lang = nullptr;
    /// The player camera, carrying FPSMouse.
    eng::GameObject* MainCam = nullptr;
    std::vector<eng::AudioSource*> Musicas;
    std::vector<eng::GameObject*> ObjetosAntiFotosensibles;
    /// Each music source's design volume, taken at creation.
    std::vector<float> VolumenesMusicas;
    /// The ambient centre colour in use (the current preset).
    eng::Color BrilloStandard{0, 0, 0, 1};
    eng::Color BrilloClaro{0, 0, 0, 1};
    eng::Color BrilloOriginal{0, 0, 0, 1};
    std::vector<eng::ParticleSystem*> ParticulasMapa;
    std::vector<int> MaxParticulas;
    std::vector<float> EmisionParticulas;
    bool particulasInicializadas = false;

    static void Reflect(eng::ClassBuilder<PrefsManager>& c);

    void Awake() override;

    void ActualizarIdioma();
    void SetLimitFPS();
    void AplicarSensibilidad();
    void AplicarVolumen();
    void AplicarVolumenMusica();
    void AplicarBrillo();
    void AplicarLogros();
    void AplicarTutoriales();
    void CopiarParticulas();
    void AplicarGraficos();
    void AplicarFotoSensible();
    void NormalizarBrillo();
    void AclararBrillo();
    void OscurecerBrillo();
    void SetResolution();
    void SetVentana();
    void TiempoJugado();

private:
    void LeerPreferencias();
    void DividirParticulas();
    void RestaurarParticulas();
};
