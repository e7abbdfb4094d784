// Scripted window events (mouse, keys, text, focus) pushed into the window's event queue, for tests
// and bots that drive the real window; positions are screen pixels with the origin at the bottom left.
#pragma once

#include <string>

namespace suds::app {

class DesktopWindow;

enum class ScriptedKey { Backspace, Enter, Escape };

namespace desktop_events {
bool MouseButton(const DesktopWindow& window, float x, float y, bool down);
bool MouseMove(const DesktopWindow& window, float x, float y);
// A touch of finger `id` going down, moving or going up.
enum class FingerPhase { Down, Move, Up };
bool Finger(const DesktopWindow& window, long id, FingerPhase phase, float x, float y);
bool Text(const std::string& utf8);
bool Key(ScriptedKey key);
bool Focus(const DesktopWindow& window, bool gained);
// The window's current title.
std::string Title(const DesktopWindow& window);
}  // namespace desktop_events

}  // namespace suds::app
