// WebDevice: the page's vibration (the Vibration API) and its remote settings (a file beside it).
#pragma once

#include <memory>

#include "platform/Analytics.h"
#include "platform/Haptics.h"

namespace suds::app::web {

// Haptics through navigator.vibrate with each preset's pattern; where the browser has no Vibration
// API (most desktops, some phones) a no-op that says so once.
std::unique_ptr<platform::Haptics> MakeWebHaptics();

// Fetches remote-settings.json from beside the page, once, and answers the settings from it; when it
// is absent or malformed every setting is its default (and the log says which).
std::unique_ptr<platform::Analytics> FetchRemoteSettings();

}  // namespace suds::app::web
