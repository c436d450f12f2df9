/*
 * Turns sprite names into textures, doing the work once for each name. A lookup in get tries the
 * cached sprites, then the remembered misses, then a recipe, and last a PNG on disk. Recipes and
 * files both end in add, which uploads the pixels and fills the cache.
 */
#include "engine/ui/sprites.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/png.hpp"

#include <algorithm>

namespace eng::ui {

float Sprite::alphaAt(const Vec2& uv) const {
    const render::Image2D* img = render::TextureStore::shared().get(texture);
    if (!img || img->width == 0 || img->height == 0) return 1;
    // Truncation picks the texel and the clamp covers the edge: at width 64, u 0.5 gives 32, while
    // u 1 gives 64 and is held at 63.
    int x = std::clamp(int(uv.x * img->width), 0, img->width - 1);
    int y = std::clamp(int(uv.y * img->height), 0, img->height - 1);
    return img->rgba[(size_t(y) * img->width + x) * 4 + 3] / 255.f;
}

SpriteLibrary& SpriteLibrary::shared() {
    static SpriteLibrary lib;
    return lib;
}

SpriteLibrary::SpriteLibrary() {
    // Passes itself because shared() is still constructing its static here and must not be entered
    // again.
    defineBuiltinSprites(*this);
}

void SpriteLibrary::define(const std::string& name, Painter painter, Vec4 border) {
    recipes_[name] = {std::move(painter), border};
    // Dropping the cached sprite makes the next get paint the new recipe; pointers to the old
    // sprite dangle from here on.
    sprites_.erase(name);
}

const Sprite* SpriteLibrary::add(const std::string& name, render::Image2D image, Vec4 border) {
    Sprite s;
    s.name = name;
    s.size = {float(image.width), float(image.height)};
    s.border = border;
    auto& store = render::TextureStore::shared();
    if (auto it = sprites_.find(name); it != sprites_.end() && it->second.texture) {
        // Keeping the texture id lets whoever stored it show the new image.
        s.texture = it->second.texture;
        store.update(s.texture, std::move(image));
    } else {
        s.texture = store.create(std::move(image));
    }
    missing_.erase(name);
    return &(sprites_[name] = s);
}

std::filesystem::path SpriteLibrary::root() const {
    if (!root_.empty()) return root_;
    if (Engine* e = Engine::currentOrNull()) return e->config().dataRoot / "assets" / "sprites";
    return "assets/sprites";
}

const Sprite* SpriteLibrary::get(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
    if (missing_.count(name)) return nullptr;
    if (auto r = recipes_.find(name); r != recipes_.end())
        return add(name, r->second.paint(), r->second.border);
    std::filesystem::path file = root() / (name + ".png");
    if (std::filesystem::exists(file))
        if (auto img = render::readPng(file.string())) return add(name, std::move(img.value()));
    Log::warning("sprite '" + name + "' not found");
    // Remembering the miss keeps later lookups from probing the disk and logging again; add clears
    // it.
    missing_[name] = true;
    return nullptr;
}

} // namespace eng::ui
