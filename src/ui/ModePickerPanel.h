// ModePickerPanel: the card over the start panel that lists the further modes and starts one.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "ui/Panel.h"

namespace suds {

// Opened by the start panel's MODES button; not one of the panel manager's panels, so opening it
// changes neither the current panel nor the history.
class ModePickerPanel : public ComponentT<ModePickerPanel, Panel> {
public:
    struct Row {
        std::string scene;  // one of ModeRecord::Modes()
        Ref<Button> playButton;
        Ref<TextLabel> bestText;
    };
    std::vector<Row> rows;
    Ref<Button> closeButton;

    void Initialize() override;
    // Shows the card with every mode's best result as stored now.
    void Show() override;
    void RefreshResults();
    void PlayPressed(const std::string& scene);

private:
    bool initialized_ = false;
};

}  // namespace suds
