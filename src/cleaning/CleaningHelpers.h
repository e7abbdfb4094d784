// CleaningHelpers: small pieces shared by the cleaning components (weight texts, sounds, checked children).
#pragma once

#include <memory>
#include <string>

#include "core/AudioEvent.h"
#include "core/RunnerGameController.h"
#include "engine/Engine.h"

namespace suds::cleaning {

// A weight rounded to one decimal (ties to even) and shown as "4.4 lbs"; below 0 shows "0 lbs".
std::string LbsText(double pounds);
// `value` rounded to one decimal, ties to even.
double RoundToTenth(double value);

// Plays one of the runner game controller's sounds on its audio source (skipped when either is absent).
void PlayOnGameControllerSource(const std::shared_ptr<AudioEvent> RunnerGameController::*sound,
                                Component* owner);
// Whether the game controller's audio source is playing now.
bool GameControllerSourcePlaying();

// Child `index` of `parent`, or null with a log line naming `what` when the index is out of range.
Transform* CheckedChild(const Transform* parent, int index, const char* what);

}  // namespace suds::cleaning
