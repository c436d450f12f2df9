#pragma once
// The bullets in an ammunition box, and the bullets-left line that follows the box's
// description in every language. The description is rebuilt from a copy taken on first use,
// so repeated calls never stack lines; a box whose actualizarInfo is off keeps its texts.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

class ObjInfoScript;

class MunicionScript : public eng::Behaviour {
    ENG_COMPONENT(MunicionScript)
public:
    int CantidadMunicion = 0;
    bool actualizarInfo = false;
    std::vector<std::string> InfoOriginal;

    /// The description of language `cualIdioma` = its original + the bullets-left line.
    void ActualizarInfos(int cualIdioma);
    const std::string& QuedanBalasTexto() const { return QuedanBalas; }

    static void Reflect(eng::ClassBuilder<MunicionScript>& c);

private:
    ObjInfoScript* info = nullptr;
    std::string QuedanBalas;
    bool inicializado = false;
};
