// PanelManager: the scene's panels, which one is current and the history that overlays return to.
#pragma once

#include <vector>

#include "core/GameEvents.h"
#include "core/Singleton.h"
#include "ui/Panel.h"

namespace suds {

class PanelManager : public ComponentT<PanelManager, Singleton<PanelManager>> {
public:
    Ref<Panel> _startingPanel;
    std::vector<Ref<Panel>> _panels;
    Ref<Panel> _currentPanel;
    std::vector<Ref<Panel>> _history;  // most recent on top (back)

    // Raised once at the end of start-up, after every panel is initialized and hidden.
    static inline Event<>& OnPanelsInitialized = GameEvents::PanelsInitialized;

    // Makes `panel` current; the flags act on the panel that was current, when there is one.
    static void ShowPanel(Panel* panel, bool pushToStack, bool closeCurrentPanel);
    // The same for every panel that is a T (the last one becomes current); nothing when none is.
    template <class T>
    static void ShowPanel(bool pushToStack, bool closeCurrentPanel);
    // The first panel that is a T, or null.
    template <class T>
    static T* GetPanel();
    // Whether the current panel is a T.
    template <class T>
    static bool IsPanelActive();
    static void ShowLastPanelOnHistory();

    // Also takes the game controller's panel switches (GameScreens).
    void Awake() override;
    void Start() override;
    // Going to the background during play pauses the game (see the .cpp for the exceptions).
    void OnApplicationPause(bool paused) override;
};

template <class T>
void PanelManager::ShowPanel(bool pushToStack, bool closeCurrentPanel) {
    PanelManager* self = instance.Get();
    if (!self) return;
    auto panels = self->_panels;  // a panel's Show may change the list
    for (auto& p : panels)
        if (auto* t = dynamic_cast<T*>(p.Get())) ShowPanel(t, pushToStack, closeCurrentPanel);
}

template <class T>
T* PanelManager::GetPanel() {
    PanelManager* self = instance.Get();
    if (!self) return nullptr;
    for (auto& p : self->_panels)
        if (auto* t = dynamic_cast<T*>(p.Get())) return t;
    return nullptr;
}

template <class T>
bool PanelManager::IsPanelActive() {
    PanelManager* self = instance.Get();
    return self && dynamic_cast<T*>(self->_currentPanel.Get()) != nullptr;
}

}  // namespace suds
