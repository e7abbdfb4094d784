// Pointer (mouse or first touch) and keyboard state, fed once per frame by a source.
#pragma once

#include <string>

#include "engine/Math.h"

namespace suds {

// What a source reports for one frame. `pressed`/`released` catch a press and release inside one frame.
struct PointerFrame {
    bool held = false;
    bool pressed = false;
    bool released = false;
    Vec2 position{0, 0};  // pixels, origin bottom left
    int touchCount = 0;
    bool operator==(const PointerFrame&) const = default;
};

class Input {
public:
    // Called once per frame before the frame runs.
    void BeginFrame(const PointerFrame& f);

    bool GetPointerDown() const { return down_; }
    bool GetPointer() const { return held_; }
    bool GetPointerUp() const { return up_; }
    Vec2 PointerPosition() const { return position_; }
    Vec2 PointerDelta() const { return delta_; }
    int TouchCount() const { return touchCount_; }
    const PointerFrame& LastFrame() const { return last_; }

    // Keyboard: text typed this frame, backspace/enter/escape presses.
    std::string textTyped;
    int backspaces = 0;
    bool enterPressed = false;
    bool escapePressed = false;
    void ClearKeys() {
        textTyped.clear();
        backspaces = 0;
        enterPressed = escapePressed = false;
    }

private:
    PointerFrame last_;
    bool down_ = false, held_ = false, up_ = false;
    bool wasHeld_ = false;
    Vec2 position_{0, 0}, delta_{0, 0};
    int touchCount_ = 0;
};

// Scripted pointer for tests and bots: builds the frames a finger would produce.
class PointerScript {
public:
    PointerFrame Press(Vec2 p) {
        held_ = true;
        pos_ = p;
        return {true, true, false, p, 1};
    }
    PointerFrame Move(Vec2 p) {
        pos_ = p;
        return {held_, false, false, p, held_ ? 1 : 0};
    }
    PointerFrame Release() {
        held_ = false;
        return {false, false, true, pos_, 0};
    }
    PointerFrame Idle() const { return {held_, false, false, pos_, held_ ? 1 : 0}; }

private:
    bool held_ = false;
    Vec2 pos_{0, 0};
};

}  // namespace suds
