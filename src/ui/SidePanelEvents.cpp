// SidePanelEvents: the event pairs of the main panels in subscription order.
#include "ui/SidePanelEvents.h"

#include <array>

#include "ui/GameOverPanel.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/StartPanel.h"

namespace suds {

namespace {
struct Pair {
    Panel::SidePanels flag;
    Event<>* shown;
    Event<>* hidden;
};

// Game over comes before level completed, whatever their bit values say.
std::array<Pair, 4> Pairs() {
    return {{
        {Panel::startPanel, &StartPanel::OnStartPanelShown, &StartPanel::OnStartPanelHide},
        {Panel::gamePlayPanel, &GamePlayPanel::OnGamePlayPanelShown, &GamePlayPanel::OnGamePlayPanelHide},
        {Panel::gameOverPanel, &GameOverPanel::onGameOverPanelShown, &GameOverPanel::onGameOverPanelHide},
        {Panel::levelCompletedPanel, &LevelCompletedPanel::OnLevelCompletedPanelShown,
         &LevelCompletedPanel::OnLevelCompletedPanelHide},
    }};
}

// Tells a follower's own handlers apart from anything else it subscribed to the same events.
const char kFollowerTag = 0;
}  // namespace

void SidePanelEvents::Subscribe(Panel::SidePanels flags, const Object* owner,
                                const std::function<void()>& show, const std::function<void()>& hide) {
    for (const Pair& p : Pairs()) {
        if (!Panel::isSelected(flags, p.flag)) continue;
        p.shown->Add(owner, show, &kFollowerTag);
        p.hidden->Add(owner, hide, &kFollowerTag);
    }
}

void SidePanelEvents::Unsubscribe(Panel::SidePanels flags, const Object* owner) {
    for (const Pair& p : Pairs()) {
        if (!Panel::isSelected(flags, p.flag)) continue;
        p.shown->Remove(owner, &kFollowerTag);
        p.hidden->Remove(owner, &kFollowerTag);
    }
}

}  // namespace suds
