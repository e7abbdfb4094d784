// GameController: the scene's game flow (won, lost, restarted, next scene) and the currency counters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FloatVariable.h"
#include "core/MoneyCollectSelection.h"
#include "core/Singleton.h"
#include "core/UpgradeVariable.h"
#include "engine/audio/AudioSource.h"

namespace suds {

class GameController : public ComponentT<GameController, Singleton<GameController>> {
public:
    static constexpr int kIncomeUpgradeIndex = 2;
    static constexpr float kCollectSeconds = 0.5f;
    // The most money images one pickup sends flying, however large the amount.
    static constexpr int kMostMoneyImages = 20;

    // Designer values, wired by the scene builder; the variables are shared assets.
    std::vector<std::shared_ptr<UpgradeVariable>> Upgrades;  // index 2 is the income upgrade
    std::shared_ptr<FloatVariable> sessionCurrency;
    std::shared_ptr<FloatVariable> gemSessionCurrency;
    std::shared_ptr<FloatVariable> totalCurrency;
    std::shared_ptr<FloatVariable> GemTotalCurrency;
    Ref<AudioSource> audioSource;
    Ref<AudioSource> source;
    bool passLevel = false;
    Ref<GameObject> collectableImagePrefab;
    Ref<GameObject> collectableMoneyImagePrefab;
    MoneyCollectSelection moneyCollectSelection = MoneyCollectSelection::onSceneObject;
    // The studio's account in the photo app, opened by OpenInstagramPage (a setting).
    std::string instagramAccount;

    // Extra amount added to every collected amount: the stored income upgrade level - 1.
    int income = 0;

    static inline Event<> OnLevelCompleted;
    static inline Event<> OnLevelCompletedSameScene;
    static inline Event<> OnGameOver;
    static inline Event<> OnTotalMoneyChanged;
    static inline Event<> OnCollectableCollected;
    // What a pickup shows, heard by the gameplay panel (its methods of the same names): one gem image
    // flying from the collected object, `amount` money images, or the amount stacked on the counter.
    static inline Event<Transform*, Ref<GameObject>, float> OnSlideCollectableImageOnScreen;
    static inline Event<Transform*, Ref<GameObject>, float, int> OnSlideCollectableMoneyImageOnScreen;
    static inline Event<Ref<GameObject>, float, float, bool> OnStackCollectableOnUI;

    void Awake() override;
    void OnDestroy() override;

    void LevelCompleted();
    // The burst of confetti on a passed level.
    static void PlayConfetti();
    void LoadNextLevel();
    void LoadFillTheFridgeLevel();
    void RestartGame();
    void GameOver();
    // A pickup of gems (Collect) or money (CollectMoney); see MoneyCollectSelection.
    void Collect(GameObject* collectable, float Amount, bool SaveCollectable, bool destroyCollectable);
    void CollectMoney(GameObject* collectable, float Amount, bool SaveCollectable, bool destroyCollectable);
    // What a pickup of `Amount` counts into the totals: with the income added on the scene-object path.
    float CountedAmount(float Amount) const;
    // Adds to the stored gem / money total (negative to spend), saves and tells the counters.
    void SetCollectable(float Amount);
    void SetMoneyCollectable(float Amount);
    void OpenInstagramPage();

private:
    void OnIncomeUpgraded();
    void ResetCollectable();
    void ApplySettings();
    void Subscribe();
    int ReadIncome() const;
    void CollectAny(GameObject* collectable, float Amount, bool SaveCollectable, bool destroyCollectable,
                    bool money);
    // The delayed count holds the shared variables, not the controller, so a scene load inside
    // the half second loses no money.
    static void CountLater(std::shared_ptr<FloatVariable> session, float amount, bool save, bool money);
    static void AddToStoredTotal(const std::string& key, float amount);

    bool subscribed_ = false;
};

}  // namespace suds
