/*
 * Merges the enabled filters of an object into one FilterParams, and signs post-process volumes on
 * and off with the render system.
 */
#include "engine/render/filters.hpp"

#include "engine/render/render_system.hpp"

namespace eng::render {

bool FilterParams::any() const {
    // glitchSpeed is not asked, since glitchFade carries that effect's strength; brightness is
    // neutral at 1, not 0.
    return grayscale > 0 || glitchFade > 0 || vignetteAmount > 0 || vignetteDirt > 0 ||
           chromaticOffset != 0 || brightness != 1;
}

void applyFilters(const GameObject& obj, FilterParams& p) {
    // Filters assign and do not add, so of two of the same kind the later component wins.
    for (auto& c : obj.components())
        if (auto* f = dynamic_cast<const ImageFilter*>(c.get()); f && f->isActiveAndEnabled())
            f->apply(p);
}

void PostProcessVolume::Awake() {
    if (auto* rs = engine().system<RenderSystem>()) rs->add(*this);
}

void PostProcessVolume::OnDestroy() {
    if (auto* rs = engine().system<RenderSystem>()) rs->remove(*this);
}

ENG_REGISTER(GrayscaleFilter)
ENG_REGISTER(GlitchFilter)
ENG_REGISTER(VignetteFilter)
ENG_REGISTER(ChromaticAberrationFilter)
ENG_REGISTER(BrightnessFilter)
ENG_REGISTER(PostProcessVolume)

} // namespace eng::render
