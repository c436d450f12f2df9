/*
 * Keeps one unlock flag per achievement and shows a notice when a new one is unlocked. Enabling
 * the object prepares the lists and loads the flags, and disabling it saves them, so the object's
 * active state drives the file. NuevoLogro switches the object on, fills the notice from texts
 * built for the current language, raises the flag and schedules Desactivar, whose switch-off
 * writes the flag out. Loading tries the main file, then its backup, and fits what it reads to
 * NumLogros entries.
 */
#include "LogrosController.hpp"

#include "Controllers/LangController.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/persist/atomic_file.hpp"
#include "engine/persist/save_file.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <map>

ENG_REGISTER(LogrosController)

namespace {

// The texts that read the same in every language: the fawn's name and the three song lines.
const std::map<int, std::string> kNombresIguales = {
    {9, "Bambi"},
    {10, "Under the lantern the night is young"},
    {11, "Na serra o vento canta, morena"},
    {12, "Bip bop, dee-dop-dop"},
};
// Ids 9 and 11 have a shared name but no row here, so their descriptions are still read from the
// data file.
const std::map<int, std::string> kDescripcionesIguales = {
    {10, "And the road sings on till morning"},
    {12, "Everybody wiggle, nobody stop"},
};

std::string CampoNombre(int id) {
    return "nombre" + std::to_string(id);
}
std::string CampoDescripcion(int id) {
    return "descripcion" + std::to_string(id);
}

} // namespace

void LogrosController::Reflect(eng::ClassBuilder<LogrosController>& c) {
    c.field("lang", &LogrosController::lang)
        .field("TieneLogros", &LogrosController::TieneLogros)
        .field("anim", &LogrosController::anim, eng::Optional)
        .field("sonido", &LogrosController::sonido, eng::Optional)
        .field("LogrosImagenes", &LogrosController::LogrosImagenes)
        .field("LogsTit", &LogrosController::LogsTit)
        .field("LogsDesc", &LogrosController::LogsDesc)
        .field("ImagenHolder", &LogrosController::ImagenHolder)
        .field("titLog", &LogrosController::titLog)
        .field("titFnl", &LogrosController::titFnl)
        .field("titEas", &LogrosController::titEas)
        .field("inicializado", &LogrosController::inicializado)
        .field("Titulo", &LogrosController::Titulo)
        .field("Nombre", &LogrosController::Nombre)
        .field("Descripcion", &LogrosController::Descripcion)
        .method("GuardarLogros", &LogrosController::GuardarLogros)
        .method("CargarLogros", &LogrosController::CargarLogros)
        .method("Inicializar", &LogrosController::Inicializar)
        .method("GenerateText", &LogrosController::GenerateText)
        .method("Desactivar", &LogrosController::Desactivar);
}

// The strings are built once and kept static because the returned views point into them. Ten names
// and twelve descriptions vary by language, which with the three titles makes 25 fields.
std::vector<std::string_view> LogrosController::CamposDeTexto() {
    static const std::vector<std::string> campos = [] {
        std::vector<std::string> c = {"titLog", "titFnl", "titEas"};
        for (int id = 0; id < NumLogros; ++id)
            if (!kNombresIguales.count(id)) c.push_back(CampoNombre(id));
        for (int id = 0; id < NumLogros; ++id)
            if (!kDescripcionesIguales.count(id)) c.push_back(CampoDescripcion(id));
        return c;
    }();
    return {campos.begin(), campos.end()};
}

void LogrosController::OnEnable() {
    Inicializar();
    CargarLogros();
}

void LogrosController::Start() {
    gameObject().SetActive(false);
}

void LogrosController::OnDisable() {
    GuardarLogros();
}

void LogrosController::NuevoLogro(int ID, int FinalLogroEaster) {
    if (ID < 0 || ID >= NumLogros) {
        eng::Log::error("ERROR, el logro " + std::to_string(ID) + " no existe (0 a 13)");
        return;
    }
    // The size is tested first because the list may still be shorter than NumLogros before
    // Inicializar has padded it.
    if (size_t(ID) < TieneLogros.size() && TieneLogros[size_t(ID)]) {
        eng::Log::info("El logro: " + std::to_string(ID) + " Ya esta desbloqueado");
        return;
    }
    gameObject().SetActive(true); // when it was off, its enabling reloads the flags
    // A notice still on screen has a hide pending; left in place, it would cut the new notice
    // short.
    CancelInvoke("Desactivar");
    Inicializar();
    GenerateText();
    if (const std::string* titulo = TituloDeTipo(FinalLogroEaster)) Titulo->text = *titulo;
    // With fewer pictures than achievements the holder keeps the picture it had.
    if (size_t(ID) < LogrosImagenes.size()) ImagenHolder->sprite = LogrosImagenes[size_t(ID)];
    Nombre->text = LogsTit[size_t(ID)];
    Descripcion->text = LogsDesc[size_t(ID)];
    if (anim) anim->play("NuevoLogro");
    if (sonido) sonido->play();
    // Raised only after SetActive, whose reload from the file would otherwise wipe it.
    TieneLogros[size_t(ID)] = true;
    Invoke("Desactivar", SegundosAviso);
}

// The pointer leads to a member that GenerateText rewrites, so its text is in the language of the
// last call to it.
const std::string* LogrosController::TituloDeTipo(int tipo) const {
    switch (tipo) {
    case 0:
        return &titFnl;
    case 1:
        return &titLog;
    case 2:
        return &titEas;
    default:
        return nullptr;
    }
}

// A failed write is only logged; the flags stay in memory and the next disable tries again.
void LogrosController::GuardarLogros() {
    eng::Status s = eng::SaveFiles::shared().saveKey(Clave, TieneLogros, Archivo);
    if (s)
        eng::Log::info("Guardo los logros");
    else
        eng::Log::error("ERROR, no se pudieron guardar los logros: " + s.message());
}

void LogrosController::CargarLogros() {
    eng::Log::info("Cargo los logros");
    const eng::SaveFiles& archivos = eng::SaveFiles::shared();
    if (!archivos.fileExists(Archivo)) return; // the scene's flags stand until the first save
    if (auto leidos = LeerLogros(Archivo)) {
        TieneLogros = Ajustar(std::move(*leidos));
        return;
    }
    // Reached when the main file exists but cannot be read. A missing main file has already
    // returned above, so a backup on its own is not used.
    const std::string respaldo = eng::backupPathOf(Archivo).string();
    if (archivos.fileExists(respaldo)) {
        if (auto leidos = LeerLogros(respaldo)) {
            eng::Log::warning("Uso la copia de respaldo de los logros (" + respaldo + ")");
            TieneLogros = Ajustar(std::move(*leidos));
            return;
        }
    }
    eng::Log::error(std::string("ERROR, no hay logros legibles en ") + Archivo +
                    " ni en su copia: empiezo sin ninguno");
    TieneLogros.assign(NumLogros, false);
}

std::optional<std::vector<bool>> LogrosController::LeerLogros(const std::string& archivo) {
    eng::Result<std::vector<bool>> r =
        eng::SaveFiles::shared().loadKey<std::vector<bool>>(Clave, archivo);
    if (r) return std::move(r.value());
    eng::Log::error("ERROR, no se pudieron leer los logros de " + archivo + ": " +
                    r.status().message());
    return std::nullopt;
}

// Fits the list to NumLogros: 12 saved flags gain two false ones, 16 lose the last two, and a
// mismatch is logged as a warning.
std::vector<bool> LogrosController::Ajustar(std::vector<bool> leidos) {
    if (leidos.size() != size_t(NumLogros))
        eng::Log::warning("Los logros guardados son " + std::to_string(leidos.size()) + ", no " +
                          std::to_string(NumLogros));
    leidos.resize(NumLogros, false);
    return leidos;
}

void LogrosController::Inicializar() {
    // Runs on each call, ahead of the early return, since NuevoLogro indexes the flags up to
    // NumLogros - 1. It only grows the list.
    if (TieneLogros.size() < size_t(NumLogros)) TieneLogros.resize(NumLogros, false);
    // The return keeps later calls from blanking titles and descriptions already generated.
    if (inicializado) return;
    LogsTit.assign(TieneLogros.size(), "");
    LogsDesc.assign(TieneLogros.size(), "");
    anim = gameObject().get<eng::Animator>();
    sonido = gameObject().get<eng::AudioSource>();
    inicializado = true;
}

void LogrosController::GenerateText() {
    int idioma = lang->LangIndex;
    // Outside 0 to 9 the texts keep their last values.
    if (idioma < 0 || idioma > 9) return;
    // The file is read at the first need and kept. A failure is remembered too, so it is logged
    // once and not retried at the next notice.
    if (!textos_ && !textosFallaron_) {
        eng::Result<TextData> leidos = TextData::ForComponent("LogrosController", CamposDeTexto());
        if (leidos)
            textos_ = std::move(leidos.value());
        else
            eng::Log::error(leidos.status().message());
        textosFallaron_ = !leidos;
    }
    if (!textos_) return;
    auto texto = [&](const std::string& campo) {
        return std::string(*textos_->text(campo, idioma));
    };
    titLog = texto("titLog");
    titFnl = texto("titFnl");
    titEas = texto("titEas");
    for (int id = 0; id < NumLogros && size_t(id) < LogsTit.size(); ++id) {
        auto nombre = kNombresIguales.find(id);
        LogsTit[size_t(id)] =
            nombre != kNombresIguales.end() ? nombre->second : texto(CampoNombre(id));
        auto desc = kDescripcionesIguales.find(id);
        LogsDesc[size_t(id)] =
            desc != kDescripcionesIguales.end() ? desc->second : texto(CampoDescripcion(id));
    }
}

void LogrosController::Desactivar() {
    gameObject().SetActive(false);
}
