// Scripted window events through SDL_PushEvent, so they take the same path as real ones.
#include "app/desktop/DesktopEvents.h"

#include <SDL.h>

#include <cstring>

#include "app/desktop/DesktopWindow.h"

namespace suds::app::desktop_events {
namespace {

// Screen pixels (origin bottom left) back to window points (origin top left).
void ToWindow(const DesktopWindow& w, float x, float y, Sint32& wx, Sint32& wy) {
    // A zero scale would divide by zero, so it counts as 1. With scale 2 and a window 600 points
    // high, y = 200 pixels becomes 600 - 100 = 500 points.
    float scale = w.PixelScale() > 0 ? w.PixelScale() : 1.f;
    wx = static_cast<Sint32>(x / scale);
    wy = static_cast<Sint32>(static_cast<float>(w.WindowHeight()) - y / scale);
}

// SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative value on
// error, so only 1 counts as success.
bool Push(SDL_Event& e) {
    return SDL_PushEvent(&e) == 1;
}

}  // namespace

bool MouseButton(const DesktopWindow& window, float x, float y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window.WindowId();
    // Any id other than SDL_TOUCH_MOUSEID marks a real mouse; the window ignores mouse events that
    // SDL makes from touches.
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    ToWindow(window, x, y, e.button.x, e.button.y);
    return Push(e);
}

bool MouseMove(const DesktopWindow& window, float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window.WindowId();
    ToWindow(window, x, y, e.motion.x, e.motion.y);
    return Push(e);
}

// Unlike the mouse functions this does not go through ToWindow, because SDL reports fingers as
// fractions. At a drawable height of 1200, y = 300 is sent as 0.75, and the window turns it back
// into 300.
bool Finger(const DesktopWindow& window, long id, FingerPhase phase, float x, float y) {
    SDL_Event e{};
    e.type = phase == FingerPhase::Down ? SDL_FINGERDOWN
             : phase == FingerPhase::Up ? SDL_FINGERUP
                                        : SDL_FINGERMOTION;
    e.tfinger.windowID = window.WindowId();
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    // Touch positions are fractions of the window, from the top left.
    Vec2 size = window.DrawableSize();
    e.tfinger.x = size.x > 0 ? x / size.x : 0;
    e.tfinger.y = size.y > 0 ? 1.f - y / size.y : 0;
    e.tfinger.pressure = 1;
    return Push(e);
}

bool Text(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a fixed array, so longer text is cut to fit. The zeroed struct supplies the
    // terminator that strncpy leaves out when it fills the limit.
    std::strncpy(e.text.text, utf8.c_str(), sizeof(e.text.text) - 1);
    return Push(e);
}

// Sends the key-down alone, which is the half the window's handler reacts to.
bool Key(ScriptedKey key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key == ScriptedKey::Backspace ? SDLK_BACKSPACE
                       : key == ScriptedKey::Enter   ? SDLK_RETURN
                                                     : SDLK_ESCAPE;
    return Push(e);
}

// Losing focus pauses the application and gaining it resumes, once the window polls the event.
bool Focus(const DesktopWindow& window, bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window.WindowId();
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return Push(e);
}

std::string Title(const DesktopWindow& window) {
    // SDL finds no window for the id 0 that an unopened DesktopWindow reports, and the title is
    // then empty.
    SDL_Window* w = SDL_GetWindowFromID(window.WindowId());
    return w ? SDL_GetWindowTitle(w) : "";
}

}  // namespace suds::app::desktop_events
