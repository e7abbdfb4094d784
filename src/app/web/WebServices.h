// The page's services: localStorage for preferences, window.open for links, Web Audio for sound
// and the result box a check reads.
#pragma once

#include <optional>
#include <string>

#include "engine/Math.h"
#include "platform/BrowserPrefs.h"
#include "platform/UrlOpener.h"

namespace suds::app::web {

// The page's localStorage; a page without one (storage turned off) reads nothing and writes nothing.
class WebStorage : public platform::BrowserStorage {
public:
    std::optional<std::string> Read(const std::string& key) override;
    bool Write(const std::string& key, const std::string& value, std::string& error) override;
    void Remove(const std::string& key) override;
};

// Opens a checked link in a new tab.
class WebUrlOpener : public platform::UrlOpener {
public:
    bool OpenUrl(const std::string& url, const std::string& expectedScheme) override;
};

namespace WebPage {
// Copies what the game printed into the page's result box, where a headless browser's DOM dump sees it.
void ShowResult();
// Makes (on the first tap) or resumes the page's audio context; browsers start sound only from a gesture.
void StartAudio();
// The audio context's sample rate, 0 before sound has started.
int AudioRate();
// How many samples the audio queue needs to stay about a tenth of a second ahead.
int AudioWanted();
void QueueAudio(const float* samples, int count);
// Calls the page's Module.sudsBeforeFrame(frame) when it has one: a check's script sends its
// events there, between two frames at a known frame.
void BeforeFrame(int frame);
// Suspends the audio context while the game is paused, resumes it after.
void PauseAudio(bool paused);
// The canvas's top-left corner in the page's client coordinates (CSS pixels).
Vec2 CanvasCorner();
// The page's safe-area inset at the top or the bottom (a notch, a home bar), in CSS pixels.
float SafeInset(bool top);
// Shows why the game cannot start on the page's loading screen (the console has it too).
void ShowError(const std::string& text);
// The game's first frame is drawn: the loading screen goes and the service worker is registered.
void FirstFrame();
// Whether the phone's back gesture (the browser's back button) came since the last call. The page
// keeps an entry of its own on the history for it, so that the gesture does not leave the page.
bool TakeBack();
// What the game made of it: true keeps the page (the entry is put back), false goes back as the
// browser would have.
void BackAnswered(bool stay);
// Focuses (or blurs) the page's hidden text box, which brings up a phone's on-screen keyboard.
void ShowKeyboard(bool shown);
// The text typed into that box since the last call.
std::string TakeTyped();
}  // namespace WebPage

}  // namespace suds::app::web
