// Level event names and the recording analytics backend.
#include "platform/Analytics.h"

namespace suds::platform {

// Names the level events and keeps a bounded record of events and remote reads.
const char* LevelEventName(LevelEvent event) {
    switch (event) {
        case LevelEvent::Started:
            return "level_started";
        case LevelEvent::Completed:
            return "level_completed";
        case LevelEvent::Failed:
            return "level_failed";
    }
    return "level_started";
}

void RecordingAnalytics::Record(Sent s) {
    // Drops the older half at once instead of shifting the vector for each event: at 4096 entries
    // 2048 go, and the new one makes 2049.
    if (sent.size() >= kKept) sent.erase(sent.begin(), sent.begin() + kKept / 2);
    sent.push_back(s);
}

int RecordingAnalytics::RemoteInt(const std::string& key, int def) {
    // Unlike events, the first kKept reads stay and later ones go unrecorded.
    if (remoteReads.size() < kKept) remoteReads.push_back(key);
    auto it = remoteInts.find(key);
    return it != remoteInts.end() ? it->second : def;
}

bool RecordingAnalytics::RemoteBool(const std::string& key, bool def) {
    if (remoteReads.size() < kKept) remoteReads.push_back(key);
    auto it = remoteBools.find(key);
    return it != remoteBools.end() ? it->second : def;
}

}  // namespace suds::platform
