// ControllerRumble: the desktop's vibration, felt through a connected game controller's rumble.
#pragma once

#include <span>

struct _SDL_GameController;

namespace suds::app {

// Rumbles the first connected game controller; looks for one again while none is open, so a
// controller plugged in during the game is used.
class ControllerRumble {
public:
    ControllerRumble() = default;
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // A pattern of milliseconds on, off, on...; false when no controller takes it.
    bool Play(std::span<const int> pattern);

private:
    _SDL_GameController* Pad();
    _SDL_GameController* pad_ = nullptr;
};

}  // namespace suds::app
