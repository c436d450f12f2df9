/*
 * Computes fog, lists the quality levels and carries a scene's settings into the render system.
 * Waking replaces the system's settings whole, so adjustments must come after it.
 */
#include "engine/render/render_settings.hpp"

#include "engine/render/render_system.hpp"

#include <cmath>

namespace eng::render {

float RenderSettings::fogFactor(float d) const {
    if (!fog) return 1;
    switch (fogMode) {
    case FogMode::Linear:
        // An empty or reversed range would divide by zero or turn the ramp round, so it becomes a
        // hard step at fogStart.
        if (fogEnd <= fogStart) return d < fogStart ? 1.f : 0.f;
        // From 0 to 300, a distance of 75 leaves 225 / 300 = 0.75.
        return math::clamp01((fogEnd - d) / (fogEnd - fogStart));
    case FogMode::Exponential:
        return math::clamp01(std::exp(-fogDensity * d));
    case FogMode::ExponentialSquared: {
        float k = fogDensity * d;
        return math::clamp01(std::exp(-k * k));
    }
    }
    return 1;
}

const std::vector<QualityLevel>& qualityLevels() {
    static const std::vector<QualityLevel> levels = {
        {"Normal", 8, 2, true},
        {"Low", 2, 1, true},
    };
    return levels;
}

RenderSettings SceneRenderSettings::settings() const {
    RenderSettings s;
    s.fog = fog;
    // Scene data may hold any int: 7 becomes ExponentialSquared and -1 Linear.
    s.fogMode = static_cast<FogMode>(std::clamp(fogMode, 0, 2));
    s.fogColor = fogColor;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
    s.fogDensity = fogDensity;
    s.ambient = ambient;
    s.skyTint = skyTint;
    return s;
}

void SceneRenderSettings::Awake() {
    if (auto* rs = engine().system<RenderSystem>()) rs->settings() = settings();
}

ENG_REGISTER(SceneRenderSettings)

} // namespace eng::render
