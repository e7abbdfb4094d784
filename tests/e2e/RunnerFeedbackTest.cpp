// What a player sees answer their play in a runner level, watched frame by frame while the bot plays
// Level 1: the progress bar, the gates, the obstacles, the pipe and the camera between phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <memory>
#include <string>

#include "app/bots/RunnerBot.h"
#include "content/Scenes.h"
#include "core/Data.h"
#include "core/GameController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "runner/ObstacleController.h"
#include "runner/PlayerController.h"
#include "testkit/SceneFixture.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelSliderController.h"
#include "ui/PanelManager.h"

namespace suds::test {
namespace {

// Steps the level with the bot's input and reads the scene's objects after each step, without
// drawing anything. The tests hand PlayUntil a condition that ends the run and a look callback
// that gathers figures over it, such as the last fill, the largest camera step or the number of
// hits. The expectations come after the run, once a check has shown that it reached its end and
// did not just run out of time.
class RunnerFeedbackTest : public SceneFixture {
protected:
    void SetUp() override {
        prefs().SetFloat(Data::Version, 1);
        content::RegisterScenes(*engine);
        bot = app::MakeRunnerBot(7);
        prefs().SetInt(Data::Level, 1);
        ASSERT_TRUE(engine->LoadSceneNow("Level 1"));
    }
    // Lets the bot play a frame at a time, calling `look` after each, until `done` or `seconds` pass.
    bool PlayUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& look = {}) {
        // A step is taken after done has said no, and look runs after the step, so look also sees
        // the frame in which done comes true. 90 seconds are at most 5400 steps.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            engine->Step(kFrame, bot->Next(*engine));
            if (look) look();
        }
        return done();
    }
    static PlayerController* Player() {
        GameObject* o = GameObject::Find("Player");
        return o ? o->GetComponent<PlayerController>() : nullptr;
    }
    static float BarFill() {
        GamePlayPanel* panel = PanelManager::GetPanel<GamePlayPanel>();
        GameObject* slider = panel ? panel->levelSlider.Get() : nullptr;
        auto* c = slider ? slider->GetComponent<LevelSliderController>() : nullptr;
        // -1 stands for a bar that cannot be read because a link on the way to it is missing;
        // callers tell it from a real fill by its sign.
        return c && c->slideFiller ? c->slideFiller->fillAmount : -1.f;
    }
    std::unique_ptr<app::SceneBot> bot;
};

TEST_F(RunnerFeedbackTest, TheProgressBarFillsWithTheDistanceAlongTheTrack) {
    ASSERT_TRUE(PlayUntil([] { return PanelManager::IsPanelActive<GamePlayPanel>(); }, 10));
    float last = 0, atMachine = -1;
    bool neverBack = true;
    int completed = 0;
    GameController::OnLevelCompleted.Add(nullptr, [&] { ++completed; });
    PlayUntil([&] { return completed > 0; }, 90,
              [&] {
                  const float fill = BarFill();
                  if (fill < 0 || !PanelManager::IsPanelActive<GamePlayPanel>()) return;
                  // A knockback takes the runner back a little; the bar follows it by as much.
                  neverBack &= fill >= last - 0.02f;
                  // Follows the bar down as well as up, so the tolerance is for one frame and not
                  // from the highest fill: 0.50, 0.485, 0.47 passes, while 0.50 straight to 0.47
                  // fails.
                  last = fill;
                  // Set on the first such frame and then kept; a run that never gets there leaves
                  // -1, which fails the lower bound below.
                  if (atMachine < 0 && Player() && Player()->isMiniGame) atMachine = fill;
              });
    ASSERT_GT(completed, 0);
    EXPECT_TRUE(neverBack);
    EXPECT_GT(atMachine, 0.2f) << "part of the way at the machine";
    EXPECT_LT(atMachine, 0.9f);
    EXPECT_GT(last, 0.9f) << "all but full where the level ends";
}

TEST_F(RunnerFeedbackTest, TheCameraEasesBetweenPhasesAndKeepsUpWhileRunning) {
    ASSERT_TRUE(PlayUntil([] { return PanelManager::IsPanelActive<GamePlayPanel>(); }, 10));
    Transform* cam = GameObject::Find("Main Camera")->transform();
    Transform* rig = GameObject::Find("LevelCamera")->transform();
    Vec3 last = cam->position(), lastRig = rig->position();
    float lastStep = 0, lastRigStep = 0, fastest = 0, sharpest = 0, trailRunning = 0;
    int steadyFrames = 0;
    int completed = 0;
    GameController::OnLevelCompleted.Add(nullptr, [&] { ++completed; });
    PlayUntil([&] { return completed > 0; }, 90,
              [&] {
                  const float step = glm::length(cam->position() - last);
                  fastest = std::max(fastest, step);
                  // The change in step length from one frame to the next: steps of 0.05 and then
                  // 0.12 give 0.07. Lengths alone are compared, so a turn at an even speed does
                  // not show here.
                  sharpest = std::max(sharpest, std::fabs(step - lastStep));
                  last = cam->position();
                  lastStep = step;
                  // After 1.5 s at a steady speed the eased camera sits where the virtual camera puts it.
                  const float rigStep = glm::length(rig->position() - lastRig);
                  // One frame in which the virtual camera slows to 0.05 or less, or changes its
                  // step by 0.001 or more, starts the count again. At speed 5 a frame covers 5 /
                  // 60, about 0.083, so running counts and standing still does not.
                  steadyFrames =
                      rigStep > 0.05f && std::fabs(rigStep - lastRigStep) < 1e-3f ? steadyFrames + 1 : 0;
                  lastRig = rig->position();
                  lastRigStep = rigStep;
                  if (steadyFrames > 90)
                      trailRunning = std::max(trailRunning, glm::length(cam->position() - rig->position()));
              });
    ASSERT_GT(completed, 0);
    // The cup running out takes the virtual camera ten units in half a second, 0.68 in its first
    // frame; eased, the camera gathers speed and loses it over a few dozen frames.
    EXPECT_LT(sharpest, 0.1f) << "no frame changes the camera's speed by much";
    // A camera that never moved would pass the sharpness check, so this one asks for real
    // movement.
    EXPECT_GT(fastest, 0.2f) << "it does follow the jump";
    EXPECT_LT(trailRunning, 0.15f) << "following without the lead would trail by 1.75 at speed 5";
}

TEST_F(RunnerFeedbackTest, ATakenGatePopsItsNumberInABurstAndAHitObstacleFlashesAndShakes) {
    std::set<std::string> popped;
    int burstFrames = 0, hits = 0, flashedAndShaken = 0;
    long long knocks = engine->audio().StartsOf("knock");
    PlayUntil([] { return Player() && Player()->isMiniGame; }, 60,
              [&] {
                  if (GameObject* pop = GameObject::Find("Pop"))
                      if (auto* label = pop->GetComponent<TextLabel>()) popped.insert(label->text);
                  if (GameObject* burst = GameObject::Find("GateBurst"))
                      if (auto* ps = burst->GetComponent<ParticleSystem>(); ps && ps->particleCount() > 0)
                          ++burstFrames;
                  const long long now = engine->audio().StartsOf("knock");
                  if (now == knocks) return;
                  // Moved up to the new count so that a knock is handled in one frame only. Two
                  // knocks starting in the same frame make one hit.
                  knocks = now;
                  ++hits;
                  // The obstacle just hit is the nearest one to the runner.
                  ObstacleController* nearest = nullptr;
                  float best = 1e9f;
                  for (GameObject* o : GameObject::FindGameObjectsWithTag("Obstacle"))
                      if (auto* c = o->GetComponentInParent<ObstacleController>()) {
                          const float d =
                              glm::length(c->transform()->position() - Player()->transform()->position());
                          // The comma keeps both assignments under the if, so the distance and its
                          // obstacle change together.
                          if (d < best) best = d, nearest = c;
                      }
                  // The hit is already counted, so finding no obstacle makes the final comparison
                  // fail.
                  if (!nearest) return;
                  bool white = false;
                  for (MeshRenderer* r : nearest->gameObject()->GetComponentsInChildren<MeshRenderer>())
                      if (MaterialPtr m = r->sharedMaterial();
                          m && m->color.r > 0.9f && m->color.g > 0.9f && m->color.b > 0.9f)
                          white = true;
                  // Both signs must be there in the very frame the knock count rises; a flash that
                  // came one frame later would be missed. One white renderer among the obstacle's
                  // children is enough.
                  if (white && Tweens::IsTweening(static_cast<const void*>(nearest->gameObject())))
                      ++flashedAndShaken;
              });
    ASSERT_TRUE(Player() && Player()->isMiniGame);
    EXPECT_FALSE(popped.empty());
    // An empty text fails here too, since text[0] of an empty std::string is the null character.
    for (const std::string& text : popped) EXPECT_TRUE(text[0] == '+' || text[0] == '-') << text;
    EXPECT_GT(burstFrames, 10) << "the sparks are seen for a while";
    // With no hits the equality below would hold as 0 == 0 and prove nothing.
    ASSERT_GT(hits, 0);
    EXPECT_EQ(flashedAndShaken, hits);
}

}  // namespace
}  // namespace suds::test
