// The analytics and remote-settings service the game reports level progress to, and a recording backend.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace suds::platform {

enum class LevelEvent { Started, Completed, Failed };

// "level_started", "level_completed" or "level_failed".
const char* LevelEventName(LevelEvent event);

class Analytics {
public:
    virtual ~Analytics() = default;
    // True once the service is up; the game checks it before every event.
    virtual bool IsPresent() const = 0;
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int level) = 0;
    virtual void LevelFailed(int level) = 0;
    // The configured value of a remote setting, or `def` when it has none.
    virtual int RemoteInt(const std::string& key, int def) = 0;
    virtual bool RemoteBool(const std::string& key, bool def) = 0;
};

// Keeps every call for tests and headless runs; remote settings answer what the test put in.
class RecordingAnalytics : public Analytics {
public:
    struct Sent {
        LevelEvent event;
        int level;
        bool operator==(const Sent&) const = default;
    };

    bool IsPresent() const override { return present; }
    void LevelStarted(int level) override { Record({LevelEvent::Started, level}); }
    void LevelCompleted(int level) override { Record({LevelEvent::Completed, level}); }
    void LevelFailed(int level) override { Record({LevelEvent::Failed, level}); }
    int RemoteInt(const std::string& key, int def) override;
    bool RemoteBool(const std::string& key, bool def) override;

    bool present = true;
    // Only the newest `kKept` events are kept, so a long autoplay run does not grow without bound.
    static constexpr size_t kKept = 4096;
    std::vector<Sent> sent;
    std::map<std::string, int> remoteInts;
    std::map<std::string, bool> remoteBools;
    // Every remote key asked for, in order.
    std::vector<std::string> remoteReads;

private:
    void Record(Sent s);
};

}  // namespace suds::platform
