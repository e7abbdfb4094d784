// The shared scene fixture.
#include "testkit/SceneFixture.h"

namespace suds::test {

// Steps the engine by hand: a press, move or release puts one pointer frame in next_ and runs a
// single Step with it, after which next_ falls back to idle, so later frames do not repeat the
// event.
SceneFixture::SceneFixture() : engine(std::make_unique<Engine>()) {
    auto p = std::make_unique<RecordingPrefs>();
    // Kept as a plain pointer because the engine takes ownership on the next line.
    prefs_ = p.get();
    engine->SetPrefs(std::move(p));
    engine->log.ClearSinks();
    log_ = std::make_shared<CaptureSink>();
    engine->log.AddSink(log_);
    engine->random.Seed(12345);
}

SceneFixture::~SceneFixture() {
    engine.reset();
}

void SceneFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine->Step(kFrame, next_);
        next_ = pointer_.Idle();
    }
}

void SceneFixture::RunFor(float seconds) {
    // Rounds to the nearest frame, so 0.1 s gives 6; anything shorter still runs one.
    int n = static_cast<int>(seconds / kFrame + 0.5f);
    Frames(n < 1 ? 1 : n);
}

void SceneFixture::Press(Vec2 p) {
    next_ = pointer_.Press(p);
    Frames(1);
}

void SceneFixture::MoveTo(Vec2 p) {
    next_ = pointer_.Move(p);
    Frames(1);
}

void SceneFixture::Release() {
    next_ = pointer_.Release();
    Frames(1);
}

void SceneFixture::Tap(Vec2 p) {
    Press(p);
    Release();
}

void SceneFixture::LoadScene(const std::string& name, SceneBuilder builder) {
    engine->scenes.Register(name, std::move(builder));
    engine->LoadSceneNow(name);
}

}  // namespace suds::test
