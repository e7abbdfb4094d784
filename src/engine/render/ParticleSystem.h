// ParticleSystem: simple CPU particles (emit, move, fade) that the front end draws as camera-facing quads.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace suds {

// One live particle, in world space.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    Color color = Color::White();  // start colour with the alpha faded by age
    float size = 0.1f;
    float age = 0;       // seconds
    float lifetime = 1;  // seconds; the particle dies when its age reaches it
};

class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    Color startColor = Color::White();
    float startSize = 0.15f;
    float startSpeed = 2.f;     // units per second along the emission cone
    float startLifetime = 1.f;  // seconds
    float emissionRate = 10.f;  // particles per second while emitting
    int burstCount = 0;         // emitted at once by Play
    int maxParticles = 200;
    bool loop = true;
    float duration = 1.f;          // seconds of emission per pass
    bool playOnAwake = true;       // plays whenever the object becomes active
    float coneAngle = 25.f;        // half angle in degrees around the object's forward (+Z)
    float gravity = 0.f;           // units per second squared, pulling down
    float sizeOverLifetime = 1.f;  // size multiplier reached at the end of a particle's life
    // How each particle is drawn (the look only; the game never reads it): a soft dot, a soap
    // bubble with a bright rim and a glint, or a four-pointed sparkle.
    enum class Look { Soft, Bubble, Sparkle };
    Look look = Look::Soft;

    // A one-off burst that needs no object of its own in the scene: PlayBurst makes one at `at`,
    // spraying upwards around +Y, and destroys it once the last particle has faded.
    struct BurstSpec {
        Color color = Color::White();
        Look look = Look::Soft;
        int count = 12;
        float speed = 3.f;
        float size = 0.15f;
        float lifetime = 0.5f;
        float gravity = 6.f;
        float coneAngle = 60.f;
        float sizeOverLifetime = 0.4f;
    };
    static ParticleSystem* PlayBurst(const Vec3& at, const BurstSpec& burst);

    // Starts emitting from the beginning of a pass (emits the burst); with `withChildren` the particle
    // systems below this object follow.
    void Play(bool withChildren = true);
    // Stops emitting; live particles keep moving and fade out.
    void Stop(bool withChildren = true);
    // Removes every live particle at once (emission state unchanged).
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    // Makes room for as many particles as a burst and a lifetime of emission keep alive at once, so
    // that playing allocates nothing. Enabling does it too; an effect that stays switched off until its
    // first play (a pooled object's hit burst) is given its room up front with this.
    void ReserveParticles();

    // Emitting, or finished emitting with particles still alive, until Stop.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    float time() const { return time_; }  // seconds into the current pass
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void Update() override;
    // Advances by `dt` seconds (Update passes the scaled frame time).
    void Simulate(float dt);
    // Restarts this system's own random source (directions of new particles). Particles never draw
    // from the engine's game random source, so effects cannot change what the game rolls.
    void SeedParticles(uint64_t seed) { random_.rng.Seed(seed); }

private:
    // Each system gets its own seed from a running count, a copy (Instantiate) a fresh one, so pooled
    // copies of one effect do not spray in lockstep; a run that builds the same scenes sees the same
    // particles.
    struct OwnRandom {
        static uint64_t NextSeed();
        Random rng{NextSeed()};
        OwnRandom() = default;
        OwnRandom(const OwnRandom&) : rng(NextSeed()) {}
        OwnRandom& operator=(const OwnRandom&) { return *this; }
    };

    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void EmitOne();
    void Age(float dt);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    OwnRandom random_;
};

}  // namespace suds
