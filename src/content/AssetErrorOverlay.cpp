// AssetErrorOverlay: a persistent canvas at the top of the screen with the refusal's message.
#include "content/AssetErrorOverlay.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace suds::content {

namespace {

constexpr Vec2 kCardSize{1040, 340};

// Builds the overlay as a chain of three objects, root canvas, card and message. The label's text
// stays unset here; ShowAssetErrorOverlay fills it in.
GameObject* BuildOverlay() {
    GameObject* root = GameObject::Create(kAssetErrorOverlayName);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 1000;  // over every panel of every scene
    GameObject* card = GameObject::Create("Card", root->transform());
    auto* rect = card->AddComponent<RectTransform>();
    rect->AnchorTo({0.5f, 1.f}, {0, -24});
    rect->SetSizeDelta(kCardSize);
    auto* image = card->AddComponent<Image>();
    image->color = Color{0.45f, 0.06f, 0.08f, 0.88f};
    image->cornerRadius = 28;
    image->raycastTarget = false;  // the game under it stays playable
    GameObject* textObj = GameObject::Create("Message", card->transform());
    textObj->AddComponent<RectTransform>()->StretchToParent(28, 20, 28, 20);
    auto* label = textObj->AddComponent<TextLabel>();
    label->fontSize = 30;
    label->color = Color::White();
    label->alignment = TextAlignment::TopLeft;
    label->wordWrap = true;
    // The font size may move between 16 and 30, so a long message shrinks before it outgrows the
    // card.
    label->autoSize = true;
    label->fontSizeMin = 16;
    label->fontSizeMax = 30;
    DontDestroyOnLoad(root);
    return root;
}

}  // namespace

std::string AssetErrorOverlayText(const std::string& message) {
    return "Refused: " + message + "\nThe game runs on the last good data; the next good save clears this.";
}

// The caller has to keep the answer and pass it in next time, since every call with null builds
// another overlay.
GameObject* ShowAssetErrorOverlay(GameObject* existing, const std::string& message) {
    GameObject* root = existing ? existing : BuildOverlay();
    // The overlay may be inactive here, because AssetLibrary::ShowBroken switches it off when no
    // file is refused. The text is set before it is switched on, so the old message does not come
    // back.
    if (TextLabel* label = root->GetComponentInChildren<TextLabel>(true))
        label->text = AssetErrorOverlayText(message);
    root->SetActive(true);
    return root;
}

}  // namespace suds::content
