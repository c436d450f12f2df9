/*
 * Copies one language's name and description out of the lists into the two shown strings.
 */
#include "Objetos e Inventario/ObjInfoScript.hpp"

ENG_REGISTER(ObjInfoScript)

void ObjInfoScript::Reflect(eng::ClassBuilder<ObjInfoScript>& c) {
    c.field("Imagen", &ObjInfoScript::Imagen)
        .field("Nombres", &ObjInfoScript::Nombres)
        .field("Descripciones", &ObjInfoScript::Descripciones)
        .field("Nombre", &ObjInfoScript::Nombre)
        .field("Descripcion", &ObjInfoScript::Descripcion)
        .method("GenerateText", &ObjInfoScript::GenerateText);
}

void ObjInfoScript::GenerateText(int cualLenguaje) {
    if (cualLenguaje < 0) return;
    auto i = size_t(cualLenguaje);
    // Each list has its own bounds test, so a language with only a name changes Nombre and leaves
    // Descripcion alone.
    if (i < Nombres.size()) Nombre = Nombres[i];
    if (i < Descripciones.size()) Descripcion = Descripciones[i];
}
