/*
 * Creates the named render texture on awake, and does nothing when the engine has no render
 * system.
 */
#include "engine/render/render_texture.hpp"

#include "engine/render/render_system.hpp"

namespace eng::render {

void RenderTextureAsset::Awake() {
    if (auto* rs = engine().system<RenderSystem>())
        rs->createRenderTexture(textureName, width, height);
}

ENG_REGISTER(RenderTextureAsset)

} // namespace eng::render
