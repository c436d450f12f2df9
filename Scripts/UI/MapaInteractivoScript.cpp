/*
 * Places the player, the horse and the story markers on the map picture and zooms it. The first
 * OnEnable records the base scales and collects the children; each opening then places the player,
 * brings the markers in line with the slots and places the horse. RegistrarNuevoObjetivo and
 * RegistrarNuevoBloqueo only fill slots, so a new marker appears at the next opening. Update feeds
 * the wheel to CambiarZoom, which rescales the map, the icons in Childs and the names in
 * TextosChilds together.
 */
#include "UI/MapaInteractivoScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/TextData.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <string>

ENG_REGISTER(MapaInteractivoScript)

namespace {

constexpr float kTamañoMundo = 2000;
// Scales at full zoom, relative to the starting one. With a starting scale of 1 the map reaches
// 2.5 and icons 0.5 inside it, so an icon ends at 2.5 * 0.5 = 1.25 times its size on screen.
constexpr float kAumento = 2.5f, kReduccion = 0.5f;
constexpr float kNombresDesde = 0.5f, kNombresRango = 0.3f;

std::vector<std::string_view> CamposLugares() {
    // The strings are static because the returned views point into them; a local vector would
    // leave the views dangling. They run from Lugar0 to Lugar14.
    static const std::vector<std::string> nombres = [] {
        std::vector<std::string> n;
        for (int i = 0; i < MapaInteractivoScript::NumLugares; ++i)
            n.push_back("Lugar" + std::to_string(i));
        return n;
    }();
    return {nombres.begin(), nombres.end()};
}

// A rectangle takes its anchored place the first time it is measured, which would undo a
// local position written before; measuring first makes the local position stick.
void PonerLocal(eng::Transform& t, const eng::Vec3& p) {
    if (auto* r = t.gameObject().get<eng::ui::RectTransform>()) r->anchoredPosition();
    t.setLocalPosition(p);
}
eng::Vec3 LocalDe(const eng::ui::RectTransform& r) {
    // Called for its effect, not its result: the local position is read after the rectangle has
    // taken its anchored place.
    r.anchoredPosition();
    return r.transform().localPosition();
}

// Plain linear mix of all four channels; t is not clamped here, so the caller must keep it within
// 0 to 1.
eng::Color Mezcla(const eng::Color& a, const eng::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

} // namespace

void MapaInteractivoScript::Reflect(eng::ClassBuilder<MapaInteractivoScript>& c) {
    using eng::Optional;
    using eng::Private;
    using eng::Saved;
    c.field("lang", &MapaInteractivoScript::lang)
        .field("master", &MapaInteractivoScript::master)
        .field("input", &MapaInteractivoScript::input)
        .field("mouseSobre", &MapaInteractivoScript::mouseSobre)
        .field("zoom", &MapaInteractivoScript::zoom)
        .field("NormalsRastreo", &MapaInteractivoScript::NormalsRastreo)
        .field("PlayerTransform", &MapaInteractivoScript::PlayerTransform)
        .field("PlayerIcon", &MapaInteractivoScript::PlayerIcon)
        .field("Caballo", &MapaInteractivoScript::Caballo, eng::Optional)
        .field("CaballoIcon", &MapaInteractivoScript::CaballoIcon)
        .field("sonidoZoom", &MapaInteractivoScript::sonidoZoom)
        .field("PlayerFlecha", &MapaInteractivoScript::PlayerFlecha)
        .field("Objetivos", &MapaInteractivoScript::Objetivos, Saved)
        .field("ObjetivosPos", &MapaInteractivoScript::ObjetivosPos, Saved)
        .field("ObjetivosObj", &MapaInteractivoScript::ObjetivosObj, Optional)
        .field("ObjetivosPrefab", &MapaInteractivoScript::ObjetivosPrefab)
        .field("Bloqueos", &MapaInteractivoScript::Bloqueos, Saved)
        .field("BloqueosPos", &MapaInteractivoScript::BloqueosPos, Saved)
        .field("BloqueosObj", &MapaInteractivoScript::BloqueosObj, Optional)
        .field("BloqueosPrefab", &MapaInteractivoScript::BloqueosPrefab)
        .field("Textos", &MapaInteractivoScript::Textos)
        .field("UbicacionesInteriores", &MapaInteractivoScript::UbicacionesInteriores)
        .field("ScriptInicializado", &MapaInteractivoScript::ScriptInicializado, Private)
        .method("CambiarZoom", &MapaInteractivoScript::CambiarZoom);
}

// Only x and z of the world point count, and z runs backwards because the first reference point
// stands at z 2000. For x 500 and z 1500, u is 500 / 2000 = 0.25 and v is -500 / -2000 = 0.25: a
// quarter of the way from point 0 to point 1 across, and a quarter from point 0 to point 2 down.
eng::Vec3 MapaInteractivoScript::PuntoEnMapa(const eng::Vec3& mundo) const {
    const eng::Vec3 r0 = LocalDe(*NormalsRastreo[0]);
    const eng::Vec3 r1 = LocalDe(*NormalsRastreo[1]);
    const eng::Vec3 r2 = LocalDe(*NormalsRastreo[2]);
    const float u = std::clamp(mundo.x / kTamañoMundo, 0.f, 1.f);
    const float v = std::clamp((mundo.z - kTamañoMundo) / -kTamañoMundo, 0.f, 1.f);
    return {r0.x + u * (r1.x - r0.x), r0.y + v * (r2.y - r0.y), 0};
}

// ---- opening ------------------------------------------------------------------------------

void MapaInteractivoScript::OnEnable() {
    // Runs once, since Preparar takes the current scale as the base; repeated after a zoom it
    // would take the zoomed scale. It must also precede Reconstruir, which adds to the Childs list
    // that Preparar clears.
    if (!ScriptInicializado) {
        Preparar();
        PonerNombres();
        ScriptInicializado = true;
    }
    PonerJugador();
    Reconstruir(objetivos());
    Reconstruir(bloqueos());
    PonerCaballo();
}

void MapaInteractivoScript::Preparar() {
    originalSize = transform().localScale();
    zoomedSize = originalSize * kAumento;
    reducidoSize = originalSize * kReduccion;
    // Inactive children count too: the horse's icon starts hidden and must still zoom.
    Childs.clear();
    // Labels are left out because CambiarZoom gives them their own scale and fade.
    for (eng::Transform* hijo : transform().children())
        if (!hijo->gameObject().get<eng::ui::Text>()) Childs.push_back(hijo);
    TextosChilds = gameObject().getAllInChildren<eng::ui::Text>();
    if (!TextosChilds.empty()) {
        // The first label's colour becomes the full colour of all of them.
        colorNormal = TextosChilds.front()->color;
        // Same red, green and blue with alpha 0, so the fade changes opacity and not hue.
        colorTransparente = {colorNormal.r, colorNormal.g, colorNormal.b, 0};
    }
    for (eng::ui::Text* t : TextosChilds)
        t->color = colorTransparente;
}

void MapaInteractivoScript::PonerNombres() {
    auto datos = TextData::ForComponent("MapaInteractivoScript", CamposLugares());
    if (!datos) {
        // Without the table, or without a column for the language, the labels keep their present
        // text.
        eng::Log::error(datos.status().message());
        return;
    }
    auto columna = datos.value().column(lang->LangIndex);
    if (!columna) return;
    for (size_t i = 0; i < Textos.size() && i < columna->size(); ++i)
        if (Textos[i]) Textos[i]->text = std::string((*columna)[i]);
}

void MapaInteractivoScript::PonerJugador() {
    eng::Vec3 donde = PlayerTransform->transform().position();
    const int interior = master->DondeEsta;
    // Interior 0 means the player's own position is used. Any other number takes the place listed
    // for that interior, and a number outside the list is logged and falls back to the real
    // position.
    if (interior != 0) {
        if (interior > 0 && interior < int(UbicacionesInteriores.size()))
            donde = UbicacionesInteriores[size_t(interior)];
        else
            eng::Log::error("MapaInteractivoScript: no UbicacionesInteriores entry for interior " +
                            std::to_string(interior) + "; the player is drawn where he stands");
    }
    PonerLocal(PlayerIcon->transform(), PuntoEnMapa(donde));
    const float yaw = PlayerTransform->transform().eulerAngles().y;
    const float t = std::clamp(yaw / 360.f, 0.f, 1.f);
    eng::Vec3 giro = PlayerFlecha->transform().localEulerAngles();
    // The arrow turns against the yaw: a yaw of 90 gives t 0.25 and a z angle of 270.
    giro.z = 360.f - 360.f * t;
    PlayerFlecha->transform().setLocalEulerAngles(giro);
}

void MapaInteractivoScript::PonerCaballo() {
    // A missing horse counts as hidden, and its position is then never read.
    const bool visible = Caballo && Caballo->activeInHierarchy();
    CaballoIcon->SetActive(visible);
    if (visible) PonerLocal(CaballoIcon->transform(), PuntoEnMapa(Caballo->transform().position()));
}

// ---- markers ------------------------------------------------------------------------------

eng::Vec3 MapaInteractivoScript::EscalaIconos() const {
    // Recovers the zoom from the map's actual scale, so a marker built while zoomed matches the
    // older icons. With a base of 1 and the map at 1.75, s is 0.75 / 1.5 = 0.5 and the icon scale
    // 0.75. The zero check avoids a division by zero.
    const float rango = zoomedSize.x - originalSize.x;
    const float s =
        rango == 0 ? 0.f
                   : std::clamp((transform().localScale().x - originalSize.x) / rango, 0.f, 1.f);
    return originalSize + (reducidoSize - originalSize) * s;
}

void MapaInteractivoScript::Ajustar(Marcas m) {
    // The scene's object list sets the length. Marcas holds references, so the resizes below
    // change the component's own vectors, dropping extra entries or adding empty slots.
    const size_t largo = m.objetos.size();
    if (m.activos.size() == largo && m.posiciones.size() == largo) return;
    eng::Log::warning("MapaInteractivoScript: the " + std::string(m.nombre) + " slots hold " +
                      std::to_string(m.activos.size()) + " entries; the scene has " +
                      std::to_string(largo));
    m.activos.resize(largo, false);
    m.posiciones.resize(largo, eng::Vec3(0));
}

void MapaInteractivoScript::Reconstruir(Marcas m) {
    Ajustar(m);
    for (size_t i = 0; i < m.objetos.size(); ++i) {
        // A reference to the pointer, so creating or clearing the marker updates the list itself.
        eng::GameObject*& marca = m.objetos[i];
        if (m.activos[i] && !marca) {
            marca = gameObject().scene().instantiateChild(m.plantilla.name, transform());
            // The entry stays null after a failure, so the next opening tries again.
            if (!marca) continue;
            PonerLocal(marca->transform(), m.posiciones[i]);
            marca->transform().setLocalScale(EscalaIconos());
            Childs.push_back(&marca->transform());
        } else if (!m.activos[i] && marca) {
            m.posiciones[i] = eng::Vec3(0);
            // Must leave Childs before being destroyed, or the next zoom would use a dead pointer.
            std::erase(Childs, &marca->transform());
            eng::Destroy(*marca);
            marca = nullptr;
        }
    }
}

void MapaInteractivoScript::Registrar(Marcas m, int posicion, eng::Transform* ubicacion) {
    // Sizes are matched first, so the range check below uses the final slot count.
    Ajustar(m);
    if (posicion < 0 || posicion >= int(m.activos.size()) || !ubicacion) {
        eng::Log::error("MapaInteractivoScript: no " + std::string(m.nombre) + " slot " +
                        std::to_string(posicion) + (ubicacion ? "" : " (or no place)") +
                        "; refused");
        return;
    }
    m.activos[size_t(posicion)] = true;
    // Stored as a map point rather than a world one, so a place that moves afterwards does not
    // shift the slot.
    m.posiciones[size_t(posicion)] = PuntoEnMapa(ubicacion->position());
}

void MapaInteractivoScript::RegistrarNuevoObjetivo(int posicion, eng::Transform* ubicacion) {
    Registrar(objetivos(), posicion, ubicacion);
}

void MapaInteractivoScript::RegistrarNuevoBloqueo(int posicion, eng::Transform* ubicacion) {
    Registrar(bloqueos(), posicion, ubicacion);
}

// ---- zoom ---------------------------------------------------------------------------------

void MapaInteractivoScript::Update() {
    if (mouseSobre && input->wheelAxis != 0) CambiarZoom(input->wheelAxis);
}

void MapaInteractivoScript::CambiarZoom(int cambio) {
    // One wheel step is 1 / 20 = 0.05, and the clamp stops it at both ends.
    zoom = std::clamp(zoom + float(cambio) / PasosZoom, 0.f, 1.f);
    transform().setLocalScale(originalSize + (zoomedSize - originalSize) * zoom);
    const eng::Vec3 icono = originalSize + (reducidoSize - originalSize) * zoom;
    for (eng::Transform* hijo : Childs)
        hijo->setLocalScale(icono);
    // Twice the reduced scale equals the original with kReduccion at 0.5, so names keep their
    // local scale and grow with the map.
    const eng::Vec3 nombre = originalSize + (reducidoSize * 2.f - originalSize) * zoom;
    // At zoom 0.65 this gives 0.15 / 0.3, so the names are half visible.
    const float alfa = std::clamp((zoom - kNombresDesde) / kNombresRango, 0.f, 1.f);
    for (eng::ui::Text* t : TextosChilds) {
        t->transform().setLocalScale(nombre);
        t->color = Mezcla(colorTransparente, colorNormal, alfa);
    }
    // A sound still playing is left to finish, so quick wheel steps do not restart it.
    if (sonidoZoom && !sonidoZoom->isPlaying()) sonidoZoom->play();
}
