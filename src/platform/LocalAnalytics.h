// The desktop analytics backend: level events appended to a local file, remote settings from a local file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/Analytics.h"

namespace suds::platform {

struct LocalAnalyticsOptions {
    // Off stands for a build without the service: events go nowhere and remote settings answer defaults.
    bool present = true;
    std::filesystem::path eventsPath;
    std::filesystem::path remoteSettingsPath;
    // Seconds since the start of the run, written with every event; a steady clock when empty.
    std::function<double()> clock;

    // analytics-events.jsonl and remote-settings.json in the folder of the preferences file.
    static LocalAnalyticsOptions BesidePrefs(const std::filesystem::path& prefsPath);
};

class LocalAnalytics : public Analytics {
public:
    explicit LocalAnalytics(LocalAnalyticsOptions options);

    bool IsPresent() const override { return options_.present; }
    void LevelStarted(int level) override { Append(LevelEvent::Started, level); }
    void LevelCompleted(int level) override { Append(LevelEvent::Completed, level); }
    void LevelFailed(int level) override { Append(LevelEvent::Failed, level); }
    int RemoteInt(const std::string& key, int def) override;
    bool RemoteBool(const std::string& key, bool def) override;

private:
    // A remote value the game cannot use (wrong type, out of range) is kept as monostate.
    using RemoteValue = std::variant<std::monostate, int, bool>;

    void Append(LevelEvent event, int level);
    const RemoteValue* FindRemote(const std::string& key);
    void LoadRemote();

    LocalAnalyticsOptions options_;
    bool remoteLoaded_ = false;
    std::map<std::string, RemoteValue> remote_;
    bool appendFailing_ = false;
};

}  // namespace suds::platform
