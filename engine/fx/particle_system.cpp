/*
 * Emits particles from a cone, moves them and retires them on game time. Enabling registers the
 * emitter with FxSystem, which then calls simulate every frame; play only sets the emitting flag
 * and starts a cycle with its burst. Each step ages the live particles first and emits afterwards,
 * so new ones are not moved until the next step. All emission goes through emit, which enforces
 * the particle cap.
 */
#include "engine/fx/particle_system.hpp"

#include "engine/core/engine.hpp"
#include "engine/fx/fx_system.hpp"

#include <cmath>

namespace eng {

void ParticleSystem::Reflect(ClassBuilder<ParticleSystem>& c) {
    c.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravity", &ParticleSystem::gravity)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .method("Play", &ParticleSystem::play)
        .method("Stop", &ParticleSystem::stop)
        .method("Clear", &ParticleSystem::clear);
}
ENG_REGISTER(ParticleSystem)

void ParticleSystem::OnEnable() {
    if (auto* sys = engine().system<FxSystem>()) sys->add(*this);
    if (playOnAwake) play(false); // each child has its own playOnAwake
}

void ParticleSystem::OnDisable() {
    // Particles do not outlive a disable: enabling again starts with an empty list, and emits only
    // if playOnAwake is set or play is called.
    emitting_ = false;
    particles_.clear();
    if (auto* sys = engine().system<FxSystem>()) sys->remove(*this);
}

template <typename F> void ParticleSystem::forTree(bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().getAllInChildren<ParticleSystem>(true))
        fn(*p);
}

void ParticleSystem::play(bool withChildren) {
    forTree(withChildren, [](ParticleSystem& p) {
        // An emitter already running keeps its cycle instead of bursting again, and an inactive or
        // disabled one is left alone.
        if (p.emitting_ || !p.isActiveAndEnabled()) return;
        p.emitting_ = true;
        p.startCycle();
    });
}

void ParticleSystem::stop(bool withChildren) {
    forTree(withChildren, [](ParticleSystem& p) { p.emitting_ = false; });
}

void ParticleSystem::clear(bool withChildren) {
    forTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

// Also called when a looping cycle ends, so the burst repeats and any fraction of a particle still
// owed is dropped.
void ParticleSystem::startCycle() {
    cycleTime_ = 0;
    emitDebt_ = 0;
    emit(burstCount);
}

float ParticleSystem::random01() {
    // Each emitter has its own generator: particles are visual only and must not shift the
    // game's random sequence.
    if (!seeded_) {
        seeded_ = true;
        // Seeded once, at the first draw, so later changes to randomSeed have no effect and a
        // replay continues the sequence. The + 1 keeps orders 0 and 1 apart, since this generator
        // turns a seed of 0 into 1.
        rng_.seed(randomSeed != 0 ? uint32_t(randomSeed) : uint32_t(gameObject().sceneOrder() + 1));
    }
    // Scales to 0..1 with both ends included.
    return float(rng_() - rng_.min()) / float(rng_.max() - rng_.min());
}

Vec3 ParticleSystem::randomDirection() {
    // Uniform over the spherical cap of half-angle coneAngle around +Z.
    float cosMax = std::cos(math::clamp(coneAngle, 0.f, 180.f) * math::Deg2Rad);
    // Equal slices of z cover equal areas of a sphere, so drawing z evenly spreads directions
    // evenly. At 180 degrees cosMax is -1 and z runs over -1..1; at 0 degrees z stays 1.
    float z = 1.f - random01() * (1.f - cosMax);
    // The max keeps a rounding error just below zero from making the root NaN.
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    float phi = random01() * 2.f * math::Pi;
    return Vec3(r * std::cos(phi), r * std::sin(phi), z);
}

void ParticleSystem::emit(int count) {
    // Clips the request to the free room: with 990 alive and a cap of 1000, asking for 50 emits
    // 10. A cap below the live count makes this negative, and the check below returns.
    count = std::min(count, maxParticles - int(particles_.size()));
    if (count <= 0) return;
    const Transform& t = transform();
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vec3 dir = randomDirection();
        // The cube root evens out density by volume: a draw of 0.125 gives half the radius, and a
        // sphere of half the radius holds an eighth of the volume. The offset's direction comes
        // from the same cone as the velocity.
        Vec3 offset =
            shapeRadius > 0 ? randomDirection() * (shapeRadius * std::cbrt(random01())) : Vec3(0);
        if (worldSpace) {
            p.position = t.transformPoint(offset);
            p.velocity = t.transformDirection(dir) * startSpeed;
        } else {
            p.position = offset;
            p.velocity = dir * startSpeed;
        }
        // Keeps the lifetime above zero even when startLifetime is 0 or negative.
        p.lifetime = std::max(0.001f, startLifetime);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return worldSpace ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::simulate(float dt) {
    // Runs before the dt test, so a lowered cap takes effect even while game time is stopped. It
    // cuts the list's tail, which is not in age order because expired particles are replaced from
    // the back.
    if (int(particles_.size()) > maxParticles) particles_.resize(size_t(std::max(0, maxParticles)));
    if (dt <= 0) return;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle, and i stays put because that one has not been
            // stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= 9.81f * gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Stopping ends only emission; the loop above still runs the remaining particles to their end.
    if (!emitting_) return;
    cycleTime_ += dt;
    // Carries fractions between frames: a rate of 10 at dt 0.016 adds 0.16, so the seventh step
    // reaches 1.12, emits one and keeps 0.12. Particles refused by the cap are not owed later.
    emitDebt_ += std::max(0.f, emissionRate) * dt;
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    emit(n);
    // Time past the end of the cycle is discarded, as startCycle resets cycleTime_ to 0.
    if (cycleTime_ >= duration) {
        if (looping)
            startCycle();
        else
            emitting_ = false;
    }
}

} // namespace eng
