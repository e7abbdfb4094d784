// Sound: the pooled sources, the simple and rising-pitch sound events and the sound helpers.
#include <gtest/gtest.h>

#include "core/AudioController.h"
#include "core/CoreFixture.h"
#include "core/PitchAudioEvent.h"
#include "core/SimpleAudioEvent.h"
#include "core/WombixExtensions.h"

namespace suds::test {
namespace {

// Plays sounds in an open "Level 1" scene, using a pool created by hand and two sound events that
// share one 0.25 second tone. The WX_ helpers pick a source from the pool, while the pitch tests
// play straight on the first source. Tests move the clock on with Frames and RunFor, which is what
// ends a tone or lets a raised pitch fall back.
class AudioTest : public CoreFixture {
protected:
    void SetUp() override {
        // The scene brings the game controller, and without one a pitch event plays but doesn't
        // climb.
        Open("Level 1");
        pool = GameObject::Create("Audio")->AddComponent<AudioController>();
        clip = AudioClip::Tone("blip", 440, 0.25f);
        sound->clips = {clip};
        pitched->clips = {clip};
    }
    int Playing() const {
        int n = 0;
        // Adds 1 for each busy source; empty entries in the list are skipped before they are
        // dereferenced.
        for (auto& s : pool->audioSources) n += s && s->GetComponent<AudioSource>()->isPlaying();
        return n;
    }
    AudioController* pool = nullptr;
    AudioClipPtr clip;
    std::shared_ptr<SimpleAudioEvent> sound = std::make_shared<SimpleAudioEvent>();
    std::shared_ptr<PitchAudioEvent> pitched = std::make_shared<PitchAudioEvent>();
};

TEST_F(AudioTest, ThePoolStartsWithFiveGrowsWhenAllAreBusyAndNeverShrinks) {
    EXPECT_EQ(pool->audioSources.size(), 5u);
    // No frame runs between the plays, so the first five tones are still busy when the sixth asks
    // for a source.
    for (int i = 0; i < 6; ++i) WombixExtensions::WX_PlaySound(sound);
    EXPECT_EQ(pool->audioSources.size(), 6u);
    EXPECT_EQ(Playing(), 6);
    // Twice the length of the tone, so all six sources are free again and the next play reuses
    // one.
    RunFor(0.5f);
    EXPECT_EQ(Playing(), 0);
    WombixExtensions::WX_PlaySound(sound);
    EXPECT_EQ(pool->audioSources.size(), 6u);
    EXPECT_EQ(pool->audioSources[0]->transform()->parent(), pool->transform());
}

TEST_F(AudioTest, ThePoolSurvivesSceneLoadsAndALaterOneRemovesItself) {
    GameOverPanel::OnRestartButtonPressed.Raise();
    Settle();
    ASSERT_EQ(AudioController::instance.Get(), pool);
    // Held as a Ref and not a raw pointer, so it can still be asked whether the component is alive
    // after it has removed itself.
    Ref<AudioController> second = GameObject::Create("Audio 2")->AddComponent<AudioController>();
    Frames(1);
    EXPECT_EQ(AudioController::instance.Get(), pool);
    EXPECT_FALSE(second);
    EXPECT_EQ(pool->audioSources.size(), 5u);
}

TEST_F(AudioTest, SoundHelpersPlaceTheSourceAndPlayTheEventsSettings) {
    sound->volume = 0.3f;
    sound->pitch = 1.2f;
    // Moves the parent away from the origin, so a source that merely sat at its parent's place
    // would fail the position checks.
    pool->transform()->SetPosition({5, 5, 5});
    WombixExtensions::WX_PlaySoundAtPoint(sound, Vec3{1, 2, 3});
    AudioSource* first = pool->audioSources[0]->GetComponent<AudioSource>();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->transform()->position(), Vec3(1, 2, 3));
    EXPECT_EQ(first->volume, 0.3f);
    EXPECT_EQ(first->pitch, 1.2f);
    // The first source is still playing, so this sound takes the second one, and it is placed at
    // the world origin.
    WombixExtensions::WX_PlaySound(sound);
    EXPECT_TRUE(math::Approximately(pool->audioSources[1]->transform()->position(), Vec3(0, 0, 0)));

    auto silent = std::make_shared<SimpleAudioEvent>();
    WombixExtensions::WX_PlaySound(silent);
    // An event without clips starts nothing: the count stays at the two sounds from above.
    EXPECT_EQ(Playing(), 2);
}

TEST_F(AudioTest, PitchClimbsWhilePlayedInQuickSuccessionAndRestsAfterThePause) {
    AudioSource* source = pool->audioSources[0]->GetComponent<AudioSource>();
    std::vector<float> heard;
    // Each play raises the pitch by 0.01 for the next one: play 0 is heard at 1.0, play 1 at 1.01
    // and play 10 at 1.1. The limit of 1.4 is reached at play 40 and holds up to play 49.
    for (int i = 0; i < 50; ++i) {
        pitched->Play(source, nullptr);
        heard.push_back(source->pitch);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(heard[0], 1.0f);
    EXPECT_FLOAT_EQ(heard[1], 1.01f);
    EXPECT_NEAR(heard[10], 1.1f, 1e-5f);
    EXPECT_FLOAT_EQ(heard[49], 1.4f);
    EXPECT_FLOAT_EQ(pitched->CurrentPitch(), 1.4f);
    // The raised pitch still stands after 1.9 seconds without a play and is gone after 2.1, so the
    // rest falls between the two.
    RunFor(1.9f);
    EXPECT_FLOAT_EQ(pitched->CurrentPitch(), 1.4f);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(pitched->CurrentPitch(), 1.0f);
    pitched->Play(source, nullptr);
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);
}

TEST_F(AudioTest, APitchEventWithoutAGameControllerPlaysButDoesNotClimb) {
    AudioSource* source = pool->audioSources[0]->GetComponent<AudioSource>();
    Destroy(controller()->gameObject());
    // Lets the destruction take effect before the event looks for a controller.
    Frames(1);
    pitched->Play(source, nullptr);
    pitched->Play(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(pitched->CurrentPitch(), 1.0f);
    EXPECT_TRUE(Logged("pitch stays"));
}

}  // namespace
}  // namespace suds::test
