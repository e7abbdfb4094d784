// RecordingPanel: a hand picture at the touch point, so that screen recordings show where the player touches.
#pragma once

#include <string>

#include "ui/Panel.h"

namespace suds {

// Shown next to the main panels its flags select, following their shown and hidden events like
// the upgrade panel. The pictures are picture ids of the image on `imageObject`.
class RecordingPanel : public ComponentT<RecordingPanel, Panel> {
public:
    // Where the hand sits relative to the pointer: the fingertip, not the palm, on the touch point.
    static constexpr Vec3 kHandOffset{40, -60, 0};

    std::string handImage;
    std::string tapHandImage;
    Ref<GameObject> imageObject;
    // Keep the hand on screen and switch pictures, instead of showing it only while pressed.
    bool showHandAlways = false;
    Panel::SidePanels recordingPanelShownPanels = static_cast<Panel::SidePanels>(0);

    void Initialize() override;
    void OnDestroy() override;
    void Update() override;

    bool isSelected(Panel::SidePanels panelSelection) const {
        return Panel::isSelected(recordingPanelShownPanels, panelSelection);
    }

private:
    void PlaceHand(GameObject& hand) const;
    void SetHandPicture(GameObject& hand, const std::string& picture) const;

    bool subscribed_ = false;
    Panel::SidePanels subscribedPanels_ = static_cast<Panel::SidePanels>(0);
};

}  // namespace suds
