// The map's legend pictures its icons as the map draws them: a row showing a plain white shape
// for an icon the map tints would tell the player nothing.
#include "fixtures/game/game_scene.hpp"

#include "UI/LeyendaMapaScript.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/sprites.hpp"

#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>

namespace {

/// The colour a sprite drawn in `tint` shows at pixel (x, y) of its 64 x 64 picture.
eng::Vec4 Muestra(const std::string& sprite, const eng::Color& tint, int x, int y) {
    const eng::ui::Sprite* s = eng::ui::SpriteLibrary::shared().get(sprite);
    if (!s) return eng::Vec4(-1);
    const eng::render::Image2D* img = eng::render::TextureStore::shared().get(s->texture);
    if (!img || x >= img->width || y >= img->height) return eng::Vec4(-1);
    const uint8_t* p = &img->rgba[size_t((y * img->width + x) * 4)];
    return eng::Vec4(p[0], p[1], p[2], p[3]) / 255.f * eng::Vec4(tint.r, tint.g, tint.b, tint.a);
}

TEST(MapLegend, EachRowShowsTheColoursOfTheIconItStandsFor) {
    test::GameScene rig{"main"};
    const auto& leyenda = rig.get<LeyendaMapaScript>("mapLeyenda");
    eng::Transform& mapa = rig.obj("mapaImagen").transform();
    auto marca = [&](const char* plantilla) -> const eng::ui::Image& {
        eng::GameObject* g = rig.scene().instantiateChild(plantilla, mapa);
        if (!g || !g->get<eng::ui::Image>()) throw std::runtime_error(plantilla);
        return *g->get<eng::ui::Image>();
    };
    struct Fila {
        const char* icono;
        const eng::ui::Image& imagen;
        int x, y; // inside the icon's shape, clear of the arrow and of the horse's head
    };
    const Fila filas[] = {
        {"player", rig.get<eng::ui::Image>("mapaJugador"), 8, 32},
        {"horse", rig.get<eng::ui::Image>("mapaCaballo"), 8, 32},
        {"objective", marca("ui/MarcaObjetivo"), 32, 40},
        {"roadblock", marca("ui/MarcaBloqueo"), 32, 32},
    };
    ASSERT_EQ(leyenda.LeyendasImagenes.size(), std::size(filas));
    for (size_t n = 0; n < std::size(filas); ++n) {
        const Fila& f = filas[n];
        SCOPED_TRACE(f.icono);
        const eng::Vec4 enMapa = Muestra(f.imagen.sprite.name, f.imagen.color, f.x, f.y);
        const eng::Vec4 enLeyenda =
            Muestra(leyenda.LeyendasImagenes[n].name, eng::Color(), f.x, f.y);
        ASSERT_GE(enMapa.a, 0.f) << "the map's icon has a picture";
        ASSERT_GE(enLeyenda.a, 0.f) << "the legend's row has a picture";
        EXPECT_GT(enMapa.a, 0.9f) << "the sample lies inside the icon";
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(enLeyenda[c], enMapa[c], 0.03f) << "channel " << c;
    }
}

} // namespace
