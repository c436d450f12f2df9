#include "UI/MapaInteractivoScript.hpp"

#include "engine/core/log.hpp"

ENG_REGISTER(MapaInteractivoScript)

namespace {
void Registrar(std::vector<bool>& slots, std::vector<eng::Vec3>& posiciones, int posicion,
               const eng::Transform& ubicacion, const char* que) {
    if (posicion < 0 || size_t(posicion) >= slots.size()) {
        eng::Log::error(std::string("MapaInteractivoScript: ") + que + " slot " +
                        std::to_string(posicion) + " lies outside its " +
                        std::to_string(slots.size()) + " slots");
        return;
    }
    slots[size_t(posicion)] = true;
    if (posiciones.size() < slots.size()) posiciones.resize(slots.size(), eng::Vec3(0));
    posiciones[size_t(posicion)] = ubicacion.position();
}
} // namespace

void MapaInteractivoScript::Reflect(eng::ClassBuilder<MapaInteractivoScript>& c) {
    c.field("Objetivos", &MapaInteractivoScript::Objetivos, eng::Saved)
        .field("ObjetivosPos", &MapaInteractivoScript::ObjetivosPos, eng::Saved)
        .field("Bloqueos", &MapaInteractivoScript::Bloqueos, eng::Saved)
        .field("BloqueosPos", &MapaInteractivoScript::BloqueosPos, eng::Saved);
}

void MapaInteractivoScript::RegistrarNuevoObjetivo(int posicion, eng::Transform& ubicacion) {
    Registrar(Objetivos, ObjetivosPos, posicion, ubicacion, "objective");
}

void MapaInteractivoScript::RegistrarNuevoBloqueo(int posicion, eng::Transform& ubicacion) {
    Registrar(Bloqueos, BloqueosPos, posicion, ubicacion, "roadblock");
}
