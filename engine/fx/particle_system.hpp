#pragma once
// A particle emitter simulated on game time. Particles are plain points with a size and
// colour; the renderer draws them as points or quads from particles().
#include "engine/core/reflect.hpp"

#include <random>
#include <vector>

namespace eng {

struct Particle {
    Vec3 position{0}; // world space, or the emitter's local space when !worldSpace
    Vec3 velocity{0};
    float age = 0, lifetime = 1, size = 1;
    Color color;
};

class ParticleSystem : public Behaviour {
    ENG_COMPONENT(ParticleSystem)
public:
    bool playOnAwake = true; // plays whenever the object becomes active
    bool looping = true;
    float duration = 5;      // seconds of one emission cycle
    int maxParticles = 1000; // read and write at run time; lowering it drops the excess
    float emissionRate = 10; // particles per second while emitting
    int burstCount = 0;      // emitted at the start of every cycle
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    float gravity = 0;      // multiple of 9.81 m/s² downward
    float coneAngle = 25;   // degrees around the emitter's forward; 180 = every direction
    float shapeRadius = 0;  // particles start inside a sphere of this radius
    bool worldSpace = true; // emitted particles stay put when the emitter moves
    int randomSeed = 0;     // 0: derived from the object

    static void Reflect(ClassBuilder<ParticleSystem>& c);

    /// Starts emitting (a no-op while emitting); with children, theirs start too.
    void play(bool withChildren = true);
    /// Ends emission; live particles finish their lives.
    void stop(bool withChildren = true);
    /// Removes every live particle.
    void clear(bool withChildren = true);
    /// Emits now, up to maxParticles.
    void emit(int count);

    bool isEmitting() const { return emitting_; }
    /// Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Vec3 worldPosition(const Particle& p) const;

    /// One step of game time (the effects system calls it every frame).
    void simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    template <typename F> void forTree(bool withChildren, F&& fn);
    float random01();
    Vec3 randomDirection();
    void startCycle();

    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    bool seeded_ = false;
    std::minstd_rand rng_;
    std::vector<Particle> particles_;
};

} // namespace eng
