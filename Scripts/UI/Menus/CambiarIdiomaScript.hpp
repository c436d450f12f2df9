#pragma once
// The language picker: a title and ten buttons, one per LangIndex, each labelled in its own
// language. Opening it raises PrefsManager.NECESITAIDIOMA and fades it in over 1 s, during
// which the buttons take no clicks; a click applies the language at once, then the picker
// fades out over 1 s, clears the flag (the waiting menu goes on) and switches itself off.
#include "engine/core/reflect.hpp"

#include <vector>

namespace eng::ui {
class Button;
class Image;
class Text;
} // namespace eng::ui

class PrefsManager;

class CambiarIdiomaScript : public eng::Behaviour {
    ENG_COMPONENT(CambiarIdiomaScript)
public:
    PrefsManager* prefs = nullptr;
    eng::ui::Text* Titulo = nullptr;
    std::vector<eng::GameObject*> Botones;
    eng::GameObject* FistSelect = nullptr;
    std::vector<eng::ui::Image*> Imgs;
    std::vector<eng::ui::Button*> Btns;
    bool inicializado = false;

    void Start() override;

    void InicializarIdiomas();
    void SetIdioma(int nuevoIdioma);
    void Inicializar();

    static void Reflect(eng::ClassBuilder<CambiarIdiomaScript>& c);

private:
    eng::Routine InicializacionCoroutine();
    eng::Routine FinalizacionCoroutine();
    void Pintar(float alpha);
    void Clicables(bool si);
};
