// ControllerRumble: a pattern's pulses as SDL rumble on the first game controller found.
#include "app/desktop/ControllerRumble.h"

#include <SDL.h>

namespace suds::app {

ControllerRumble::~ControllerRumble() {
    if (pad_) SDL_GameControllerClose(pad_);
}

// A controller's rumble has one strength for a time, not a pattern: the pulses become one rumble as
// long as their "on" parts, a pattern of several pulses (a failure) a stronger one.
bool ControllerRumble::Play(std::span<const int> pattern) {
    SDL_GameController* pad = Pad();
    if (!pad || pattern.empty()) return false;
    int on = 0;
    for (size_t i = 0; i < pattern.size(); i += 2) on += pattern[i];
    const Uint16 strength = pattern.size() > 1 ? 0xFFFF : 0xB000;
    return SDL_GameControllerRumble(pad, strength, strength, static_cast<Uint32>(on)) == 0;
}

SDL_GameController* ControllerRumble::Pad() {
    if (pad_ && SDL_GameControllerGetAttached(pad_)) return pad_;
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
    return pad_;
}

}  // namespace suds::app
