// The menus' text files hold exactly the fields their components write, in all ten languages
// (the text check then looks at each text's wording and markup).
#include "Controllers/TextData.hpp"
#include "UI/Menus/EstadisticasScript.hpp"
#include "UI/Menus/InformacionScript.hpp"
#include "UI/Menus/MainMenuScript.hpp"
#include "UI/Menus/OpcionesScript.hpp"
#include "UI/Menus/PauseScript.hpp"

#include <gtest/gtest.h>

TEST(MenuTexts, EachMenuComponentReadsEveryFieldInTenLanguages) {
    struct Case {
        const char* componente;
        std::vector<std::string_view> campos;
    } cases[] = {
        {"MainMenuScript", MainMenuScript::CamposDeTexto()},
        {"PauseScript", PauseScript::CamposDeTexto()},
        {"OpcionesScript", OpcionesScript::CamposDeTexto()},
        {"EstadisticasScript", EstadisticasScript::CamposDeTexto()},
        {"InformacionScript", InformacionScript::CamposDeTexto()},
    };
    for (const Case& c : cases) {
        auto datos = TextData::Read(
            TextData::Folder(ULB_SOURCE_DIR) / (std::string(c.componente) + ".json"), c.campos);
        ASSERT_TRUE(datos.ok()) << datos.status().message();
        for (std::string_view campo : c.campos)
            for (int idioma = 0; idioma < textos::NumIdiomas; ++idioma)
                EXPECT_FALSE(datos->text(campo, idioma).value_or("").empty())
                    << c.componente << " " << campo << " " << idioma;
    }
    // The summary keeps its count's place in every language.
    auto est = TextData::Read(TextData::Folder(ULB_SOURCE_DIR) / "EstadisticasScript.json",
                              EstadisticasScript::CamposDeTexto());
    ASSERT_TRUE(est.ok());
    for (int idioma = 0; idioma < textos::NumIdiomas; ++idioma)
        EXPECT_NE(est->text("falt", idioma)->find("{n}"), std::string_view::npos) << idioma;
}
