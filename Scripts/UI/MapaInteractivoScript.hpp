#pragma once
// The map page's objective and roadblock slots. A stand-in until the in-game screen lands: the
// two registering calls set a slot and keep the mark's world position; no markers are built.
#include "engine/core/reflect.hpp"

#include <vector>

class MapaInteractivoScript : public eng::Behaviour {
    ENG_COMPONENT(MapaInteractivoScript)
public:
    std::vector<bool> Objetivos;
    std::vector<eng::Vec3> ObjetivosPos;
    std::vector<bool> Bloqueos;
    std::vector<eng::Vec3> BloqueosPos;

    void RegistrarNuevoObjetivo(int posicion, eng::Transform& ubicacion);
    void RegistrarNuevoBloqueo(int posicion, eng::Transform& ubicacion);

    static void Reflect(eng::ClassBuilder<MapaInteractivoScript>& c);
};
