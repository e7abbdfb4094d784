// GamePlayPanel: the heads-up display of a level, its buttons and the collect animations.
#include "ui/GamePlayPanel.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "core/Data.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/NumberText.h"
#include "core/RemoteVariables.h"
#include "core/WombixExtensions.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "ui/PanelManager.h"
#include "ui/PausePanel.h"

namespace suds {

namespace {
// Fixed size of one stacked burst: six images fly whether the amount is 1 or 1000.
constexpr int kStackedImages = 6;
// Largest offset on each axis, so a burst image ends anywhere from 75 left to 75 right of its
// start, and the same up and down.
constexpr float kStackSpread = 75.f;
constexpr float kStackBurstSeconds = 0.75f;
constexpr float kStackLandSeconds = 0.25f;
// Counted from the same moment as the burst and equal to its length, so the amount is booked about
// when the images turn towards the counter, roughly 0.25 seconds before they land.
constexpr float kPayoutDelaySeconds = 0.75f;
constexpr float kMoneySecondMoveDelay = 0.2f;

// An unset reference is skipped, so a scene may leave out widgets it does not use.
void SetActive(const Ref<GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

// Switches the whole object that carries the component, not just the component.
template <class C>
void SetActive(const Ref<C>& c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

template <class C>
GameObject* ObjectOf(const Ref<C>& c) {
    return c ? c->gameObject() : nullptr;
}

float StoredFloat(const std::string& key) {
    return GetPrefs().GetFloat(key, 0);
}

// An unset variable counts as 0, which lets the counters still show the stored total.
float SessionValue(const std::shared_ptr<FloatVariable>& v) {
    return v ? v->Value : 0.f;
}

// Where a world point shows on screen, flattened onto the canvas plane; nothing without a camera.
std::optional<Vec3> ScreenPointOf(Vec3 world) {
    Camera* cam = Camera::main();
    if (!cam) {
        LogError("GamePlayPanel: no main camera; the collect image is skipped");
        return std::nullopt;
    }
    Vec3 p = cam->WorldToScreenPoint(world);
    return Vec3(p.x, p.y, 0);
}
}  // namespace

void GamePlayPanel::Initialize() {
    // A second call must not subscribe again, or each event would run its handler twice. OnDestroy
    // relies on the same flag to know whether there is anything to remove.
    if (initialized_) return;
    initialized_ = true;
    GameEvents::IdlePlayerActive.Add(this, &GamePlayPanel::ActivateIdleJoystick);
    GameController::OnTotalMoneyChanged.Add(this, &GamePlayPanel::SetCollectableText);
    GameController::OnSlideCollectableImageOnScreen.Add(this, &GamePlayPanel::SlideCollectableImageOnScreen);
    GameController::OnSlideCollectableMoneyImageOnScreen.Add(
        this, &GamePlayPanel::SlideCollectableMoneyImageOnScreen);
    GameController::OnStackCollectableOnUI.Add(this, &GamePlayPanel::StackCollectableOnUI);
    if (doneButton) doneButton->onClick.AddListener(this, &GamePlayPanel::DoneButtonClicked);
    if (retryButton) retryButton->onClick.AddListener(this, &GamePlayPanel::RetryButtonClicked);
    if (pauseButton) pauseButton->onClick.AddListener(this, &GamePlayPanel::PauseButtonClicked);
    if (undoButton) undoButton->onClick.AddListener(this, &GamePlayPanel::UndoButtonClicked);
    if (nextButton) nextButton->onClick.AddListener(this, &GamePlayPanel::NextButtonClicked);
    // Taken once, before any punch has altered the scale. StackCollectableOnUI returns the text to
    // this value before each new punch.
    if (collectableCounterText) *counterRestScale_ = collectableCounterText->transform()->localScale();
    if (!sessionCurrency) LogWarning("GamePlayPanel: sessionCurrency is not set; the counters read it as 0");
    if (!gemSessionCurrency)
        LogWarning("GamePlayPanel: gemSessionCurrency is not set; the counters read it as 0");
}

void GamePlayPanel::OnDestroy() {
    if (!initialized_) return;
    GameEvents::IdlePlayerActive.Remove(this, &GamePlayPanel::ActivateIdleJoystick);
    GameController::OnTotalMoneyChanged.Remove(this, &GamePlayPanel::SetCollectableText);
    GameController::OnSlideCollectableImageOnScreen.Remove(this,
                                                           &GamePlayPanel::SlideCollectableImageOnScreen);
    GameController::OnSlideCollectableMoneyImageOnScreen.Remove(
        this, &GamePlayPanel::SlideCollectableMoneyImageOnScreen);
    GameController::OnStackCollectableOnUI.Remove(this, &GamePlayPanel::StackCollectableOnUI);
}

void GamePlayPanel::OnEnable() {
    // Enabling the panel puts game time back to normal speed, whatever scale was left behind.
    GetTime().timeScale = 1;
    // The flag only ever switches the button on; when it is false the button keeps the state the
    // scene gave it.
    if (RemoteVariables::show_economy_button) SetActive(economyButton, true);
}

void GamePlayPanel::Show() {
    Panel::Show();
    // Raised ahead of the Adjust calls, so a listener that changes the panel's flags sees them
    // applied within the same Show.
    OnGamePlayPanelShown.Raise();
    AdjustCollectable();
    AdjustRetryButton();
    AdjustPauseButton();
    AdjustLevelSlider();
    AdjustLevelText();
}

void GamePlayPanel::Hide() {
    Panel::Hide();
    OnGamePlayPanelHide.Raise();
}

void GamePlayPanel::AdjustCollectable() {
    // One flag governs both counters, and their text is refreshed only when they are shown.
    SetActive(gemCollectable, activateCollectable);
    SetActive(collectable, activateCollectable);
    if (activateCollectable) SetCollectableText();
}

void GamePlayPanel::AdjustRetryButton() {
    SetActive(retryButton, showRetryButton);
}

void GamePlayPanel::AdjustPauseButton() {
    SetActive(pauseButton, showPauseButton);
}

void GamePlayPanel::AdjustLevelSlider() {
    SetActive(levelSlider, openLevelSlider);
}

void GamePlayPanel::AdjustLevelText() {
    SetActive(levelTextObject, openLevelText);
    if (openLevelText && levelText) levelText->text = "Level " + std::to_string(Data::GetLevel());
}

// Shows the stored total plus what the session has gathered: 100 stored and 25 in the session are
// formatted as 125. It runs on each OnTotalMoneyChanged as well as when the panel is shown.
void GamePlayPanel::SetCollectableText() {
    if (collectableText)
        collectableText->text = WombixExtensions::WX_ConvertNumberToString(
            StoredFloat(Data::TotalCurrency) + SessionValue(sessionCurrency), true);
    if (gemCollectableText)
        gemCollectableText->text = WombixExtensions::WX_ConvertNumberToString(
            StoredFloat(Data::GemTotalCurrency) + SessionValue(gemSessionCurrency), true);
}

void GamePlayPanel::ActivateIdleJoystick() {
    SetActive(idleJoystick, true);
}

void GamePlayPanel::DoneButtonClicked() {
    // Listeners run before the two buttons are hidden, so a listener that switches either one on
    // here has it switched off again right after.
    OnDoneButtonPressed.Raise();
    SetActive(doneButton, false);
    SetActive(undoButton, false);
}

void GamePlayPanel::UndoButtonClicked() {
    OnUndoButtonPressed.Raise();
}

void GamePlayPanel::NextButtonClicked() {
    OnNextButtonPressed.Raise();
}

void GamePlayPanel::RetryButtonClicked() {
    OnLevelRestart.Raise();
}

void GamePlayPanel::PauseButtonClicked() {
    PanelManager::ShowPanel<PausePanel>(true, true);
    OnPauseButtonPressed.Raise();
}

GameObject* GamePlayPanel::GetNextButton() const {
    return ObjectOf(nextButton);
}
GameObject* GamePlayPanel::GetDoneButton() const {
    return ObjectOf(doneButton);
}
GameObject* GamePlayPanel::GetUndoButton() const {
    return ObjectOf(undoButton);
}

// The caller owns the image and has to destroy it, which the callers here do when its last move
// completes. On null they stop spawning.
GameObject* GamePlayPanel::SpawnImage(const Ref<GameObject>& prefab, Vec3 screenPoint) {
    if (!prefab) {
        LogError("GamePlayPanel: the collect image template is not set; no image is shown");
        return nullptr;
    }
    GameObject* image = Instantiate(prefab.Get(), screenPoint, Quat(1, 0, 0, 0));
    if (image) image->transform()->SetParent(transform(), true);
    return image;
}

void GamePlayPanel::SlideCollectableImageOnScreen(Transform* collectableTransform,
                                                  Ref<GameObject> collectableImagePrefab, float time) {
    if (!collectableTransform || !gemSlidePoint) {
        LogError("GamePlayPanel: no collected object or no gemSlidePoint; the gem image is skipped");
        return;
    }
    auto start = ScreenPointOf(collectableTransform->position());
    if (!start) return;
    GameObject* image = SpawnImage(collectableImagePrefab, *start);
    if (!image) return;
    image->transform()->SetLocalScale(Vec3(0.2f));
    // The image can be gone before the move ends, for instance along with the panel it hangs
    // under. The reference is therefore checked on completion instead of keeping a raw pointer.
    Ref<GameObject> done(image);
    Tweens::Move(image->transform(), gemSlidePoint->transform()->position(), time).OnComplete([done] {
        if (done) Destroy(done.Get());
    });
}

void GamePlayPanel::SlideCollectableMoneyImageOnScreen(Transform* collectableTransform,
                                                       Ref<GameObject> collectableImagePrefab, float time,
                                                       int amount) {
    // Nothing to show for zero or less, and that is not treated as an error.
    if (amount <= 0) return;
    if (!collectableTransform || !slidePoint) {
        LogError("GamePlayPanel: no collected object or no slidePoint; the money images are skipped");
        return;
    }
    Vec3 origin = collectableTransform->position();
    auto start = ScreenPointOf(origin);
    if (!start) return;
    // Read once for the whole batch: all images head for where the counter stood at the pickup.
    Vec3 end = slidePoint->transform()->position();
    Random& random = GetRandom();
    // However it is asked, one pickup sends no more images than the controller would.
    const int images = std::min(amount, GameController::kMostMoneyImages);
    for (int i = 0; i < images; ++i) {
        GameObject* image = SpawnImage(collectableImagePrefab, *start);
        // A template that fails once would fail for each remaining image too, so the loop ends
        // after one logged error.
        if (!image) return;
        image->transform()->SetLocalScale(Vec3(1));
        float r1 = random.Range(-1.f, 1.f);
        float r2 = random.Range(-1.f, 1.f);
        // The scatter is chosen in world space and then projected. r1 moves along the diagonal and
        // r2 only vertically: r1 = 0.5 and r2 = -0.25 give an offset of (0.5, 0.25, 0.5).
        auto scatter = ScreenPointOf(origin + Vec3(1, 1, 1) * r1 + Vec3(0, 1, 0) * r2);
        if (scatter) Tweens::Move(image->transform(), *scatter, time * 0.5f);
        // The second move is created later, so once it runs it overrides the scatter each frame.
        Ref<GameObject> done(image);
        // With time = 1 the scatter runs from 0 to 0.5 seconds and this move from 0.2 to 1.2, so
        // the two overlap for 0.3 seconds. Destroying the image belongs here because this move
        // ends last.
        Tweens::Move(image->transform(), end, time).SetDelay(kMoneySecondMoveDelay).OnComplete([done] {
            if (done) Destroy(done.Get());
        });
    }
}

// The label's text is itself the store of the running total, so its format matters: whatever
// writes it has to keep to "+" and a plain number. The text reference must be set;
// StackCollectableOnUI checks it before calling.
float GamePlayPanel::CounterValue() const {
    const std::string& text = collectableCounterText->text;
    // An empty text or a lone "+" holds no digits and counts as 0 without a warning.
    if (text.size() < 2) return 0;
    float value = 0;
    // from_chars does not accept a leading plus, hence the start at the second character. The
    // number must also reach the end of the text: "+12.5" gives 12.5, while "+12abc" stops at the
    // "a" and falls back to 0.
    auto res = std::from_chars(text.data() + 1, text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        LogWarning("GamePlayPanel: the stacked counter reads '" + text +
                   "', not '+' and a number; counting from 0");
        return 0;
    }
    return value;
}

void GamePlayPanel::StackCollectableOnUI(Ref<GameObject> collectableImagePrefab, float amount, float time,
                                         bool SaveCollectable) {
    if (!collectableCounter || !collectableCounterText) {
        LogError("GamePlayPanel: the stacked counter is not set up; the amount is not stacked");
        return;
    }
    // Amounts that arrive while a stack is pending are merged: with "+5" showing, an amount of 3
    // makes 8, and a single payout later books all 8. The prefab, time and SaveCollectable of the
    // latest call then apply to the whole sum.
    float collected = CounterValue() + amount;
    collectableCounter->SetActive(true);
    collectableCounterText->text = "+" + NumberText::Format(collected);
    // A punch that starts inside another one would take the swollen scale as its rest; the later
    // punch's completion replaces the pending routine anyway, so the earlier one can go.
    counterPunch_->Kill();
    Transform* counter = collectableCounterText->transform();
    // The killed punch may have stopped halfway, so the rest scale is restored before the next one
    // starts from it.
    counter->SetLocalScale(counterRestScale_->value_or(Vec3(1, 1, 1)));
    Ref<GamePlayPanel> self(this);
    // The wait begins only after this 0.2 second punch. Killing an earlier punch drops its
    // callback but not its amount, which is already part of the text.
    counterPunch_ =
        Tweens::PunchScale(counter, Vec3(0.1f), 0.2f, 10, 1)
            .OnComplete([self, collectableImagePrefab, collected, time, SaveCollectable] {
                if (GamePlayPanel* panel = self.Get())
                    panel->StartStackRoutine(collectableImagePrefab, collected, time, SaveCollectable);
            });
}

void GamePlayPanel::StartStackRoutine(Ref<GameObject> prefab, float collected, float time, bool save) {
    // Replacing the pending routine restarts the wait and keeps the merged sum from being paid
    // twice. An id of 0 means none was started.
    if (*collectedCounterCoroutine) {
        StopRoutine(*collectedCounterCoroutine);
        collectedCounterCoroutine = 0;
    }
    collectedCounterCoroutine = StartRoutine(StackCollectableOnUICouroutine(prefab, collected, time, save));
}

Routine GamePlayPanel::StackCollectableOnUICouroutine(Ref<GameObject> collectableImagePrefab, float collected,
                                                      float time, bool SaveCollectable) {
    // The only suspension point. A routine can thus be stopped only before anything is paid; past
    // this line the reset, the images and the payout are all set up in one go.
    co_await Wait(time);
    SetActive(collectableCounter, false);
    // From here the sum lives only in `collected`. The next stack has to begin at 0, or it would
    // pay this amount again.
    if (collectableCounterText) collectableCounterText->text = "+0";

    // Index 1 is the second child, so at least two children are needed.
    Transform* landing = collectable && collectable->transform()->childCount() > 1
                             ? collectable->transform()->GetChild(1)
                             : nullptr;
    if (!landing)
        LogError("GamePlayPanel: the money counter has no landing point (child 1); images stay put");
    Vec3 from = collectableCounterImage ? collectableCounterImage->transform()->position() : Vec3(0);
    // The counter may disappear during the burst, so the callback checks this reference before
    // using it.
    Ref<Transform> target(landing);
    Random& random = GetRandom();
    for (int i = 0; i < kStackedImages; ++i) {
        GameObject* image = SpawnImage(collectableImagePrefab, from);
        // Leaves only the loop, not the routine: the payout below must be scheduled even when no
        // image can be made.
        if (!image) break;
        image->transform()->SetLocalScale(Vec3(0.9f));
        float dx = random.Range(-kStackSpread, kStackSpread);
        float dy = random.Range(-kStackSpread, kStackSpread);
        Ref<GameObject> img(image);
        // The relative move makes (dx, dy) an offset from the image's start, not a position on the
        // canvas.
        Tweens::Move(image->transform(), Vec3(dx, dy, 0), kStackBurstSeconds)
            .SetRelative(true)
            .SetUpdate(true)
            .OnComplete([img, target] {
                if (!img) return;
                // With nowhere to land, the image is removed once the burst ends so that it does
                // not linger under the panel.
                if (!target) {
                    Destroy(img.Get());
                    return;
                }
                // The landing position is read now, after the burst, so a counter that has moved
                // meanwhile is still hit.
                Tweens::Move(img->transform(), target->position(), kStackLandSeconds)
                    .SetUpdate(true)
                    .OnComplete([img] {
                        if (img) Destroy(img.Get());
                    });
            });
    }

    // The payout holds the shared variable, not the panel: it is booked even if the panel goes.
    std::shared_ptr<FloatVariable> session = sessionCurrency;
    // Scheduled once, outside the loop, so the number of images has no effect on the sum booked.
    Tweens::DelayedCall(
        kPayoutDelaySeconds,
        [session, collected, SaveCollectable] {
            if (SaveCollectable) {
                // Cleared before the controller is called, so whatever SetCollectable sets off
                // already reads the session as 0.
                if (session) session->Value = 0;
                if (GameController* gc = GameController::instance.Get()) {
                    gc->SetCollectable(collected);
                } else {
                    LogError("GamePlayPanel: no GameController; the stacked amount is not booked");
                }
            } else if (session) {
                // Without saving, the sum just joins the session: 40 there and 8 collected make
                // 48, and the stored total is not touched here.
                session->Value += collected;
            } else {
                LogError("GamePlayPanel: sessionCurrency is not set; the stacked amount is lost");
            }
        },
        true)
        .SetKeepOnSceneLoad();  // holds nothing of the scene: a load must not lose the payout
}

}  // namespace suds
