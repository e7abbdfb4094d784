// GameController: start-up, level transitions and turning pickups into currency.
#include "core/GameController.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/AudioCues.h"
#include "core/Data.h"
#include "core/EventController.h"
#include "core/GameEvents.h"
#include "core/GameScreens.h"
#include "core/LevelProgress.h"
#include "core/LevelSequence.h"
#include "core/NumberText.h"
#include "core/SoundSetting.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "platform/Services.h"

namespace suds {

namespace {
// Runs the start-up of the game, reacts to the static game events and moves pickups into currency.
// Collect and CollectMoney both end in CollectAny, which either signals the sliding picture and
// lets CountLater book the amount after a delay, or hands the amount to the stacking event. Booked
// amounts go to a session variable or straight to a stored total, and LevelCompleted adds the
// session sums to the totals when passLevel is set. A variable asset that is not set is logged and
// its step skipped, so the rest of the transition still runs.
bool CheckVariable(const std::shared_ptr<FloatVariable>& v, const char* field) {
    if (!v) LogError(std::string("GameController: ") + field + " is not set; its step is skipped");
    return v != nullptr;
}

void SetValue(const std::shared_ptr<FloatVariable>& v, const char* field, float value) {
    if (CheckVariable(v, field)) v->Value = value;
}

void ReloadActiveScene() {
    SceneManager& scenes = GetScenes();
    scenes.LoadScene(scenes.ActiveSceneName());
}

// The level after `level`; the stored level never passes the highest one it may hold.
int NextLevel(int level) {
    // 99999 still becomes 100000, but 100000 stays. Storing 100001 would make the next GetLevel
    // reject it and put the player back at level 1.
    if (level < Data::HighestStoredLevel) return level + 1;
    LogWarning("GameController: level " + std::to_string(level) + " is the highest level; it stays at " +
               std::to_string(level));
    return level;
}

// Integer part of a float amount, kept inside the int range.
int WholePart(float value) {
    if (!std::isfinite(value)) return 0;
    // INT_MAX as a float rounds up to 2147483648, so >= catches every value too large for an int.
    // Casting such a value would be undefined behaviour.
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

void GameController::Awake() {
    // A controller that is not accepted as the singleton stops before subscribing, and subscribed_
    // stays false so that its OnDestroy removes nothing.
    if (!RegisterSingleton()) return;
    Subscribe();
    Time& time = GetTime();
    time.multiTouchEnabled = false;
    time.targetFrameRate = 60;
    ApplySettings();
    platform::Services::Get().haptics().InitVibration();
    // Level 1 means no bonus and level 4 adds 3 to a pickup. On an empty store the key is still
    // missing here and reads as 1, which gives the same 0.
    income = ReadIncome() - 1;
    EventController::CheckGorvan();
    Data::InitializePrefs(Upgrades, totalCurrency, GemTotalCurrency);
    // Runs after the first-run values are written so that it checks those too: a starting total
    // that is not finite becomes 0.
    Data::RepairStoredFloats(Upgrades);
}

// Each Add here needs its matching Remove in OnDestroy, or a static event could go on calling a
// destroyed controller.
void GameController::Subscribe() {
    GameEvents::IncomeIncrementalUpgraded.Add(this, &GameController::OnIncomeUpgraded);
    GameEvents::DrawerNextButtonPressed.Add(this, &GameController::LoadNextLevel);
    GameEvents::FillNextButton.Add(this, &GameController::LoadNextLevel);
    GameEvents::PanelsInitialized.Add(this, &GameController::ResetCollectable);
    GameEvents::LevelRestart.Add(this, &GameController::RestartGame);
    GameEvents::GameOverRestartButtonPressed.Add(this, &GameController::RestartGame);
    GameEvents::NextLevelButtonPressed.Add(this, &GameController::LoadFillTheFridgeLevel);
    subscribed_ = true;
}

void GameController::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    GameEvents::IncomeIncrementalUpgraded.Remove(this, &GameController::OnIncomeUpgraded);
    GameEvents::DrawerNextButtonPressed.Remove(this, &GameController::LoadNextLevel);
    GameEvents::FillNextButton.Remove(this, &GameController::LoadNextLevel);
    GameEvents::PanelsInitialized.Remove(this, &GameController::ResetCollectable);
    GameEvents::LevelRestart.Remove(this, &GameController::RestartGame);
    GameEvents::GameOverRestartButtonPressed.Remove(this, &GameController::RestartGame);
    GameEvents::NextLevelButtonPressed.Remove(this, &GameController::LoadFillTheFridgeLevel);
}

int GameController::ReadIncome() const {
    // The key is formed from the asset's own name; the upgrade buttons write under UpgradeName, so
    // the two agree only when the asset is named after its upgrade.
    if (Upgrades.size() <= kIncomeUpgradeIndex || !Upgrades[kIncomeUpgradeIndex]) {
        LogError("GameController: Upgrades has no income upgrade at index 2; income is 0");
        // The lowest level rather than an income; Awake subtracts 1 and ends at the logged 0.
        return 1;
    }
    return Data::GetStoredInt(Upgrades[kIncomeUpgradeIndex]->name + Data::Level, 1, 1,
                              Data::HighestStoredLevel);
}

void GameController::ApplySettings() {
    SoundSetting::ApplyAtStart();
}

void GameController::OnIncomeUpgraded() {
    // Keeps the copy in memory in step without reading the store again, which relies on one event
    // for each level bought.
    income += 1;
}

void GameController::ResetCollectable() {
    SetValue(sessionCurrency, "sessionCurrency", 0);
}

// Confetti in front of the camera: one burst per colour.
void GameController::PlayConfetti() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Transform* t = cam->transform();
    const Vec3 at = t->position() + t->forward() * 6.f + t->up() * 2.f;
    for (Color c : {Color{1.f, 0.35f, 0.45f, 1}, Color{1.f, 0.85f, 0.25f, 1}, Color{0.35f, 0.8f, 1.f, 1}, Color{0.5f, 1.f, 0.5f, 1}})
        ParticleSystem::PlayBurst(at, {c, ParticleSystem::Look::Sparkle, 16, 6.f, 0.24f, 1.8f, 4.f, 80.f, 0.7f});
}

void GameController::LevelCompleted() {
    // Outside active gameplay the call is dropped before any sound, event or payout.
    if (!GameScreens::IsGamePlayActive()) return;
    PrefsStore& prefs = GetPrefs();
    AudioCues::Play(AudioCue::Win);
    if (passLevel) {
        OnLevelCompleted.Raise();
        PlayConfetti();
        LevelProgress::value = 0;
        GameScreens::ShowLevelCompleted();
        // The level goes up here, not when the next scene loads, so LoadNextLevel already picks
        // the scene for the new number: finishing level 4 stores 5.
        prefs.SetInt(Data::Level, NextLevel(Data::GetLevel()));
        if (CheckVariable(sessionCurrency, "sessionCurrency"))
            prefs.SetFloat(Data::TotalCurrency,
                           prefs.GetFloat(Data::TotalCurrency, 0) + sessionCurrency->Value);
        if (CheckVariable(gemSessionCurrency, "gemSessionCurrency"))
            prefs.SetFloat(Data::GemTotalCurrency,
                           prefs.GetFloat(Data::GemTotalCurrency, 0) + gemSessionCurrency->Value);
    } else {
        // Play goes on in the same scene, so nothing is paid into the totals. The old level is
        // read first because both events need it: after level 7 they report 7 completed and 8
        // started, and 8 is stored.
        OnLevelCompletedSameScene.Raise();
        const int level = Data::GetLevel();
        const int next = NextLevel(level);
        EventController::SendLevelCompletedEvent(level);
        EventController::SendLevelStartedEvent(next);
        prefs.SetInt(Data::Level, next);
    }
    prefs.Save();
}

void GameController::LoadNextLevel() {
    SetValue(sessionCurrency, "sessionCurrency", 0);
    PrefsStore& prefs = GetPrefs();
    EventController::SendLevelCompletedEvent(Data::GetLevel());
    // Builds GlassCount0 to GlassCount3 from the stem. This happens before the passLevel split, so
    // a reloaded scene starts from zero counts as well.
    for (int kind = 0; kind < 4; ++kind) prefs.SetInt(Data::GlassCount + std::to_string(kind), 0);
    prefs.SetInt(Data::FillTutorial, 2);
    prefs.SetInt(Data::PlateCount, 0);
    if (!passLevel) {
        ReloadActiveScene();
        return;
    }
    int sceneCount = GetScenes().SceneCount();
    auto choice = LevelSequence::SceneForLevel(Data::GetLevel(), sceneCount);
    // Without a choice the current scene stays loaded, with the resets above already made.
    if (!choice) return;
    // A copy, so the log line shows the chosen number even when the load below uses 2 in place of
    // 1.
    int number = choice->number;
    LogInfo(std::string(choice->wrapped ? "Check 1" : "Check 2") + ": Real Level - " +
            std::to_string(number) + " , Scene Count - " + std::to_string(sceneCount));
    // Level 1 is the first-run level; coming back from the fridge never replays it.
    if (number == 1) number = 2;
    GetScenes().LoadScene(LevelSequence::kRunnerScenePrefix + std::to_string(number));
}

void GameController::LoadFillTheFridgeLevel() {
    GetPrefs().SetInt(Data::Tutorial, 1);
    SetValue(sessionCurrency, "sessionCurrency", 0);
    GetScenes().LoadScene("FillTheFridge");
}

// Both session sums are cleared without being added to the totals, so a restart pays out nothing
// that was still waiting in them.
void GameController::RestartGame() {
    SetValue(sessionCurrency, "sessionCurrency", 0);
    SetValue(gemSessionCurrency, "gemSessionCurrency", 0);
    ReloadActiveScene();
}

// The stored level is left alone, so the restart that follows plays the same level, and no session
// money is paid here.
void GameController::GameOver() {
    AudioCues::Play(AudioCue::Lose);
    OnGameOver.Raise();
    EventController::SendLevelFailedEvent(Data::GetLevel());
    LevelProgress::value = 0;
    GameScreens::ShowGameOver();
}

void GameController::Collect(GameObject* collectable, float Amount, bool SaveCollectable,
                             bool destroyCollectable) {
    CollectAny(collectable, Amount, SaveCollectable, destroyCollectable, false);
}

void GameController::CollectMoney(GameObject* collectable, float Amount, bool SaveCollectable,
                                  bool destroyCollectable) {
    CollectAny(collectable, Amount, SaveCollectable, destroyCollectable, true);
}

// The income is added once per pickup, not multiplied: 5 with an income of 3 counts as 8.
// CollectAny applies it to gems as well as money.
float GameController::CountedAmount(float Amount) const {
    return moneyCollectSelection == MoneyCollectSelection::onSceneObject ? Amount + static_cast<float>(income)
                                                                          : Amount;
}

// The money flag picks the slide event, the session variable and the stored total. In the stacking
// mode it has no effect: both kinds raise the same event with the plain amount.
void GameController::CollectAny(GameObject* collectable, float Amount, bool SaveCollectable,
                                bool destroyCollectable, bool money) {
    // The gameplay panel listens from its start-up on; without one nothing is shown.
    if (!OnStackCollectableOnUI.HasListeners())
        LogWarning("GameController: no gameplay panel in this scene; nothing is shown for the pickup");
    if (moneyCollectSelection == MoneyCollectSelection::onSceneObject) {
        float counted = CountedAmount(Amount);
        // A pickup without an object shows no sliding picture but is still counted below.
        Transform* from = collectable ? collectable->transform() : nullptr;
        if (from) {
            if (money) {
                // The picture says "money comes"; the amount is counted, not drawn, whatever the income.
                const int images = std::clamp(WholePart(counted) / 2, 0, kMostMoneyImages);
                // Integer division halves the amount before the cap: 9 asks for 4 pictures, 1 for
                // none, and a negative amount is held at 0.
                OnSlideCollectableMoneyImageOnScreen.Raise(from, collectableMoneyImagePrefab, kCollectSeconds,
                                                           images);
            } else {
                OnSlideCollectableImageOnScreen.Raise(from, collectableImagePrefab, kCollectSeconds);
            }
        }
        CountLater(money ? sessionCurrency : gemSessionCurrency, counted, SaveCollectable, money);
    } else {
        OnStackCollectableOnUI.Raise(collectableImagePrefab, Amount, 1, SaveCollectable);
    }
    // Comes after the slide event, whose listeners are given this object's transform to start
    // from.
    if (destroyCollectable && collectable) Destroy(collectable);
    OnCollectableCollected.Raise();
}

void GameController::CountLater(std::shared_ptr<FloatVariable> session, float amount, bool save, bool money) {
    const char* field = money ? "sessionCurrency" : "gemSessionCurrency";
    // The wait equals the time given to the sliding picture, so the amount is counted as that time
    // ends. The callback captures the shared variable and plain values but not `this`, so it can
    // still run after a scene load has destroyed the controller. Keep it that way when changing
    // it.
    Tweens::DelayedCall(
        kCollectSeconds,
        [session, amount, save, money, field] {
            // With save set the session variable is zeroed and only this amount goes into the
            // stored total at once. Otherwise the amount waits in the session variable until
            // LevelCompleted pays it out.
            if (save) {
                SetValue(session, field, 0);
                AddToStoredTotal(money ? Data::TotalCurrency : Data::GemTotalCurrency, amount);
            } else if (CheckVariable(session, field)) {
                session->Value += amount;
            }
        },
        true)
        .SetKeepOnSceneLoad();  // holds nothing of the scene: a load must not lose the payout
}

// Adds to the stored gems rather than replacing them, and without the income bonus;
// SetMoneyCollectable does the same for money.
void GameController::SetCollectable(float Amount) {
    AddToStoredTotal(Data::GemTotalCurrency, Amount);
}

void GameController::SetMoneyCollectable(float Amount) {
    AddToStoredTotal(Data::TotalCurrency, Amount);
}

void GameController::AddToStoredTotal(const std::string& key, float amount) {
    PrefsStore& prefs = GetPrefs();
    const float total = prefs.GetFloat(key, 0) + amount;
    // Testing the sum catches a bad amount, a bad stored total and an overflow in one go. The old
    // total is then kept, with no save and no event.
    if (!std::isfinite(total)) {
        LogError("GameController: adding " + NumberText::Format(amount) + " to " + key +
                 " would not leave a number; the total stays " + NumberText::Format(prefs.GetFloat(key, 0)));
        return;
    }
    // Stored and saved before the event, so a listener that reads the total sees the new one. The
    // event is raised for gems too.
    prefs.SetFloat(key, total);
    prefs.Save();
    OnTotalMoneyChanged.Raise();
}

void GameController::OpenInstagramPage() {
    auto url = Data::WombixURL(instagramAccount);
    // WombixURL has already logged why the name was refused, so nothing more is reported here.
    if (!url) return;
    platform::Services::Get().urlOpener().OpenUrl(*url, Data::WombixURLScheme);
}

}  // namespace suds
