#pragma once
// A readable note lying in the world: looking at it shows the eye crosshair and the prompt
// to read it; the confirm action hands its pages to the reader and opens it.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

class GameInput;
class LangController;
class MasterPlayer;
class NotaController;

class NotaScript : public eng::Behaviour {
    ENG_COMPONENT(NotaScript)
public:
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    LangController* lang = nullptr;
    NotaController* notac = nullptr;
    eng::AssetRef Imagen;
    /// 1 to 10; 0 counts as 1.
    int Paginas = 0;
    /// The pages in each language, in LangIndex order.
    std::vector<std::string> Español, Ingles, Portugues, Italiano, Frances, Aleman, Ruso, Chino,
        Japones, Coreano;
    std::string presionaLeer;
    std::string Contenido1, Contenido2, Contenido3, Contenido4, Contenido5, Contenido6, Contenido7,
        Contenido8, Contenido9, Contenido10;

    void Interaction();
    /// The prompt and the pages for the current language.
    void GenerateText();

    static void Reflect(eng::ClassBuilder<NotaScript>& c);
};
