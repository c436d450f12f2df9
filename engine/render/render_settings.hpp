#pragma once
// Scene-wide render settings (fog, ambient light, sky tint) and the quality levels.
#include "engine/core/engine.hpp"
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng::render {

enum class FogMode { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

/// Belongs to the scene: RenderSystem resets it to these defaults when a scene loads, and a
/// SceneRenderSettings component in the new scene sets its own values.
struct RenderSettings {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0;
    float fogEnd = 300;
    float fogDensity = 0.01f;
    /// Flat ambient light; negative channels are drawn as 0.
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    /// The sky's tint, multiplied into the sky gradient of cameras that clear to the sky.
    Color skyTint{0.5f, 0.5f, 0.5f, 1};
    bool operator==(const RenderSettings&) const = default;

    /// How much of a surface's colour is left at `distance`, 0..1 (1 with fog off).
    float fogFactor(float distance) const;
};

/// What each quality level changes (project data; index 0 normal, 1 low).
struct QualityLevel {
    std::string name;
    int maxPointLights = 8; // per camera, the nearest ones win
    int maxDirectionalLights = 2;
    bool imageFilters = true; // camera filters run
};
const std::vector<QualityLevel>& qualityLevels();

/// Scene data: the scene's fog, ambient light and sky tint, applied when it awakes.
class SceneRenderSettings : public Component {
    ENG_COMPONENT(SceneRenderSettings)
public:
    bool fog = false;
    int fogMode = 0; // FogMode
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0, fogEnd = 300, fogDensity = 0.01f;
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    Color skyTint{0.5f, 0.5f, 0.5f, 1};

    void Awake() override;
    RenderSettings settings() const;

    /// Wakes before every other component of its scene, so that components that adjust the
    /// settings while they wake (the stored brightness) build on the scene's values.
    static constexpr int kExecutionOrder = -1000;

    static void Reflect(ClassBuilder<SceneRenderSettings>& c) {
        c.executionOrder(kExecutionOrder)
            .field("fog", &SceneRenderSettings::fog)
            .field("fogMode", &SceneRenderSettings::fogMode)
            .field("fogColor", &SceneRenderSettings::fogColor)
            .field("fogStart", &SceneRenderSettings::fogStart)
            .field("fogEnd", &SceneRenderSettings::fogEnd)
            .field("fogDensity", &SceneRenderSettings::fogDensity)
            .field("ambient", &SceneRenderSettings::ambient)
            .field("skyTint", &SceneRenderSettings::skyTint);
    }
};

} // namespace eng::render
