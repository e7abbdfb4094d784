// The runner character's triggers: gate buffs, obstacles and knockback, dispenser formation, the level
// end, the mini-game and the soap upgrades.
#include "core/Data.h"
#include "engine/physics/Collider.h"
#include "engine/render/LiquidVolume.h"
#include "engine/tween/Tweens.h"
#include "runner/EndGameManager.h"
#include "runner/MoneyCollectableController.h"
#include "runner/NormalGateController.h"
#include "runner/ObstacleController.h"
#include "runner/RunnerFixture.h"
#include "ui/KnifeLevelIncrementalController.h"

namespace suds::test {
namespace {

// A trigger volume with a tag, standing alone.
Collider* MakeVolume(const std::string& name, const std::string& tag, Vec3 at, Transform* parent = nullptr) {
    // The position is set after parenting and in world space, so `at` means the same place with or
    // without a parent.
    GameObject* obj = GameObject::Create(name, parent);
    obj->SetTag(tag);
    obj->transform()->SetPosition(at);
    auto* box = obj->AddComponent<BoxCollider>();
    box->isTrigger = true;
    return box;
}

// Sets up a running player whose triggers can be fired by hand. Many tests place a volume far down
// the track and pass its collider straight to OnTriggerEnter, so the effect does not depend on
// when the runner would get there.
class PlayerInteractionTest : public RunnerFixture {
protected:
    // The player on a 100-unit track, a body child (bounced by upgrades) and a dispenser container.
    void Build(const std::function<void()>& more = [] {}) {
        Open([this, more] {
            // On 100 units, one hundredth of the spline percent is one unit of track.
            player = AddPlayer(100);
            GameObject::Create("Body", player->transform());
            player->dispensers = GameObject::Create("Dispensers", player->transform());
            // Three colours make 0 to 2 the valid soap indices, and the soap test steps past the
            // end on purpose.
            player->soapColors = {Color::White(), Color::Blue(), Color::Green()};
            more();
        });
        Frames(1);
    }
    // `n` dispensers (each with a head) under `parent`.
    std::vector<Ref<GameObject>> AddDispensers(Transform* parent, int n) {
        std::vector<Ref<GameObject>> out;
        for (int i = 0; i < n; ++i) {
            GameObject* d = GameObject::Create("Dispenser" + std::to_string(i), parent);
            // The head must be the first child: the shooter test compares it with GetChild(0).
            GameObject::Create("Head", d->transform());
            out.emplace_back(d);
        }
        return out;
    }
    Vec3 LocalOf(const Ref<GameObject>& d) const { return d->transform()->localPosition(); }
    // Runs `seconds` and answers the furthest back the follower got (it moves on once the
    // knockback is over).
    float LowestPercent(float seconds) {
        // The starting percent counts too, so a runner that is not pushed back answers with the
        // place it started from.
        float lowest = follower()->percent();
        // Adding 0.5 rounds to the nearest whole frame. Plain truncation could lose a frame when
        // the division lands just under a whole number.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            Frames(1);
            lowest = std::min(lowest, follower()->percent());
        }
        return lowest;
    }
    SplineFollower* follower() const { return player->follower.Get(); }

    Ref<PlayerController> player;
};

TEST_F(PlayerInteractionTest, GateBuffRaisesItsEventWithTheFactor) {
    Build();
    struct Case {
        GateBuffType type;
        float amount;
        Event<float>* event;
        float expected;
    };
    // Expected divided by amount gives the factor: -0.3 / -5 = 0.06 for range, 0.4 / 5 = 0.08 for
    // fire rate, 0.3 / 10 = 0.03 for amount. The sign passes through, so a negative gate lowers
    // the value. A null event marks types that must raise nothing, among them a value cast from 9.
    const Case cases[] = {
        {GateBuffType::Range, -5, &PlayerController::OnRangeUpgraded, -0.3f},
        {GateBuffType::FireRate, 5, &PlayerController::OnFireRateUpgraded, 0.4f},
        {GateBuffType::Amount, 10, &PlayerController::OnAmountUpgraded, 0.3f},
        {GateBuffType::CutRate, 10, &PlayerController::OnCutRateUpgraded, 0.015f},
        {GateBuffType::CutLength, 10, &PlayerController::OnCutLengthUpgraded, 0.0015f},
        {GateBuffType::CutArea, 10, &PlayerController::OnCutAreaUpgraded, 0.1f},
        {GateBuffType::CutPower, 10, &PlayerController::OnCutPowerUpgraded, 0.065f},
        {GateBuffType::Speed, 10, nullptr, 0},
        {GateBuffType::Power, 10, nullptr, 0},
        {static_cast<GateBuffType>(9), 10, nullptr, 0},
    };
    std::vector<std::pair<Event<float>*, float>> raised;
    // The listeners are all in place before the first upgrade, so a buff that raises the wrong
    // event, or two events, is caught as well.
    for (const Case& c : cases)
        if (c.event) c.event->Add(nullptr, [&raised, e = c.event](float v) { raised.emplace_back(e, v); });
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        raised.clear();
        player->UpgradePlayer(c.type, c.amount);
        if (!c.event) {
            EXPECT_TRUE(raised.empty());
            continue;
        }
        // Stops here unless there is exactly one entry, as the lines below read raised[0].
        ASSERT_EQ(1u, raised.size());
        EXPECT_EQ(c.event, raised[0].first);
        EXPECT_NEAR(c.expected, raised[0].second, 1e-6f);
    }
    EXPECT_TRUE(Logged("No buff type found"));
}

TEST_F(PlayerInteractionTest, RunningThroughAGateGivesItsBuffOnce) {
    Ref<NormalGateController> gate;
    Build([&] {
        Collider* volume = MakeVolume("Gate", "Gate", Vec3{0, 0, 3});
        gate = volume->gameObject()->AddComponent<NormalGateController>();
        gate->currentGateBuffType = GateBuffType::CutRate;
        gate->BuffAmount = 10;
    });
    std::vector<float> cutRates;
    PlayerController::OnCutRateUpgraded.Add(nullptr, [&](float v) { cutRates.push_back(v); });
    // 1.5 s at 4 units per second is 6 units, well past the gate at z = 3, so this entry comes
    // from the physics and not from a direct call.
    RunFor(1.5f);  // 4 units per second along the track
    ASSERT_EQ(1u, cutRates.size());
    EXPECT_NEAR(0.015f, cutRates[0], 1e-6f);
    EXPECT_TRUE(gate->IsDeactivated());
    EXPECT_EQ(1, positiveGate->plays);
    // The gate object is still there after its buff is taken. The deactivated flag is what must
    // turn the second entry away.
    player->OnTriggerEnter(*gate->GetComponent<Collider>());  // a second entry
    EXPECT_EQ(1u, cutRates.size());
    EXPECT_TRUE(Logged("Cannot get the gate buffs because it is deactivated before."));
}

TEST_F(PlayerInteractionTest, SpeedGateIsTakenButChangesNothing) {
    Ref<NormalGateController> gate;
    Build([&] {
        // At z = 50 the runner does not reach the gate during Build, so the call below is the only
        // entry.
        gate = MakeVolume("Gate", "Gate", Vec3{0, 0, 50})->gameObject()->AddComponent<NormalGateController>();
        gate->currentGateBuffType = GateBuffType::Speed;
        gate->BuffAmount = -4;
    });
    int raised = 0;
    for (Event<float>* e : {&PlayerController::OnRangeUpgraded, &PlayerController::OnFireRateUpgraded,
                            &PlayerController::OnAmountUpgraded, &PlayerController::OnCutRateUpgraded,
                            &PlayerController::OnCutLengthUpgraded, &PlayerController::OnCutAreaUpgraded,
                            &PlayerController::OnCutPowerUpgraded})
        e->Add(nullptr, [&](float) { ++raised; });
    player->OnTriggerEnter(*gate->GetComponent<Collider>());
    EXPECT_EQ(0, raised);
    EXPECT_TRUE(gate->IsDeactivated());
    // A negative amount plays the negative sound, even for a type that has no effect.
    EXPECT_EQ(1, negativeGate->plays);
    // The amount is -4 and the speed 4, so adding the buff to the speed would show up as 0.
    EXPECT_FLOAT_EQ(4.f, speed->Value);
}

TEST_F(PlayerInteractionTest, KnockbackMovesBackAlongTheTrackAndNeverBelowTheStart) {
    Build();
    struct Case {
        float from, force, to;
        bool capped;
    };
    // Force is in hundredths of the track: 0.5 - 0.01 = 0.49. A force of 30 is cut to 25, so 0.5 -
    // 0.25 = 0.25. Where the result would be negative, as in 0.005 - 0.01 or 0.1 - 0.25, the
    // runner stops at 0.
    const Case cases[] = {
        {0.005f, 1, 0, false}, {0.5f, 1, 0.49f, false}, {0.5f, 30, 0.25f, true}, {0.1f, 30, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        speed->Value = 4;
        follower()->SetPercent(c.from);
        // The log keeps growing over the cases, so each case compares counts from before and
        // after.
        int cappedBefore = logged().Count("Too much force for knockback. Setting it to 25f.");
        int doneBefore = logged().Count("Knockback done.");
        player->KnockbackPlayer(c.force, 1, true);
        EXPECT_FLOAT_EQ(0.f, follower()->followSpeed);
        // The run is a little longer than the 1 s knockback. By its end the runner is moving
        // forward again, so the lowest point is checked and not the last one.
        EXPECT_NEAR(c.to, LowestPercent(1.1f), 1e-4f);
        EXPECT_FLOAT_EQ(4.f, follower()->followSpeed) << "the speed comes back";
        EXPECT_EQ(c.capped ? 1 : 0,
                  logged().Count("Too much force for knockback. Setting it to 25f.") - cappedBefore);
        EXPECT_EQ(1, logged().Count("Knockback done.") - doneBefore);
        // With the follower at 0 before the next knockback, the 4 expected after it cannot be the
        // follower's own earlier speed kept and put back.
        follower()->followSpeed = 0;
    }
}

TEST_F(PlayerInteractionTest, KnockbackWithoutTheSplineMovesWorldZ) {
    Build();
    // With the follower off, the spline no longer places the player, so the move can be read from
    // the world position.
    follower()->follow = false;
    float z = player->transform()->position().z;
    player->KnockbackPlayer(2, 0.5f, false);
    RunFor(0.6f);
    // Here the force is a plain distance in units, added to z: a force of 2 ends 2 units further
    // on.
    EXPECT_NEAR(z + 2, player->transform()->position().z, 1e-4f);
    EXPECT_TRUE(Logged("Knockback done."));
}

TEST_F(PlayerInteractionTest, RegularObstacleDropsTheFrontDispenserAndReformsTheRest) {
    struct Case {
        int carried, kept;
    };
    // The last dispenser is kept: three carried become two, but one stays one. With none carried
    // the hit must still knock the runner back.
    const Case cases[] = {{3, 2}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carried);
        Ref<ObstacleController> obstacle;
        Build([&] {
            Collider* v = MakeVolume("Wall", "Obstacle", Vec3{0, 0, 50});
            obstacle = v->gameObject()->AddComponent<ObstacleController>();
            obstacle->maxHealth = 3;
        });
        // Added after Build and in child order, so ds[0] is the first child and the front of the
        // formation.
        auto ds = AddDispensers(player->dispensers->transform(), c.carried);
        follower()->SetPercent(0.3f);
        player->OnTriggerEnter(*obstacle->GetComponent<Collider>());
        EXPECT_NEAR(0.29f, LowestPercent(1.2f), 1e-4f) << "knocked back by one hundredth";
        EXPECT_EQ(c.kept, player->dispensers->transform()->childCount());
        // Running into the obstacle also costs it one point of health, 3 - 1 = 2, however many
        // dispensers are carried.
        EXPECT_FLOAT_EQ(2.f, obstacle->currentHealth);
        if (c.carried == 3) {
            EXPECT_EQ(nullptr, ds[0]->transform()->parent()) << "left in the world";
            EXPECT_TRUE(Near(Vec3{0.001f}, ds[0]->transform()->localScale()));
            // The second dispenser moves up to the front place. The third is alone in the row
            // behind, so it is centred at x = 0.
            EXPECT_TRUE(Near(Vec3{0, 0.4f, 0}, LocalOf(ds[1])));
            EXPECT_TRUE(Near(Vec3{0, 0.4f, -0.8f}, LocalOf(ds[2])));
        }
    }
}

TEST_F(PlayerInteractionTest, AWallHitThreeTimesInARowStepsAsideAndTheRunnerGoesOn) {
    Ref<ObstacleController> wall, beside, further;
    Build([&] {
        auto make = [](const char* name, float z) {
            ObstacleController* o =
                MakeVolume(name, "Obstacle", Vec3{0, 0, z})->gameObject()->AddComponent<ObstacleController>();
            // Immune walls lose no health, so a wall that gives way does so because of the
            // repeated hits and not because of damage.
            o->isObstacleImmune = true;
            // The obstacle works on its own list of colliders, so the collider has to be in it to
            // be switched off.
            o->colliders.push_back(o->GetComponent<Collider>());
            return o;
        };
        wall = make("Wall", 50);
        beside = make("Beside", 50);
        further = make("Further", 60);
    });
    auto hit = [&](ObstacleController* o, float at) {
        // Puts the runner back to the same percent before the trigger, so that repeated calls
        // count as hits at the same place.
        follower()->SetPercent(at);
        player->OnTriggerEnter(*o->GetComponent<Collider>());
        return LowestPercent(1.2f);
    };
    auto standing = [](ObstacleController* o) { return o->GetComponent<Collider>()->enabled(); };
    // A hit further along starts the count again.
    EXPECT_NEAR(0.29f, hit(wall.Get(), 0.3f), 1e-4f);
    EXPECT_NEAR(0.29f, hit(wall.Get(), 0.3f), 1e-4f);
    // This hit at 0.4 breaks the row after two at 0.3. If it did not, the next hit on the first
    // wall would be the third and would let the runner through.
    EXPECT_NEAR(0.39f, hit(further.Get(), 0.4f), 1e-4f);
    EXPECT_TRUE(standing(further.Get()));
    // Two walls side by side that take turns count as one: the third hit in a row at the same place
    // lets the runner through, and it is not knocked back.
    EXPECT_NEAR(0.29f, hit(wall.Get(), 0.3f), 1e-4f);
    EXPECT_NEAR(0.29f, hit(beside.Get(), 0.3f), 1e-4f);
    EXPECT_TRUE(standing(wall.Get()) && standing(beside.Get())) << "two knockbacks in a row, both still stand";
    // Written out instead of using the helper, because the state is checked after 0.5 s and the
    // runner is expected to move forward.
    follower()->SetPercent(0.3f);
    player->OnTriggerEnter(*wall->GetComponent<Collider>());
    RunFor(0.5f);
    EXPECT_FALSE(standing(wall.Get()));
    EXPECT_GE(follower()->percent(), 0.3f);
    EXPECT_GT(follower()->followSpeed, 0.f) << "the runner runs on";
    // The tolerance of 0.01 accepts a wall shrunk to a tiny scale that is not exactly zero.
    EXPECT_TRUE(Near(Vec3{0}, wall->transform()->localScale(), 0.01f));
    follower()->SetPercent(0.3f);
    player->OnTriggerEnter(*beside->GetComponent<Collider>());
    // No time runs between the trigger and this check, so the collider must go off within the call
    // itself.
    EXPECT_FALSE(standing(beside.Get())) << "the one beside it gives way at its turn";
}

TEST_F(PlayerInteractionTest, SevenDispensersFormAFrontAndTwoRows) {
    Build();
    // Eight, because the hit drops the first one and leaves seven to fill the front and two rows.
    auto ds = AddDispensers(player->dispensers->transform(), 8);
    Ref<ObstacleController> obstacle =
        MakeVolume("Wall", "Obstacle", Vec3{0, 0, 50})->gameObject()->AddComponent<ObstacleController>();
    Frames(1);
    player->OnTriggerEnter(*obstacle->GetComponent<Collider>());  // drops one of eight
    RunFor(0.5f);
    // Places are 0.8 apart and rows 0.8 deep. The front stands alone, the next row holds three
    // centred on x = 0, and the last starts at -1.2 and goes on to -0.4 and 0.4. Its three do not
    // lie evenly around the centre.
    const Vec3 expected[] = {{0, 0.4f, 0},        {-0.8f, 0.4f, -0.8f}, {0, 0.4f, -0.8f},
                             {0.8f, 0.4f, -0.8f}, {-1.2f, 0.4f, -1.6f}, {-0.4f, 0.4f, -1.6f},
                             {0.4f, 0.4f, -1.6f}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // ds[0] was dropped, so place i belongs to ds[i + 1].
        EXPECT_TRUE(Near(expected[i], LocalOf(ds[static_cast<size_t>(i + 1)])));
    }
    // Dispensers that move into a row behind are turned 90 degrees about the vertical axis.
    EXPECT_TRUE(Near(Vec3{0, 90, 0}, ds[2]->transform()->localEulerAngles(), 0.01f));
    EXPECT_TRUE(Near(Vec3{0, 0, 0}, ds[1]->transform()->localEulerAngles(), 0.01f))
        << "the front one keeps its turn";
}

TEST_F(PlayerInteractionTest, EndGameObstacleEndsTheLevelAndMovesTheSign) {
    Ref<EndGameManager> manager;
    Ref<ObstacleController> obstacle;
    Build([&] {
        GameObject* end = GameObject::Create("LevelEnd");
        manager = end->AddComponent<EndGameManager>();
        manager->useHighscorePost = true;
        manager->highscoreSign = GameObject::Create("Sign", end->transform());
        // Hangs under the object with the EndGameManager, unlike the walls of the other tests,
        // which stand alone and knock the runner back.
        Collider* v = MakeVolume("EndObstacle", "Obstacle", Vec3{0, 0, 80}, end->transform());
        obstacle = v->gameObject()->AddComponent<ObstacleController>();
    });
    // Set after Build, so the level must be read when the obstacle is hit: 4 becomes 5.
    prefs().SetInt(Data::Level, 4);
    int shootEnds = 0;
    PlayerController::OnShootEnd.Add(nullptr, [&] { ++shootEnds; });
    player->OnTriggerEnter(*obstacle->GetComponent<Collider>());
    EXPECT_EQ(1, shootEnds);
    EXPECT_EQ(5, prefs().GetInt(Data::Level, 0)) << "the level is completed";
    EXPECT_FLOAT_EQ(0.f, follower()->followSpeed);
    RunFor(0.5f);
    // The sign moves to the z of the obstacle that ended the run, 80, and has half a second to get
    // there.
    EXPECT_NEAR(80.f, manager->highscoreSign->transform()->position().z, 1e-3f);
}

TEST_F(PlayerInteractionTest, CollectableAndLevelEndVolumes) {
    Ref<MoneyCollectableController> money;
    Ref<VirtualCamera> camera;
    Collider* levelEnd = nullptr;
    Build([&] {
        GameObject* box = GameObject::Create("Crate");
        // The collectable's worth comes from this health: 10 / 5 = 2 gems, as checked below.
        box->AddComponent<ObstacleController>()->maxHealth = 10;
        Collider* v = MakeVolume("Money", "Collectable", Vec3{0, 0, 40}, box->transform());
        money = v->gameObject()->AddComponent<MoneyCollectableController>();
        levelEnd = MakeVolume("LevelEndVolume", "LevelEnd", Vec3{0, 0, 60});
        camera = GameObject::Create("LevelCamera")->AddComponent<VirtualCamera>();
        player->levelCamera = camera;
    });
    player->OnTriggerEnter(*money->GetComponent<Collider>());
    player->OnTriggerEnter(*levelEnd);
    // One wait covers both triggers: the collectable going away and the level camera turning to a
    // pitch of 25 degrees.
    RunFor(1.1f);
    EXPECT_FALSE(money);
    EXPECT_FLOAT_EQ(2.f, prefs().GetFloat(Data::GemTotalCurrency, 0));
    EXPECT_TRUE(Near(Vec3{25, 0, 0}, camera->transform()->eulerAngles(), 0.01f));
}

TEST_F(PlayerInteractionTest, SoapIndexIsAnnouncedAtStartAndAdvancedByKnifeUpgrades) {
    prefs().SetInt(Data::SoapIndex, 1);
    std::vector<std::pair<Color, int>> soaps;
    // The index is stored and the listener added before Build, because the first announcement
    // comes while the player starts up.
    PlayerController::OnSoapUpraded.Add(nullptr, [&](Color c, int i) { soaps.emplace_back(c, i); });
    Build();
    ASSERT_EQ(1u, soaps.size());
    // Index 1 picks the second entry of soapColors, which Build fills with white, blue and green.
    EXPECT_EQ(Color::Blue(), soaps[0].first);
    EXPECT_EQ(1, soaps[0].second);
    KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Raise();
    ASSERT_EQ(2u, soaps.size());
    EXPECT_EQ(Color::Green(), soaps[1].first);
    EXPECT_EQ(2, prefs().GetInt(Data::SoapIndex, 0));
    EXPECT_EQ(1, upgrade->plays);
    KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Raise();  // no colour for index 3
    EXPECT_EQ(2u, soaps.size());
    // The index still moves on to 3 although nothing is announced. Code that looks up a colour
    // must therefore check the range.
    EXPECT_EQ(3, player->soapIndex);
    EXPECT_TRUE(Logged("soap index 3 has no colour in soapColors"));
}

TEST_F(PlayerInteractionTest, TutorialHintsShowOnTheFirstRunOnly) {
    for (int tutorial : {0, 1}) {
        SCOPED_TRACE(tutorial);
        prefs().SetInt(Data::Tutorial, tutorial);
        Build([&] {
            player->tutorialTexts = GameObject::Create("Hints");
            GameObject::Create("CutHint", player->tutorialTexts->transform());
            GameObject::Create("CupHint", player->tutorialTexts->transform());
        });
        EXPECT_EQ(tutorial == 0, player->tutorialTexts->activeSelf());
        player->OnFirstCutSoap();
        // On the first run the cut hint is switched off by the first cut. On a later run only the
        // parent is hidden, and activeSelf reads the child's own flag, so the child still reads as
        // active.
        EXPECT_EQ(tutorial != 0, player->tutorialTexts->transform()->GetChild(0)->gameObject()->activeSelf());
    }
}

// Adds the pouring mini-game to the track: two gates, a cup with its stream, an end point and a
// shelf. The player finds parts of the cup by child index, so the order in which the children are
// created matters.
class MiniGameTest : public PlayerInteractionTest {
protected:
    void SetUp() override {
        Build([&] {
            // The parent's second child is the part of the character that stays behind.
            GameObject::Create("Trail", player->transform()->parent());
            player->knives = GameObject::Create("Knives", player->transform());
            player->pipeHead = GameObject::Create("PipeHead", player->transform());
            entry = MakeVolume("MiniGameGate", "MiniGame", Vec3{0, 0, 20});
            endGate = MakeVolume("MiniGameEndGate", "MiniGame", Vec3{0, 0, 30});
            GameObject* c = GameObject::Create("Cup");
            c->transform()->SetPosition(Vec3{3, 0, 22});
            GameObject* body = GameObject::Create("CupBody", c->transform());
            body->AddComponent<BoxCollider>();
            // The liquid starts at 0.9 while the entry test expects a cupLevel of 0.5, so the
            // player's figure lies 0.4 below the liquid's own.
            body->AddComponent<LiquidVolume>()->level = 0.9f;
            // Must be created before the stream, which is then the body's second child, the one
            // that Stream() looks up.
            GameObject::Create("PourSync", body->transform());
            GameObject* stream = GameObject::Create("PourStream", body->transform());
            stream->AddComponent<ParticleSystem>()->playOnAwake = false;
            // Starts off, so that the entry test can see pouring switch it on.
            stream->SetActive(false);
            // Comes first under the stream, which makes the particles its second child, the one
            // the entry test checks at GetChild(1).
            GameObject::Create("StreamMesh", stream->transform());
            GameObject* particles = GameObject::Create("PourParticles", stream->transform());
            particles->AddComponent<ParticleSystem>();
            particles->SetActive(false);
            player->cup = c;
            player->miniGameEnd = GameObject::Create("MiniGameEnd");
            player->miniGameEnd->transform()->SetPosition(Vec3{0, 0, 28});
            player->activatedDispenser = GameObject::Create("Shelf");
        });
        // Narrower than the limits of -3 and 3 expected in the mini-game, so the widening shows.
        limits->MinValue = -1;
        limits->MaxValue = 1;
        // One unit off the centre, so that the entry has something to correct.
        player->transform()->SetLocalPosition(Vec3{1, 0, 0});
    }
    GameObject* Body() const { return player->cup->transform()->GetChild(0)->gameObject(); }
    GameObject* Stream() const { return Body()->transform()->GetChild(1)->gameObject(); }
    Collider* entry = nullptr;
    Collider* endGate = nullptr;
};

TEST_F(MiniGameTest, EntryCentresTakesTheCupAndStartsPouringAfterAPause) {
    // The checks up to the first wait cover what must happen within the call. The rest follows in
    // steps: centred by 0.45 s, the cup in place by 1.0 s, still waiting at 2.4 s and pouring by
    // 2.7 s.
    player->OnTriggerEnter(*entry);
    EXPECT_TRUE(player->isMiniGame);
    EXPECT_TRUE(player->isPlayerChanging);
    EXPECT_FALSE(entry->enabled());
    EXPECT_FALSE(follower()->follow);
    EXPECT_FLOAT_EQ(2.f, follower()->followSpeed);
    EXPECT_EQ(nullptr, player->pipeHead->transform()->parent());
    // The parent had two children, the player and the trail, so one left means that the trail was
    // detached.
    EXPECT_EQ(1, player->transform()->parent()->childCount()) << "the trail stays behind";
    RunFor(0.45f);
    EXPECT_NEAR(0.f, player->transform()->position().x, 1e-4f);
    EXPECT_FALSE(player->knives->activeSelf());
    EXPECT_FLOAT_EQ(-3.f, limits->MinValue);
    EXPECT_FLOAT_EQ(3.f, limits->MaxValue);
    EXPECT_EQ(player->transform(), player->cup->transform()->parent());
    RunFor(0.55f);
    EXPECT_TRUE(Near(Vec3{-1, 1.8f, 0}, player->cup->transform()->localPosition()));
    EXPECT_TRUE(follower()->follow);
    RunFor(1.4f);
    EXPECT_TRUE(player->isPlayerChanging) << "still in the 1.6 s pause";
    RunFor(0.3f);
    EXPECT_FALSE(player->isPlayerChanging);
    EXPECT_FLOAT_EQ(1.4f, follower()->followSpeed);
    EXPECT_FALSE(Body()->GetComponent<Collider>()->enabled());
    EXPECT_NEAR(0.5f, player->cupLevel, 1e-5f);
    EXPECT_TRUE(Stream()->activeSelf());
    RunFor(0.45f);
    // A tilt of -40 degrees reads back as 360 - 40 = 320.
    EXPECT_TRUE(Near(Vec3{0, 0, 320}, player->cup->transform()->localEulerAngles(), 0.01f));
    EXPECT_TRUE(Stream()->transform()->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(MiniGameTest, PouringTicksEveryFiftiethOfASecondOverAPit) {
    player->OnTriggerEnter(*entry);
    // Long enough to get past the entry sequence. The ASSERT below stops the test if the pause has
    // not ended, as the tick counts would then mean nothing.
    RunFor(2.6f);
    ASSERT_FALSE(player->isPlayerChanging);
    // The entry may already have caused impacts, so only the difference from this count is used.
    int before = Haptics(platform::Haptic::SoftImpact);
    RunFor(1.f);
    EXPECT_EQ(before, Haptics(platform::Haptic::SoftImpact)) << "no dispenser under the cup";
    // Set by hand in place of driving the cup over a pit. Ticks need both the pouring and a
    // dispenser below.
    player->currentDispenser = GameObject::Create("PitDispenser");
    RunFor(1.f);
    int ticks = Haptics(platform::Haptic::SoftImpact) - before;
    // 16 to 20 ticks in one second means one about every 50 to 62 ms. The range leaves room for
    // ticks that fall on whole frames.
    EXPECT_GE(ticks, 16);
    EXPECT_LE(ticks, 20);
    ShowOverlay();
    int paused = Haptics(platform::Haptic::SoftImpact);
    RunFor(0.5f);
    EXPECT_EQ(paused, Haptics(platform::Haptic::SoftImpact)) << "no ticks while another panel is up";
}

TEST_F(MiniGameTest, EmptyCupStopsTheRunAndMovesOnToTheEndPoint) {
    player->OnTriggerEnter(*entry);
    RunFor(2.6f);
    // With a dispenser in place the ticks would go on, so their stop below must come from the
    // empty cup.
    player->currentDispenser = GameObject::Create("PitDispenser");
    player->OnCupRunOut();
    EXPECT_TRUE(Logged("RunOut"));
    EXPECT_TRUE(player->isMiniGameCupRunOut);
    EXPECT_FALSE(follower()->follow);
    int before = Haptics(platform::Haptic::SoftImpact);
    RunFor(0.6f);
    EXPECT_EQ(before, Haptics(platform::Haptic::SoftImpact)) << "no ticks once the cup is empty";
    // The parent is what moves to the end point at z = 28, taking the player with it.
    EXPECT_NEAR(28.f, player->transform()->parent()->position().z, 1e-3f);
}

TEST_F(MiniGameTest, EndGatePlacesTheFinishedDispensersAndStartsTheirShooters) {
    struct Case {
        int finished;
        std::vector<Vec3> places;
        int shootStarts;
    };
    // Two dispensers stand side by side at -0.4 and 0.4 and both shoot. Five take the formation
    // with a front and rows, where the front one does not shoot, so 5 - 1 = 4 starts are expected.
    const Case cases[] = {
        {2, {{-0.4f, 0.4f, 0}, {0.4f, 0.4f, 0}}, 2},
        {5,
         {{0, 0.4f, 0}, {-0.8f, 0.4f, -0.8f}, {0, 0.4f, -0.8f}, {0.8f, 0.4f, -0.8f}, {-1.2f, 0.4f, -1.6f}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished);
        // Builds a fresh scene for each case, because the gate is switched off and the shelf
        // emptied by the one before.
        SetUp();
        auto ds = AddDispensers(player->activatedDispenser->transform(), c.finished);
        std::vector<GameObject*> started;
        PlayerController::OnShootStart.Add(player.Get(), [&](GameObject* d, GameObject* head, int soap) {
            started.push_back(d);
            EXPECT_EQ(d->transform()->GetChild(0)->gameObject(), head);
            EXPECT_EQ(player->soapIndex, soap);
        });
        int ends = 0;
        PlayerController::OnMiniGameEnd.Add(player.Get(), [&] { ++ends; });
        // Skips the entry: both gates carry the same tag, and the end gate is taken here with the
        // mini-game already running.
        player->isMiniGame = true;
        player->OnTriggerEnter(*endGate);
        EXPECT_EQ(1, ends);
        EXPECT_FALSE(player->isMiniGame);
        EXPECT_FALSE(endGate->enabled());
        EXPECT_FLOAT_EQ(5.f, follower()->followSpeed);
        EXPECT_FALSE(follower()->follow);
        // By now the cup is hidden and the dispensers have moved from the shelf to the player's
        // container. Their places and turns are checked only after another 0.4 s.
        RunFor(0.55f);
        EXPECT_FALSE(player->cup->activeSelf());
        EXPECT_EQ(c.finished, player->dispensers->transform()->childCount());
        RunFor(0.4f);
        for (size_t i = 0; i < c.places.size(); ++i) {
            SCOPED_TRACE(i);
            // ds keeps the order of the shelf, so this also checks that the order survives the
            // move to the player.
            EXPECT_TRUE(Near(c.places[i], LocalOf(ds[i])));
            EXPECT_TRUE(Near(Vec3{0, 90, 0}, ds[i]->transform()->localEulerAngles(), 0.01f));
        }
        EXPECT_EQ(static_cast<size_t>(c.shootStarts), started.size());
        if (c.finished == 5) {
            EXPECT_EQ(started.end(), std::find(started.begin(), started.end(), ds[0].Get()))
                << "the front one";
        }
        EXPECT_TRUE(follower()->follow);
    }
}

TEST_F(MiniGameTest, AnEmptyShelfLosesTheLevel) {
    int overs = 0;
    GameController::OnGameOver.Add(nullptr, [&] { ++overs; });
    player->isMiniGame = true;
    // The shelf from SetUp is still empty, so there is nothing to carry on with. The game is over
    // exactly once.
    player->OnTriggerEnter(*endGate);
    RunFor(0.6f);
    EXPECT_EQ(1, overs);
}

TEST_F(MiniGameTest, FillSpeedOfATick) {
    // 0.01 * 2.2 * 2 + 0.0002 = 0.0442.
    EXPECT_NEAR(0.01f * (11.f / 5.f) * 2.f + 0.0002f,
                PlayerController::DispenserFillSpeed(0.01f, 0.5f, 20, 10), 1e-7f);
    // With a zero factor the product vanishes and only 0.0002 is left, so a tick still fills a
    // little. The zero in the last argument below gives the same floor.
    EXPECT_FLOAT_EQ(0.0002f, PlayerController::DispenserFillSpeed(0.01f, 0, 20, 10)) << "a cup at the offset";
    EXPECT_FLOAT_EQ(0.0002f, PlayerController::DispenserFillSpeed(0.01f, 0.5f, 20, 0))
        << "a weightless dispenser";
}

}  // namespace
}  // namespace suds::test
