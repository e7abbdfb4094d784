// Audio: playing state follows clip length and pitch; the mix applies source and global volume and pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// At this rate one sample lasts one millisecond, so Mix(500) covers the same half second as
// Update(0.5f).
constexpr int kRate = 1000;  // a low rate keeps sample arithmetic readable

// The tests drive two clocks by hand: Update moves the game position of the playing sources on by
// seconds, and Mix moves the mixer on by the frames it renders. Tests about playing state need
// only Update; tests about samples need Mix, and those about latency and restarts use both.
class AudioTest : public test::SceneFixture {
protected:
    // The clip may be null, which the missing-clip test relies on. With playOnAwake off, a source
    // is silent until the test starts it.
    AudioSource* Source(AudioClipPtr clip) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }
    AudioSystem& audio() { return engine->audio(); }
    // The buffer starts at 99, far outside the range of the clips here, so a frame the mixer fails
    // to write, or adds to instead of overwriting, can't pass for silence.
    std::vector<float> Mix(int frames, int rate = kRate) {
        std::vector<float> out(static_cast<size_t>(frames), 99.f);
        audio().Mix(out.data(), frames, rate);
        return out;
    }
};

TEST_F(AudioTest, PlayingEndsAfterTheClipLengthDividedByPitch) {
    struct Case {
        float pitch;
        float stillPlayingAt, stoppedAt;
    };
    // A one second clip lasts 1 / pitch seconds: 0.5 s at pitch 2 and 2 s at pitch 0.5. Each pair
    // of times brackets that end.
    for (Case c : {Case{1.f, 0.95f, 1.05f}, Case{2.f, 0.45f, 0.55f}, Case{0.5f, 1.9f, 2.1f}}) {
        auto* s = Source(AudioClip::Constant("c", 0.5f, 1.f, kRate));
        s->pitch = c.pitch;
        s->Play();
        audio().Update(c.stillPlayingAt);
        EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
        // Update takes elapsed time, not a position, so only the difference is passed: 0.1 s for
        // the first case.
        audio().Update(c.stoppedAt - c.stillPlayingAt);
        EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
        EXPECT_EQ(audio().playingCount(), 0);
    }
}

TEST_F(AudioTest, LoopKeepsPlayingAndStopOrDeactivationEndsIt) {
    auto* s = Source(AudioClip::Constant("c", 0.5f, 0.2f, kRate));
    s->loop = true;
    s->Play();
    // 1.05 s is five full rounds of the 0.2 s clip plus 0.05 s, which is the position expected
    // below.
    audio().Update(1.05f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.05f, 1e-3f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Logged("cannot play while disabled"));
}

// A copy of a playing source (Instantiate of a live object) takes every setting but none of its sound.
TEST_F(AudioTest, ACopyTakesTheSettingsButNotWhatIsPlaying) {
    auto* s = Source(AudioClip::Constant("c", 0.5f, 1.f, kRate));
    s->volume = 0.3f;
    s->pitch = 1.5f;
    s->loop = true;
    s->mute = true;
    s->Play();
    // The source now has both its own clip and a one-shot sounding, so the empty voices of the
    // copy cover both kinds.
    s->PlayOneShot(AudioClip::Constant("shot", 0.5f, 1.f, kRate));
    audio().Update(0.25f);
    ASSERT_TRUE(s->isPlaying());

    auto* copy = Instantiate(s);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip, s->clip);
    EXPECT_FLOAT_EQ(copy->volume, 0.3f);
    EXPECT_FLOAT_EQ(copy->pitch, 1.5f);
    EXPECT_TRUE(copy->loop);
    EXPECT_TRUE(copy->mute);
    EXPECT_FALSE(copy->playOnAwake);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_TRUE(copy->voices().empty());
    EXPECT_FLOAT_EQ(copy->time(), 0.f);
    EXPECT_TRUE(s->isPlaying()) << "the original plays on";
}

TEST_F(AudioTest, OneShotsCountAsPlayingAndMissingClipsAreLogged) {
    auto* s = Source(nullptr);
    s->Play();
    EXPECT_TRUE(Logged("Play without a clip"));
    // The source still has no clip of its own; a one-shot brings its own and needs none.
    s->PlayOneShot(AudioClip::Constant("short", 0.1f, 0.1f, kRate));
    EXPECT_TRUE(s->isPlaying()) << "a pool asking for a free source right after sees it busy";
    audio().Update(0.11f);
    EXPECT_FALSE(s->isPlaying());
}

// The designer tools count what a level sounded like: every start by clip name, refused ones not.
TEST_F(AudioTest, StartsAreCountedByClipNameUntilCleared) {
    auto* s = Source(AudioClip::Constant("coin", 0.1f, 0.1f, kRate));
    s->Play();
    s->Play();  // a restart is a start
    s->PlayOneShot(AudioClip::Constant("pop", 0.1f, 0.1f, kRate));
    s->PlayOneShot(nullptr);
    auto* off = Source(AudioClip::Constant("coin", 0.1f, 0.1f, kRate));
    off->gameObject()->SetActive(false);
    off->Play();
    off->PlayOneShot(AudioClip::Constant("pop", 0.1f, 0.1f, kRate));
    // The two coins are the two Play calls on the first source. The null one-shot and both calls
    // on the inactive object add nothing.
    const std::map<std::string, long long, std::less<>> expected{{"coin", 2}, {"pop", 1}};
    EXPECT_EQ(audio().startsByName(), expected);
    audio().ClearStarts();
    EXPECT_TRUE(audio().startsByName().empty());
}

TEST_F(AudioTest, MixScalesByVolumeAndGlobalVolumeAndSumsSources) {
    auto* a = Source(AudioClip::Constant("a", 0.5f, 1.f, kRate));
    auto* b = Source(AudioClip::Constant("b", 0.25f, 1.f, kRate));
    a->volume = 0.5f;
    audio().volume = 0.8f;
    a->Play();
    auto out = Mix(10);
    // Clip 0.5 times source volume 0.5 times global volume 0.8 gives 0.2.
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.2f);

    b->PlayOneShot(b->clip, 0.5f);
    out = Mix(10);
    // The one-shot adds 0.25 * 0.5 * 0.8 = 0.1 to the 0.2 of the first source, which is still
    // playing, for 0.3 in all.
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.2f + 0.25f * 0.5f * 0.8f);

    audio().volume = 0;
    out = Mix(10);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.f) << "muted globally";
}

TEST_F(AudioTest, MixResamplesByPitchAndStopsAtTheClipEnd) {
    // A ramp 0, 1, 2, ... (scaled) shows which samples are read.
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 100.f;
    auto* s = Source(std::make_shared<AudioClip>("ramp", ramp, kRate));
    s->pitch = 1.5f;
    s->Play();
    // At pitch 1.5 frame i reads clip position 1.5 * i: frame 1 lies halfway between samples 1 and
    // 2, and frame 3 at 4.5 gives 0.045.
    auto out = Mix(4);
    EXPECT_FLOAT_EQ(out[0], 0.f);
    EXPECT_FLOAT_EQ(out[1], 0.015f) << "linear between samples 1 and 2";
    EXPECT_FLOAT_EQ(out[3], 0.045f);

    s->pitch = 1.f;
    s->Stop();  // a fresh start, without the first play's fading tail
    s->Play();
    // Each output frame now advances half a clip sample, so frame 1 reads position 0.5 and the
    // whole block uses up 60 samples.
    out = Mix(120, kRate * 2);  // the output runs twice as fast as the clip
    EXPECT_FLOAT_EQ(out[1], 0.005f);
    // The position carries over between blocks: this one begins at 60, so frame 85 falls at 102.5,
    // beyond the last index, 99.
    out = Mix(120, kRate * 2);
    EXPECT_FLOAT_EQ(out[85], 0.f) << "past the last sample the mix is silent";
}

TEST_F(AudioTest, MixerNeverTrailsTheGameClockByMoreThanItsLatency) {
    std::vector<float> ramp(2000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 2000.f;
    auto* s = Source(std::make_shared<AudioClip>("ramp", ramp, kRate));
    s->Play();
    audio().Update(1.f);  // a long stall with no mixing
    // The mixer is still at the start while the game stands at 1 s, so it skips ahead to 0.9 s.
    // That is sample 900 of the ramp, with the value 900 / 2000 = 0.45.
    auto out = Mix(1);
    EXPECT_NEAR(out[0], 0.9f / 2.f, 1e-4f) << "resumes 0.1 s behind the 1 s game position";
}

TEST_F(AudioTest, LibraryMakesEveryNamedClipAndRefusesUnknownNames) {
    AudioClipLibrary lib;
    float quietest = 1, loudest = 0;
    for (const auto& name : AudioClipLibrary::Names()) {
        AudioClipPtr c = lib.Get(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c->length(), 0.02f) << name;
        EXPECT_LT(c->length(), 2.f) << name;
        float peak = 0;
        double energy = 0;
        for (float v : c->samples()) {
            peak = std::max(peak, std::fabs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_GT(peak, 0.05f) << name << " is audible";
        EXPECT_LE(peak, 1.f) << name << " does not clip";
        // Starting or stopping away from zero is heard as a click.
        EXPECT_LT(std::fabs(c->samples().front()), 1e-3f) << name;
        EXPECT_LT(std::fabs(c->samples().back()), 1e-3f) << name;
        // RMS stands for loudness here, since a short spike can give a quiet sound a high peak.
        const float rms = static_cast<float>(std::sqrt(energy / c->sampleCount()));
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
        // This compares pointers, so an equal clip built afresh would fail.
        EXPECT_EQ(lib.Get(name), c) << "made once and shared";
    }
    EXPECT_LT(loudest / quietest, 2.f) << "no sound drowns the others";
    EXPECT_EQ(lib.Get("nope"), nullptr);
    EXPECT_TRUE(Logged("no sound named \"nope\""));
}

TEST_F(AudioTest, EveryNamedClipSoundsDifferent) {
    AudioClipLibrary lib;
    const auto& names = AudioClipLibrary::Names();
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) {
            const auto& a = lib.Get(names[i])->samples();
            const auto& b = lib.Get(names[j])->samples();
            // Same length and the same samples would be one sound under two names.
            EXPECT_FALSE(a.size() == b.size() && a == b) << names[i] << " and " << names[j];
        }
}

TEST_F(AudioTest, RestartingAPlayingClipFadesTheOldOneInsteadOfCuttingIt) {
    auto* s = Source(AudioClip::Constant("c", 0.5f, 1.f, kRate));
    s->Play();
    audio().Update(0.5f);
    // Both clocks now stand at 0.5 s, so the old play is heard at full level when the restart
    // comes.
    Mix(500);  // the mixer has caught up with the first play
    s->Play();
    ASSERT_EQ(s->voices().size(), 2u) << "the new play and the old one's tail";
    std::vector<float> out = Mix(40);
    // The new play adds 0.5 at once; the old one falls from 0.5 to nothing over the fade, never a step.
    EXPECT_NEAR(out[0], 1.f, 0.06f);
    // The fade in frames. It must stay at 37 or below, or out[fade + 2] would run past the 40
    // mixed frames.
    const int fade = static_cast<int>(AudioSource::kRestartFade * kRate);
    for (int i = 1; i < fade; ++i) EXPECT_LE(out[i], out[i - 1] + 1e-6f) << i;
    EXPECT_NEAR(out[fade + 2], 0.5f, 1e-4f) << "only the new play is left";
    // 0.1 s outlasts the fade but not the new one second play, so just one voice remains.
    audio().Update(0.1f);
    EXPECT_EQ(s->voices().size(), 1u) << "the tail is gone";
}

}  // namespace
