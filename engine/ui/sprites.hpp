#pragma once
// Sprites by name. Our own pictures are drawn procedurally on first use (see sprite_art.cpp
// and docs/engine/ui.md for the names): "white", "ui/...", "crosshair/0".."crosshair/6",
// "glyphs/0".."glyphs/4" (the inline button glyphs of <sprite=N>), "touch/...". Any other
// name loads assets/sprites/NAME.png under the data root.
#include "engine/render/draw2d.hpp"
#include "engine/ui/rect_transform.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace eng::ui {

struct Sprite {
    std::string name;
    render::TextureId texture = 0;
    Vec2 size{0};                        // pixels
    Vec4 border{0};                      // left, bottom, right, top pixels kept unscaled (sliced)
    float pixelsPerUnit = 1;             // sliced borders are drawn at size / this
    float alphaAt(const Vec2& uv) const; // 0..1 from the image, 1 when it has none
};

class SpriteLibrary {
public:
    using Painter = std::function<render::Image2D()>;

    static SpriteLibrary& shared();

    /// The sprite of that name, made or loaded on first use; null when there is none.
    const Sprite* get(const std::string& name);
    /// Adds (or replaces) a generated sprite.
    void define(const std::string& name, Painter painter, Vec4 border = Vec4(0));
    /// Adds a sprite from an image made elsewhere (render textures, tests).
    const Sprite* add(const std::string& name, render::Image2D image, Vec4 border = Vec4(0));
    /// Folder searched for NAME.png (default: assets/sprites of the running engine's data).
    void setSearchRoot(std::filesystem::path root) { root_ = std::move(root); }
    /// The sprite for glyph index n of <sprite=n>.
    const Sprite* glyph(int n) { return get("glyphs/" + std::to_string(n)); }

private:
    SpriteLibrary();
    std::filesystem::path root() const;
    struct Recipe {
        Painter paint;
        Vec4 border;
    };
    std::map<std::string, Recipe> recipes_;
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, bool> missing_;
    std::filesystem::path root_;
};

/// Registers the procedural art (called by the library itself).
void defineBuiltinSprites(SpriteLibrary& lib);

} // namespace eng::ui
