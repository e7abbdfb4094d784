// Merge gate: buying onto the bench, dragging between holders, merging, the ray vote and the hover looks.
#include <gtest/gtest.h>

#include "MergeFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/TextLabel.h"
#include "engine/util/SplineFollower.h"
#include "engine/util/SplinePath.h"
#include "merge/AddGateUpgradeButtonController.h"
#include "merge/GateRunController.h"
#include "merge/HolderController.h"
#include "merge/MergeAreaController.h"
#include "merge/MergeGateController.h"
#include "merge/MergeGateGameController.h"

namespace suds::test {
namespace {

class MergeGateBoard : public MergeFixture {
protected:
    void Build(int benchCount = 3) {
        LoadScene("Gates", [this, benchCount](Scene&) {
            BuildCommon();
            AddController<MergeGateGameController>();
            for (int i = 0; i < benchCount; ++i)
                bench.push_back(MakeHolder("Bench " + std::to_string(i), Vec3(-3.f + 3.f * i, -3, 0),
                                           HolderController::mergeArea));
            inGame.push_back(MakeHolder("Place 0", Vec3(-2.5f, 3, 0), HolderController::inGame));
            inGame.push_back(MakeHolder("Place 1", Vec3(2.5f, 3, 0), HolderController::inGame));
            GameObject* templates = GameObject::Create("Templates");
            templates->SetActive(false);
            GameObject* gate = MakeGateTemplate(templates->transform());
            auto* area = GameObject::Create("MergeArea")->AddComponent<MergeAreaController>();
            area->objectPrefab = gate;
            buy = AddButton<AddGateUpgradeButtonController>("BuyGate", Upgrade("Gate", 10));
            // The run: a follower on a road from before the places to past them.
            GameObject* road = GameObject::Create("Road");
            auto* path = road->AddComponent<SplinePath>();
            path->SetPoints({Vec3(0, 3, -2), Vec3(0, 3, 0), Vec3(0, 3, 2)});
            GameObject* runner = GameObject::Create("Runner");
            auto* follower = runner->AddComponent<SplineFollower>();
            follower->spline = path;
            GameObject* runObj = GameObject::Create("GateRun");
            runObj->SetActive(false);
            run = runObj->AddComponent<GateRunController>();
            run->runner = follower;
            run->runSpeed = 8;
            run->gatePay = {5, 12, 30, 70, 160};
            run->winPay = 100;
            run->roundUpgrades = {buy->upgradeVar};
            runObj->SetActive(true);
        });
        Frames(1);
    }

    HolderController* MakeHolder(const std::string& name, Vec3 at, HolderController::HolderType type) {
        GameObject* h = CreatePrimitive(name, PrimitiveMesh::Cube, at, Vec3(1), HolderController::kIdleColor);
        h->SetTag(HolderController::kTag);
        h->AddComponent<BoxCollider>()->size = Vec3(2, 2, 1);
        h->GetComponent<MeshRenderer>()->material()->SetTexture(HolderController::kTextureProperty, "tiles");
        auto* holder = h->AddComponent<HolderController>();
        holder->holderType = type;
        holder->gateScale = 1;
        return holder;
    }

    GameObject* MakeGateTemplate(Transform* parent) {
        GameObject* gate = GameObject::Create("Gate", parent);
        auto* ctrl = gate->AddComponent<MergeGateController>();
        GameObject* body =
            CreatePrimitive("Body", PrimitiveMesh::Cube, Vec3(0), Vec3(1), Color::White(), gate->transform());
        body->AddComponent<Outline>()->width = 0;
        GameObject* label = CreatePrimitive("Label", PrimitiveMesh::Quad, Vec3(0), Vec3(0.5f), Color::White(),
                                            gate->transform());
        label->AddComponent<TextLabel>();
        ctrl->gateMesh = body;
        ctrl->levelTextObject = label;
        for (int v = 0; v < 5; ++v) {
            ctrl->levelTextMaterials.push_back(std::make_shared<Material>("Label " + std::to_string(v)));
            ctrl->objectMaterials.push_back(Color{0.2f * v, 0.5f, 1 - 0.2f * v, 1});
        }
        return gate;
    }

    MergeAreaController* area() const { return MergeAreaController::instance.Get(); }
    MergeGateController* GateOn(HolderController* h) const { return h->GetCurrentObject(); }
    // Buys `n` gates and lets them settle.
    void BuyGates(int n) {
        for (int i = 0; i < n; ++i) {
            SetMoney(Money() + 10);
            buy->Upgrade();
            RunFor(0.3f);
        }
    }
    int GateCount() const {
        int n = 0;
        engine->ForEachObject([&](GameObject* o) {
            n += o->GetComponent<MergeGateController>() && o->activeInHierarchy() ? 1 : 0;
            return true;
        });
        return n;
    }
    Vec2 Pointer(HolderController* h) const { return ScreenOf(h->gameObject()); }

    std::vector<HolderController*> bench;
    std::vector<HolderController*> inGame;
    AddGateUpgradeButtonController* buy = nullptr;
    GateRunController* run = nullptr;
};

TEST_F(MergeGateBoard, ARunPaysThePlacedGatesByVersionAndWinsWhenItPaysTheGoal) {
    Build();
    BuyGates(3);
    Drag(Pointer(bench[0]), Pointer(inGame[0]));
    Drag(Pointer(bench[1]), Pointer(bench[2]));  // a version-two gate, then onto the road
    RunFor(0.3f);
    Drag(Pointer(bench[2]), Pointer(inGame[1]));
    RunFor(0.3f);
    ASSERT_EQ(run->PlacedPay(), 5 + 12);
    SetMoney(0);
    run->StartRun();
    EXPECT_TRUE(GateRunController::IsRunning());
    Drag(Pointer(inGame[0]), Pointer(bench[0]));  // the board stands still during a run
    EXPECT_NE(GateOn(inGame[0]), nullptr);
    RunFor(1.f);
    EXPECT_FALSE(run->running());
    EXPECT_FLOAT_EQ(Money(), 17);
    EXPECT_FALSE(PanelManager::IsPanelActive<LevelCompletedPanel>());
    EXPECT_EQ(prefs().GetString(MergeAreaController::kBoardKey, ""), "0,0,0,1,2");

    run->winPay = 17;
    run->StartRun();
    RunFor(1.f);
    EXPECT_TRUE(PanelManager::IsPanelActive<LevelCompletedPanel>());
    EXPECT_FLOAT_EQ(Money(), 34);
    EXPECT_EQ(prefs().GetInt("MergeGateBest", 0), 17);
    // The round is over: the next one starts on an empty board at the first price.
    EXPECT_EQ(prefs().GetString(MergeAreaController::kBoardKey, "x"), "");
    EXPECT_EQ(prefs().GetInt("GateLevel", 0), 1);
}

TEST_F(MergeGateBoard, TheStoredBoardComesBackOnItsHolders) {
    prefs().SetString(MergeAreaController::kBoardKey, "2,0,x,3,0");
    Build();
    RunFor(0.3f);
    ASSERT_NE(GateOn(bench[0]), nullptr);
    EXPECT_EQ(GateOn(bench[0])->GetAvailableVersion(), MergeGateController::two);
    EXPECT_EQ(GateOn(bench[2]), nullptr);
    EXPECT_TRUE(Logged("the stored board holds x"));
    ASSERT_NE(GateOn(inGame[0]), nullptr);
    EXPECT_EQ(GateOn(inGame[0])->GetAvailableVersion(), MergeGateController::three);
    EXPECT_EQ(prefs().GetString(MergeAreaController::kBoardKey, ""), "2,0,0,3,0");
}

TEST_F(MergeGateBoard, BuyingFillsTheBenchInOrderAndStopsWhenItIsFull) {
    Build();
    SetMoney(100);
    buy->CheckAvailability();
    EXPECT_TRUE(buy->button->interactable);
    buy->Upgrade();
    RunFor(0.3f);
    ASSERT_NE(GateOn(bench[0]), nullptr);
    EXPECT_EQ(GateOn(bench[0])->transform()->parent(), bench[0]->transform());
    EXPECT_TRUE(GateOn(bench[0])->isSelectable);
    EXPECT_TRUE(math::Approximately(GateOn(bench[0])->transform()->localScale(), Vec3(1)));
    EXPECT_FLOAT_EQ(Money(), 90);

    BuyGates(2);
    EXPECT_NE(GateOn(bench[2]), nullptr);
    EXPECT_EQ(GateOn(inGame[0]), nullptr);
    // Full bench: disabled whatever the money, and a purchase from code takes nothing.
    SetMoney(1000);
    buy->CheckAvailability();
    EXPECT_FALSE(buy->button->interactable);
    buy->Upgrade();
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(Money(), 1000);
    EXPECT_EQ(GateCount(), 3);
}

TEST_F(MergeGateBoard, DropsMoveToFreeHoldersAndGoBackOtherwise) {
    Build();
    BuyGates(1);
    MergeGateController* gate = GateOn(bench[0]);
    // Onto a free bench holder.
    Drag(Pointer(bench[0]), Pointer(bench[2]));
    RunFor(0.3f);
    EXPECT_EQ(GateOn(bench[2]), gate);
    EXPECT_EQ(GateOn(bench[0]), nullptr);
    EXPECT_TRUE(bench[0]->IsHolderAvailable());
    EXPECT_EQ(gate->transform()->parent(), bench[2]->transform());
    // Back onto the holder it came from counts as a free place.
    Drag(Pointer(bench[2]), Pointer(bench[2]));
    RunFor(0.3f);
    EXPECT_EQ(GateOn(bench[2]), gate);
    // Released over nothing: back to its holder.
    Drag(Pointer(bench[2]), Vec2(270, 480));
    RunFor(0.3f);
    EXPECT_EQ(GateOn(bench[2]), gate);
    EXPECT_TRUE(math::Approximately(gate->transform()->position(), bench[2]->transform()->position()));
    // A press and a release in the next frame, with no frame of holding: back as well.
    Tap(Pointer(bench[2]));
    RunFor(0.3f);
    EXPECT_EQ(GateOn(bench[2]), gate);
    EXPECT_TRUE(gate->isSelectable);
}

TEST_F(MergeGateBoard, EqualVersionsMergeAndUnequalOnesGoBack) {
    Build();
    BuyGates(3);
    // one + one: one gate of version two on the target, the dragged one gone, its holder free.
    Drag(Pointer(bench[0]), Pointer(bench[1]));
    RunFor(0.8f);
    ASSERT_NE(GateOn(bench[1]), nullptr);
    EXPECT_EQ(GateOn(bench[1])->GetAvailableVersion(), MergeGateController::two);
    EXPECT_EQ(GateOn(bench[0]), nullptr);
    EXPECT_EQ(GateCount(), 2);
    EXPECT_EQ(GateOn(bench[1])->levelTextObject->GetComponent<TextLabel>()->text, "2");
    // The freed place re-enables buying.
    SetMoney(100);
    buy->CheckAvailability();
    EXPECT_TRUE(buy->button->interactable);
    // two onto one: refused, back where it came from, both unchanged.
    MergeGateController* two = GateOn(bench[1]);
    MergeGateController* one = GateOn(bench[2]);
    Drag(Pointer(bench[1]), Pointer(bench[2]));
    RunFor(0.3f);
    EXPECT_EQ(GateOn(bench[1]), two);
    EXPECT_EQ(GateOn(bench[2]), one);
    EXPECT_EQ(two->GetAvailableVersion(), MergeGateController::two);
    EXPECT_EQ(one->GetAvailableVersion(), MergeGateController::one);
}

TEST_F(MergeGateBoard, AGateBoughtWhileAMergeFliesNeverLandsOnTheMergeTarget) {
    Build();
    BuyGates(2);
    // Onto the first holder, so the target comes first in the registry.
    Press(Pointer(bench[1]));
    MoveTo(Pointer(bench[0]));
    MoveTo(Pointer(bench[0]));
    Release();
    EXPECT_FALSE(bench[0]->IsHolderAvailable());  // its gate is cleared, the upgraded one still in it
    SetMoney(10);
    buy->Upgrade();
    RunFor(0.8f);
    ASSERT_NE(GateOn(bench[0]), nullptr);
    EXPECT_EQ(GateOn(bench[0])->GetAvailableVersion(), MergeGateController::two);
    ASSERT_NE(GateOn(bench[1]), nullptr);
    EXPECT_EQ(GateOn(bench[1])->GetAvailableVersion(), MergeGateController::one);
    EXPECT_EQ(GateCount(), 2);
}

TEST_F(MergeGateBoard, APressAndReleaseInOneFrameLeavesTheGateInPlace) {
    Build();
    BuyGates(1);
    MergeGateController* gate = GateOn(bench[0]);
    engine->Step(kFrame, PointerFrame{false, true, true, Pointer(bench[0]), 0});
    RunFor(0.3f);
    EXPECT_EQ(MergeAreaController::instance->selectedObject.Get(), nullptr);
    EXPECT_EQ(GateOn(bench[0]), gate);
    EXPECT_TRUE(gate->isSelectable);
}

TEST_F(MergeGateBoard, TopVersionsNeverMerge) {
    Build();
    BuyGates(2);
    GateOn(bench[0])->ActivateGate(MergeGateController::five);
    GateOn(bench[1])->ActivateGate(MergeGateController::five);
    Press(Pointer(bench[0]));
    MoveTo(Pointer(bench[1]));
    EXPECT_EQ(area()->selectedObject->currentState, MergeGateController::onNotAvailableSpot);
    Release();
    RunFor(0.3f);
    EXPECT_EQ(GateCount(), 2);
    EXPECT_EQ(GateOn(bench[0])->GetAvailableVersion(), MergeGateController::five);
    // A version that does not exist is refused and changes nothing.
    GateOn(bench[0])->ActivateGate(5);
    EXPECT_EQ(GateOn(bench[0])->GetAvailableVersion(), MergeGateController::five);
    EXPECT_TRUE(Logged("version 5 does not exist"));
}

TEST_F(MergeGateBoard, HoverLooksFollowTheTarget) {
    Build();
    BuyGates(2);
    // Put one gate in the level: the place's mesh hides, the other place stays free.
    Drag(Pointer(bench[1]), Pointer(inGame[1]));
    RunFor(0.3f);
    ASSERT_NE(GateOn(inGame[1]), nullptr);
    EXPECT_FALSE(inGame[1]->GetComponent<MeshRenderer>()->enabled());
    MaterialPtr freeLook = inGame[0]->GetComponent<MeshRenderer>()->material();
    MaterialPtr takenLook = inGame[1]->GetComponent<MeshRenderer>()->material();

    Press(Pointer(bench[0]));
    MergeGateController* gate = area()->selectedObject.Get();
    ASSERT_NE(gate, nullptr);
    Outline* outline = gate->outline.Get();
    ASSERT_NE(outline, nullptr);
    MoveTo(Pointer(inGame[0]));
    EXPECT_EQ(freeLook->color, HolderController::kFreeColor);
    EXPECT_EQ(freeLook->GetTexture(HolderController::kTextureProperty), "");
    EXPECT_EQ(outline->color, Color::Green());
    EXPECT_FLOAT_EQ(outline->width, 7);
    // Pointing elsewhere switches the first highlight off in that same frame.
    MoveTo(Pointer(inGame[1]));
    EXPECT_EQ(freeLook->color, HolderController::kIdleColor);
    EXPECT_EQ(freeLook->GetTexture(HolderController::kTextureProperty), "tiles");
    EXPECT_EQ(takenLook->color, HolderController::kTakenColor);
    EXPECT_EQ(gate->currentState, MergeGateController::onMergeSpot);  // two version-one gates
    MoveTo(Vec2(270, 480));
    EXPECT_FLOAT_EQ(outline->width, 0);
    EXPECT_EQ(takenLook->color, HolderController::kIdleColor);
    EXPECT_EQ(gate->currentState, MergeGateController::selected);
    // Dropped onto the free place: taken in, highlight off, mesh hidden.
    MoveTo(Pointer(inGame[0]));
    Release();
    RunFor(0.3f);
    EXPECT_EQ(GateOn(inGame[0]), gate);
    EXPECT_FALSE(inGame[0]->isDetected);
    EXPECT_FALSE(inGame[0]->GetComponent<MeshRenderer>()->enabled());
}

// Two holders side by side across the ray patch; the vote counts follow from their widths.
class RayVote : public MergeFixture {};

TEST_F(RayVote, TheHolderMostRaysHitWinsAndTiesGoToTheFirstHit) {
    struct Case {
        float leftMin, leftMax;    // x range of the holder on the +x side (hit first)
        float rightMin, rightMax;  // the other one
        const char* winner;
    };
    // Columns run from x = +0.8 down to -0.8 in steps of 0.1, eight rays each.
    const Case cases[] = {
        {0.25f, 0.85f, -0.85f, 0.15f, "B"},    // 6 columns against 10: the later, larger one wins
        {0.35f, 0.85f, -0.85f, -0.35f, "A"},   // 5 against 5: the first hit wins
        {-0.15f, 0.85f, -0.85f, -0.25f, "A"},  // 10 against 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winner);
        LoadScene(std::string("Vote ") + c.winner + std::to_string(c.leftMin), [&](Scene&) {
            auto make = [](const char* name, float lo, float hi) {
                GameObject* h = GameObject::Create(name);
                h->SetTag(HolderController::kTag);
                h->transform()->SetPosition(Vec3((lo + hi) / 2, -0.35f, 5));
                h->AddComponent<BoxCollider>()->size = Vec3(hi - lo, 1, 1);
                h->AddComponent<HolderController>();
            };
            make("A", c.leftMin, c.leftMax);
            make("B", c.rightMin, c.rightMax);
        });
        Frames(1);
        HolderController* winner = MergeGateController::ThrowRay(Vec3(0), Vec3(0, 0, 1));
        ASSERT_NE(winner, nullptr);
        EXPECT_EQ(winner->name(), c.winner);
    }
    EXPECT_EQ(MergeGateController::ThrowRay(Vec3(0), Vec3(0, 0, -1)), nullptr);
}

}  // namespace
}  // namespace suds::test
