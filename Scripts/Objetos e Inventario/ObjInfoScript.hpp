#pragma once
// An item's picture, name and description for the inventory screens, one entry per language
// (LangIndex order) in the scene.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

class ObjInfoScript : public eng::Behaviour {
    ENG_COMPONENT(ObjInfoScript)
public:
    eng::AssetRef Imagen;
    std::vector<std::string> Nombres;
    std::vector<std::string> Descripciones;
    std::string Nombre;
    std::string Descripcion;

    void Start() override { GenerateText(0); }
    /// The current language's name and description; an index without an entry keeps them.
    void GenerateText(int cualLenguaje);

    static void Reflect(eng::ClassBuilder<ObjInfoScript>& c);
};
