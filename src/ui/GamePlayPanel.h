// GamePlayPanel: the panel shown while a level is played (counters, restart, flying currency images).
#pragma once

#include <memory>
#include <optional>

#include "core/FloatVariable.h"
#include "core/GameEvents.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TextLabel.h"
#include "engine/util/RunState.h"
#include "ui/Panel.h"

namespace suds {

class GamePlayPanel : public ComponentT<GamePlayPanel, Panel> {
public:
    Ref<Button> retryButton;
    Ref<Button> pauseButton;
    Ref<Button> doneButton;
    Ref<Button> nextButton;
    Ref<Button> undoButton;
    Ref<GameObject> levelSlider;      // holds a LevelSliderController
    Ref<GameObject> levelTextObject;  // container of levelText
    Ref<TextLabel> levelText;
    Ref<GameObject> collectable;  // money counter; its child 1 is where stacked images land
    Ref<GameObject> gemCollectable;
    Ref<GameObject> slidePoint;     // where flying money images end
    Ref<GameObject> gemSlidePoint;  // where flying gem images end
    Ref<GameObject> economyButton;
    Ref<TextLabel> collectableText;
    Ref<TextLabel> gemCollectableText;
    Ref<Joystick> idleJoystick;
    std::shared_ptr<FloatVariable> sessionCurrency;
    std::shared_ptr<FloatVariable> gemSessionCurrency;
    Ref<GameObject> collectableCounter;
    Ref<TextLabel> collectableCounterText;          // always "+" and a number
    Ref<Image> collectableCounterImage;             // stacked images start here
    RunState<RoutineId> collectedCounterCoroutine;  // the pending stacked routine, or 0
    bool openLevelSlider = false;
    bool openLevelText = false;
    bool showRetryButton = false;
    bool showPauseButton = false;
    bool activateCollectable = false;

    static inline Event<> OnGamePlayPanelShown;
    static inline Event<> OnGamePlayPanelHide;
    // The retry button was pressed.
    static inline Event<>& OnLevelRestart = GameEvents::LevelRestart;
    static inline Event<> OnPauseButtonPressed;
    static inline Event<> OnDoneButtonPressed;
    static inline Event<> OnUndoButtonPressed;
    static inline Event<> OnNextButtonPressed;
    // Wired by the scene; the panel never raises it.
    static inline Event<> OnEconomyButtonPressed;

    void Initialize() override;
    void Show() override;
    void Hide() override;
    void OnEnable() override;
    void OnDestroy() override;

    void AdjustCollectable();
    void AdjustRetryButton();
    void AdjustPauseButton();
    void AdjustLevelSlider();
    void AdjustLevelText();
    void SetCollectableText();
    void ActivateIdleJoystick();

    void DoneButtonClicked();
    void UndoButtonClicked();
    void NextButtonClicked();
    void RetryButtonClicked();
    void PauseButtonClicked();

    // The fridge level shows these and reads their positions; the panel never activates them.
    GameObject* GetNextButton() const;
    GameObject* GetDoneButton() const;
    GameObject* GetUndoButton() const;

    // One gem image flies from the collectable's screen position to the gem counter.
    virtual void SlideCollectableImageOnScreen(Transform* collectableTransform,
                                               Ref<GameObject> collectableImagePrefab, float time);
    // `amount` money images fly to the money counter.
    virtual void SlideCollectableMoneyImageOnScreen(Transform* collectableTransform,
                                                    Ref<GameObject> collectableImagePrefab, float time,
                                                    int amount);
    // The amount is stacked on the counter, which counts it itself.
    virtual void StackCollectableOnUI(Ref<GameObject> collectableImagePrefab, float amount, float time,
                                      bool SaveCollectable);

private:
    Routine StackCollectableOnUICouroutine(Ref<GameObject> collectableImagePrefab, float collected,
                                           float time, bool SaveCollectable);
    void StartStackRoutine(Ref<GameObject> prefab, float collected, float time, bool save);
    // A copy of the template at a screen point, under the panel, or null when it cannot be made.
    GameObject* SpawnImage(const Ref<GameObject>& prefab, Vec3 screenPoint);
    float CounterValue() const;

    // Gathered while running; a copy of the panel starts uninitialized with none of them.
    RunState<bool> initialized_;
    RunState<Tween> counterPunch_;
    RunState<std::optional<Vec3>> counterRestScale_;  // the counter text's scale, taken at start-up
};

}  // namespace suds
