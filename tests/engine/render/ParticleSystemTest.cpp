// Particles: bursts and rate emission, stop lets particles fade, lifetime ends them, seeded repeatability.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

class ParticleSystemTest : public test::SceneFixture {
protected:
    ParticleSystem* Make(bool playOnAwake = false) {
        auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
        // Adding a component outside a scene build enables it at once, so undo the default play.
        ps->Stop();
        // Stop leaves live particles in place, so the burst from the default play has to be
        // cleared as well, or it would upset the counts in the tests.
        ps->Clear();
        ps->playOnAwake = playOnAwake;
        ps->burstCount = 5;
        ps->emissionRate = 10;
        ps->startLifetime = 1.f;
        ps->startSpeed = 2.f;
        return ps;
    }
};

TEST_F(ParticleSystemTest, PlayEmitsTheBurstThenByRate) {
    auto* ps = Make();
    EXPECT_FALSE(ps->isPlaying());
    // The burst comes out inside Play itself, before any time passes. Half a second at 10 per
    // second then adds 5 to those 5, and none has reached its lifetime of 1 second yet.
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 10) << "10 per second for half a second";
    for (const Particle& p : ps->particles()) EXPECT_GT(glm::length(p.velocity), 1.9f);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesFadingUntilTheirLifetimeEnds) {
    auto* ps = Make();
    ps->Play();
    ps->Simulate(0.5f);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    int n = ps->particleCount();
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->particleCount(), n) << "no new particles after Stop";
    EXPECT_LT(ps->particles().front().color.a, 1.f);
    EXPECT_TRUE(ps->IsAlive());
    // The youngest particle was born no later than 0.5 s, so after 0.2 and 0.81 more it is at
    // least 1.01 s old, just past its lifetime.
    ps->Simulate(0.81f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, OneShotEndsAfterItsDurationAndMaxParticlesCaps) {
    auto* ps = Make();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->emissionRate = 1000;
    ps->maxParticles = 50;
    ps->Play();
    // The rate alone would give 300 particles by now, so the cap of 50 decides. The next step
    // reaches 0.6 s, past the duration of 0.5, and the 1.1 s after that outlasts the last
    // particle.
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Simulate(0.3f);
    EXPECT_FALSE(ps->isEmitting());
    ps->Simulate(1.1f);
    EXPECT_FALSE(ps->isPlaying()) << "finished once the last particle died";
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticlesAndPlayOnAwakeRunsOnActivation) {
    auto run = [&] {
        auto* ps = Make();
        // Seeding has to come before Play, since the burst is already drawn there.
        ps->SeedParticles(99);
        ps->Play();
        ps->Simulate(0.25f);
        return ps->particles();
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(math::Approximately(a[i].position, b[i].position));

    // Make sets playOnAwake after the component was enabled, so nothing plays until the object is
    // switched off and on again.
    auto* fx = Make(true);
    EXPECT_FALSE(fx->isPlaying());
    fx->gameObject()->SetActive(false);
    fx->gameObject()->SetActive(true);
    EXPECT_TRUE(fx->isPlaying());
    Frames(30);
    EXPECT_GT(fx->particleCount(), 5) << "advanced by the frame loop";
}

TEST_F(ParticleSystemTest, ParticlesLeaveTheGameRandomSequenceAlone) {
    // Both runs start from the same seed and differ in the particle work between rolls. One draw
    // from the shared generator by a particle or a frame would shift the later numbers.
    auto rolls = [&](bool withParticles) {
        engine->random.Seed(7);
        std::vector<uint32_t> out;
        for (int i = 0; i < 4; ++i) {
            if (withParticles) {
                Make()->Play();
                ParticleSystem::PlayBurst({0, 0, 0}, {});
                Frames(2);
            }
            out.push_back(engine->random.NextU32());
        }
        return out;
    };
    EXPECT_EQ(rolls(true), rolls(false));

    // Copies of one effect get their own seeds, so pooled bursts do not spray in lockstep.
    auto* fx = Make();
    // The copy is made before either plays and neither is seeded by hand, so the two differ by
    // their own seeds alone.
    GameObject* copy = Instantiate(fx->gameObject());
    fx->Play();
    copy->GetComponent<ParticleSystem>()->Play();
    EXPECT_FALSE(math::Approximately(fx->particles()[0].velocity, copy->GetComponent<ParticleSystem>()->particles()[0].velocity));
}

TEST_F(ParticleSystemTest, PlayBurstEmitsUpwardsAtThePointAndRemovesItselfAfterItsLifetime) {
    ParticleSystem::BurstSpec burst;
    burst.count = 9;
    burst.coneAngle = 30;
    burst.lifetime = 0.3f;
    burst.gravity = 0;
    ParticleSystem* ps = ParticleSystem::PlayBurst({1, 2, 3}, burst);
    ASSERT_EQ(ps->particleCount(), 9);
    for (const Particle& p : ps->particles()) {
        EXPECT_TRUE(math::Approximately(p.position, Vec3{1, 2, 3}));
        // The cosine of 30 degrees is about 0.866, so even a particle at the cone's rim keeps more
        // than 0.8 of its speed upwards.
        EXPECT_GT(p.velocity.y, 0.8f * burst.speed) << "within 30 degrees of straight up";
    }
    ASSERT_NE(GameObject::Find("ParticleBurst"), nullptr);
    Frames(40);  // well past the lifetime and the removal delay at 60 frames a second
    // The burst is looked up by name because ps no longer points to a live component once the
    // object has removed itself.
    EXPECT_EQ(GameObject::Find("ParticleBurst"), nullptr);
}

}  // namespace
