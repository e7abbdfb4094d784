// ModeScreens: the buttons and labels every further mode adds to the standard panel set.
#include "content/ModeScreens.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "ui/ModeRecord.h"

namespace suds::content {

namespace {
constexpr Color kGreen{0.27f, 0.78f, 0.38f};
constexpr Color kSlate{0.42f, 0.48f, 0.62f};
constexpr Color kInk{0.16f, 0.19f, 0.29f};

// AddTextButton pins a button to its parent's centre, so this moves it to its real anchor
// afterwards. A button without a RectTransform stays where it was made.
void Pin(Button* b, Vec2 anchor, Vec2 offset) {
    if (auto* rt = b->GetComponent<RectTransform>()) rt->AnchorTo(anchor, offset);
}

Button* HomeButton(Transform* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    Button* b = PanelSetBuilder::AddTextButton(parent, name, "HOME", {0, 0}, size, kSlate);
    Pin(b, anchor, offset);
    b->onClick.AddListener([] { ModeRecord::BackToMainGame(); }, b);
    return b;
}
}  // namespace

ModeScreens ModeScreens::Build(VariableStore& variables, std::function<void()> nextRound) {
    PanelSetBuilder::Options options;
    options.startOnGamePlay = true;
    options.showRetryButton = false;
    options.openLevelSlider = false;
    options.openLevelText = false;
    options.openLevelEndProgressSlider = false;
    ModeScreens out;
    out.set = PanelSetBuilder::Build(variables, options);
    // Where the retry button would be, under the pause button.
    out.homeButton = HomeButton(out.set.gamePlay->transform(), "ModeHome", {1, 1}, {-28, -196}, {200, 110});

    LevelCompletedPanel* done = out.set.levelCompleted.Get();
    if (Button* own = done->nextLevelButton.Get()) own->gameObject()->SetActive(false);
    // The parts are looked up by the name PanelSetBuilder gives the card. Without it they land on
    // the full-screen panel, where the same offsets mean other places.
    Transform* card = done->transform()->Find("Card");
    if (!card) card = done->transform();
    GameObject* result = GameObject::Create("ModeResult", card);
    auto* rt = result->AddComponent<RectTransform>();
    // Covers -60 to 240 around the card's centre, inside the area of the UnlockProgress picture
    // (-120 to 260), so this relies on openLevelEndProgressSlider staying false.
    rt->AnchorTo({0.5f, 0.5f}, {0, 90});
    rt->SetSizeDelta({780, 300});
    auto* label = result->AddComponent<TextLabel>();
    label->fontSize = 62;
    label->color = kInk;
    label->bold = true;
    label->wordWrap = true;
    out.resultText = label;

    Button* next = PanelSetBuilder::AddTextButton(card, "ModeNext", "NEXT", {0, 0}, {420, 150}, kGreen);
    // NEXT covers x from -350 to 70 and the HOME beside it 90 to 370, which leaves a gap of 20 and
    // stays inside the card's half width of 440.
    Pin(next, {0.5f, 0}, {-140, 70});
    next->onClick.AddListener(
        [nextRound] {
            // An empty function is allowed: the press then starts nothing.
            if (nextRound) nextRound();
        },
        next);
    out.nextButton = next;
    HomeButton(card, "ModeMenu", {0.5f, 0}, {230, 70}, {280, 150});
    // A lost run's card offers the way home too, over its restart button.
    if (GameOverPanel* lost = out.set.gameOver.Get()) {
        Transform* lostCard = lost->transform()->Find("Card");
        // Covers 250 to 370 above the card's bottom, between the restart button (up to 230) and
        // the money row (from 400).
        HomeButton(lostCard ? lostCard : lost->transform(), "ModeLostHome", {0.5f, 0}, {0, 250}, {280, 120});
    }
    return out;
}

void ModeScreens::AddDeveloperMoney(Transform* hud, float amount, bool developer) {
    if (!developer) return;
    // The label drops any fraction while the press passes the full amount: 2.5 would show "+2".
    Button* b = PanelSetBuilder::AddTextButton(hud, "DeveloperMoney",
                                               "+" + std::to_string(static_cast<int>(amount)), {0, 0},
                                               {220, 100}, kSlate);
    Pin(b, {0, 1}, {28, -290});
    b->onClick.AddListener(
        [amount] {
            if (GameController* gc = GameController::instance.Get()) gc->SetMoneyCollectable(amount);
        },
        b);
}

void ModeScreens::ReloadRound() {
    SceneManager& scenes = GetScenes();
    // A further press while a load is pending is ignored, so it cannot queue a second reload.
    if (!scenes.HasPendingLoad()) scenes.ReloadActiveScene();
}

}  // namespace suds::content
