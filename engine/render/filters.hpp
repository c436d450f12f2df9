#pragma once
// Camera image filters. A filter on a camera's object applies to that camera; a filter on
// an object with an active PostProcessVolume applies to every camera. Where both set the
// same filter, the camera's own wins. Animated filters run on real time.
#include "engine/core/reflect.hpp"

namespace eng::render {

/// The combined filter state of one camera for one render; zero values do nothing.
struct FilterParams {
    float grayscale = 0; // 0..1 blend towards grey
    float glitchSpeed = 0, glitchFade = 0;
    float vignetteAmount = 0, vignetteDirt = 0;
    float chromaticOffset = 0;
    float brightness = 1; // multiplier
    bool any() const;
    bool operator==(const FilterParams&) const = default;
};

class ImageFilter : public Behaviour {
public:
    virtual void apply(FilterParams& p) const = 0;
};

class GrayscaleFilter : public ImageFilter {
    ENG_COMPONENT(GrayscaleFilter)
public:
    float amount = 1;
    void apply(FilterParams& p) const override { p.grayscale = amount; }
    static void Reflect(ClassBuilder<GrayscaleFilter>& c) {
        c.field("amount", &GrayscaleFilter::amount);
    }
};

class GlitchFilter : public ImageFilter {
    ENG_COMPONENT(GlitchFilter)
public:
    float speed = 1; // how fast the tearing changes
    float fade = 1;  // strength, 0 none
    void apply(FilterParams& p) const override {
        p.glitchSpeed = speed;
        p.glitchFade = fade;
    }
    static void Reflect(ClassBuilder<GlitchFilter>& c) {
        c.field("speed", &GlitchFilter::speed).field("fade", &GlitchFilter::fade);
    }
};

class VignetteFilter : public ImageFilter {
    ENG_COMPONENT(VignetteFilter)
public:
    float amount = 0.5f;  // darkening at the corners, 0..1
    float dirtAmount = 0; // smudges towards the edges, 0..1
    void apply(FilterParams& p) const override {
        p.vignetteAmount = amount;
        p.vignetteDirt = dirtAmount;
    }
    static void Reflect(ClassBuilder<VignetteFilter>& c) {
        c.field("amount", &VignetteFilter::amount).field("dirtAmount", &VignetteFilter::dirtAmount);
    }
};

class ChromaticAberrationFilter : public ImageFilter {
    ENG_COMPONENT(ChromaticAberrationFilter)
public:
    float offset = 1; // red and blue split, in hundredths of the view towards the corners
    void apply(FilterParams& p) const override { p.chromaticOffset = offset; }
    static void Reflect(ClassBuilder<ChromaticAberrationFilter>& c) {
        c.field("offset", &ChromaticAberrationFilter::offset);
    }
};

class BrightnessFilter : public ImageFilter {
    ENG_COMPONENT(BrightnessFilter)
public:
    float brightness = 1;
    void apply(FilterParams& p) const override { p.brightness = brightness; }
    static void Reflect(ClassBuilder<BrightnessFilter>& c) {
        c.field("brightness", &BrightnessFilter::brightness);
    }
};

/// Makes the filters on its object global while it is active and enabled.
class PostProcessVolume : public Behaviour {
    ENG_COMPONENT(PostProcessVolume)
public:
    void Awake() override;
    void OnDestroy() override;
    static void Reflect(ClassBuilder<PostProcessVolume>&) {}
};

/// Enabled filters of `obj` applied onto `p` in component order.
void applyFilters(const GameObject& obj, FilterParams& p);

} // namespace eng::render
