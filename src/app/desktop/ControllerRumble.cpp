// ControllerRumble: a pattern's pulses as SDL rumble on the first game controller found.
#include "app/desktop/ControllerRumble.h"

#include <SDL.h>


namespace suds::app {

namespace {

class Rumble {
public:
    ~Rumble() {
        if (pad_) SDL_GameControllerClose(pad_);
    }

    // A controller's rumble has one strength for a time, not a pattern: the pulses become one
    // rumble as long as their "on" parts, a heavier pattern (more pulses) a stronger one.
    bool Play(std::span<const int> pattern) {
        SDL_GameController* pad = Pad();
        if (!pad || pattern.empty()) return false;
        int on = 0;
        for (size_t i = 0; i < pattern.size(); i += 2) on += pattern[i];
        const Uint16 strength = pattern.size() > 1 ? 0xFFFF : 0xB000;
        return SDL_GameControllerRumble(pad, strength, strength, static_cast<Uint32>(on)) == 0;
    }

private:
    SDL_GameController* Pad() {
        if (pad_ && SDL_GameControllerGetAttached(pad_)) return pad_;
        if (pad_) SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
        for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
            if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
        return pad_;
    }

    SDL_GameController* pad_ = nullptr;
};

}  // namespace

std::unique_ptr<platform::Haptics> MakeControllerHaptics() {
    auto rumble = std::make_shared<Rumble>();
    return std::make_unique<platform::PatternHaptics>(
        [rumble](std::span<const int> pattern) { return rumble->Play(pattern); }, "this computer (no game controller)");
}

}  // namespace suds::app
