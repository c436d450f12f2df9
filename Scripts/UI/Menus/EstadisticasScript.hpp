#pragma once
// The statistics screen: the three endings in their slots and, in a scrolling list, one box
// per other achievement, built from the box template each time the screen opens and destroyed
// when it closes. A locked ending keeps its title; a locked achievement shows the locked
// picture and "?????". The summary counts the locked boxes (the endings are not counted), in
// red, or congratulates in green when none is left.
#include "UI/Menus/TextosDeMenu.hpp"

#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng::ui {
class Image;
class RectTransform;
class Text;
} // namespace eng::ui

class LangController;
class LogrosController;

class EstadisticasScript : public eng::Behaviour {
    ENG_COMPONENT(EstadisticasScript)
public:
    static constexpr int NumFinales = 3;
    static constexpr float AltoCaja = 200;

    std::vector<eng::ui::Text*> Txts;
    LangController* lang = nullptr;
    LogrosController* logros = nullptr;
    eng::ui::RectTransform* LogrosHolder = nullptr;
    std::vector<eng::ui::Image*> ImagenesFinales;
    std::vector<eng::ui::Text*> TitulosFinales;
    std::vector<eng::ui::Text*> DescripcionesFinales;
    eng::TemplateRef CajitaLogro;
    eng::AssetRef FinalBloqueado;
    eng::AssetRef LogroBloqueado;
    std::vector<eng::Ref<eng::GameObject>> CajasLogros;
    std::string falt;
    std::string felc;

    void OnEnable() override;
    void OnDisable() override;

    void GenerateText(int cntLgs);
    void PonerLogros();
    void PonerFinales();

    static std::vector<std::string_view> CamposDeTexto();
    static void Reflect(eng::ClassBuilder<EstadisticasScript>& c);

private:
    void PonerCaja(int id, int& bloqueados);
    TextosDeMenu textos_{"EstadisticasScript", CamposDeTexto()};
};
