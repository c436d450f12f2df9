// The map's legend pictures its icons as the map draws them: a row showing a plain white shape
// for an icon the map tints would tell the player nothing.
#include "fixtures/game/game_scene.hpp"

#include "UI/LeyendaMapaScript.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/sprites.hpp"

#include <gtest/gtest.h>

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
    struct Fila {
        size_t fila;
        const char* icono;
    };
    // A point inside each icon's disc, clear of the arrow and of the horse's head.
    for (Fila f : {Fila{0, "mapaJugador"}, Fila{1, "mapaCaballo"}}) {
        SCOPED_TRACE(f.icono);
        ASSERT_LT(f.fila, leyenda.LeyendasImagenes.size());
        const auto& icono = rig.get<eng::ui::Image>(f.icono);
        const eng::Vec4 enMapa = Muestra(icono.sprite.name, icono.color, 8, 32);
        const eng::Vec4 enLeyenda =
            Muestra(leyenda.LeyendasImagenes[f.fila].name, eng::Color(), 8, 32);
        ASSERT_GE(enMapa.a, 0.f) << "the map's icon has a picture";
        ASSERT_GE(enLeyenda.a, 0.f) << "the legend's row has a picture";
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(enLeyenda[c], enMapa[c], 0.03f) << "channel " << c;
    }
}

} // namespace
