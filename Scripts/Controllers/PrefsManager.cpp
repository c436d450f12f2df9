/*
 * Loads the player's settings from the shared preferences and pushes each into the engine or scene
 * object it governs. Awake first captures the starting values (ambient colour, window size, music
 * volumes), because the apply methods scale or restore from them. LeerPreferencias then reads key
 * by key and applies as it goes. Later changes follow the same path: set the field, then call its
 * apply method, which also stores it.
 */
#include "Controllers/PrefsManager.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/MapaController.hpp"
#include "Player/FPSMouse.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/render/render_system.hpp"

#include <algorithm>
#include <array>

ENG_REGISTER(PrefsManager)

namespace {

eng::Preferences& store() {
    return eng::Preferences::shared();
}

// Writes the default when the key is missing, then gives the stored value.
int LeerInt(const char* key, int porDefecto) {
    if (!store().has(key)) store().setInt(key, porDefecto);
    return store().getInt(key, porDefecto);
}

float LeerFloat(const char* key, float porDefecto) {
    if (!store().has(key)) store().setFloat(key, porDefecto);
    return store().getFloat(key, porDefecto);
}

struct Tamano {
    int ancho, alto;
};
// ResolutionIndex is a position in this table, so 5 gives 1920 by 1080. Reordering the rows
// changes what an index selects.
constexpr std::array<Tamano, 9> kResoluciones{{{640, 360},
                                               {854, 480},
                                               {1280, 720},
                                               {1366, 768},
                                               {1440, 900},
                                               {1920, 1080},
                                               {2560, 1440},
                                               {3840, 2160},
                                               {7680, 4320}}};

} // namespace

void PrefsManager::Reflect(eng::ClassBuilder<PrefsManager>& c) {
    using eng::Optional;
    // Optional marks the three references that the methods below check for null before using.
    c.field("Idioma", &PrefsManager::Idioma)
        .field("Sensibilidad", &PrefsManager::Sensibilidad)
        .field("Brillo", &PrefsManager::Brillo)
        .field("Volumen", &PrefsManager::Volumen)
        .field("VolumenMusica", &PrefsManager::VolumenMusica)
        .field("ResolutionIndex", &PrefsManager::ResolutionIndex)
        .field("FullS", &PrefsManager::FullS)
        .field("LimitFPS", &PrefsManager::LimitFPS)
        .field("QuiereVentana", &PrefsManager::QuiereVentana)
        .field("QuiereLogro", &PrefsManager::QuiereLogro)
        .field("QuiereTutorial", &PrefsManager::QuiereTutorial)
        .field("tiempoJugado", &PrefsManager::tiempoJugado)
        .field("graficosBajos", &PrefsManager::graficosBajos)
        .field("fotosensible", &PrefsManager::fotosensible)
        .field("NECESITAIDIOMA", &PrefsManager::NECESITAIDIOMA)
        .field("mapa", &PrefsManager::mapa, Optional)
        .field("lang", &PrefsManager::lang, Optional)
        .field("MainCam", &PrefsManager::MainCam, Optional)
        .field("Musicas", &PrefsManager::Musicas)
        .field("ObjetosAntiFotosensibles", &PrefsManager::ObjetosAntiFotosensibles)
        .field("VolumenesMusicas", &PrefsManager::VolumenesMusicas)
        .field("BrilloStandard", &PrefsManager::BrilloStandard)
        .field("BrilloClaro", &PrefsManager::BrilloClaro)
        .field("BrilloOriginal", &PrefsManager::BrilloOriginal)
        .field("ParticulasMapa", &PrefsManager::ParticulasMapa)
        .field("MaxParticulas", &PrefsManager::MaxParticulas)
        .field("EmisionParticulas", &PrefsManager::EmisionParticulas)
        .field("particulasInicializadas", &PrefsManager::particulasInicializadas)
        .method("ActualizarIdioma", &PrefsManager::ActualizarIdioma)
        .method("SetLimitFPS", &PrefsManager::SetLimitFPS)
        .method("AplicarSensibilidad", &PrefsManager::AplicarSensibilidad)
        .method("AplicarVolumen", &PrefsManager::AplicarVolumen)
        .method("AplicarVolumenMusica", &PrefsManager::AplicarVolumenMusica)
        .method("AplicarBrillo", &PrefsManager::AplicarBrillo)
        .method("AplicarLogros", &PrefsManager::AplicarLogros)
        .method("AplicarTutoriales", &PrefsManager::AplicarTutoriales)
        .method("AplicarGraficos", &PrefsManager::AplicarGraficos)
        .method("AplicarFotoSensible", &PrefsManager::AplicarFotoSensible)
        .method("NormalizarBrillo", &PrefsManager::NormalizarBrillo)
        .method("AclararBrillo", &PrefsManager::AclararBrillo)
        .method("OscurecerBrillo", &PrefsManager::OscurecerBrillo)
        .method("SetResolution", &PrefsManager::SetResolution)
        .method("SetVentana", &PrefsManager::SetVentana)
        .method("TiempoJugado", &PrefsManager::TiempoJugado);
}

void PrefsManager::Awake() {
    // Saved before AclararBrillo or OscurecerBrillo can replace BrilloStandard; NormalizarBrillo
    // goes back to this copy.
    BrilloOriginal = BrilloStandard;
    auto* render = eng::render::RenderSystem::current();
    // Taken once, so that AplicarGraficos divides the same base size each time. With no render
    // system the flag stays false and the size is left unset.
    if (!GotResolution && render) {
        // The game's window at the first start-up: on a phone the whole display, on a
        // desktop the size the player chose.
        auto ventana = render->windowSize();
        ScreenHeight = ventana.height;
        ScreenWidth = ventana.width;
        GotResolution = true;
    }
    VolumenesMusicas.clear();
    // A null entry still adds a 0, which keeps both lists on the same indices. This has to come
    // before LeerPreferencias, whose music step multiplies these volumes.
    for (auto* musica : Musicas)
        VolumenesMusicas.push_back(musica ? musica->volume : 0.f);
    LeerPreferencias();
}

void PrefsManager::LeerPreferencias() {
    // Must be asked before LeerInt, which writes the missing key and would hide that this is the
    // first run.
    bool primeraVez = !store().has("idioma");
    // The default of 1 is English in LangController's order.
    Idioma = LeerInt("idioma", 1);
    ActualizarIdioma();
    if (primeraVez) NECESITAIDIOMA = true;
    LimitFPS = LeerInt("FPS", 1);
    SetLimitFPS();
    Sensibilidad = LeerFloat("sensible", 50);
    AplicarSensibilidad();
    Volumen = LeerFloat("volumen", 1);
    AplicarVolumen();
    VolumenMusica = LeerFloat("volumenMusica", 1);
    AplicarVolumenMusica();
    Brillo = LeerFloat("brillo", 0.5f);
    AplicarBrillo();
    QuiereLogro = LeerInt("logros", 1);
    AplicarLogros();
    tiempoJugado = LeerInt("timePlayed", 0);
    // First tick after 60 s, then one every 60 s, so tiempoJugado counts minutes.
    InvokeRepeating("TiempoJugado", 60, 60);
    QuiereTutorial = LeerInt("tutos", 1);
    AplicarTutoriales();
    graficosBajos = LeerInt("graficosBajos", 0);
    // The copies must be taken while the particle systems still have their scene values, before
    // AplicarGraficos can divide them.
    CopiarParticulas();
    AplicarGraficos();
    fotosensible = LeerInt("fotosen", 0);
    AplicarFotoSensible();
}

// Changes the index and stores it, but does not rebuild texts that components have already made.
void PrefsManager::ActualizarIdioma() {
    if (lang) lang->LangIndex = Idioma;
    store().setInt("idioma", Idioma);
}

void PrefsManager::SetLimitFPS() {
    store().setInt("FPS", LimitFPS);
    auto* render = eng::render::RenderSystem::current();
    // A value other than 0 or 1 has been stored by now, but leaves the frame pacing as it was.
    if (!render || (LimitFPS != 0 && LimitFPS != 1)) return;
    // Vsync would tie the frame rate to the display, so it is turned off for the target below to
    // decide.
    render->setVsync(false);
    render->setTargetFrameRate(LimitFPS == 1 ? 60 : 0);
}

void PrefsManager::AplicarSensibilidad() {
    // Zero is neither applied nor stored, so the last saved sensitivity remains.
    if (Sensibilidad == 0) return;
    if (auto* mouse = MainCam ? MainCam->get<FPSMouse>() : nullptr)
        mouse->NuevaSensibilidad(Sensibilidad);
    store().setFloat("sensible", Sensibilidad);
}

void PrefsManager::AplicarVolumen() {
    eng::AudioListener::volume = Volumen;
    store().setFloat("volumen", Volumen);
}

void PrefsManager::AplicarVolumenMusica() {
    // The clamp limits only what is played; the stored value is the field as it stands. Each
    // volume is computed from its captured base, so repeated calls do not compound: a base of 0.8
    // at factor 0.5 gives 0.4 every time.
    float factor = std::clamp(VolumenMusica, 0.f, 1.f);
    for (size_t i = 0; i < Musicas.size() && i < VolumenesMusicas.size(); ++i)
        if (Musicas[i]) Musicas[i]->volume = factor * VolumenesMusicas[i];
    store().setFloat("volumenMusica", VolumenMusica);
}

// When the level controller holds brightness back, the method leaves before the store write too,
// so the value is not saved by this call.
void PrefsManager::AplicarBrillo() {
    // Without a level controller nothing holds the brightness back.
    if (mapa && !mapa->activarBrillo) return;
    if (auto* render = eng::render::RenderSystem::current()) {
        // Maps Brillo from 0..1 to an offset of -0.15..0.15 added to each channel. At 0.5 the base
        // colour is unchanged; at 0.75 it gains 0.075.
        float desvio = -0.15f + 0.3f * std::clamp(Brillo, 0.f, 1.f);
        auto& ajustes = render->settings();
        const auto& s = BrilloStandard;
        ajustes.ambient = eng::Color(s.r + desvio, s.g + desvio, s.b + desvio, 1);
        ajustes.skyTint = ajustes.fogColor;
    }
    store().setFloat("brillo", Brillo);
}

void PrefsManager::AplicarLogros() {
    store().setInt("logros", QuiereLogro);
}

void PrefsManager::AplicarTutoriales() {
    store().setInt("tutos", QuiereTutorial);
}

void PrefsManager::CopiarParticulas() {
    // Sizing both lists to ParticulasMapa keeps the indices aligned; skipped null entries stay at
    // zero.
    MaxParticulas.assign(ParticulasMapa.size(), 0);
    EmisionParticulas.assign(ParticulasMapa.size(), 0.f);
    for (size_t i = 0; i < ParticulasMapa.size(); ++i) {
        if (!ParticulasMapa[i]) continue;
        MaxParticulas[i] = ParticulasMapa[i]->maxParticles;
        EmisionParticulas[i] = ParticulasMapa[i]->emissionRate;
    }
}

// Puts back the copied values instead of scaling up, so calling it again changes nothing further.
void PrefsManager::RestaurarParticulas() {
    for (size_t i = 0; i < ParticulasMapa.size() && i < MaxParticulas.size(); ++i) {
        if (!ParticulasMapa[i]) continue;
        ParticulasMapa[i]->maxParticles = MaxParticulas[i];
        ParticulasMapa[i]->emissionRate = EmisionParticulas[i];
    }
}

void PrefsManager::DividirParticulas() {
    for (auto* particulas : ParticulasMapa) {
        if (!particulas) continue;
        // Integer division drops the remainder: 52 becomes 10, and multiplying back would give 50.
        // That is why the way back uses the copies.
        particulas->maxParticles /= 5;
        particulas->emissionRate /= 5;
    }
}

void PrefsManager::AplicarGraficos() {
    auto* render = eng::render::RenderSystem::current();
    if (render) render->setQualityLevel(graficosBajos, true);
    // Zero means no resolution change, and the test further down also uses it to avoid dividing by
    // zero.
    int divisor = 0;
    if (graficosBajos == 0) {
        // On the first pass the particles still have their scene values, so there is nothing to
        // restore.
        if (particulasInicializadas) RestaurarParticulas();
        // A 1920 by 1080 window is rendered at 960 by 540 here, and at 640 by 360 with the divisor
        // of 3.
        divisor = 2;
    } else if (graficosBajos == 1) {
        DividirParticulas();
        divisor = 3;
    }
    // The reduced render fills the game's window; the window mode changes only when the
    // player asks for it (SetVentana, SetResolution).
    if (render && divisor && ScreenWidth > 0 && ScreenHeight > 0)
        render->setResolution(ScreenWidth / divisor, ScreenHeight / divisor, render->fullscreen());
    particulasInicializadas = true;
    store().setInt("graficosBajos", graficosBajos);
}

void PrefsManager::AplicarFotoSensible() {
    // Only a value of exactly 1 turns these objects on; any other turns them off.
    for (auto* objeto : ObjetosAntiFotosensibles)
        if (objeto) objeto->SetActive(fotosensible == 1);
    store().setInt("fotosen", fotosensible);
}

void PrefsManager::NormalizarBrillo() {
    // These three methods swap only the base colour; the player's Brillo offset is still added on
    // top by AplicarBrillo.
    BrilloStandard = BrilloOriginal;
    AplicarBrillo();
}

void PrefsManager::AclararBrillo() {
    BrilloStandard = BrilloClaro;
    AplicarBrillo();
}

void PrefsManager::OscurecerBrillo() {
    // With a black base the ambient light is the offset alone: Brillo at 1 gives 0.15 in each
    // channel.
    BrilloStandard = eng::Color(0, 0, 0, 1);
    AplicarBrillo();
}

void PrefsManager::SetResolution() {
    auto* render = eng::render::RenderSystem::current();
    // An index outside the table leaves the display untouched, though it is still stored below.
    if (render && ResolutionIndex >= 0 && ResolutionIndex < int(kResoluciones.size())) {
        auto tamano = kResoluciones[size_t(ResolutionIndex)];
        render->setResolution(tamano.ancho, tamano.alto, FullS);
    }
    store().setInt("Resolucion", ResolutionIndex);
}

void PrefsManager::SetVentana() {
    store().setInt("Ventana", QuiereVentana);
    if (QuiereVentana != 0 && QuiereVentana != 1) return;
    // 0 means full screen and 1 a window. FullS is kept because SetResolution passes it along with
    // the new size.
    FullS = QuiereVentana == 0;
    if (auto* render = eng::render::RenderSystem::current()) render->setFullscreen(FullS);
}

void PrefsManager::TiempoJugado() {
    // Written to the store on every tick, so the count does not depend on a step at shutdown.
    tiempoJugado++;
    store().setInt("timePlayed", tiempoJugado);
}
