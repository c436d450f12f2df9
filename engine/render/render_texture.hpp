#pragma once
// Render textures: named targets that cameras render into. Each has a TextureId in
// TextureStore::shared(), so a widget image can show it like any other picture.
#include "engine/core/reflect.hpp"
#include "engine/render/draw2d.hpp"

#include <string>

namespace eng::render {

struct RenderTexture {
    std::string name;
    int width = 0, height = 0;
    TextureId texture = 0;
    /// Counts the renders into it (the null renderer has no pixels to show).
    uint64_t renders = 0;
};

/// Scene data: declares a render texture of a size when its object awakes.
class RenderTextureAsset : public Component {
    ENG_COMPONENT(RenderTextureAsset)
public:
    std::string textureName;
    int width = 512, height = 512;

    void Awake() override;

    static void Reflect(ClassBuilder<RenderTextureAsset>& c) {
        c.field("textureName", &RenderTextureAsset::textureName)
            .field("width", &RenderTextureAsset::width)
            .field("height", &RenderTextureAsset::height);
    }
};

} // namespace eng::render
