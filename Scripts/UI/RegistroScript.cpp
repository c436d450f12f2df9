#include "UI/RegistroScript.hpp"

ENG_REGISTER(RegistroScript)

void RegistroScript::Reflect(eng::ClassBuilder<RegistroScript>& c) {
    c.field("RegistroContenido", &RegistroScript::RegistroContenido, eng::Saved)
        .field("avisosRecibidos", &RegistroScript::avisosRecibidos, eng::Private);
}

void RegistroScript::NuevoRegistro(const std::string& contenido, bool) {
    RegistroContenido = contenido + "<br><br><br>" + RegistroContenido;
    ++avisosRecibidos;
}
