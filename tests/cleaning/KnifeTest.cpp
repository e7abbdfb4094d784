// Knives and soap: the stroke and its collider window, the upgrades, cut levels of the soap blocks, the cut
// itself (sound once per bar, gate soap), route building along the pipe and the flight of a cut piece.
#include <algorithm>
#include <limits>

#include "cleaning/CleaningFixture.h"
#include "cleaning/KnifeAnimController.h"
#include "cleaning/KnifeController.h"
#include "cleaning/PipeChildController.h"
#include "cleaning/SoapChildController.h"
#include "cleaning/SoapController.h"
#include "cleaning/SoapParentController.h"
#include "cleaning/UnCuttableSoapController.h"
#include "core/Data.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "runner/NormalGateController.h"
#include "runner/PlayerController.h"
#include "ui/CutRateUpgradeController.h"
#include "ui/KnifeLevelIncrementalController.h"

namespace suds::test {
namespace {

// A bar template of `layers` layers with `pieces` pieces each, under an inactive holder.
GameObject* BarTemplate(int layers, int pieces) {
    GameObject* holder = GameObject::Create("Templates");
    GameObject* bar = GameObject::Create("Bar", holder->transform());
    bar->AddComponent<SoapController>();
    for (int l = 0; l < layers; ++l) {
        GameObject* layer = GameObject::Create("Soap_" + std::to_string(l), bar->transform());
        for (int p = 0; p < pieces; ++p) {
            GameObject* piece = GameObject::Create("Piece", layer->transform());
            piece->SetTag("Soap");
            // Pieces of size 0.25 stand on a 0.3 grid, so 0.05 stays free between neighbours.
            // Piece 1 of layer 2, for example, sits at (0.3, 0.6, 0).
            piece->transform()->SetLocalPosition(
                Vec3{0.3f * static_cast<float>(p), 0.3f * static_cast<float>(l), 0});
            piece->transform()->SetLocalScale(Vec3{0.25f, 0.25f, 0.25f});
            piece->AddComponent<BoxCollider>();
            auto* rb = piece->AddComponent<Rigidbody>();
            // Kinematic pieces hold their place in the bar. The cut test relies on this start
            // state, because it reads a cleared flag as proof of the cut.
            rb->isKinematic = true;
            piece->AddComponent<SoapChildController>();
        }
    }
    // Only the holder is switched off. The bar keeps its own active flag, so nothing but this
    // parent holds it inactive.
    holder->SetActive(false);
    return bar;
}

class KnifeTest : public CleaningFixture {
protected:
    // "Player Parent" at the origin with the player and its knives (two variants); a machine-less pipe
    // stand-in; soap blocks are added by `more`.
    void Build(const std::function<void()>& more = [] {}) {
        // `more` runs in the same callback as the player setup, after the knife has been added.
        // Refs that it fills are read by the tests only once Build has returned.
        Open([this, more] {
            GameObject* parent = GameObject::Create("Player Parent");
            GameObject* p = GameObject::Create("Player", parent->transform());
            player = p->AddComponent<PlayerController>();
            player->playerSpeed = std::make_shared<FloatVariable>("playerSpeed");
            player->soapColors = {Color::White(), Color::Blue(), Color::Green()};
            GameObject* k = GameObject::Create("Knives", p->transform());
            k->transform()->SetLocalPosition(Vec3{0, 1.8f, 0});
            auto* body = k->AddComponent<Rigidbody>();
            body->isKinematic = true;
            body->useGravity = false;
            // The variants become children 0 and 1 of Knives, and their order is the knife index.
            // Their colliders start disabled, so one that is found enabled later was switched on
            // by the knife's own code.
            for (int i = 0; i < 2; ++i) {
                GameObject* v = GameObject::Create("Knife" + std::to_string(i), k->transform());
                v->AddComponent<Animator>();
                v->AddComponent<BoxCollider>()->SetEnabled(false);
                v->AddComponent<KnifeAnimController>();
            }
            // Added after the variants, so that the controller finds its children in place from
            // the moment it exists.
            knife = k->AddComponent<KnifeController>();
            more();
        });
    }
    // Read through the knife on each call, because the reference moves to another variant when the
    // knife level goes up.
    Collider* KnifeCollider() const { return knife->collider.Get(); }
    // A collision of the knife with `piece`.
    void Touch(GameObject* piece) {
        // Calls the handler directly instead of going through physics, so the piece need not be
        // near the knife and the collider need not be in its active window. Only the two fields
        // set here are filled in.
        Collision c;
        c.gameObject = piece;
        c.collider = piece->GetComponent<Collider>();
        knife->OnCollisionEnter(c);
    }
    // An uncut block of `layers` layers at z `z`, `index` siblings before it.
    UnCuttableSoapController* Block(float z, int layers, int index = 0, Transform* parent = nullptr) {
        GameObject* spot = parent ? parent->gameObject() : GameObject::Create("Spot");
        // Counting starts at the children already there, so `index` is the total number of
        // siblings before the block, not the number to add. With two children present and index 3,
        // one filler is created; with index 1, none is, and the block lands at place 2.
        for (int i = spot->transform()->childCount(); i < index; ++i)
            GameObject::Create("Other", spot->transform());
        GameObject* b = GameObject::Create("Block", spot->transform());
        b->transform()->SetPosition(Vec3{0, 0, z});
        b->AddComponent<MeshRenderer>();
        auto* block = b->AddComponent<UnCuttableSoapController>();
        block->cuttableSoap = BarTemplate(layers, 2);
        return block;
    }
    static std::vector<bool> CuttableLayers(const UnCuttableSoapController* block) {
        std::vector<bool> out;
        // Works only after the block has been activated: Block creates it without children, and
        // the bar becomes child 0 on activation. The first piece of a layer stands for the whole
        // layer.
        Transform* bar = block->transform()->GetChild(0);
        for (Transform* layer : bar->children())
            out.push_back(layer->GetChild(0)->gameObject()->GetComponent<SoapChildController>()->canCuttable);
        return out;
    }
    // Moves the parent to an absolute z, so the player and its knives go along and their local
    // positions stay as they were. The knife's stroke, measured in local y, is not disturbed.
    void MovePlayerTo(float z) { player->transform()->parent()->SetPosition(Vec3{0, 0, z}); }

    Ref<PlayerController> player;
    Ref<KnifeController> knife;
};

TEST_F(KnifeTest, AStrokeLastsThreePointTwoSecondsWithTheColliderOnForTheFirstOnePointSix) {
    Build();
    Frames(1);  // the first gameplay frame raises OnGameStarted
    ASSERT_TRUE(KnifeCollider());
    // Times (from the start of the descent) at which the collider switched.
    std::vector<float> switches;
    bool was = KnifeCollider()->enabled();
    ASSERT_TRUE(was) << "the descent starts at once";
    // The lowest point starts at 10, well above the resting height of 1.8, so the first frame
    // already replaces it.
    float t = 0, lowestY = 10;
    while (t < 6.f) {
        Frames(1);
        t += kFrame;
        lowestY = std::min(lowestY, knife->transform()->localPosition().y);
        // Each change is stamped after its frame has run, and a change can only show on a frame
        // boundary. That is why the expected times below allow two frames of slack.
        if (KnifeCollider()->enabled() != was) {
            was = !was;
            switches.push_back(t);
        }
    }
    // The collider is on for 0.6 + 1 = 1.6 s and off for another 0.6 + 1 = 1.6 s, which gives
    // switches at 1.6, 3.2 and 4.8. The next would come at 6.4, after the loop has ended, hence
    // exactly three.
    ASSERT_EQ(3u, switches.size());
    EXPECT_NEAR(1.6f, switches[0], 2 * kFrame) << "up after 0.6 s down and 1 s down";
    EXPECT_NEAR(3.2f, switches[1], 2 * kFrame) << "the next stroke after 0.6 s up and 1 s pause";
    EXPECT_NEAR(4.8f, switches[2], 2 * kFrame);
    EXPECT_NEAR(1.5f, lowestY, 1e-3f);
    // The second stroke starts at 3.2, turns upward at 4.8 and is back up at 5.4. Its pause lasts
    // until 6.4, so 6 s falls inside it.
    EXPECT_FALSE(knife->anim->GetBool("knife")) << "at 6 s the second stroke is in its pause";
}

TEST_F(KnifeTest, ALevelStartsWithTheCutRateOfTheStoredUpgradeLevel) {
    struct Case {
        int stored;
        float stroke;
    };
    // The expected values fit 0.05 s off per level above the first: level 8 gives 1 - 7 * 0.05 =
    // 0.65. Level 40 would give 1 - 39 * 0.05 = -0.95 and is held at the floor of 0.15.
    for (const Case c : {Case{1, 1.f}, Case{8, 0.65f}, Case{40, 0.15f}}) {
        SCOPED_TRACE(c.stored);
        // Must be stored before Build, since the rate is taken over when the level starts.
        prefs().SetInt(PlayerController::kCutRateLevelKey, c.stored);
        Build();
        Frames(1);
        EXPECT_FLOAT_EQ(c.stroke, knife->fireRate);
    }
}

TEST_F(KnifeTest, UpgradesOfRateLengthAndArea) {
    Build();
    Frames(1);
    PlayerController::OnCutRateUpgraded.Raise(0.5f);
    EXPECT_FLOAT_EQ(0.5f, knife->fireRate);
    // The amount is subtracted: 1 - 0.5 gave 0.5, and a second 0.5 would reach 0, so the floor of
    // 0.15 takes over.
    PlayerController::OnCutRateUpgraded.Raise(0.5f);
    EXPECT_FLOAT_EQ(0.15f, knife->fireRate) << "never below 0.15";
    CutRateUpgradeController::OnCutRateIncrementalUpgraded.Raise();
    EXPECT_FLOAT_EQ(0.15f, knife->fireRate);
    // Three raises have happened by now, yet the count is one: the two gate upgrades before the
    // incremental one add no play of their own.
    EXPECT_EQ(1, upgrade->plays);
    PlayerController::OnCutRateUpgraded.Raise(-2.f);
    EXPECT_FLOAT_EQ(2.15f, knife->fireRate) << "a debuff has no upper bound";
    // One incremental step takes 0.05, from 2.15 to 2.1. The same step had no visible effect above
    // because the rate already stood on its floor.
    CutRateUpgradeController::OnCutRateIncrementalUpgraded.Raise();
    EXPECT_FLOAT_EQ(2.1f, knife->fireRate);

    PlayerController::OnCutLengthUpgraded.Raise(0.25f);
    EXPECT_FLOAT_EQ(1.25f, knife->horizontalWaitTime);

    Transform* variant = knife->transform()->GetChild(0);
    PlayerController::OnCutAreaUpgraded.Raise(0.2f);
    // The area grows over time rather than at once, so the test runs 1.1 s before it reads the
    // final scale. The growth lands on the variant, not on the Knives object.
    RunFor(1.1f);
    EXPECT_NEAR(1.2f, variant->localScale().x, 1e-4f);
    // Back to size 1, so that the next upgrade would lead to 1.5 and the result of 1.4 shows the
    // cap at work.
    variant->SetLocalScale(math::kOne);
    PlayerController::OnCutAreaUpgraded.Raise(0.5f);
    RunFor(1.1f);
    EXPECT_TRUE(Near(Vec3{1.4f, 1.4f, 1.4f}, variant->localScale())) << "capped at 1.4";
}

TEST_F(KnifeTest, KnifeLevelUpgradeSwitchesVariantsUntilTheLast) {
    Build();
    Frames(1);
    int upgraded = 0;
    KnifeController::OnKnifeUpgraded.Add(nullptr, [&] { ++upgraded; });
    EXPECT_TRUE(knife->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(knife->transform()->GetChild(1)->gameObject()->activeSelf());
    knife->OnKnifeLevelUpgraded();
    EXPECT_EQ(1, knife->knifeIndex);
    EXPECT_EQ(1, prefs().GetInt(Data::KnifeIndex));
    EXPECT_FALSE(knife->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(knife->transform()->GetChild(1)->gameObject()->activeSelf());
    // The collider reference has to follow the visible variant. Otherwise the strokes would keep
    // switching the collider of the hidden knife.
    EXPECT_EQ(knife->transform()->GetChild(1)->gameObject(), knife->collider->gameObject());
    EXPECT_EQ(1, upgraded);
    // With two variants, index 1 is the last one. A further upgrade changes neither the index nor
    // the event count, so listeners hear only of real switches.
    knife->OnKnifeLevelUpgraded();
    EXPECT_EQ(1, knife->knifeIndex);
    EXPECT_EQ(1, upgraded) << "the last variant stays, no event";
}

TEST_F(KnifeTest, ABadSavedKnifeIndexFallsBackToTheFirstVariant) {
    // The rig has two variants, so 0 and 1 are the usable indices. The value 7 must be logged and
    // replaced before the knife looks up its collider, or there would be none to find.
    prefs().SetInt(Data::KnifeIndex, 7);
    Build();
    Frames(1);
    EXPECT_TRUE(Logged("saved knife index 7"));
    EXPECT_EQ(0, knife->knifeIndex);
    EXPECT_TRUE(knife->collider);
}

TEST_F(KnifeTest, CutLevelsFollowTheDistanceToTheKnifeAndTheCutPowerGates) {
    struct Case {
        int knifeIndex;
        int soapIndex;
        int cutLevel;
        std::vector<bool> cuttable;
    };
    // The expected level is the distance between knife and soap index plus one: knife 0 and soap 2
    // give 2 + 1 = 3, knife 3 and soap 0 give 4. The lowest layers up to that level are cuttable.
    // Index 3 counts in full for the block although the rig has only two knife variants.
    const Case cases[] = {{0, 0, 1, {true, false, false, false}},
                          {0, 2, 3, {true, true, true, false}},
                          {3, 0, 4, {true, true, true, true}},
                          // A damaged stored knife reads as the first one instead of overflowing.
                          {std::numeric_limits<int>::min(), 2, 3, {true, true, true, false}},
                          {std::numeric_limits<int>::max(), 0, 1, {true, false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knifeIndex);
        prefs().SetInt(Data::KnifeIndex, c.knifeIndex);
        Ref<UnCuttableSoapController> block;
        Build([&] { block = Block(5, 4, c.soapIndex); });
        Frames(2);
        // The level is settled before the bar appears; the block is still 5 units ahead at this
        // point.
        EXPECT_EQ(c.cutLevel, block->cutLevel);
        // Brings the player to 1.5 units from the block at z 5, inside the 2 units at which it
        // turns into a bar.
        MovePlayerTo(3.5f);
        Frames(2);
        ASSERT_TRUE(block->isActivated);
        EXPECT_EQ(c.cuttable, CuttableLayers(block.Get()));
    }
}

TEST_F(KnifeTest, CutPowerIsTruncatedAndKnifeUpgradesAccumulate) {
    Ref<UnCuttableSoapController> block;
    Build([&] { block = Block(5, 4, 1); });
    Frames(2);
    // Knife 0 and soap 1 are one apart, and one is added, which makes 2.
    EXPECT_EQ(2, block->cutLevel);
    MovePlayerTo(3.5f);
    Frames(2);
    PlayerController::OnCutPowerUpgraded.Raise(0.9f);
    EXPECT_EQ(2, block->cutLevel) << "0.9 adds nothing";
    PlayerController::OnCutPowerUpgraded.Raise(1.5f);
    EXPECT_EQ(3, block->cutLevel);
    // The bar was already standing when the power rose, so the upgrade has to reach existing
    // pieces as well as the stored level.
    EXPECT_EQ((std::vector<bool>{true, true, true, false}), CuttableLayers(block.Get()));
    // The event carries no index, so the new knife must be in the prefs before it is raised.
    prefs().SetInt(Data::KnifeIndex, 3);
    KnifeController::OnKnifeUpgraded.Raise();
    // Knife 3 and soap 1 are 2 apart, and 3 + 2 = 5. Working the level out afresh would give 3 and
    // lose the gate's bonus. Level 5 exceeds the four layers, which then are all cuttable.
    EXPECT_EQ(5, block->cutLevel) << "the new distance is added again";
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), CuttableLayers(block.Get()));
}

TEST_F(KnifeTest, BlocksTurnIntoBarsTwoUnitsAheadAndGoSixUnitsBehind) {
    Ref<UnCuttableSoapController> block;
    Build([&] { block = Block(10, 2); });
    Frames(2);
    // The block at z 10 is 2.1 units ahead here and 1.9 after the next move, so the two steps
    // enclose the limit of 2.
    MovePlayerTo(7.9f);
    Frames(1);
    EXPECT_FALSE(block->isActivated);
    MovePlayerTo(8.1f);
    Frames(1);
    ASSERT_TRUE(block->isActivated);
    // Only the renderer goes off. The block object must stay active, because the bar is its child
    // and would vanish with it.
    EXPECT_FALSE(block->GetComponent<MeshRenderer>()->enabled());
    Transform* bar = block->transform()->GetChild(0);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_TRUE(Near(Vec3{0, 0, 10}, bar->position()));
    EXPECT_TRUE(bar->gameObject()->GetComponent<SoapController>());
    // The player is 5.9 units past the block here and 6.1 after the next move, one step on each
    // side of the limit of 6.
    MovePlayerTo(15.9f);
    Frames(1);
    EXPECT_TRUE(block->gameObject()->activeSelf());
    MovePlayerTo(16.1f);
    Frames(1);
    EXPECT_FALSE(block->gameObject()->activeSelf());
}

TEST_F(KnifeTest, ACutPopsThePieceOutPlaysTheSoundOncePerBarAndTellsTheGate) {
    Ref<UnCuttableSoapController> block;
    Ref<GameObject> gate;
    Build([&] {
        // A soap gate holds the bar as its fourth ancestor: gate / holder / spot / block / bar.
        gate = GameObject::Create("Gate");
        gate->AddComponent<NormalGateController>();
        GameObject* holder = GameObject::Create("Holder", gate->transform());
        GameObject* spot = GameObject::Create("Spot", holder->transform());
        // At z 1 the block is within 2 units of the player from the start, so it is activated
        // without any move. It is the first child of its spot, which gives cut level 1: layer 0
        // can be cut and layer 1 cannot.
        block = Block(1, 2, 0, spot->transform());
    });
    Frames(3);
    ASSERT_TRUE(block->isActivated);
    const float before = gate->GetComponent<NormalGateController>()->BuffAmount;
    std::vector<GameObject*> gates;
    KnifeController::OnGateSoapCut.Add(nullptr, [&](GameObject* g) { gates.push_back(g); });
    Transform* layer0 = block->transform()->GetChild(0)->GetChild(0);
    GameObject* a = layer0->GetChild(0)->gameObject();
    GameObject* b = layer0->GetChild(1)->gameObject();
    GameObject* uncuttable = block->transform()->GetChild(0)->GetChild(1)->GetChild(0)->gameObject();
    // Four touches make two cuts. The repeated touch of `a` and the touch of the upper layer must
    // leave sound, event, gate amount and vibration alone.
    Touch(a);
    Touch(a);  // already detected
    Touch(b);
    Touch(uncuttable);
    auto* piece = a->GetComponent<SoapChildController>();
    EXPECT_TRUE(piece->isDetected);
    EXPECT_FALSE(piece->canCuttable);
    // The cut releases the piece to physics; while kinematic it could not be pushed out of the
    // bar.
    EXPECT_FALSE(a->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(uncuttable->GetComponent<SoapChildController>()->isDetected);
    EXPECT_EQ(1, cutSoap->plays) << "one sound per bar";
    ASSERT_EQ(2u, gates.size());
    EXPECT_EQ(gate.Get(), gates[0]);
    EXPECT_FLOAT_EQ(before + 2, gate->GetComponent<NormalGateController>()->BuffAmount)
        << "the soap gate grows by one per cut piece";
    const auto& played = services.haptics.played;
    EXPECT_EQ(2, std::count(played.begin(), played.end(), platform::Haptic::MediumImpact))
        << "each cut vibrates";
}

TEST_F(KnifeTest, OnlySoapIsCut) {
    Build();
    Frames(1);
    GameObject* rock = GameObject::Create("Rock");
    rock->AddComponent<BoxCollider>();
    // The piece is marked cuttable on purpose, so the missing "Soap" tag is the one thing that can
    // keep it whole.
    rock->AddComponent<SoapChildController>()->SetCuttable();
    Touch(rock);
    EXPECT_FALSE(rock->GetComponent<SoapChildController>()->isDetected);
    GameObject* volume = GameObject::Create("Volume");
    auto* box = volume->AddComponent<BoxCollider>();
    knife->OnTriggerEnter(*box);
    EXPECT_TRUE(Logged("Volume Trigger Detected"));
}

class RouteTest : public KnifeTest {
protected:
    // A segment with bones of the given scales (false: collapsed).
    GameObject* Segment(const std::string& name, Transform* parent, std::vector<bool> visible) {
        GameObject* seg = GameObject::Create(name, parent);
        auto* part = seg->AddComponent<PipeChildController>();
        for (size_t i = 0; i < visible.size(); ++i) {
            GameObject* bone = GameObject::Create(name + "Bone" + std::to_string(i), seg->transform());
            // Bones stand one unit apart along local z, so the place where a piece ends tells
            // which bone was last.
            bone->transform()->SetLocalPosition(Vec3{0, 0, static_cast<float>(i)});
            if (!visible[i]) bone->transform()->SetLocalScale(math::kZero);
            // Collapsed bones are listed too, so leaving them out is up to the route building and
            // not to this helper.
            part->pipeBones.emplace_back(bone);
        }
        return seg;
    }
    std::vector<std::string> Names(const std::vector<Ref<GameObject>>& route) {
        std::vector<std::string> out;
        // An empty entry turns into the text "null", so a broken route shows up in the comparison
        // instead of crashing the test.
        for (auto& r : route) out.push_back(r ? r->name() : "null");
        return out;
    }
};

TEST_F(RouteTest, RouteTakesTheHeadThenTheOtherSegmentsFromLastToFirstSkippingCollapsedBones) {
    Build();
    Frames(1);
    GameObject* pipe = GameObject::Create("Pipe");
    Segment("A", pipe->transform(), {true, false});
    Segment("B", pipe->transform(), {true, true});
    GameObject* head = Segment("H", nullptr, {false, true});
    // Start hangs under the head but is not among its bones, so it enters the route just once, as
    // the first stop.
    GameObject* start = GameObject::Create("Start", head->transform());
    knife->pipeController = pipe;
    knife->pipeHead = head;
    knife->pipeStartPosition = start;
    // The segments are taken backwards, B before A, while the bones inside each keep their order:
    // BBone0 comes before BBone1. HBone0 and ABone1 are collapsed and drop out.
    EXPECT_EQ((std::vector<std::string>{"Start", "HBone1", "BBone0", "BBone1", "ABone0"}),
              Names(knife->BuildRoute()));
}

TEST_F(RouteTest, ACutPieceFliesAlongTheRouteIntoTheMachine) {
    Build();
    Frames(1);
    GameObject* pipe = GameObject::Create("Pipe");
    pipe->transform()->SetPosition(Vec3{-3, 0, 5});
    Segment("A", pipe->transform(), {true, true});
    GameObject* head = Segment("H", nullptr, {true});
    GameObject* start = GameObject::Create("Start", head->transform());
    GameObject::Create("Entry", start->transform())->transform()->SetPosition(Vec3{-3, 1, 0});
    GameObject* connection = GameObject::Create("Connection");
    connection->transform()->SetPosition(Vec3{-3.5f, 2, 0});
    knife->pipeController = pipe;
    knife->pipeHead = head;
    knife->pipeStartPosition = start;
    knife->pipeConnection = connection;
    int inMachine = 0;
    SoapChildController::OnSoapInMachine.Add(nullptr, [&] { ++inMachine; });
    GameObject* piece = GameObject::Create("Piece");
    // Without gravity, the piece moves before the catch only through what the hit gives it.
    piece->AddComponent<Rigidbody>()->useGravity = false;
    auto* soap = piece->AddComponent<SoapChildController>();
    // The hit comes first because it sets the piece loose; the check for a kinematic body after
    // 0.5 s means something only if it was free before.
    soap->HitByKnife();
    knife->SoapMovement(soap);
    RunFor(0.5f);
    EXPECT_TRUE(piece->GetComponent<Rigidbody>()->isKinematic) << "caught again after 0.35 s";
    EXPECT_EQ(0, inMachine);
    RunFor(0.3f);
    EXPECT_EQ(1, inMachine);
    EXPECT_NEAR(0.75f, piece->transform()->localScale().x, 1e-3f);
    EXPECT_FALSE(piece->activeSelf());
    // The pipe stands at (-3, 0, 5) and bone 1 is one unit further along z, which gives (-3, 0,
    // 6). The connection at x -3.5 is not used, since no bone here is collapsed or lies to the
    // left of it.
    EXPECT_TRUE(Near(Vec3{-3, 0, 6}, piece->transform()->position())) << "at the last bone, A's second";
    // Runs on past the arrival to show that one piece is reported a single time.
    RunFor(0.5f);
    EXPECT_EQ(1, inMachine);
}

TEST_F(RouteTest, RouteTargets) {
    Build();
    Frames(1);
    GameObject* connection = GameObject::Create("Connection");
    connection->transform()->SetPosition(Vec3{-4, 2, 0});
    GameObject* bone = GameObject::Create("Bone");
    struct Case {
        Vec3 at;
        bool collapsed;
        bool toConnection;
    };
    // A visible bone at x -3, right of the connection at -4, keeps its own position. A collapsed
    // bone is replaced by the connection wherever it lies, and so is a visible one at -6, beyond
    // the connection.
    const Case cases[] = {{{-3, 0, 1}, false, false},
                          {{-3, 0, 1}, true, true},
                          {{-6, 0, 1}, false, true},
                          {{-6, 0, 1}, true, true}};
    for (const Case& c : cases) {
        bone->transform()->SetPosition(c.at);
        bone->transform()->SetLocalScale(c.collapsed ? math::kZero : math::kOne);
        Vec3 expected = c.toConnection ? Vec3{-4, 2, 0} : c.at;
        EXPECT_TRUE(Near(expected, SoapChildController::RouteTarget(bone, connection)));
    }
    connection->transform()->SetPosition(Vec3{-7, 2, 0});
    bone->transform()->SetLocalScale(math::kOne);
    bone->transform()->SetPosition(Vec3{-6, 0, 1});
    EXPECT_TRUE(Near(Vec3{-6, 0, 1}, SoapChildController::RouteTarget(bone, connection)))
        << "far left, but the connection lies further left";
}

TEST_F(RouteTest, ARouteOfCollapsedBonesEndsAtOnce) {
    Build();
    Frames(1);
    GameObject* head = Segment("H", nullptr, {false, false});
    GameObject* start = GameObject::Create("Start", head->transform());
    start->transform()->SetLocalScale(math::kZero);
    GameObject::Create("Entry", start->transform());
    GameObject* connection = GameObject::Create("Connection");
    connection->transform()->SetPosition(Vec3{-3.5f, 2, 0});
    knife->pipeHead = head;
    knife->pipeStartPosition = start;
    knife->pipeConnection = connection;
    // The start is kept although its scale is zero; the skipping applies to the bones after it. A
    // route therefore still has one stop to end at.
    ASSERT_EQ(1u, knife->BuildRoute().size());
    int inMachine = 0;
    SoapChildController::OnSoapInMachine.Add(nullptr, [&] { ++inMachine; });
    GameObject* piece = GameObject::Create("Piece");
    auto* soap = piece->AddComponent<SoapChildController>();
    // This piece has no Rigidbody and was not hit first, so the flight must also cope with a piece
    // that has no body to catch.
    knife->SoapMovement(soap);
    RunFor(0.7f);
    EXPECT_EQ(1, inMachine);
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_TRUE(Near(Vec3{-3.5f, 2, 0}, piece->transform()->position()))
        << "a collapsed start sends it to the connection";
}

TEST_F(KnifeTest, TheAnimationMarkHoldsEveryKnifeForTheDownTime) {
    Build();
    Frames(1);
    KnifeAnimController::OnWait.Raise();
    EXPECT_FLOAT_EQ(0.f, knife->anim->GetFloat("speed"));
    // The hold matches the 0.6 + 1 = 1.6 s of the downward half of a stroke: still stopped at 1.5
    // s, running again at 1.7 s.
    RunFor(1.5f);
    EXPECT_FLOAT_EQ(0.f, knife->anim->GetFloat("speed"));
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(1.f, knife->anim->GetFloat("speed"));
}

TEST_F(KnifeTest, SoapParentShowsTheVariantOfTheSavedSoapIndex) {
    prefs().SetInt(Data::SoapIndex, 1);
    Ref<SoapParentController> parent;
    Build([&] {
        GameObject* p = GameObject::Create("SoapVariants");
        for (int i = 0; i < 3; ++i) GameObject::Create("Variant" + std::to_string(i), p->transform());
        parent = p->AddComponent<SoapParentController>();
    });
    Frames(1);
    // Reads the children anew on each call, so the same helper serves before and after every
    // change.
    auto active = [&] {
        std::vector<bool> out;
        for (Transform* t : parent->transform()->children()) out.push_back(t->gameObject()->activeSelf());
        return out;
    };
    EXPECT_EQ((std::vector<bool>{false, true, false}), active());
    prefs().SetInt(Data::SoapIndex, 2);
    PlayerController::OnSoapUpraded.Raise(Color::White(), 2);
    EXPECT_EQ((std::vector<bool>{false, false, true}), active());
    // With three variants the last index is 2. An index of 9 hides them all and is logged, rather
    // than leaving the previous variant on show.
    prefs().SetInt(Data::SoapIndex, 9);
    PlayerController::OnSoapUpraded.Raise(Color::White(), 9);
    EXPECT_EQ((std::vector<bool>{false, false, false}), active());
    EXPECT_TRUE(Logged("soap variant"));
}

}  // namespace
}  // namespace suds::test
