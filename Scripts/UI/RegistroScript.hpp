#pragma once
// The log page. A stand-in until the in-game screen lands: it keeps the notices in its saved
// text, newest first, and counts the calls; no page and no toast yet.
#include "engine/core/reflect.hpp"

#include <string>

class RegistroScript : public eng::Behaviour {
    ENG_COMPONENT(RegistroScript)
public:
    /// Every notice, newest first, each followed by "<br><br><br>".
    std::string RegistroContenido;
    /// Notices received since the scene started (not saved).
    int avisosRecibidos = 0;

    void NuevoRegistro(const std::string& contenido, bool animacion);

    static void Reflect(eng::ClassBuilder<RegistroScript>& c);
};
