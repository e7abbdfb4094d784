// WebDevice: navigator.vibrate and a one-time fetch of the page's remote-settings.json.
#include "app/web/WebDevice.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "platform/LocalAnalytics.h"

// clang-format off
// 1 when the browser took the pattern (milliseconds on, off, on...), 0 without a Vibration API.
EM_JS(int, suds_vibrate, (const int* pattern, int count), {
    try {
        if (!navigator.vibrate) return 0;
        const p = [];
        for (let i = 0; i < count; ++i) p.push(HEAP32[(pattern >> 2) + i]);
        return navigator.vibrate(p) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// The file's text, malloc'd, or null when the page has none (any status but 200, no network).
EM_JS(char*, suds_fetch_beside_page, (const char* name), {
    try {
        const x = new XMLHttpRequest();
        x.open("GET", UTF8ToString(name), false);
        x.send(null);
        if (x.status !== 200) return 0;
        const n = lengthBytesUTF8(x.responseText) + 1;
        const p = _malloc(n);
        stringToUTF8(x.responseText, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace suds::app::web {

namespace {
constexpr const char* kSettingsName = "remote-settings.json";
constexpr const char* kSettingsCopy = "/tmp/remote-settings.json";
}  // namespace

std::unique_ptr<platform::Haptics> MakeWebHaptics() {
    return std::make_unique<platform::PatternHaptics>(
        [](std::span<const int> pattern) {
            return suds_vibrate(pattern.data(), static_cast<int>(pattern.size())) != 0;
        },
        "this browser (no Vibration API)");
}

std::unique_ptr<platform::Analytics> FetchRemoteSettings() {
    platform::LocalAnalyticsOptions o;
    char* text = suds_fetch_beside_page(kSettingsName);
    if (!text) {
        LogInfo(std::string("Remote settings: the page has no ") + kSettingsName + "; using defaults");
        return std::make_unique<platform::LocalAnalytics>(o);
    }
    // The settings reader takes a file: the page's copy goes into the game's own file system.
    std::ofstream(kSettingsCopy, std::ios::binary) << text;
    std::free(text);
    o.remoteSettingsPath = kSettingsCopy;
    return std::make_unique<platform::LocalAnalytics>(o);
}

}  // namespace suds::app::web
