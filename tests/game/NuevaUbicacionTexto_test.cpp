// A place banner on the main scene: shown 6 s on entering, then not again until 300 to 599 s
// after the player left; a second exit while it waits does not restart the wait.
#include "door_rig.hpp"
#include "text_check.hpp"

#include "Controllers/LangController.hpp"
#include "Interiores/NuevaUbicacionTexto.hpp"

#include "engine/physics/collider.hpp"
#include "engine/ui/text.hpp"

namespace {

class BannerTest : public test::DoorRig {
protected:
    NuevaUbicacionTexto& banner() { return *find<NuevaUbicacionTexto>("banner.SA"); }
    eng::Collider& cuerpo() { return *object("player").get<eng::Collider>(); }
    eng::ui::Text& label() { return *banner().textoUbicacion; }
    bool Visible() { return label().gameObject().activeSelf() && !label().text.empty(); }
    /// Long waits in frames of a third of a second, the longest the clock takes.
    void Esperar(float s) { step(int(s * 3.f + 0.5f), 1.f / 3.f); }
};

TEST_F(BannerTest, ShowsOncePerVisitAndReArmsLongAfterLeaving) {
    step(2);
    NuevaUbicacionTexto& b = banner();
    b.OnTriggerEnter(cuerpo());
    EXPECT_TRUE(Visible());
    EXPECT_EQ(label().text, "Town of Santo Antonio");
    seconds(NuevaUbicacionTexto::Duracion + 0.1f);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(label().text, "");

    b.OnTriggerExit(cuerpo());
    EXPECT_TRUE(b.recuperando);
    Esperar(NuevaUbicacionTexto::RearmeMinimo - 100.f);
    b.OnTriggerExit(cuerpo()); // a second exit while it waits
    b.OnTriggerEnter(cuerpo());
    EXPECT_FALSE(Visible()) << "back within 300 s: nothing";
    Esperar(100.5f);
    // Between 300 and 599 s after the first exit; the second did not restart the wait.
    Esperar(NuevaUbicacionTexto::RearmeMaximo - NuevaUbicacionTexto::RearmeMinimo + 0.5f);
    EXPECT_TRUE(b.puedeAvisar);
    EXPECT_FALSE(b.recuperando);
    b.OnTriggerEnter(cuerpo());
    EXPECT_TRUE(Visible());
}

TEST_F(BannerTest, ALanguagePastTheNamesShowsNone) {
    step(2);
    find<LangController>("gameServices")->LangIndex = 12;
    banner().OnTriggerEnter(cuerpo());
    EXPECT_EQ(label().text, "");
}

TEST_F(BannerTest, EveryBannerNamesItsPlaceInTenLanguages) {
    std::vector<std::string> hallazgos;
    int banners = 0;
    for (eng::GameObject* g : engine->scene()->allObjects()) {
        auto* b = g->get<NuevaUbicacionTexto>();
        if (!b) continue;
        ++banners;
        std::string donde = g->id() + ": EstaUbicacion";
        if (b->EstaUbicacion.size() != textos::NumIdiomas) {
            hallazgos.push_back(donde + " holds " + std::to_string(b->EstaUbicacion.size()));
            continue;
        }
        textos::Texto fila;
        for (size_t i = 0; i < fila.size(); ++i)
            fila[i] = b->EstaUbicacion[i];
        for (std::string& h : test::RevisarFila(donde, fila))
            hallazgos.push_back(std::move(h));
    }
    EXPECT_GE(banners, 10) << "one per area";
    EXPECT_TRUE(hallazgos.empty()) << ::testing::PrintToString(hallazgos);
}

} // namespace
