/*
 * Writes the running scene to one save file and brings it back, with the world objects held in
 * arrays that match ObjetosToSave by index alone. Saving copies the live state into reflected
 * fields first, then lets the engine write the fields flagged Saved. Loading blacks the screen,
 * mutes the sound and takes control away at once; a routine then decodes, checks and applies the
 * file and rebuilds the scene from the applied fields. Whichever way a load ends, volume, screen
 * and controls have to come back, here or through the opening cutscene.
 */
#include "Controllers/SaveController.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/MapaController.hpp"
#include "Controllers/PrefsManager.hpp"
#include "Controllers/StoryScript.hpp"
#include "Controllers/Textos.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"
#include "Interiores/PuertaGrandeScript.hpp"
#include "Interiores/PuertaTribuAbrir.hpp"
#include "Naturaleza/ClimaController.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/ObjetoMunicionScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Player/MasterPlayer.hpp"
#include "Puzzles/PortonCementerioScript.hpp"
#include "UI/BlackscreenScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/app/application.hpp"
#include "engine/app/input_script.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/persist/save_file.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>

ENG_REGISTER(SaveController)

namespace {

// clang-format off
constexpr textos::Texto kSav = {
    "Guardando...", "Saving...", "Salvando...", "Salvataggio...", "Sauvegarde...",
    "Speichern...", "Сохранение...", "正在保存...", "セーブ中...", "저장 중..."};
// Same language order as kSav, because GenerateText picks from the three tables with one index.
constexpr textos::Texto kLod = {
    "Cargando...", "Loading...", "Carregando...", "Caricamento...", "Chargement...",
    "Laden...", "Загрузка...", "正在加载...", "ロード中...", "불러오는 중..."};
// Neighbouring literals without a comma join into one entry, so a comma ends a language here, not
// a line.
constexpr textos::Texto kErr = {
    "ERROR: no se pudo escribir o leer tu archivo de guardado, por favor, ponte en contacto con "
    "el desarrollador para solucionar este problema",
    "ERROR: couldn't write or read your save file, please contact the developer to fix this "
    "issue",
    "ERRO: não foi possível gravar ou ler o seu arquivo de salvamento, por favor, entre em "
    "contato com o desenvolvedor para resolver este problema",
    "ERRORE: impossibile scrivere o leggere il file di salvataggio, contatta lo sviluppatore per "
    "risolvere questo problema",
    "ERREUR : impossible d'écrire ou de lire ton fichier de sauvegarde, contacte le développeur "
    "pour résoudre ce problème",
    "FEHLER: Deine Speicherdatei konnte nicht geschrieben oder gelesen werden, bitte wende dich "
    "an den Entwickler, um dieses Problem zu beheben",
    "ОШИБКА: не удалось записать или прочитать файл сохранения, пожалуйста, свяжитесь с "
    "разработчиком, чтобы решить эту проблему",
    "错误：无法写入或读取你的存档文件，请联系开发者解决此问题",
    "エラー：セーブファイルの書き込みまたは読み込みができませんでした。この問題を解決するには開発者に"
    "連絡してください",
    "오류: 저장 파일을 쓰거나 읽을 수 없습니다. 이 문제를 해결하려면 개발자에게 연락해 주세요"};
// clang-format on

const textos::Registro kFilas({{"SaveController.cpp", "Sav", &kSav},
                               {"SaveController.cpp", "Lod", &kLod},
                               {"SaveController.cpp", "Err", &kErr}});

// World-object heights outside which a stored pose is not trusted (items, other objects).
struct Franja {
    // Both ends are exclusive: with kFranjaObjeto a height of 119.9 is kept and 120 is not.
    float baja, alta;
};
// For ObjetoScript items other than ammunition; kFranjaOtro serves ammunition and whatever has no
// ObjetoScript.
constexpr Franja kFranjaObjeto{-20, 120};
constexpr Franja kFranjaOtro{-10, 100};

// Upper limits used by Comprobar. The first has to follow the number of parts in
// StoryScript::Partes, whose indexes run from 0 to 3.
constexpr int kParteMaxima = 3;
constexpr int kClimaMaximo = 2;
constexpr size_t kLlaves = 3;

// --load-save, and the saver's part of the state dumps of scripted runs.
const bool enganchado = [] {
    // Registered while statics are initialised; the option itself is copied when the engine runs
    // the installer.
    eng::addInstaller([](eng::Engine&, const eng::AppOptions& o) {
        SaveController::cargarAlEmpezar = o.loadSave;
    });
    // A scene without a saver adds no "save" entry. The error is null unless its text object is
    // switched on, so a dump tells a hidden old message from a shown one.
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        const SaveController* save = escena.findFirst<SaveController>();
        if (!save) return;
        j["save"] = {{"TieneSave", save->TieneSave()},
                     {"error", save->ErrorText && save->ErrorText->gameObject().activeSelf()
                                   ? eng::Json(save->ErrorText->text)
                                   : eng::Json(nullptr)}};
    });
    return true;
}();

// The exact comparison is intended: GuardarObjeto stores a literal zero vector to mean "no usable
// pose", and nothing has been computed that could round it.
bool EsCero(const eng::Vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

} // namespace

// The player's pose and the three world-object arrays carry the Saved flag. ObjetosToSave does
// not, so a stored entry belongs to whatever object has the same index in the scene's list;
// reordering that list changes the meaning of existing saves.
void SaveController::Reflect(eng::ClassBuilder<SaveController>& c) {
    using eng::Optional;
    using eng::Private;
    using eng::Saved;
    c.field("PlayerPos", &SaveController::PlayerPos, Saved)
        .field("PlayerRot", &SaveController::PlayerRot, Saved)
        .field("master", &SaveController::master)
        .field("lang", &SaveController::lang)
        .field("black", &SaveController::black)
        .field("prefs", &SaveController::prefs)
        .field("story", &SaveController::story)
        .field("clima", &SaveController::clima, Optional)
        .field("UIAvisoGuardadoObj", &SaveController::UIAvisoGuardadoObj)
        .field("CamarasExtras", &SaveController::CamarasExtras, Optional)
        .field("Interiores", &SaveController::Interiores, Optional)
        .field("PlayerCanvas", &SaveController::PlayerCanvas)
        .field("portonCemen", &SaveController::portonCemen, Optional)
        .field("portonFinal", &SaveController::portonFinal, Optional)
        .field("puertaTribu", &SaveController::puertaTribu, Optional)
        .field("startCutscene", &SaveController::startCutscene, Optional)
        .field("ObjetosToSave", &SaveController::ObjetosToSave, Optional)
        .field("ObjetosSaveState", &SaveController::ObjetosSaveState, Saved)
        .field("ObjetosSavePos", &SaveController::ObjetosSavePos, Saved)
        .field("ObjetosSaveRots", &SaveController::ObjetosSaveRots, Saved)
        .field("ErrorText", &SaveController::ErrorText)
        .field("Sav", &SaveController::Sav, Private)
        .field("Lod", &SaveController::Lod, Private)
        .field("Err", &SaveController::Err, Private)
        .method("GuardarPartida", &SaveController::GuardarPartida)
        .method("CargarPartida", &SaveController::CargarPartida)
        .method("GenerateText", &SaveController::GenerateText)
        .method("GuardarObjetos", &SaveController::GuardarObjetos)
        .method("CargarObjetos", &SaveController::CargarObjetos);
}

void SaveController::Awake() {
    // The parallel arrays follow the scene's list, so a fresh scene saves a whole set.
    size_t n = ObjetosToSave.size();
    // Resizing keeps entries already there and fills the new ones: with 3 stored states and 5
    // objects, entries 3 and 4 become EnElMundo.
    ObjetosSaveState.resize(n, EnElMundo);
    // Zero is the "no usable pose" mark, so an entry never filled in leaves its object where the
    // scene put it.
    ObjetosSavePos.resize(n, eng::Vec3(0));
    ObjetosSaveRots.resize(n, eng::Quat(1, 0, 0, 0));
}

void SaveController::Start() {
    // The flag is static and shared by all savers, so this starts a routine that looks at it again
    // before acting.
    if (cargarAlEmpezar) StartRoutine(CargarAlEmpezar());
}

// A frame later, once every component has started and the menu has had its say.
eng::Routine SaveController::CargarAlEmpezar() {
    co_await eng::NextFrame();
    // During the frame's wait the menu or another saver may have taken the request and cleared the
    // flag.
    if (!cargarAlEmpezar) co_return;
    // Cleared before loading, since a static flag would outlive the scene and make the next saver
    // load again.
    cargarAlEmpezar = false;
    // A negative volume asks CargarPartida to use the listener's current one.
    CargarPartida(-1);
}

// Refreshes the three messages in the current language. When the index selects no text they keep
// their previous values; testing kSav is enough because the tables share one type and one index.
void SaveController::GenerateText() {
    int i = lang ? lang->LangIndex : -1;
    if (!textos::Elegir(kSav, i)) return;
    Sav = *textos::Elegir(kSav, i);
    Lod = *textos::Elegir(kLod, i);
    Err = *textos::Elegir(kErr, i);
}

// Tests for the file alone, without decoding it, so true does not promise that Comprobar will
// accept it.
bool SaveController::TieneSave() const {
    return eng::SaveFiles::shared().fileExists(Archivo);
}

// ---- saving -------------------------------------------------------------------------------

void SaveController::GuardarPartida() {
    GenerateText();
    // The pose must be in the fields before saveMarked runs, because the file is written from
    // fields, not from the player's transform.
    PlayerPos = master->transform().position();
    PlayerRot = master->transform().rotation();
    MostrarAviso(Sav);
    // Must also come before the write, or the file would hold the arrays of the previous save.
    GuardarObjetos();
    eng::Status escrito = eng::SaveFiles::shared().saveMarked(gameObject().scene(), Archivo);
    if (!escrito) {
        eng::Log::error(escrito.message());
        MostrarError();
        return;
    }
    eng::Log::info("Guardo el juego!");
}

// Brings the arrays to the list's length and then records each object. A null entry keeps its slot
// and its earlier values, so the indexes after it do not shift.
void SaveController::GuardarObjetos() {
    size_t n = ObjetosToSave.size();
    ObjetosSaveState.resize(n, EnElMundo);
    ObjetosSavePos.resize(n, eng::Vec3(0));
    ObjetosSaveRots.resize(n, eng::Quat(1, 0, 0, 0));
    for (size_t i = 0; i < n; ++i)
        if (ObjetosToSave[i]) GuardarObjeto(i);
}

// Classifies one object as carried, gone or in the world, in that order, and stores a pose just
// for the last. The caller has checked that the entry is not null.
void SaveController::GuardarObjeto(size_t i) {
    eng::GameObject& obj = *ObjetosToSave[i];
    Franja franja = kFranjaOtro;
    if (auto* item = obj.get<ObjetoScript>()) {
        // Tested before the active switch, so a carried item is recorded as Cargado whether or not
        // its object is on. Its stored pose is left as it was, as CargarObjetos skips carried
        // entries.
        if (item->EnInventario) {
            ObjetosSaveState[i] = Cargado;
            return;
        }
        // An ammunition box is an item of its own kind, with the narrower band.
        if (!dynamic_cast<ObjetoMunicionScript*>(item)) franja = kFranjaObjeto;
    }
    // Only an object switched off itself is gone: one under a switched-off parent (an
    // interior the player is not in, a hidden group) is still in the world.
    if (!obj.activeSelf()) {
        ObjetosSaveState[i] = Ido;
        return;
    }
    ObjetosSaveState[i] = EnElMundo;
    eng::Vec3 p = obj.transform().position();
    // At a height of -15 an ordinary item keeps its pose, while an object of the other band (-10
    // to 100) gets the zero mark and returns to its place in the scene.
    bool dentro = p.y > franja.baja && p.y < franja.alta;
    ObjetosSavePos[i] = dentro ? p : eng::Vec3(0);
    ObjetosSaveRots[i] = dentro ? obj.transform().rotation() : eng::Quat(1, 0, 0, 0);
}

// ---- loading ------------------------------------------------------------------------------

void SaveController::CargarPartida(float oldVolume) {
    // Records the value as asked, before a negative one is replaced below.
    cargas.push_back(oldVolume);
    Cursor::Bloquear();
    black->Oscurecer();
    // From here the player has no control; Cargar, or VolverAlInicio when nothing could be read,
    // has to undo these switches.
    master->DesactivarCamMov();
    master->HaceVisible();
    master->HabilitarCamara(true);
    master->DesactivarInteraccion(true);
    master->puedePausar = false;
    master->puedeVerInventario = false;
    for (eng::GameObject* cam : CamarasExtras)
        if (cam) cam->SetActive(false);
    // All interiors go off, and Restaurar later switches on the single one the player was saved
    // in.
    for (eng::GameObject* interior : Interiores)
        if (interior) interior->SetActive(false);
    GenerateText();
    MostrarAviso(Lod);
    // Has to be read before the next line mutes the listener, or the fade would bring the sound
    // back to 0.
    if (oldVolume < 0) oldVolume = eng::AudioListener::volume;
    eng::AudioListener::volume = 0;
    StartRoutine(Cargar(oldVolume));
}

// Runs the load from reading to handing control back. A failed read leaves through VolverAlInicio
// and touches none of the restored state.
eng::Routine SaveController::Cargar(float oldVolume) {
    bool leido = Leer();
    co_await eng::NextFrame();
    if (!leido) {
        VolverAlInicio(oldVolume);
        co_return;
    }
    Restaurar();
    // Holds the black screen for one second after the restore, before the fade begins.
    co_await eng::Seconds(1.f);
    master->AplicaEfectosDaño(0);
    black->BlackState = 2;
    black->Correr();
    // Control returns after the volume has risen fully, a little under 1.2 seconds.
    co_await DevolverSonido(oldVolume);
    master->ActivarCamMov();
    master->ActivarInteraccion();
    master->puedePausar = true;
    master->puedeVerInventario = true;
    eng::Log::info("Cargo el Juego!");
}

bool SaveController::Leer() {
    if (LeerArchivo(Archivo)) return true;
    // Shown as soon as the main file fails, and it stays up even when the backup then loads.
    MostrarError();
    std::string respaldo = eng::SaveFiles::backupName(Archivo);
    return eng::SaveFiles::shared().fileExists(respaldo) && LeerArchivo(respaldo);
}

// Decodes, checks, then applies. The scene's components stay untouched until apply, so a false
// result leaves them as they were and the caller can try another file.
bool SaveController::LeerArchivo(const std::string& archivo) {
    eng::SaveFiles& files = eng::SaveFiles::shared();
    eng::Result<eng::DecodedSave> leido = files.decodeMarked(gameObject().scene(), archivo);
    if (!leido) {
        eng::Log::error(leido.status().message());
        return false;
    }
    std::string motivo = Comprobar(leido.value());
    if (!motivo.empty()) {
        eng::Log::error(archivo + ": refused: " + motivo);
        // Set aside, so the next save neither overwrites it nor keeps it as the backup.
        eng::Result<std::filesystem::path> aparte = files.setAside(archivo);
        if (aparte) eng::Log::info(archivo + " kept as " + aparte.value().string());
        return false;
    }
    leido.value().apply();
    return true;
}

// Compares the decoded copies with the live scene and returns the first mismatch found. The later
// steps index arrays without checks of their own and rely on these tests. The master and story
// references must be set.
std::string SaveController::Comprobar(const eng::DecodedSave& leido) const {
    const SaveController* yo = leido.find(*this);
    const MasterPlayer* jugador = leido.find(*master);
    const StoryScript* historia = leido.find(*story);
    if (!yo) return "no entry for the saver";
    if (!jugador) return "no entry for the player";
    if (!historia) return "no entry for the story";
    size_t n = ObjetosToSave.size();
    // The arrays pair with the list by index, so a save of 39 objects is refused in a scene that
    // lists 40.
    if (yo->ObjetosSaveState.size() != n || yo->ObjetosSavePos.size() != n ||
        yo->ObjetosSaveRots.size() != n)
        return eng::str("the world-object arrays are not ", n, " long");
    for (int estado : yo->ObjetosSaveState)
        if (estado < Cargado || estado > Ido)
            return eng::str("world-object state ", estado, " is not 0-2");
    int donde = jugador->DondeEsta;
    // 0 is outdoors and needs no interior. With three entries in Interiores, 2 passes if its entry
    // is set and 3 is refused; Restaurar then indexes the list directly.
    if (donde < 0 || (donde > 0 && (size_t(donde) >= Interiores.size() || !Interiores[donde])))
        return eng::str("DondeEsta ", donde, " has no interior");
    if (historia->ParteHistoria < 0 || historia->ParteHistoria > kParteMaxima)
        return eng::str("ParteHistoria ", historia->ParteHistoria, " is not 0-3");
    // The gate and the weather are optional in a scene, and a save with no entry for them still
    // passes.
    if (portonFinal) {
        const PuertaGrandeScript* porton = leido.find(*portonFinal);
        if (porton && porton->TieneLlaves.size() != kLlaves)
            return eng::str("TieneLlaves holds ", porton->TieneLlaves.size(), " keys, not 3");
    }
    if (clima) {
        const ClimaController* tiempo = leido.find(*clima);
        if (tiempo && (tiempo->ClimaState < 0 || tiempo->ClimaState > kClimaMaximo))
            return eng::str("ClimaState ", tiempo->ClimaState, " is not 0-2");
    }
    return {};
}

// The restore, in the order the world loaders expect.
void SaveController::Restaurar() {
    if (auto* mapa = get<MapaController>()) mapa->GenerateText();
    master->inv->ResetInv();
    // A slot may be empty or hold something without an ObjetoScript; both are passed over.
    for (eng::GameObject* obj : master->inv->Slot)
        if (auto* item = obj ? obj->get<ObjetoScript>() : nullptr) item->Restaurado();
    MoverJugador();
    if (master->DondeEsta != 0) {
        prefs->AclararBrillo();
        Interiores[size_t(master->DondeEsta)]->SetActive(true);
    } else {
        prefs->NormalizarBrillo();
    }
    // Needs ParteHistoria and the story flags already applied from the file, since it sets the
    // scene up from them.
    story->ComenzarHistoria();
    if (portonCemen) portonCemen->CargarPuertasCementerio();
    if (portonFinal) portonFinal->CargarPuerta();
    if (puertaTribu) puertaTribu->CargarAbrir();
    if (clima) clima->CargarClima();
    master->AplicaEfectosDaño(0);
    // Runs after the story, the gates and the weather, so for a listed object the saved state wins
    // over what those steps switched.
    if (!CargarObjetos()) eng::Log::error("CUIDADO: No se pudieron cargar los objetos");
    PlayerCanvas->SetActive(true);
}

// Teletransportar takes a transform, so the saved pose is put on a temporary object, which is
// destroyed a second later.
void SaveController::MoverJugador() {
    eng::Scene& escena = gameObject().scene();
    eng::GameObject& dummy = escena.createObject("dummy");
    dummy.transform().setPositionAndRotation(PlayerPos, PlayerRot);
    master->Teletransportar(dummy.transform());
    escena.destroy(dummy, 1.f);
}

bool SaveController::CargarObjetos() {
    size_t n = ObjetosToSave.size();
    if (ObjetosSaveState.size() != n || ObjetosSavePos.size() != n || ObjetosSaveRots.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        eng::GameObject* obj = ObjetosToSave[i];
        // Carried items belong to the inventory; switching or moving them here would undo its
        // work.
        if (!obj || ObjetosSaveState[i] == Cargado) continue;
        obj->SetActive(ObjetosSaveState[i] == EnElMundo);
        // With the zero mark the object is switched on but stays at its scene position.
        if (ObjetosSaveState[i] != EnElMundo || EsCero(ObjetosSavePos[i])) continue;
        obj->transform().setRotation(ObjetosSaveRots[i]);
        obj->transform().setPosition(ObjetosSavePos[i]);
    }
    return true;
}

// Nothing was restored: the scene stays as it started and the opening takes over, as a new
// game does.
void SaveController::VolverAlInicio(float oldVolume) {
    // The file was never applied, so DondeEsta is still the scene's own value; its interior was
    // switched off by CargarPartida and has to come back.
    int donde = master->DondeEsta;
    if (donde > 0 && size_t(donde) < Interiores.size() && Interiores[size_t(donde)])
        Interiores[size_t(donde)]->SetActive(true);
    PlayerCanvas->SetActive(true);
    story->ParteHistoria = 0;
    // Without an opening nobody else would return sound, screen and controls, so they are given
    // back here at once, with no fade.
    if (!startCutscene) {
        eng::Log::error("SaveController: no opening to hand over to after a failed load");
        eng::AudioListener::volume = oldVolume;
        black->Transparente();
        master->ActivarCamMov();
        master->ActivarInteraccion();
        master->puedePausar = true;
        master->puedeVerInventario = true;
        return;
    }
    // The opening receives the old volume because the listener is still at 0.
    startCutscene->ComenzarCutscene(oldVolume);
    story->ComenzarHistoria();
}

// Raises the volume from 0 to oldVolume at 0.85 of the way per second. At 60 frames per second a
// step is about 0.014, so it takes some 71 frames; with oldVolume 0.8 and f at 0.5 the volume is
// 0.4.
eng::Routine SaveController::DevolverSonido(float oldVolume) {
    float f = 0;
    while (f < 1) {
        f += 0.85f * eng::Time::deltaTime();
        // The last step usually passes 1, and the clamp keeps the volume from ending above
        // oldVolume.
        eng::AudioListener::volume = oldVolume * std::clamp(f, 0.f, 1.f);
        co_await eng::NextFrame();
    }
}

// The notice is optional: without its object, animator or label the matching part is skipped and
// the save or load goes on.
void SaveController::MostrarAviso(const std::string& texto) {
    if (!UIAvisoGuardadoObj) return;
    if (auto* anim = UIAvisoGuardadoObj->get<eng::Animator>()) anim->play("Guardando");
    if (auto* label = UIAvisoGuardadoObj->getInChildren<eng::ui::Text>(true)) label->text = texto;
}

void SaveController::MostrarError() {
    // Refreshes Err first, so the message follows the current language.
    GenerateText();
    ErrorText->gameObject().SetActive(true);
    ErrorText->text = Err;
}
