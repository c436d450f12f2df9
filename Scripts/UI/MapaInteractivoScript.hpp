#pragma once
// The map page: a picture of the world (x and z 0..2000) with the player's icon and arrow,
// the horse's icon, markers for the story's objectives and roadblocks, and fifteen place
// names. A world point maps linearly between the three reference points (0: corner x 0,
// z 2000; 1: the line x 2000; 2: the line z 0), clamped to the edges, height ignored.
// Markers are rebuilt from the saved slots at each opening; one already built never moves.
// The wheel (pointer over the map) zooms in 20 steps; icons shrink against the zoom and the
// names fade in from zoom 0.5 to 0.8. Saved: the slots and their map points.
#include "engine/core/reflect.hpp"
#include "engine/ui/pointer_events.hpp"

#include <vector>

namespace eng {
class AudioSource;
namespace ui {
class RectTransform;
class Text;
} // namespace ui
} // namespace eng
class GameInput;
class LangController;
class MasterPlayer;

class MapaInteractivoScript : public eng::Behaviour,
                              public eng::ui::PointerEnterHandler,
                              public eng::ui::PointerExitHandler {
    ENG_COMPONENT(MapaInteractivoScript)
public:
    static constexpr int PasosZoom = 20;
    static constexpr int NumLugares = 15;

    LangController* lang = nullptr;
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    bool mouseSobre = false;
    eng::Vec3 originalSize{1}, zoomedSize{1}, reducidoSize{1};
    float zoom = 0;
    /// The map's direct children without a label (icons, markers), scaled against the zoom.
    std::vector<eng::Transform*> Childs;
    /// Three reference points in the map's local space.
    std::vector<eng::ui::RectTransform*> NormalsRastreo;
    eng::GameObject* PlayerTransform = nullptr;
    eng::GameObject* PlayerIcon = nullptr;
    eng::GameObject* Caballo = nullptr;
    eng::GameObject* CaballoIcon = nullptr;
    std::vector<eng::ui::Text*> TextosChilds;
    eng::AudioSource* sonidoZoom = nullptr;
    eng::Color colorNormal{1, 1, 1, 1}, colorTransparente{1, 1, 1, 0};
    eng::ui::RectTransform* PlayerFlecha = nullptr;
    std::vector<bool> Objetivos;
    std::vector<eng::Vec3> ObjetivosPos;
    std::vector<eng::GameObject*> ObjetivosObj;
    eng::TemplateRef ObjetivosPrefab;
    std::vector<bool> Bloqueos;
    std::vector<eng::Vec3> BloqueosPos;
    std::vector<eng::GameObject*> BloqueosObj;
    eng::TemplateRef BloqueosPrefab;
    std::vector<eng::ui::Text*> Textos;
    /// Per interior number (DondeEsta 1, 2, ...), where the player is drawn; entry 0 unused.
    std::vector<eng::Vec3> UbicacionesInteriores;
    bool ScriptInicializado = false;

    void OnEnable() override;
    void Update() override;

    void RegistrarNuevoObjetivo(int posicion, eng::Transform* ubicacion);
    void RegistrarNuevoBloqueo(int posicion, eng::Transform* ubicacion);
    void CambiarZoom(int cambio);
    /// The map-local point of a world position.
    eng::Vec3 PuntoEnMapa(const eng::Vec3& mundo) const;

    void OnPointerEnter(eng::ui::PointerEventData&) override { mouseSobre = true; }
    void OnPointerExit(eng::ui::PointerEventData&) override { mouseSobre = false; }

    static void Reflect(eng::ClassBuilder<MapaInteractivoScript>& c);

private:
    struct Marcas {
        std::vector<bool>& activos;
        std::vector<eng::Vec3>& posiciones;
        std::vector<eng::GameObject*>& objetos;
        const eng::TemplateRef& plantilla;
        const char* nombre;
    };
    Marcas objetivos() {
        return {Objetivos, ObjetivosPos, ObjetivosObj, ObjetivosPrefab, "objetivo"};
    }
    Marcas bloqueos() { return {Bloqueos, BloqueosPos, BloqueosObj, BloqueosPrefab, "bloqueo"}; }

    void Preparar();
    void PonerNombres();
    void PonerJugador();
    void PonerCaballo();
    void Ajustar(Marcas m);
    void Reconstruir(Marcas m);
    void Registrar(Marcas m, int posicion, eng::Transform* ubicacion);
    eng::Vec3 EscalaIconos() const;
};
