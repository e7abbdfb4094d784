// ModePickerPanel: wiring of the mode rows and their stored results.
#include "ui/ModePickerPanel.h"

#include "engine/Log.h"
#include "ui/ModeRecord.h"

namespace suds {

// Wires one play button per row and the close button, rewrites the best results on each Show, and
// loads a scene only if ModeRecord knows it as a mode.
void ModePickerPanel::Initialize() {
    // Show calls this too, and a second pass would add every listener twice.
    if (initialized_) return;
    initialized_ = true;
    for (const Row& row : rows) {
        Button* b = row.playButton.Get();
        if (!b) continue;
        // The listener keeps its own copy, independent of the row.
        const std::string scene = row.scene;
        b->onClick.AddListener([this, scene] { PlayPressed(scene); }, this);
    }
    if (Button* b = closeButton.Get()) b->onClick.AddListener([this] { Hide(); }, this);
}

void ModePickerPanel::Show() {
    Initialize();
    Panel::Show();
    RefreshResults();
}

void ModePickerPanel::RefreshResults() {
    for (const Row& row : rows) {
        TextLabel* label = row.bestText.Get();
        const GameMode* mode = ModeRecord::Find(row.scene);
        if (label && mode) label->text = ModeRecord::BestText(*mode);
    }
}

void ModePickerPanel::PlayPressed(const std::string& scene) {
    if (!ModeRecord::IsModeScene(scene)) {
        LogWarning("ModePickerPanel: " + scene + " is no mode; nothing is loaded");
        return;
    }
    SceneManager& scenes = GetScenes();
    // A second press during a pending load is ignored.
    if (!scenes.HasPendingLoad()) scenes.LoadScene(scene);
}

}  // namespace suds
