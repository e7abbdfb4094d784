// CPU particles: emission by rate and burst, motion, ageing and fade-out.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace suds {

// Moves short-lived world-space particles on the CPU. Each frame Update hands the frame time to
// Simulate, which first ages, moves and removes particles through Age, then turns elapsed time
// into new ones through Emit and EmitOne. Two flags steer this: emitting_ gates emission by rate,
// while playing_ outlasts it until the particle list is empty or Stop clears both. Play, Stop and
// Clear apply their change to one system or a whole hierarchy through ForSelfAndChildren.
uint64_t ParticleSystem::OwnRandom::NextSeed() {
    static uint64_t count = 0;
    return 0x9E3779B97F4A7C15ull + ++count;
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    gameObject()->ForEachComponentInChildren<ParticleSystem>(true, f);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // Both flags are tested, so a system that has finished emitting restarts even while old
        // particles are still fading.
        if (ps.playing_ && ps.emitting_) return;  // already running: a second Play does not restart
        ps.playing_ = true;
        ps.emitting_ = true;
        ps.time_ = 0;
        ps.emitDebt_ = 0;
        ps.Emit(ps.burstCount);
    });
}

ParticleSystem* ParticleSystem::PlayBurst(const Vec3& at, const BurstSpec& burst) {
    GameObject* o = GameObject::Create("ParticleBurst");
    o->transform()->SetPosition(at);
    o->transform()->SetRotation(math::Euler(-90, 0, 0));  // forward (+Z) turned to point up
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.05f;
    ps->emissionRate = 0;
    ps->startColor = burst.color;
    ps->look = burst.look;
    ps->burstCount = std::max(0, burst.count);
    // The cap equals the burst, so Emit drops none of it.
    ps->maxParticles = std::max(1, ps->burstCount);
    ps->startSpeed = burst.speed;
    ps->startSize = burst.size;
    ps->startLifetime = std::max(burst.lifetime, 1e-3f);
    ps->gravity = burst.gravity;
    ps->coneAngle = burst.coneAngle;
    ps->sizeOverLifetime = burst.sizeOverLifetime;
    ps->Stop(false);  // adding it may have started it already, with the default settings
    ps->Play(false);
    Destroy(o, ps->startLifetime + 0.1f);
    return ps;
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.emitting_ = false;
        ps.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Particles over the cap are dropped, not postponed: Simulate has already taken them off
    // emitDebt_.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Random& rng = random_.rng;
    // A direction inside the cone around forward: pick an angle off the axis and a turn around it.
    float off = rng.Range(0.f, std::max(0.f, coneAngle)) * math::kDeg2Rad;
    float turn = rng.Range(0.f, 2.f * math::kPi);
    Vec3 local{std::sin(off) * std::cos(turn), std::sin(off) * std::sin(turn), std::cos(off)};
    Transform* t = transform();
    Particle p;
    p.position = t ? t->position() : Vec3{0, 0, 0};
    p.velocity = (t ? t->rotation() * local : local) * startSpeed;
    p.color = startColor;
    p.size = startSize;
    // The floor keeps the division by lifetime in Age valid.
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::ReserveParticles() {
    if (particles_.capacity() > 0) return;
    const float steady = std::max(0.f, emissionRate) * std::max(0.f, startLifetime);
    // With the defaults, 0 burst + 10 per second * 1 s + 1 gives room for 11, below the cap of
    // 200.
    const float peak = static_cast<float>(std::max(0, burstCount)) + std::min(steady, 1e6f) + 1;
    particles_.reserve(static_cast<size_t>(std::min(peak, static_cast<float>(std::max(0, maxParticles)))));
}

void ParticleSystem::OnEnable() {
    // A pooled effect allocates nothing after its first enabling.
    ReserveParticles();
    if (playOnAwake) {
        // Without this reset, Play would return early on a system disabled in mid-pass, and its
        // burst would not repeat.
        playing_ = false;
        Play(false);
    }
}

void ParticleSystem::Update() {
    Simulate(Engine::Get().time.deltaTime);
}

void ParticleSystem::Age(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        float life = math::Clamp01(p.age / p.lifetime);
        // Recomputed from startColor each step, so the fade does not compound and a changed
        // startColor also reaches live particles.
        p.color = startColor;
        p.color.a = startColor.a * (1.f - life);
        p.size = startSize * math::Lerp(1.f, sizeOverLifetime, life);
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Ageing first frees room under maxParticles and leaves particles born in this step at age 0.
    Age(dt);
    if (!emitting_) {
        if (playing_ && particles_.empty()) playing_ = false;
        return;
    }
    // Emit for the part of the step that lies inside the pass.
    float emitTime = dt;
    time_ += dt;
    if (time_ >= duration) {
        if (loop && duration > 0) {
            // Keeps the overshoot, even past several passes: 2.3 s with a duration of 1 continues
            // at 0.3. Looping does not repeat the burst.
            time_ = std::fmod(time_, duration);
        } else {
            // With duration 1, a step of 0.25 from 0.9 reaches 1.15, so only 0.1 s of it emits.
            emitTime = std::max(0.f, dt - (time_ - duration));
            time_ = duration;
            emitting_ = false;
        }
    }
    // Carries fractions between steps: 10 per second at 0.016 s adds 0.16, so the seventh step
    // reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += std::max(0.f, emissionRate) * emitTime;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
}

}  // namespace suds
