/*
 * Fills the statistics screen from the lists held by LogrosController. OnEnable has the controller
 * prepare them, then PonerLogros builds a box for each id from NumFinales on, and PonerFinales
 * fills the fixed slots for the ids below it. The number of locked boxes goes from PonerCaja
 * through PonerLogros into GenerateText, which writes it into falt for the summary line. OnDisable
 * destroys the boxes, so the next opening starts with an empty CajasLogros.
 */
#include "UI/Menus/EstadisticasScript.hpp"

#include "Controllers/LangController.hpp"
#include "LogrosController.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(EstadisticasScript)

void EstadisticasScript::Reflect(eng::ClassBuilder<EstadisticasScript>& c) {
    c.field("Txts", &EstadisticasScript::Txts)
        .field("lang", &EstadisticasScript::lang)
        .field("logros", &EstadisticasScript::logros)
        .field("LogrosHolder", &EstadisticasScript::LogrosHolder)
        .field("ImagenesFinales", &EstadisticasScript::ImagenesFinales)
        .field("TitulosFinales", &EstadisticasScript::TitulosFinales)
        .field("DescripcionesFinales", &EstadisticasScript::DescripcionesFinales)
        .field("CajitaLogro", &EstadisticasScript::CajitaLogro)
        .field("FinalBloqueado", &EstadisticasScript::FinalBloqueado)
        .field("LogroBloqueado", &EstadisticasScript::LogroBloqueado)
        .field("falt", &EstadisticasScript::falt)
        .field("felc", &EstadisticasScript::felc)
        .method("PonerLogros", &EstadisticasScript::PonerLogros)
        .method("PonerFinales", &EstadisticasScript::PonerFinales);
}

// These keys are handed to textos_ when it is built, so a key read in GenerateText belongs here
// too.
std::vector<std::string_view> EstadisticasScript::CamposDeTexto() {
    return {"Txts0", "Txts1", "falt", "felc"};
}

namespace {

constexpr const char* kCuenta = "{n}";

// Gives null when the path leads to no child, so callers test the result before writing to it.
template <typename T> T* Hijo(eng::GameObject& caja, const char* ruta) {
    eng::Transform* t = caja.transform().find(ruta);
    return t ? t->gameObject().get<T>() : nullptr;
}

std::string Texto(const std::vector<std::string>& v, int id) {
    // The cast turns a negative id into a huge number, so one comparison covers both ends; an id
    // outside the list gives an empty text.
    return size_t(id) < v.size() ? v[size_t(id)] : std::string();
}

bool Tiene(const LogrosController& l, int id) {
    return size_t(id) < l.TieneLogros.size() && l.TieneLogros[size_t(id)];
}

eng::AssetRef Imagen(const LogrosController& l, int id) {
    return size_t(id) < l.LogrosImagenes.size() ? l.LogrosImagenes[size_t(id)] : eng::AssetRef{};
}

} // namespace

void EstadisticasScript::OnEnable() {
    GenerateText(0);
    // The controller's three calls come before the boxes and endings are filled, because both read
    // its lists.
    logros->Inicializar();
    logros->GenerateText();
    logros->CargarLogros();
    PonerLogros();
    PonerFinales();
}

void EstadisticasScript::OnDisable() {
    for (eng::Ref<eng::GameObject>& caja : CajasLogros)
        if (caja) eng::Destroy(*caja);
    CajasLogros.clear();
}

void EstadisticasScript::PonerLogros() {
    const int n = int(logros->TieneLogros.size());
    // With 20 achievements this gives 20 * 200 - 600 = 3400, the height of the 17 boxes the loop
    // makes. The 600 has to change along with NumFinales or AltoCaja.
    LogrosHolder->setSize(eng::ui::Axis::Vertical, float(n) * AltoCaja - 600);
    int bloqueados = 0;
    for (int id = NumFinales; id < n; ++id)
        PonerCaja(id, bloqueados);
    // The count is known only after the loop, and falt must contain it before the summary below
    // uses it.
    GenerateText(bloqueados);
    if (Txts.size() > 2 && Txts[2])
        Txts[2]->text = bloqueados != 0 ? "<color=red>" + falt : "<color=green>" + felc;
}

void EstadisticasScript::PonerCaja(int id, int& bloqueados) {
    eng::GameObject* caja =
        gameObject().scene().instantiateChild(CajitaLogro.name, LogrosHolder->transform());
    if (!caja) {
        eng::Log::error("EstadisticasScript: no box template '" + CajitaLogro.name + "'");
        return;
    }
    // Recorded before it is filled, so that OnDisable can destroy it.
    CajasLogros.emplace_back(caja);
    auto* titulo = Hijo<eng::ui::Text>(*caja, "Titulo");
    auto* imagen = Hijo<eng::ui::Image>(*caja, "ImagenMask/Imagen");
    auto* descripcion = Hijo<eng::ui::Text>(*caja, "Descripcion");
    if (titulo) titulo->text = Texto(logros->LogsTit, id);
    const bool tiene = Tiene(*logros, id);
    if (imagen) imagen->sprite = tiene ? Imagen(*logros, id) : LogroBloqueado;
    if (descripcion) descripcion->text = tiene ? Texto(logros->LogsDesc, id) : "?????";
    if (!tiene) ++bloqueados;
}

void EstadisticasScript::PonerFinales() {
    for (int id = 0; id < NumFinales; ++id) {
        const size_t i = size_t(id);
        const bool tiene = Tiene(*logros, id);
        if (i < TitulosFinales.size()) TitulosFinales[i]->text = Texto(logros->LogsTit, id);
        if (i < ImagenesFinales.size())
            ImagenesFinales[i]->sprite = tiene ? Imagen(*logros, id) : FinalBloqueado;
        if (i < DescripcionesFinales.size())
            DescripcionesFinales[i]->text = tiene ? Texto(logros->LogsDesc, id) : "??????";
    }
}

void EstadisticasScript::GenerateText(int cntLgs) {
    const int idioma = lang->LangIndex;
    std::optional<std::string> titulo = textos_.Texto("Txts0", idioma);
    // A language without this text leaves the labels, falt and felc as they were.
    if (!titulo) return;
    if (!Txts.empty()) Txts[0]->text = *titulo;
    if (Txts.size() > 1) Txts[1]->text = textos_.Texto("Txts1", idioma).value_or("");
    falt = textos_.Texto("falt", idioma).value_or("");
    // falt was just read afresh, so the placeholder is there again on each call even though the
    // previous one replaced it. With cntLgs = 4, the first "{n}" becomes "4".
    if (size_t at = falt.find(kCuenta); at != std::string::npos)
        falt.replace(at, std::string(kCuenta).size(), std::to_string(cntLgs));
    felc = textos_.Texto("felc", idioma).value_or("");
}
