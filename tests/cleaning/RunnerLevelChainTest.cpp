// A whole runner level on a short track: the knives cut a bar, the pieces travel the pipe into the machine,
// the cup fills, the player pours into a dispenser, the full dispenser goes to the shelf and onto the
// player, its shooter cleans a plate and wears down an end-game obstacle, and touching that obstacle
// completes the level.
#include "cleaning/CleaningFixture.h"
#include "cleaning/DirtyObjectController.h"
#include "cleaning/KnifeAnimController.h"
#include "cleaning/KnifeController.h"
#include "cleaning/MachineRig.h"
#include "cleaning/PipeController.h"
#include "cleaning/SoapBarGenerator.h"
#include "cleaning/SoapChildController.h"
#include "cleaning/UnCuttableSoapController.h"
#include "core/Data.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/util/SplinePath.h"
#include "runner/EndGameManager.h"
#include "runner/ObstacleController.h"
#include "runner/PlayerController.h"
#include "runner/Shooter.h"
#include "runner/ThrowablePoolManager.h"

namespace suds::test {
namespace {

// Builds a short but complete level and lets it play by itself: no player, piece or dispenser is
// moved by hand once it runs. The builders place soap, machine, plate and end obstacle one behind
// the other along a straight track, in the order in which the player meets them. The test then
// waits for one stage after another with a time limit, reading counters fed by static events and
// the state of the objects. A stage depends on the one before, so a wait that runs out ends the
// test there.
std::shared_ptr<ClampVariable> Limits(float min, float max) {
    auto v = std::make_shared<ClampVariable>("limits");
    v->MinValue = min;
    v->MaxValue = max;
    return v;
}

// Makes a trigger box whose position is relative to the parent; the tag decides how others react
// to touching it.
Collider* Volume(const std::string& name, const std::string& tag, Vec3 localAt, Vec3 size,
                 Transform* parent) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->SetTag(tag);
    obj->transform()->SetLocalPosition(localAt);
    auto* box = obj->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return box;
}

class RunnerLevelChainTest : public CleaningFixture {
protected:
    void Build() {
        Open([this] {
            // The player comes first, because BuildPipe stores the finished pipe in it.
            BuildPlayer();
            BuildPipe();
            BuildSoap();
            BuildMachine();
            BuildDishAndLevelEnd();
        });
    }

    void BuildPlayer() {
        auto* track = GameObject::Create("Track")->AddComponent<SplinePath>();
        // A straight line along z, so distances on the track equal world z. Its length of 120
        // leaves room behind the last obstacle at 95.
        track->SetPoints({Vec3{0, 0, 0}, Vec3{0, 0, 120}});
        GameObject* root = GameObject::Create("Player Parent");
        auto* f = root->AddComponent<SplineFollower>();
        f->spline = track;
        GameObject* p = GameObject::Create("Player", root->transform());
        p->SetTag("Player");
        auto* box = p->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->center = Vec3{0, 0, 0.5f};
        auto* body = p->AddComponent<Rigidbody>();
        // Moved by script and not by forces, while still able to set off triggers.
        body->isKinematic = true;
        body->useGravity = false;
        player = p->AddComponent<PlayerController>();
        player->playerSpeed = std::make_shared<FloatVariable>("playerSpeed");
        player->platformLimits = Limits(-3, 3);
        player->soapColors = {Color::White(), Color::Blue()};
        GameObject::Create("Body", p->transform());
        player->dispensers = GameObject::Create("Dispensers", p->transform());
        GameObject::Create("Band", root->transform());
        GameObject* connection = GameObject::Create("PipeConnection", root->transform());
        connection->transform()->SetLocalPosition(Vec3{-3.5f, 2, 0});
        player->pipeConnection = connection;

        GameObject* k = GameObject::Create("Knives", p->transform());
        k->transform()->SetLocalPosition(Vec3{0, 1.8f, 0});
        auto* kb = k->AddComponent<Rigidbody>();
        kb->isKinematic = true;
        kb->useGravity = false;
        GameObject* variant = GameObject::Create("Knife0", k->transform());
        variant->AddComponent<Animator>();
        // Four high and centred at 1.8, the box reaches from -0.2 to 3.8.
        variant->AddComponent<BoxCollider>()->size = Vec3{3, 4, 0.6f};
        variant->AddComponent<KnifeAnimController>();
        knife = k->AddComponent<KnifeController>();
        player->knives = k;
    }

    // Two segments lying ahead along the track, left of it, and the head that rides on the player.
    void BuildPipe() {
        GameObject* pipe = GameObject::Create("Pipe");
        pipe->transform()->SetPosition(Vec3{-4, 0.5f, 0});
        // The half turn makes the pipe's negative z point down the track: segment 0 at local -4
        // lies at world z 4, segment 1 at local -8 lies at z 8.
        pipe->transform()->SetEulerAngles(Vec3{0, 180, 0});
        for (int s = 0; s < 3; ++s) {
            GameObject* seg = GameObject::Create("Segment" + std::to_string(s), pipe->transform());
            seg->AddComponent<Animator>()->SetEnabled(false);
            GameObject::Create("Start", seg->transform());
            GameObject* holder = GameObject::Create("Bones", seg->transform());
            for (int b = 0; b < 2; ++b)
                GameObject::Create("Bone", holder->transform())
                    ->transform()
                    ->SetLocalPosition(Vec3{0, 0, -2.f * static_cast<float>(b)});
        }
        // Added after its segments, which it arranges; the third of them becomes the head.
        pipe->AddComponent<PipeController>();
        player->pipeController = pipe;
    }

    // An uncut block at z 14 whose bar is made from a recipe: two layers of six pieces.
    void BuildSoap() {
        GameObject* templates = GameObject::Create("SoapTemplates");
        SoapBarRecipe recipe;
        // 2 * 2 * 3 = 12 pieces, split in two layers, which gives the six that the test waits for
        // after the first cut.
        recipe.countX = 2;
        recipe.countY = 2;
        recipe.countZ = 3;
        recipe.splitCount = 2;
        recipe.outerMaterial = std::make_shared<Material>("Soap");
        recipe.innerMaterials = {std::make_shared<Material>("Cut")};
        GameObject* bar = SoapBarGenerator::MakeTemplate(recipe, templates->transform());
        // The bar is a source for copies and must not take part in the level itself, so its parent
        // is switched off.
        templates->SetActive(false);
        GameObject* spot = GameObject::Create("SoapSpot");
        GameObject* b = GameObject::Create("Block", spot->transform());
        b->transform()->SetPosition(Vec3{0, 0, 14});
        b->AddComponent<MeshRenderer>();
        block = b->AddComponent<UnCuttableSoapController>();
        block->cuttableSoap = bar;
    }

    void BuildMachine() {
        rig = MachineRig::Build(40, 6);
        // The cup's weight scales the counter: each arrival adds 0.01 of it, which is 3 lbs.
        rig.cup->lbs = 300;
        Transform* m = rig.machine->transform();
        // Longer along the track than the player needs to cross at one point, so the cup has time
        // to pour while the player passes.
        for (int i = 0; i < 3; ++i) rig.Pit(i)->GetComponent<BoxCollider>()->size = Vec3{2, 3, 12};
        GameObject* gates = GameObject::Create("Gates", m);
        // Both gates carry the same tag and differ in place alone: the first lies at z 40 - 6 =
        // 34, the second at 40 + 11 = 51, ahead of the plate at 66.
        Volume("EntryGate", "MiniGame", Vec3{0, 0, -6}, Vec3{8, 3, 0.5f}, gates->transform());
        Volume("EndGate", "MiniGame", Vec3{0, 0, 11}, Vec3{8, 3, 0.5f}, gates->transform());
        // Every dispenser level carries a shooter.
        GameObject* blob = BlobTemplate();
        // The shooters go on the templates, before stations are built from them, so the dispensers
        // that are carried later have one too.
        for (Transform* t : rig.machine->dispensersList->transform()->children()) {
            GameObject* s = GameObject::Create("Shooter", t);
            // Carried dispensers turn a quarter to the right; the shooter still faces down the track.
            s->transform()->SetLocalEulerAngles(Vec3{0, -90, 0});
            s->AddComponent<ThrowablePoolManager>()->ThrowablePrefab = blob;
            auto* shooter = s->AddComponent<Shooter>();
            // The values set here lie within the limits given below: range 12 within 0 to 14,
            // power 1 within 0 to 5.
            shooter->range = 12;
            shooter->throwableSpeed = 20;
            shooter->power = 1;
            shooter->fireRateLimits = Limits(0, 20);
            shooter->rangeLimits = Limits(0, 14);
            shooter->powerLimits = Limits(0, 5);
            shooter->shootColors = {Color::Red(), Color::Blue()};
        }
    }

    // The blob itself is never shot; it serves as the prefab of the pools. Its parent is switched
    // off and not the blob, so the template rests while its own active flag stays set.
    GameObject* BlobTemplate() {
        GameObject* templates = GameObject::Create("BlobTemplates");
        GameObject* b = GameObject::Create("Blob", templates->transform());
        auto* sphere = b->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.3f;
        auto* body = b->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* t = b->AddComponent<Throwable>();
        t->shoot = GameObject::Create("Shoot", b->transform());
        t->shoot->AddComponent<SkinnedMeshRenderer>();
        t->particle = GameObject::Create("Burst", b->transform());
        // Neither playing on its own nor active at first, so no burst shows until something turns
        // it on.
        t->particle->AddComponent<ParticleSystem>()->playOnAwake = false;
        t->particle->SetActive(false);
        templates->SetActive(false);
        return b;
    }

    void BuildDishAndLevelEnd() {
        GameObject* d = GameObject::Create("DirtyPlate");
        d->SetTag("Plate");
        // Fifteen units behind the end gate at z 51. With a range of 12 the plate can be hit from
        // about z 54 on, so the dispensers have to be on the player by then.
        d->transform()->SetPosition(Vec3{0, 0.4f, 66});
        auto* body = d->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        d->AddComponent<BoxCollider>()->size = Vec3{3, 2, 0.5f};
        d->GetComponent<BoxCollider>()->isTrigger = true;
        GameObject::Create("Coating", d->transform())->AddComponent<MeshRenderer>();
        GameObject* slider = GameObject::Create("Slider", d->transform());
        GameObject::Create("Back", slider->transform());
        // The fill is the second child of the slider and starts empty.
        GameObject::Create("Fill", slider->transform())->AddComponent<Image>()->fillAmount = 0;
        GameObject::Create("CleanEffect", d->transform());
        dish = d->AddComponent<DirtyObjectController>();
        dish->cleaningCount = 2;
        dish->dirtType = DirtyObjectController::DirtType::alpha;
        dish->slider = slider;
        dish->bandSpeed = std::make_shared<FloatVariable>("bandSpeed");

        GameObject* end = GameObject::Create("LevelEnd");
        end->AddComponent<EndGameManager>();
        // A child of the object with the EndGameManager, which makes it part of the level's end.
        GameObject* o = GameObject::Create("EndObstacle", end->transform());
        o->SetTag("Obstacle");
        o->transform()->SetPosition(Vec3{0, 0.5f, 95});
        o->AddComponent<BoxCollider>()->isTrigger = true;
        o->GetComponent<BoxCollider>()->size = Vec3{4, 3, 1};
        endObstacle = o->AddComponent<ObstacleController>();
        // High enough for the obstacle to be standing when the player gets there, so that the
        // touch completes the level; the test asks just that some health is gone.
        endObstacle->maxHealth = 1000;
    }

    // Runs until `done` holds or `seconds` pass; answers whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each frame and once more after the last one. A time
        // shorter than a frame runs nothing and still gives an answer.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    Ref<PlayerController> player;
    Ref<KnifeController> knife;
    Ref<UnCuttableSoapController> block;
    Ref<DirtyObjectController> dish;
    Ref<ObstacleController> endObstacle;
    MachineRig rig;
};

TEST_F(RunnerLevelChainTest, TheRoadOfARunnerLevel) {
    int inMachine = 0, shootStarts = 0, completed = 0;
    Build();
    // The listeners are added before the first wait, so no arrival is missed. They write to locals
    // of this test by reference.
    SoapChildController::OnSoapInMachine.Add(nullptr, [&] { ++inMachine; });
    PlayerController::OnShootStart.Add(nullptr, [&](GameObject*, GameObject*, int) { ++shootStarts; });
    GameController::OnLevelCompleted.Add(nullptr, [&] { ++completed; });

    // Knives cut the first layer of the bar; the pieces reach the machine and fill the cup.
    ASSERT_TRUE(RunUntil([&] { return inMachine >= 6; }, 8.f)) << inMachine << " pieces reached the machine";
    // One sound for the whole layer, not one for each of its six pieces.
    EXPECT_EQ(1, cutSoap->plays);
    // Five arrivals give 0.45 and six give 0.46, so passing 0.455 means that the sixth has been
    // counted. The wait is needed because the cup gains its share a little after the piece
    // arrives.
    ASSERT_TRUE(RunUntil([&] { return rig.sync->cupValue > 0.455f; }, 1.f));
    EXPECT_NEAR(0.46f, rig.sync->cupValue, 1e-4f);
    RunFor(0.1f);  // the counter follows 0.05 s after each arrival
    // The gain of 0.06 over the starting 0.4, times 300, is 18.
    EXPECT_EQ("18 lbs", TextOf(rig.cup->counterText->gameObject()));

    // At the machine the player takes the cup and pours over the middle pit.
    ASSERT_TRUE(RunUntil([&] { return player->isMiniGame; }, 8.f));
    EXPECT_TRUE(rig.machine->miniGameStarted);
    // Filling up must come before the cup runs dry, since an empty shelf would later be given a
    // default dispenser and hide that pouring failed.
    ASSERT_TRUE(RunUntil([&] { return rig.ShelfCount() >= 1; }, 8.f)) << "a dispenser filled up";
    ASSERT_TRUE(RunUntil([&] { return player->isMiniGameCupRunOut; }, 8.f));
    // The end gate ends the mini-game; the shelf's dispensers go onto the player and start shooting.
    ASSERT_TRUE(RunUntil([&] { return shootStarts >= 1; }, 6.f));
    EXPECT_TRUE(rig.machine->isMiniGameEnd);
    // The dispensers are moved to the player and not copied, so the shelf is empty once shooting
    // starts.
    EXPECT_EQ(rig.ShelfCount(), 0);
    EXPECT_GE(player->dispensers->transform()->childCount(), 1);

    // Its shooter cleans the plate and wears the end-game obstacle down; touching it completes the level.
    ASSERT_TRUE(RunUntil([&] { return dish->cleaned; }, 8.f));
    ASSERT_TRUE(RunUntil([&] { return completed > 0; }, 12.f));
    EXPECT_LT(endObstacle->currentHealth, 1000.f);
    // Further contact with the obstacle must not complete the level again, or the saved level
    // would move on by more than one.
    EXPECT_EQ(1, completed);
    EXPECT_EQ(2, prefs().GetInt(Data::Level));
    // The plate count is saved later than the level, so it is read after a further second.
    RunFor(1.f);
    EXPECT_EQ(1, prefs().GetInt(Data::PlateCount));
}

}  // namespace
}  // namespace suds::test
