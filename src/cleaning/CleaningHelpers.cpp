// CleaningHelpers: weight texts, sounds on the game controller's source and checked child lookups.
#include "cleaning/CleaningHelpers.h"

#include <cmath>

#include "core/NumberText.h"
#include "engine/audio/AudioSource.h"

namespace suds::cleaning {

double RoundToTenth(double value) {
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return std::nearbyint(value * 10.0) / 10.0;
}

std::string LbsText(double pounds) {
    double shown = RoundToTenth(pounds);
    if (!(shown > 0)) shown = 0;  // also turns -0 and NaN into 0
    return NumberText::Format(shown) + " lbs";
}

void PlayOnGameControllerSource(const std::shared_ptr<AudioEvent> RunnerGameController::*sound,
                                Component* owner) {
    RunnerGameController* rgc = RunnerGameController::instance.Get();
    if (!rgc || !(rgc->*sound)) return;
    (rgc->*sound)->Play(rgc->audioSource.Get(), owner);
}

bool GameControllerSourcePlaying() {
    RunnerGameController* rgc = RunnerGameController::instance.Get();
    AudioSource* source = rgc ? rgc->audioSource.Get() : nullptr;
    return source && source->isPlaying();
}

Transform* CheckedChild(const Transform* parent, int index, const char* what) {
    if (!parent) {
        LogError(std::string("cleaning: no object to take ") + what + " from");
        return nullptr;
    }
    if (index < 0 || index >= parent->childCount()) {
        LogError(std::string("cleaning: \"") + parent->name() + "\" has no child " + std::to_string(index) +
                 " (" + what + "; it has " + std::to_string(parent->childCount()) + ")");
        return nullptr;
    }
    return parent->children()[static_cast<size_t>(index)];
}

}  // namespace suds::cleaning
