// RecordingPanel: following the main panels and moving the hand with the pointer.
#include "ui/RecordingPanel.h"

#include "engine/ui/Image.h"
#include "ui/SidePanelEvents.h"

namespace suds {

void RecordingPanel::Initialize() {
    // The flags field is public and may change later, so the value used to subscribe is kept and
    // OnDestroy unsubscribes from exactly the same panels.
    subscribedPanels_ = recordingPanelShownPanels;
    SidePanelEvents::Subscribe(
        subscribedPanels_, this, [this] { Show(); }, [this] { Hide(); });
    subscribed_ = true;
    if (!imageObject) LogWarning("RecordingPanel: imageObject is not set; no hand is drawn");
}

void RecordingPanel::OnDestroy() {
    // A panel destroyed before Initialize ran has nothing to unsubscribe.
    if (subscribed_) SidePanelEvents::Unsubscribe(subscribedPanels_, this);
    subscribed_ = false;
}

void RecordingPanel::Update() {
    GameObject* hand = imageObject.Get();
    if (!hand) return;
    const Input& input = GetInput();
    // In this mode the hand follows the pointer every frame and only its picture changes. Release
    // is tested after press, so if both fall in one frame the hand ends with the released picture.
    if (showHandAlways) {
        PlaceHand(*hand);
        if (input.GetPointerDown()) SetHandPicture(*hand, tapHandImage);
        if (input.GetPointerUp()) SetHandPicture(*hand, handImage);
        return;
    }
    // Otherwise the hand exists only during a touch. The order matters again: a press and release
    // in one frame leave it hidden.
    if (input.GetPointerDown()) hand->SetActive(true);
    if (input.GetPointer()) PlaceHand(*hand);
    if (input.GetPointerUp()) hand->SetActive(false);
}

void RecordingPanel::PlaceHand(GameObject& hand) const {
    // On a canvas a world position is a screen position in pixels.
    const Vec2 p = GetInput().PointerPosition();
    // A pointer at (300, 500) puts the hand at (340, 440).
    hand.transform()->SetPosition(Vec3{p.x, p.y, 0} + kHandOffset);
}

void RecordingPanel::SetHandPicture(GameObject& hand, const std::string& picture) const {
    if (Image* image = hand.GetComponent<Image>()) {
        image->SetPicture(picture);
    } else {
        LogWarning("RecordingPanel: " + hand.name() + " has no image to show the hand on");
    }
}

}  // namespace suds
