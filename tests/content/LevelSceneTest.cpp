// The runner scenes as built from their files: every object of the layout is there and wired, and a
// drag steers the character within the level's limits.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cleaning/CupController.h"
#include "cleaning/DispenserController.h"
#include "cleaning/LiquidLevelPouringSync.h"
#include "cleaning/MiniGameController.h"
#include "cleaning/PipeChildController.h"
#include "cleaning/PitController.h"
#include "cleaning/SoapChildController.h"
#include "cleaning/SoapParentController.h"
#include "cleaning/UnCuttableSoapController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "content/GameScenes.h"
#include "content/LevelGenerator.h"
#include "content/LevelLayout.h"
#include "content/Scenes.h"
#include "content/VariablesLoader.h"
#include "core/Data.h"
#include "runner/EndGameManager.h"
#include "runner/GateController.h"
#include "runner/NormalGateController.h"
#include "cleaning/KnifeController.h"
#include "runner/ObstacleController.h"
#include "runner/PlayerController.h"
#include "runner/Shooter.h"
#include "runner/Throwable.h"
#include "runner/TutorialHintsController.h"
#include "runner/ThrowablePoolManager.h"
#include "testkit/SceneFixture.h"
#include "engine/ui/Image.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"
#include "ui/StartPanel.h"

using namespace suds;

namespace {

// The tests load real levels by number and compare the objects in the scene with the layout read
// again from the same file, so a changed level file needs no new numbers in most of them.
class LevelSceneTest : public test::SceneFixture {
protected:
    // Values a scene is built from, such as the stored soap level, go into the prefs before this
    // call. A test may load several times; the objects belong to the scene, so pointers from an
    // earlier load are looked up again. The two frames let the new objects start before they are
    // examined.
    void Load(int n) {
        prefs().SetFloat(Data::Version, 1);
        content::RegisterScenes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow("Level " + std::to_string(n)));
        Frames(2);
    }
    // Searches by name on every call, and gives null both when the object is absent and when it
    // lacks the component.
    PlayerController* Player() {
        GameObject* o = GameObject::Find("Player");
        return o ? o->GetComponent<PlayerController>() : nullptr;
    }
};

TEST_F(LevelSceneTest, EveryLevelBuildsTheGatesObstaclesAndEndFieldOfItsFile) {
    for (int n = 1; n <= content::kRunnerLevelCount; ++n) {
        auto layout = content::LevelLayout::Load(content::LevelLayout::PathForLevel(n));
        ASSERT_TRUE(layout);
        Load(n);
        ASSERT_TRUE(PanelManager::IsPanelActive<StartPanel>()) << n;
        ASSERT_NE(Player(), nullptr) << n;
        size_t gates = layout->gates.size();
        // Each gate of a pair carries the tag itself, so here a pair counts by its gates and not
        // as one place.
        for (const auto& pair : layout->doubleGates) gates += pair.gates.size();
        EXPECT_EQ(GameObject::FindGameObjectsWithTag("Gate").size(), gates) << n;
        int track = 0, end = 0, big = 0;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Obstacle")) {
            // Inactive obstacles are left out, so the counts below are of what the player can
            // meet.
            if (!o->activeInHierarchy()) continue;
            auto* obstacle = o->GetComponent<ObstacleController>();
            ASSERT_NE(obstacle, nullptr);
            // The obstacles of the track and of the end field share one tag; this flag is what
            // separates them.
            if (!obstacle->IsEndGameObstacle()) {
                ++track;
                continue;
            }
            ++end;
            big += o->name().find("Big") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(track, static_cast<int>(layout->obstacles.size())) << n;
        // A bigEvery of 0 means no big rows and must not reach the division. The division rounds
        // down: 10 rows with a big one every 4 give 2 big rows.
        const int bigRows = layout->end.bigEvery > 0 ? layout->end.rows / layout->end.bigEvery : 0;
        EXPECT_EQ(big, bigRows) << n;
        // A big row holds one obstacle and any other row three, so those 10 rows make 3 * 8 + 2 =
        // 26.
        EXPECT_EQ(end, 3 * (layout->end.rows - bigRows) + bigRows) << n;
        EXPECT_NE(GameObject::FindWithTag(EndGameManager::kHighscoreTag), nullptr) << n;
        bool hints = false;
        // The callback returns true to keep the walk going; the result gathers over all objects.
        engine->ForEachObject([&](GameObject* o) {
            hints = hints || o->GetComponent<TutorialHintsController>();
            return true;
        });
        // Compared both ways: hints must be there in a tutorial level and absent from the others.
        EXPECT_EQ(hints, layout->tutorial) << n;
        EXPECT_FALSE(Logged("[error]")) << n;
    }
}

TEST_F(LevelSceneTest, AfterTheStartTapADragSteersTheCharacterUpToTheTrackLimit) {
    Load(1);
    Tap({270, 430});
    Frames(2);
    ASSERT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    PlayerController* player = Player();
    ASSERT_NE(player, nullptr);
    // Taken after the start tap and before the drag, so the distance at the end covers the steered
    // run.
    const float z0 = player->transform()->position().z;
    Press({270, 300});
    MoveTo({320, 300});  // 50 pixels: half a unit to the right
    Frames(1);
    // The local position is read because the sideways limits are relative to what the character
    // rides on. 50 pixels give 0.5, so 100 pixels make one unit.
    EXPECT_NEAR(player->transform()->localPosition().x, 0.5f, 1e-3f);
    MoveTo({900, 300});
    Frames(1);
    // The pointer is now 630 pixels from where it was pressed, which would be 6.3 units; the limit
    // holds the character at 2.2.
    EXPECT_FLOAT_EQ(player->transform()->localPosition().x, 2.2f);  // level 1's limit
    Release();
    Frames(60);
    // Asking for 3 where about 4 are expected leaves room for small changes of speed, yet still
    // fails if the character stands still.
    EXPECT_GT(player->transform()->position().z, z0 + 3.f);  // about 4 units a second
}

TEST_F(LevelSceneTest, TheKnivesCutTheFirstSoapBlockAndThePiecesHopIntoThePipe) {
    Load(9);  // its first soap block lies straight ahead
    int intoPipe = 0;
    // The event belongs to the class and not to one piece, so a single listener counts the pieces
    // of every block.
    SoapChildController::OnSoapInMachine.Add(nullptr, [&] { ++intoPipe; });
    Tap({270, 430});
    // Nothing steers during these seconds: the block has to lie on the middle line, so moving it
    // in level 9's file can break this test.
    RunFor(4.f);
    EXPECT_GT(intoPipe, 0);
    EXPECT_FALSE(Logged("[error]"));
}

// What the machine's components and the runner read of the machine, in every level: stations paired
// with pits, one dispenser template per level with a shooter, the cup's parts where the runner looks for
// them, both gates under the machine, and the pipe's head on the runner.
TEST_F(LevelSceneTest, EveryLevelHasItsSoapMachineWiredForTheRunner) {
    // Read once from the variables file, as the reference for every level below.
    const std::vector<Color> designerColours = VariablesLoader::LoadDefault().soapColors;
    for (int n = 1; n <= content::kRunnerLevelCount; ++n) {
        auto layout = content::LevelLayout::Load(content::LevelLayout::PathForLevel(n));
        ASSERT_TRUE(layout);
        Load(n);
        RunFor(0.5f);  // the machine builds its stations
        PlayerController* player = Player();
        ASSERT_NE(player, nullptr) << n;
        EXPECT_TRUE(player->gameObject()->CompareTag("Player")) << n;
        // The colours per soap index are the designer's, from the variables file.
        ASSERT_FALSE(designerColours.empty());
        ASSERT_EQ(player->soapColors.size(), designerColours.size()) << n;
        // Comparing the last entry as well as the count shows that the list came from the file to
        // its end.
        EXPECT_EQ(player->soapColors.back().r, designerColours.back().r) << n;
        GameObject* machineObj = GameObject::Find("SoapMachine");
        ASSERT_NE(machineObj, nullptr) << n;
        auto* machine = machineObj->GetComponent<MiniGameController>();
        ASSERT_NE(machine, nullptr) << n;

        // Stations: three dispensers, each paired with its pit and its label's weight text.
        ASSERT_EQ(machine->dispensers.size(), 3u) << n;
        // The link has to hold in both directions: the dispenser knows its pit, and the pit points
        // back to the same dispenser.
        for (const Ref<GameObject>& d : machine->dispensers) {
            auto* dc = d ? d->GetComponent<DispenserController>() : nullptr;
            ASSERT_NE(dc, nullptr) << n;
            EXPECT_TRUE(dc->canFill) << n;
            ASSERT_NE(dc->pit.Get(), nullptr) << n;
            EXPECT_TRUE(dc->pit->CompareTag("Pit")) << n;
            EXPECT_EQ(dc->pit->GetComponent<PitController>()->dispenser.Get(), d.Get()) << n;
            ASSERT_NE(dc->percentageText.Get(), nullptr) << n;
            EXPECT_NE(dc->percentageText->GetComponent<TextLabel>()->text.find("lbs"), std::string::npos);
        }
        // The templates: levels in order, each with a shooter whose blobs sweep their path.
        Transform* list = machine->dispensersList->transform();
        // There are more templates than stations: three stations stand in the machine, while the
        // list holds one template for each dispenser level.
        ASSERT_GE(list->childCount(), 4) << n;
        for (int i = 0; i < list->childCount(); ++i) {
            GameObject* t = list->GetChild(i)->gameObject();
            // The place in the list must equal the template's own index, so a template added in
            // the middle means renumbering those after it.
            ASSERT_EQ(t->GetComponent<DispenserController>()->dispenserIndex, i) << n;
            // Found by name, so the child has to keep the name "Shooter".
            Transform* s = t->transform()->Find("Shooter");
            ASSERT_NE(s, nullptr) << n;
            ASSERT_NE(s->gameObject()->GetComponent<Shooter>(), nullptr);
            EXPECT_EQ(s->gameObject()->GetComponent<Shooter>()->shootColors.size(), designerColours.size());
            GameObject* blob = s->gameObject()->GetComponent<ThrowablePoolManager>()->ThrowablePrefab.Get();
            ASSERT_NE(blob, nullptr) << n;
            EXPECT_NE(blob->GetComponent<Throwable>(), nullptr);
            // A fast blob can pass a thin trigger between two physics steps; sweeping tests the
            // whole path of the step, so the hit is not lost.
            EXPECT_TRUE(blob->GetComponent<Rigidbody>()->sweepTriggers);
        }
        // The cup as the runner takes it apart.
        Transform* body = machine->cup->transform()->GetChild(0);
        ASSERT_NE(body, nullptr) << n;
        ASSERT_NE(body->gameObject()->GetComponent<CupController>(), nullptr) << n;
        EXPECT_EQ(body->gameObject()->GetComponent<CupController>()->lbs, layout->machine.cupLbs) << n;
        EXPECT_NE(body->GetChild(0)->gameObject()->GetComponent<LiquidLevelPouringSync>(), nullptr) << n;
        ASSERT_NE(body->GetChild(1)->gameObject()->GetComponent<ParticleSystem>(), nullptr) << n;
        EXPECT_NE(body->GetChild(1)->GetChild(1), nullptr) << n;
        // Both gates find the machine as their grandparent.
        int gates = 0;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("MiniGame")) {
            // The level between gate and machine counts too: a gate hung directly under the
            // machine, or one step deeper, would not find it through its grandparent.
            EXPECT_EQ(g->transform()->parent()->parent(), machineObj->transform()) << n;
            ++gates;
        }
        EXPECT_EQ(gates, 2) << n;
        // The pipe: its head rides on the runner and starts where the pieces jump in.
        ASSERT_NE(player->pipeController.Get(), nullptr) << n;
        ASSERT_NE(player->pipeConnection.Get(), nullptr) << n;
        GameObject* head = player->pipeHead.Get();
        ASSERT_NE(head, nullptr) << n;
        // Being a child of the runner is what makes the head move along with it; the rest of the
        // pipe is a separate object.
        EXPECT_EQ(head->transform()->parent(), player->transform()) << n;
        EXPECT_NE(head->GetComponent<PipeChildController>()->pipeStart.Get(), nullptr) << n;
        EXPECT_GT(player->pipeController->transform()->childCount(), 10) << n;
        EXPECT_FALSE(Logged("[error]")) << n;
    }
}

TEST_F(LevelSceneTest, EverySoapBlockShowsTheVariantOfTheStoredSoapLevelWhereverItLies) {
    std::vector<Color> colours;
    // Two stored levels are needed: with one alone, blocks that ignore the stored value could
    // still pass.
    for (int stored : {0, 2}) {
        SCOPED_TRACE(stored);
        prefs().SetInt(Data::SoapIndex, stored);
        // The knife is stored at the same index as the soap, which is why the shown block's cut
        // level is 1 in both rounds.
        prefs().SetInt(Data::KnifeIndex, stored);
        Load(9);
        auto layout = content::LevelLayout::Load(content::LevelLayout::PathForLevel(9));
        ASSERT_TRUE(layout);
        GameObject* blocks = GameObject::Find("SoapBlocks");
        ASSERT_NE(blocks, nullptr);
        // One parent for each soap block of the file, and under each parent one child for every
        // soap variant.
        ASSERT_EQ(blocks->transform()->childCount(), static_cast<int>(layout->soapBlocks.size()));
        Color shown{};
        for (Transform* parent : blocks->transform()->children()) {
            ASSERT_NE(parent->gameObject()->GetComponent<SoapParentController>(), nullptr);
            // The stored index must exist among the variants, or no child would match it in the
            // loop below.
            ASSERT_GT(parent->childCount(), stored);
            for (int i = 0; i < parent->childCount(); ++i) {
                GameObject* variant = parent->GetChild(i)->gameObject();
                // Exactly the stored variant is active; the hidden ones stay in the scene as
                // inactive children.
                EXPECT_EQ(variant->activeSelf(), i == stored) << i;
                auto* block = variant->GetComponent<UnCuttableSoapController>();
                ASSERT_NE(block, nullptr);
                // The hidden variants need the component too, but their cut level and colour are
                // not compared.
                if (i != stored) continue;
                // The shown one cuts at the knife's own level, the first as the last on the track.
                EXPECT_EQ(block->cutLevel, 1);
                const Color c = variant->GetComponent<MeshRenderer>()->material()->color;
                // The first block sets the reference colour and is then compared with itself; the
                // blocks after it are compared with that one.
                if (parent == blocks->transform()->children().front()) shown = c;
                EXPECT_EQ(c, shown) << "every block in the stored level's colour";
            }
        }
        colours.push_back(shown);
    }
    EXPECT_NE(colours[0], colours[1]) << "another soap level, another colour";
}

// Every third completed level unlocks an item on the completed panel; from the next runner level on
// the runner wears the latest one, drawn only, and it is the item the panel pictured.
TEST_F(LevelSceneTest, TheRunnerWearsTheItemTheCompletedPanelUnlockedFromTheNextLevelOn) {
    // Gives the name of the worn item's first part. Nothing worn gives an empty string and an item
    // without parts gives "(empty)", so the two cannot be mixed up. The checks inside use EXPECT
    // because a function that returns a value cannot use ASSERT.
    auto worn = [] () -> std::string {
        GameObject* item = GameObject::Find("UnlockedItem");
        if (!item) return "";
        Transform* t = item->transform();
        EXPECT_TRUE(t->IsChildOf(GameObject::Find("Player")->transform())) << "worn by the runner";
        for (Transform* part : t->children())
            EXPECT_EQ(part->gameObject()->GetComponent<Collider>(), nullptr) << "drawn only";
        return t->childCount() > 0 ? t->GetChild(0)->gameObject()->name() : "(empty)";
    };
    // The item changes at 3 and 6 completed levels and stays on between them: 4 and 5 still show
    // the knife.
    struct Case {
        int completed;
        std::string worn;
    } cases[] = {{0, ""}, {1, ""}, {2, ""}, {3, "knife"}, {4, "knife"}, {5, "knife"}, {6, "soap"}};
    // Declared outside the loop, but each round that compares it has just set it from the panel.
    std::string pictured;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        if (c.completed > 0) {
            // The panel is shown while the stored level is still the completed one, and the number
            // goes up only afterwards. With 3 completed, the panel sees 3 and pictures the knife,
            // then 4 is stored and the next load puts the knife on.
            prefs().SetInt(Data::Level, c.completed);
            PanelManager::ShowPanel<LevelCompletedPanel>(false, true);
            auto* panel = PanelManager::GetPanel<LevelCompletedPanel>();
            ASSERT_NE(panel, nullptr);
            // The picture is on the first child of the progress slider, so the order of the
            // slider's children matters here.
            pictured = panel->progressSlider->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->pictureId;
            prefs().SetInt(Data::Level, c.completed + 1);
        }
        // The same scene each time: what the runner wears follows from the stored progress, not
        // from the number of the scene.
        Load(2);
        EXPECT_EQ(c.worn, worn());
        // Only 3 and 6 unlock something; in the other rounds the panel's picture is of an item
        // still to come and need not match.
        if (c.completed % 3 == 0 && c.completed > 0) {
            EXPECT_EQ(pictured, c.worn);
        }
    }
    // A stored count past the items keeps the last one on; a damaged one puts nothing on.
    prefs().SetInt(Data::CurrentCharacter, 99);
    Load(2);
    EXPECT_EQ("fridge", worn());
    prefs().SetInt(Data::CurrentCharacter, -2);
    Load(2);
    EXPECT_EQ("", worn());
}

TEST_F(LevelSceneTest, AStoredLevelPastTheLastFilePlaysItsGeneratedLayout) {
    // Counted from the number of files, so the test still asks for a generated level when files
    // are added.
    const int past = content::kRunnerLevelCount + 7;
    prefs().SetInt(Data::Level, past);
    // The stored level and the scene number differ on purpose: the scene supplies the place, the
    // stored number decides which layout fills it.
    Load(7);  // the scene the level sequence picks for it
    // The generator gives the same level for the same number, so the test can draw it again and
    // compare it with the scene.
    const std::optional<content::LevelLayout> generated = content::LevelGenerator::LayoutPastTheFiles(past);
    ASSERT_TRUE(generated);
    auto file = content::LevelLayout::Load(content::LevelLayout::PathForLevel(7));
    ASSERT_TRUE(file);
    size_t gates = generated->gates.size();
    for (const auto& pair : generated->doubleGates) gates += pair.gates.size();
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Gate").size(), gates);
    GameObject* blocks = GameObject::Find("SoapBlocks");
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(blocks->transform()->childCount(), static_cast<int>(generated->soapBlocks.size()));
    // The counts above prove something only if the two layouts differ. Editing level 7's file so
    // that it has as many soap blocks as the generated level would fail this line.
    EXPECT_NE(generated->soapBlocks.size(), file->soapBlocks.size()) << "not the file's layout";
}

TEST_F(LevelSceneTest, ASoapGateCarriesSoapOfTheStoredLevelWhosePiecesRaiseIt) {
    // Level 1 and not 0, so that a gate that merely shows its first variant fails.
    prefs().SetInt(Data::SoapIndex, 1);
    prefs().SetInt(Data::KnifeIndex, 1);
    Load(9);
    // The loop does not stop at a match, so with several soap gates the last one found is used.
    NormalGateController* gate = nullptr;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Gate"))
        if (auto* n = g->GetComponent<NormalGateController>(); n && n->isSoapGate) gate = n;
    ASSERT_NE(gate, nullptr) << "Level 9 has a soap gate";
    // The holder must be a direct child of the gate; the search does not go deeper.
    Transform* holder = nullptr;
    for (Transform* child : gate->transform()->children())
        if (child->gameObject()->name() == "GateSoap") holder = child;
    ASSERT_NE(holder, nullptr);
    // One soap parent hangs in the holder, built like those on the track: its children are the
    // variants, one for each soap level.
    ASSERT_EQ(holder->childCount(), 1);
    Transform* variants = holder->GetChild(0);
    ASSERT_NE(variants->gameObject()->GetComponent<SoapParentController>(), nullptr);
    ASSERT_GT(variants->childCount(), 1);
    EXPECT_FALSE(variants->GetChild(0)->gameObject()->activeSelf());
    ASSERT_TRUE(variants->GetChild(1)->gameObject()->activeSelf()) << "the stored soap level's variant";
    auto* block = variants->GetChild(1)->gameObject()->GetComponent<UnCuttableSoapController>();
    // The block wakes as the runner comes near.
    Tap({270, 430});
    // Steps one frame at a time and stops as soon as the block wakes. The limit of 3600 frames
    // ends the test with a failure if the runner never comes near.
    for (int i = 0; i < 60 * 60 && !block->isActivated; ++i) Frames(1);
    ASSERT_TRUE(block->isActivated);
    // One more frame after waking, so that the pieces are there before they are counted.
    Frames(1);
    ASSERT_GT(block->transform()->childCount(), 0);
    int gatePieces = 0, cuttable = 0;
    // The pieces lie three levels down: the block's first child, its layers, then the pieces.
    // Children without the soap component are passed over.
    for (Transform* layer : block->transform()->GetChild(0)->children())
        for (Transform* piece : layer->children())
            if (auto* soap = piece->gameObject()->GetComponent<SoapChildController>()) {
                ++cuttable;
                // A piece counts when it is marked as gate soap and also points to this very gate;
                // the mark alone would not tell which gate to raise.
                gatePieces += soap->isGateSoap && soap->gate.Get() == gate->gameObject() ? 1 : 0;
            }
    EXPECT_GT(gatePieces, 0) << "of " << cuttable << " pieces";
    // Read just before the event, so that the rise comes from this one cut and not from the run up
    // to the gate.
    const float before = gate->GetBuffAmount();
    // Raises the knife's event directly, so the result does not depend on the knives reaching a
    // piece. The gate goes along as the argument, because the event is shared and each gate has to
    // know whether it is meant.
    KnifeController::OnGateSoapCut.Raise(gate->gameObject());
    EXPECT_GT(gate->GetBuffAmount(), before) << "a piece cut at the gate raises it";
}

}  // namespace
