#pragma once
// The fourteen achievements: their unlock flags, kept in a file of their own ("Lgrs.es3", key
// "lgrs") apart from the game save, and the notice that shows an unlock (title by kind,
// picture, name, description) for 6 s. The notice object is active when the scene starts: it
// loads the flags when enabled, switches itself off at start and saves them whenever it is
// disabled, so each scene start rewrites the file and each unlock reaches it when its notice
// hides. A file that cannot be read is reported and its last good copy (the backup) used; only
// when neither reads do the flags start all false. The names, descriptions and titles come
// from assets/texts/LogrosController.json; those that read the same in every language are
// rows here.
#include "engine/core/reflect.hpp"

#include "Controllers/TextData.hpp"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Animator;
class AudioSource;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace eng

class LangController;

class LogrosController : public eng::Behaviour {
    ENG_COMPONENT(LogrosController)
public:
    static constexpr int NumLogros = 14;
    static constexpr const char* Archivo = "Lgrs.es3";
    static constexpr const char* Clave = "lgrs";
    static constexpr float SegundosAviso = 6;

    LangController* lang = nullptr;
    std::vector<bool> TieneLogros;
    eng::Animator* anim = nullptr;
    eng::AudioSource* sonido = nullptr;
    /// Picture (sprite name) by achievement id.
    std::vector<eng::AssetRef> LogrosImagenes;
    std::vector<std::string> LogsTit, LogsDesc;
    eng::ui::Image* ImagenHolder = nullptr;
    std::string titLog, titFnl, titEas;
    bool inicializado = false;
    eng::ui::Text* Titulo = nullptr;
    eng::ui::Text* Nombre = nullptr;
    eng::ui::Text* Descripcion = nullptr;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Unlocks achievement ID with a notice of kind FinalLogroEaster (0 ending, 1 achievement,
    /// 2 easter egg). An id outside 0-13 is reported and ignored.
    void NuevoLogro(int ID, int FinalLogroEaster);
    void GuardarLogros();
    void CargarLogros();
    void Inicializar();
    void GenerateText();
    void Desactivar();

    /// The notice title for a kind, or null for another kind (the title stays).
    const std::string* TituloDeTipo(int tipo) const;
    /// The text fields of the data file, in its order.
    static std::vector<std::string_view> CamposDeTexto();

    static void Reflect(eng::ClassBuilder<LogrosController>& c);

private:
    std::optional<std::vector<bool>> LeerLogros(const std::string& archivo);
    static std::vector<bool> Ajustar(std::vector<bool> leidos);

    std::optional<TextData> textos_;
    bool textosFallaron_ = false;
};
