#pragma once
// The information screen: the credits heading, the developer's note, the links' heading and
// explanations and the back label, in the current language, with the credit lines appended
// to the heading each time the screen opens.
#include "UI/Menus/TextosDeMenu.hpp"

#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng::ui {
class Text;
}

class LangController;

class InformacionScript : public eng::Behaviour {
    ENG_COMPONENT(InformacionScript)
public:
    static constexpr int NumTextos = 7;

    LangController* lang = nullptr;
    std::vector<eng::ui::Text*> Textos;
    std::vector<std::string> Creditos;

    void OnEnable() override;
    void GenerateText();

    static std::vector<std::string_view> CamposDeTexto();
    static void Reflect(eng::ClassBuilder<InformacionScript>& c);

private:
    TextosDeMenu textos_{"InformacionScript", CamposDeTexto()};
};
