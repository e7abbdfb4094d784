// FileWatch: which files under a folder changed since the last look, without ever waiting: Linux file
// notifications where the system has them, a look at every file's size and time where it has not.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace suds::platform {

class FileWatch {
public:
    virtual ~FileWatch() = default;
    // The files written, moved in or removed since the last call, as paths relative to the folder
    // ("levels/level_01.json"), each once, in name order.
    virtual std::vector<std::string> Changes() = 0;
    // "inotify" or "polling".
    virtual const char* kind() const = 0;
};

// Watches `root` and the folders under it: notifications when the system offers them, else polling.
// Null (logged) when `root` is no folder.
std::unique_ptr<FileWatch> WatchFolder(const std::string& root);
// Looks at every file under `root` at most once per `intervalSeconds` of wall time.
std::unique_ptr<FileWatch> PollFolder(const std::string& root, double intervalSeconds = 0.25);

}  // namespace suds::platform
