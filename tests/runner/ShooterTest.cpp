// Shooters and throwables: fire interval, shooting start, limits, recoil, flight, hits and pools.
#include <algorithm>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "runner/EndGameManager.h"
#include "runner/NormalGateController.h"
#include "runner/ObstacleController.h"
#include "runner/RunnerFixture.h"
#include "runner/Shooter.h"
#include "runner/StackableController.h"
#include "runner/ThrowablePoolManager.h"

namespace suds::test {
namespace {

// Tests the path of a shot: a dispenser is told to shoot, its shooter takes a blob from its own
// pool, the blob flies, and a hit or the end of the range sends it back. The tests drive this
// through static events that reach every listener, so several check that only the addressed
// shooter or pool reacts. Upgrades and starts change a shooter's values at once, while the limits
// are applied on the next frame. The order is therefore to build the scene, run a frame, start
// shooting, and only then overwrite values such as range or fire rate. A second fixture adds
// targets for the blobs to hit.
std::shared_ptr<ClampVariable> Limits(float min, float max) {
    auto v = std::make_shared<ClampVariable>("limits");
    v->MinValue = min;
    v->MaxValue = max;
    return v;
}

class ShooterTest : public RunnerFixture {
protected:
    // A blob template: trigger sphere, kinematic body, pulsing mesh and a hit burst.
    GameObject* MakeBlobTemplate() {
        GameObject* templates = GameObject::Create("Templates");
        // The inactive parent keeps the template out of play, while the blob's own active flag
        // stays on.
        templates->SetActive(false);
        GameObject* blob = GameObject::Create("Blob", templates->transform());
        blob->AddComponent<SphereCollider>()->isTrigger = true;
        blob->GetComponent<SphereCollider>()->radius = 0.1f;
        auto* body = blob->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* t = blob->AddComponent<Throwable>();
        t->shoot = GameObject::Create("Shoot", blob->transform());
        t->shoot->AddComponent<SkinnedMeshRenderer>();
        t->particle = GameObject::Create("Burst", blob->transform());
        t->particle->AddComponent<ParticleSystem>()->playOnAwake = false;
        // The burst is off until a hit switches it on, which the hit tests check through
        // `activeSelf`.
        t->particle->SetActive(false);
        return blob;
    }
    // A dispenser at `at` with a head (child 0) and a shooter facing +z.
    Shooter* MakeDispenser(const std::string& name, Vec3 at, GameObject* blob) {
        GameObject* d = GameObject::Create(name);
        d->transform()->SetPosition(at);
        // The head has to be created before the shooter, because `StartShooting` passes child 0 as
        // the head. Its local height of 0.3 is the rest height that later tests expect.
        GameObject::Create("Head", d->transform())->transform()->SetLocalPosition(Vec3{0, 0.3f, 0});
        GameObject* s = GameObject::Create("Shooter", d->transform());
        // The pool sits on the same object as the shooter, so two dispensers share a template but
        // not a pool.
        auto* pool = s->AddComponent<ThrowablePoolManager>();
        pool->ThrowablePrefab = blob;
        auto* shooter = s->AddComponent<Shooter>();
        shooter->range = 10;
        shooter->throwableSpeed = 5;
        shooter->power = 1;
        // These limits matter twice: they clamp the current values on the next frame, and they
        // decide how many blobs are made up front.
        shooter->fireRateLimits = Limits(0, 20);
        shooter->rangeLimits = Limits(0, 12);
        shooter->powerLimits = Limits(0, 5);
        shooter->shootColors = {Color::Red(), Color::Blue()};
        return shooter;
    }
    void Build(int shooters = 1) {
        Open([&] {
            GameObject* blob = MakeBlobTemplate();
            for (int i = 0; i < shooters; ++i)
                s.emplace_back(MakeDispenser("Dispenser" + std::to_string(i), Vec3{2.f * i, 0, 0}, blob));
        });
        // `Open` returns before the first frame, so one frame runs here before a test raises
        // events.
        Frames(1);
    }
    // Raises the start event as the player would, naming the dispenser, its head and the colour
    // index. The event is static, so every shooter hears it and has to compare the dispenser with
    // its own.
    void StartShooting(Shooter* shooter, int colour = 0) {
        GameObject* d = shooter->transform()->parent()->gameObject();
        PlayerController::OnShootStart.Raise(d, d->transform()->GetChild(0)->gameObject(), colour);
    }
    ThrowablePoolManager* PoolOf(Shooter* shooter) { return shooter->GetComponent<ThrowablePoolManager>(); }
    // Lists the blobs among the direct children, pooled and inactive ones included, so its size is
    // the number of blobs that exist and not the number in flight. After a first shot, the tests
    // expect index 0 to be the blob that was fired.
    std::vector<Throwable*> Blobs(Shooter* shooter) {
        std::vector<Throwable*> out;
        for (Transform* c : shooter->transform()->children())
            if (auto* t = c->gameObject()->GetComponent<Throwable>()) out.push_back(t);
        return out;
    }
    std::vector<Ref<Shooter>> s;
};

TEST_F(ShooterTest, FireIntervalShrinksByTenPercentPerPoint) {
    struct Case {
        float rate, seconds;
    };
    // The interval is 1.1 to the power of minus the rate, in seconds. A rate of 7.27 gives 1 /
    // 1.1^7.27, about 0.5, and a negative rate slows shooting down: -1 gives 1.1.
    const Case cases[] = {{0, 1.f}, {1, 1 / 1.1f}, {7.27f, 0.5f}, {-1, 1.1f}};
    for (const Case& c : cases) EXPECT_NEAR(c.seconds, Shooter::FireInterval(c.rate), 1e-3f) << c.rate;
}

TEST_F(ShooterTest, ShootingStartConcernsOnlyTheShooterOfThatDispenser) {
    Build(2);
    StartShooting(s[1].Get(), 1);
    EXPECT_FALSE(s[0]->canShoot);
    EXPECT_TRUE(s[1]->canShoot);
    EXPECT_EQ(1, s[1]->colorIndex);
    // The start itself adds 0.8 to both values: the fire rate goes from 0 to 0.8 and the range
    // from 10 to 10.8. The other shooter's rate stays at 0, which shows that it ignored the event.
    EXPECT_FLOAT_EQ(0.8f, s[1]->fireRate);
    EXPECT_FLOAT_EQ(10.8f, s[1]->range);
    EXPECT_FLOAT_EQ(0.3f, s[1]->posY);
    EXPECT_FLOAT_EQ(0.f, s[0]->fireRate);
    // The end event names no dispenser.
    PlayerController::OnShootEnd.Raise();
    EXPECT_FALSE(s[1]->canShoot);
}

TEST_F(ShooterTest, UpgradesAddUpButTheLimitsHoldFromTheNextFrame) {
    Build();
    StartShooting(s[0].Get());
    // The range is 10.8 after the start, so this makes 15.8, which the next frame cuts to 12. The
    // fire rate goes from 0.8 to -2.2 and is raised to 0.
    PlayerController::OnRangeUpgraded.Raise(5.f);
    PlayerController::OnFireRateUpgraded.Raise(-3.f);
    PlayerController::OnAmountUpgraded.Raise(0.09f);
    EXPECT_FLOAT_EQ(15.8f, s[0]->range);
    Frames(1);
    EXPECT_FLOAT_EQ(12.f, s[0]->range);
    EXPECT_FLOAT_EQ(0.f, s[0]->fireRate);
    EXPECT_FLOAT_EQ(1.09f, s[0]->shootAmount) << "the amount has no limit";
}

TEST_F(ShooterTest, ThrowablesInFlightCoversTheFlightAtTheFireRateAndGuardsDesignerValues) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float rate, range, speed;
        int expected;
    };
    // Each result is the flight time times the shots per second, rounded up, plus 2. For the third
    // row, 12 / 5 = 2.4 s times 6.73 is 16.15, which rounds up to 17 and gives 19.
    const Case cases[] = {
        {0, 10, 5, 4},          // 2 s of flight, one shot a second, and the margin of 2
        {8, 40, 22, 6},         // the shipped limits: 1.82 s at 2.14 shots a second
        {20, 12, 5, 19},        // 2.4 s at 6.73 shots a second
        {-kInf, 10, 5, 2},      // never fires
        {kNaN, 10, 5, 4},       // counts as 0: one shot a second
        {kInf, 10, 5, 122},     // at most a shot a frame at 60 frames a second
        {0, 10, 0, 2},          // a speed of 0 lands at once
        {0, 10, -3, 2},         // so does a speed below 0
        {0, 10, kNaN, 2},       // or one that is not a number
        {0, -4, 5, 2},          // nothing to fly
        {0, kNaN, 5, 2},        // nor a range that is not a number
        {0, kInf, 5, 1000000},  // more than any pool keeps: the pool's maximum decides
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Shooter::ThrowablesInFlight(c.rate, c.range, c.speed))
            << c.rate << " " << c.range << " " << c.speed;
}

TEST_F(ShooterTest, ShootingStartFillsThePoolSoThatShotsAtTheLimitsCreateNone) {
    Build();
    StartShooting(s[0].Get());
    // The highest fire rate (20) and range (12) at 5 units per second.
    const size_t upFront = static_cast<size_t>(Shooter::ThrowablesInFlight(20, 12, 5));
    ThrowablePoolManager* pool = PoolOf(s[0].Get());
    ASSERT_EQ(upFront, Blobs(s[0].Get()).size());
    for (Throwable* t : Blobs(s[0].Get())) {
        EXPECT_TRUE(t->InPool);
        EXPECT_FALSE(t->gameObject()->activeSelf());
    }
    EXPECT_EQ(1, Haptics(platform::Haptic::SoftImpact)) << "the batch vibrates once";
    // A second start adds to the fire rate and range again, but the pool size depends on the
    // limits and so does not change.
    StartShooting(s[0].Get());
    EXPECT_EQ(upFront, Blobs(s[0].Get()).size()) << "a full pool gets no more";

    // Both values equal their limits, so the clamping of the next frame leaves them alone.
    s[0]->fireRate = 20;
    s[0]->range = 12;
    int mostInFlight = 0;
    // Six seconds cover a flight of 2.4 s more than twice, so the number in flight has time to
    // reach its peak.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Frames(1);
        mostInFlight = std::max(mostInFlight, pool->ActiveCount);
    }
    EXPECT_EQ(upFront, Blobs(s[0].Get()).size()) << "no shot created a throwable";
    // With 19 blobs made up front, at least 10 have to be in flight at once for this to hold.
    EXPECT_LE(upFront, static_cast<size_t>(2 * mostInFlight)) << "and not far more than it needs";
}

TEST_F(ShooterTest, ShootsOncePerIntervalAndReusesReturnedBlobs) {
    Build();
    StartShooting(s[0].Get());
    const size_t upFront = Blobs(s[0].Get()).size();
    // A rate of 0 means one shot a second. The first shot comes after a full interval, and with 61
    // frames per interval the shots fall on frames 61, 122, 183 and 244 of the 252 run here.
    s[0]->fireRate = 0;
    s[0]->range = 1;  // each blob lands after 0.2 s
    RunFor(4.2f);     // a shot frame adds no time, so each interval takes one frame more
    int takes = Haptics(platform::Haptic::SoftImpact) - 1;  // the creation vibrates once too
    EXPECT_EQ(4, takes);
    RunFor(0.3f);  // the last blob lands
    ThrowablePoolManager* pool = PoolOf(s[0].Get());
    EXPECT_EQ(upFront, Blobs(s[0].Get()).size()) << "the shots reuse the blobs made up front";
    // All blobs are back, so the inactive count equals the number made up front. A blob lost or
    // returned twice would break this.
    EXPECT_EQ(static_cast<int>(upFront), pool->InactiveCount);
    EXPECT_EQ(0, pool->ActiveCount);
}

TEST_F(ShooterTest, ShotColoursTheBlobAndDipsDispenserAndHead) {
    Build();
    StartShooting(s[0].Get(), 1);
    s[0]->shootAmount = 2.5f;
    // Fires at once, without waiting for the interval. Automatic shooting stays on, but at a rate
    // of 0.8 its first shot is due after about 0.93 s, well beyond the 20 frames watched below.
    s[0]->Shoot();
    Throwable* blob = Blobs(s[0].Get()).at(0);
    EXPECT_EQ(Color::Blue(), blob->shoot->GetComponent<MeshRenderer>()->material()->color);
    EXPECT_FLOAT_EQ(2.5f, blob->amount);
    EXPECT_FLOAT_EQ(1.f, blob->Damage());
    Transform* dispenser = s[0]->dispenser->transform();
    Transform* head = s[0]->dispenserHead->transform();
    float lowestDispenser = 1, lowestHead = 1;
    // The dip is short, so the lowest point is gathered frame by frame. The dispenser goes from 0
    // to -0.05 and the head from 0.3 to 0.2, and both have to be back at rest when the loop ends.
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        lowestDispenser = std::min(lowestDispenser, dispenser->localPosition().y);
        lowestHead = std::min(lowestHead, head->localPosition().y);
    }
    EXPECT_NEAR(-0.05f, lowestDispenser, 1e-4f);
    EXPECT_NEAR(0.2f, lowestHead, 1e-4f);
    EXPECT_NEAR(0.f, dispenser->localPosition().y, 1e-4f);
    EXPECT_NEAR(0.3f, head->localPosition().y, 1e-4f);
    // Only indices 0 and 1 have a colour. A larger index has to be reported in the log.
    s[0]->colorIndex = 7;
    s[0]->Shoot();
    EXPECT_TRUE(Logged("colorIndex 7 is outside shootColors"));
}

TEST_F(ShooterTest, BlobReturnsToItsPoolAtTheEndOfItsRange) {
    Build();
    StartShooting(s[0].Get());
    // This stops only the timed shots. `Shoot` still fires when called directly, so the test has
    // exactly one blob in flight.
    s[0]->canShoot = false;
    s[0]->Shoot();
    Throwable* blob = Blobs(s[0].Get()).at(0);
    EXPECT_FALSE(blob->InPool);
    RunFor(1.f);
    // The tolerance of 0.1 covers about one frame of flight, which is 5 / 60 = 0.083 units.
    EXPECT_TRUE(Near(Vec3{0, 0, 5}, blob->transform()->position(), 0.1f)) << "5 units per second";
    // The flight takes 10.8 / 5 = 2.16 s and 2.3 s have now passed. The blob keeps its last
    // position after its return, so the end point can still be read.
    RunFor(1.3f);  // 10.8 units at 5 per second
    EXPECT_TRUE(blob->InPool);
    EXPECT_FALSE(blob->gameObject()->activeSelf());
    EXPECT_TRUE(Near(Vec3{0, 0, 10.8f}, blob->transform()->position(), 1e-3f));
}

TEST_F(ShooterTest, BlobSquashesAndStretchesWhileFlying) {
    Build();
    StartShooting(s[0].Get());
    s[0]->canShoot = false;
    // The shot follows before a frame can clamp the range. Even at the limit of 12 the flight
    // would last 2.4 s, longer than the 60 frames watched.
    s[0]->range = 1000;
    s[0]->Shoot();
    auto* mesh = Blobs(s[0].Get()).at(0)->shoot->GetComponent<SkinnedMeshRenderer>();
    float highest = 0, lowestAfterHigh = 100;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        float w = mesh->GetBlendShapeWeight(0);
        // Low weights count only once the peak has been reached. Otherwise a weight that starts at
        // 0 would pass the check without the mesh ever returning from its stretch.
        if (highest >= 99.9f) lowestAfterHigh = std::min(lowestAfterHigh, w);
        highest = std::max(highest, w);
    }
    EXPECT_GE(highest, 99.9f);
    EXPECT_LE(lowestAfterHigh, 0.1f);
}

TEST_F(ShooterTest, PoolsNeverTakeBackEachOthersBlobs) {
    Build(2);
    for (auto& shooter : s) {
        StartShooting(shooter.Get());
        shooter->canShoot = false;
        shooter->range = 1000;
        shooter->Shoot();
    }
    Throwable* first = Blobs(s[0].Get()).at(0);
    Throwable* second = Blobs(s[1].Get()).at(0);
    // Reports the end of the flight by hand. Both pools hear the event, and the pool passed with
    // it tells them whose blob it is.
    Throwable::OnMovementCompleted.Raise(first, first->throwablePool.get());
    Frames(1);
    EXPECT_TRUE(first->InPool);
    EXPECT_FALSE(second->InPool);
    EXPECT_EQ(0, PoolOf(s[0].Get())->ActiveCount);
    // Everything the first pool has made is inside it again, while the second pool still counts
    // its blob as active.
    EXPECT_EQ(PoolOf(s[0].Get())->ThrowablePool.CountAll(), PoolOf(s[0].Get())->InactiveCount);
    EXPECT_EQ(1, PoolOf(s[1].Get())->ActiveCount);
    // A second report of the same blob is refused by the pool.
    Throwable::OnMovementCompleted.Raise(first, first->throwablePool.get());
    EXPECT_TRUE(Logged("already in the pool"));
}

TEST_F(ShooterTest, ReturnsBeyondTheMaximumAreDestroyed) {
    Open([&] {
        GameObject* blob = MakeBlobTemplate();
        s.emplace_back(MakeDispenser("Dispenser", Vec3{0}, blob));
        // The maximum has to be set before shooting starts, because that is when the pool is
        // filled.
        s[0]->GetComponent<ThrowablePoolManager>()->maxCapacity = 1;
    });
    Frames(1);
    StartShooting(s[0].Get());
    s[0]->canShoot = false;
    s[0]->range = 1000;
    s[0]->Shoot();
    s[0]->Shoot();
    auto blobs = Blobs(s[0].Get());
    ASSERT_EQ(2u, blobs.size());
    // `Blobs` returned a copy of the list, so destroying a child does not disturb this loop. The
    // first return fills the single place and the second blob is destroyed.
    for (Throwable* t : blobs) Throwable::OnMovementCompleted.Raise(t, t->throwablePool.get());
    // The destroyed blob has to be gone from the children before they are counted, so a frame runs
    // first.
    Frames(1);
    EXPECT_TRUE(Logged("Blob destroyed because max number of objects reached."));
    EXPECT_EQ(1u, Blobs(s[0].Get()).size());
}

// Puts the targets in three lanes along +z: the wall at z 3 and the end obstacle at z 6 on x 0,
// the gate at z 4 on x 2, and the stackable at z 4 on x -2. Its `Build` hides the one of the base
// class and makes a single dispenser.
class ThrowableHitTest : public ShooterTest {
protected:
    void Build() {
        Open([&] {
            GameObject* blob = MakeBlobTemplate();
            s.emplace_back(MakeDispenser("Dispenser", Vec3{0}, blob));
            auto* wall = GameObject::Create("Wall");
            wall->SetTag("Obstacle");
            wall->transform()->SetPosition(Vec3{0, 0, 3});
            wall->AddComponent<BoxCollider>()->isTrigger = true;
            regular = wall->AddComponent<ObstacleController>();
            regular->maxHealth = 5;
            GameObject* end = GameObject::Create("LevelEnd");
            end->AddComponent<EndGameManager>();
            // The end obstacle has the same tag and component as the wall. What sets it apart is
            // its parent, which carries the `EndGameManager`.
            auto* dirty = GameObject::Create("EndObstacle", end->transform());
            dirty->SetTag("Obstacle");
            dirty->transform()->SetPosition(Vec3{0, 0, 6});
            dirty->AddComponent<BoxCollider>()->isTrigger = true;
            endObstacle = dirty->AddComponent<ObstacleController>();
            endObstacle->maxHealth = 10;
            auto* g = GameObject::Create("Gate");
            g->SetTag("Gate");
            g->transform()->SetPosition(Vec3{2, 0, 4});
            g->AddComponent<BoxCollider>()->isTrigger = true;
            gate = g->AddComponent<NormalGateController>();
            gate->BuffAmount = 1;
            auto* st = GameObject::Create("Stackable");
            st->SetTag("Stackable");
            st->transform()->SetPosition(Vec3{-2, 0, 4});
            st->AddComponent<BoxCollider>()->isTrigger = true;
            stackable = st->AddComponent<StackableController>();
            stackable->maxStackCount = 5;
        });
        Frames(1);
        StartShooting(s[0].Get());
        s[0]->canShoot = false;
        // Sets aside the 0.8 added by the start, so a flight that hits nothing ends after 10
        // units, or 2 s.
        s[0]->range = 10;
    }
    // Fires one blob from `from` along +z with `amount`.
    Throwable* Fire(Vec3 from, float amount) {
        s[0]->transform()->SetPosition(from);
        s[0]->shootAmount = amount;
        s[0]->Shoot();
        // Returns the first blob found outside the pool, so the result is certain to be the new
        // one only when no other is in flight.
        for (Throwable* t : Blobs(s[0].Get()))
            if (!t->InPool) return t;
        return nullptr;
    }
    Ref<ObstacleController> regular, endObstacle;
    Ref<NormalGateController> gate;
    Ref<StackableController> stackable;
};

TEST_F(ThrowableHitTest, PassesOrdinaryObstaclesAndStopsAtTheEndObstacle) {
    Build();
    Throwable* blob = Fire(Vec3{0}, 2.9f);
    ASSERT_TRUE(blob);
    // The burst, still off, already has room for its particles: the hit allocates none.
    const std::vector<Particle>& burst = blob->particle->GetComponent<ParticleSystem>()->particles();
    // Keeps the address of the particle storage. If playing the burst made the vector grow into
    // new memory, the comparison at the end would fail.
    const Particle* room = burst.data();
    EXPECT_NE(nullptr, room);
    RunFor(0.8f);  // past the wall at z 3
    EXPECT_FALSE(blob->InPool);
    EXPECT_FLOAT_EQ(5.f, regular->currentHealth);
    // The blob has now had 1.8 s, or 9 units of its 10, so only a hit can have sent it back.
    RunFor(1.f);
    EXPECT_TRUE(blob->InPool);
    // The full amount counts against the health: 10 - 2.9 = 7.1. The shot count drops by whole
    // steps only, from 10 to 8.
    EXPECT_NEAR(7.1f, endObstacle->currentHealth, 1e-4f);
    EXPECT_FLOAT_EQ(8.f, endObstacle->shotCount) << "2.9 cleans two steps";
    EXPECT_LT(blob->transform()->position().z, 6.f);
    // One sound in all, so passing through the wall played none.
    EXPECT_EQ(1, shoot->plays);
    EXPECT_TRUE(blob->particle->activeSelf());
    EXPECT_EQ(nullptr, blob->particle->transform()->parent()) << "the burst stays where it played";
    RunFor(1.f);
    EXPECT_GT(burst.size(), 0u);
    EXPECT_EQ(room, burst.data()) << "the burst played in the room made with the throwable";
}

TEST_F(ThrowableHitTest, GateHitBuffsByTheAmountAndStackableStacksByOne) {
    Build();
    Throwable* toGate = Fire(Vec3{2, 0, 0}, 3.f);
    Throwable* toStack = Fire(Vec3{-2, 0, 0}, 3.f);
    // Both targets are reached before 0.8 s, and a miss would still be flying at 1.2 s.
    RunFor(1.2f);
    EXPECT_TRUE(toGate->InPool);
    EXPECT_TRUE(toStack->InPool);
    // The gate adds the amount of the shot, 1 + 3 = 4, while the stackable counts the hit as 1
    // whatever the amount.
    EXPECT_FLOAT_EQ(4.f, gate->BuffAmount);
    EXPECT_FLOAT_EQ(1.f, stackable->currentStackCount);
    EXPECT_EQ(2, shoot->plays);
}

TEST_F(ThrowableHitTest, AFastBlobStillFliesThroughTheWallAndStopsAtTheEndObstacle) {
    Build();
    s[0]->throwableSpeed = 150;  // 2.5 units per frame: wall and end obstacle in about two frames
    Throwable* blob = Fire(Vec3{0}, 1.f);
    RunFor(0.3f);
    EXPECT_TRUE(blob->InPool);
    // The wall keeps its full health and the end obstacle loses exactly 1, so speed changes
    // neither rule.
    EXPECT_FLOAT_EQ(5.f, regular->currentHealth);
    EXPECT_FLOAT_EQ(9.f, endObstacle->currentHealth);
}

TEST_F(ThrowableHitTest, AFastBlobNeverFliesThroughAThinGate) {
    Build();
    Transform* g = gate->transform();
    // In steps of 1.5 the blob is at 4.5 and then at 6, so it is on no frame inside the gate at
    // 5.5. Only a check of the path between two frames can find this hit.
    g->SetPosition(Vec3{2, 0, 5.5f});
    g->SetLocalScale(Vec3{2, 2, 0.05f});  // far thinner than one frame of flight
    s[0]->throwableSpeed = 90;            // 1.5 units per frame
    Throwable* blob = Fire(Vec3{2, 0, 0}, 3.f);
    RunFor(0.3f);
    EXPECT_TRUE(blob->InPool);
    EXPECT_FLOAT_EQ(4.f, gate->BuffAmount);
    // The same blob again, from the start: one more hit, and none on the way back to the start.
    EXPECT_EQ(blob, Fire(Vec3{2, 0, 0}, 3.f));
    RunFor(0.3f);
    EXPECT_TRUE(blob->InPool);
    EXPECT_FLOAT_EQ(7.f, gate->BuffAmount);
}

}  // namespace
}  // namespace suds::test
