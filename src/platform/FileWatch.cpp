// FileWatch: the inotify backend and the polling one.
#include "platform/FileWatch.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/util/Printable.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Reports which files under a folder changed since the previous call, either by draining inotify
// events or by comparing two snapshots of size and time. WatchFolder checks the root, tries
// NotifyWatch, and goes on to PollFolder when the root cannot be watched. Both backends name files
// through Relative, so callers see the same form from either. Without this macro the notification
// half is not compiled and WatchFolder goes straight to polling.
#define SUDS_HAS_INOTIFY 1
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace suds::platform {

namespace {

namespace fs = std::filesystem;

// Folders under a watched one are followed this deep: enough for assets/levels, never a runaway walk.
constexpr int kMaxDepth = 4;

// Works on the path text alone, so it can also name a file that is already gone:
// "assets/levels/a.json" under "assets" gives "levels/a.json".
std::string Relative(const fs::path& path, const fs::path& root) {
    return path.lexically_relative(root).generic_string();
}

// Every regular file under `root` with what tells a change: size and modification time.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Snapshot(const fs::path& root) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
    std::error_code ec;
    // If the root cannot be opened, `ec` ends the loop before it starts and the map is empty; the
    // next comparison then reports every known file as removed.
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        const uintmax_t size = it->file_size(e);
        const fs::file_time_type time = it->last_write_time(e);
        if (!e) files[Relative(it->path(), root)] = {size, time};
    }
    return files;
}

class PollingWatch : public FileWatch {
public:
    // Files present now are the baseline and are not reported. `last_` is built from `root_`,
    // since the parameter has been moved from, so `root_` must stay declared before it.
    PollingWatch(fs::path root, double interval)
        : root_(std::move(root)),
          interval_(interval),
          last_(Snapshot(root_)),
          lookedAt_(std::chrono::steady_clock::now()) {}

    std::vector<std::string> Changes() override {
        const auto now = std::chrono::steady_clock::now();
        // An early call leaves `lookedAt_` and `last_` alone, so it neither delays the next look
        // nor loses a change: at 0.25 s, calls after 0.1 and 0.2 s return nothing and one after
        // 0.3 s scans.
        if (std::chrono::duration<double>(now - lookedAt_).count() < interval_) return {};
        lookedAt_ = now;
        auto current = Snapshot(root_);
        std::vector<std::string> changed;
        for (const auto& [name, stamp] : current) {
            auto was = last_.find(name);
            if (was == last_.end() || was->second != stamp) changed.push_back(name);
        }
        for (const auto& [name, stamp] : last_)
            if (!current.count(name)) changed.push_back(name);
        // Removed names were added after the new and changed ones, so the two runs need merging
        // into name order.
        std::sort(changed.begin(), changed.end());
        last_ = std::move(current);
        return changed;
    }
    const char* kind() const override { return "polling"; }

private:
    fs::path root_;
    double interval_;
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> last_;
    std::chrono::steady_clock::time_point lookedAt_;
};

#ifdef SUDS_HAS_INOTIFY
// A file counts as changed once it is closed after writing or moved in (an editor's save by
// rename), or when it goes: never while a write is half done.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
// IN_CREATE is here for new subfolders; for a plain file it is not in kFileEvents, so Handle
// reports nothing until the file is closed.
constexpr uint32_t kFolderEvents = kFileEvents | IN_CREATE | IN_DELETE_SELF;

class NotifyWatch : public FileWatch {
public:
    static std::unique_ptr<NotifyWatch> Open(const fs::path& root) {
        // Non-blocking, so that the read loop in Changes ends with EAGAIN instead of waiting for
        // an event.
        const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0) return nullptr;
        auto watch = std::unique_ptr<NotifyWatch>(new NotifyWatch(fd, root));
        if (!watch->AddFolder(root, 0)) return nullptr;
        return watch;
    }
    ~NotifyWatch() override { ::close(fd_); }

    std::vector<std::string> Changes() override {
        std::set<std::string> changed;
        // Aligned because the bytes are read in place as inotify_event.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // EAGAIN: nothing more for now
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Events vary in length: the fixed header is followed by `len` bytes of padded
                // name, so both must be added to reach the next one.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                Handle(*e, changed);
            }
        }
        return {changed.begin(), changed.end()};
    }
    const char* kind() const override { return "inotify"; }

private:
    NotifyWatch(int fd, fs::path root) : fd_(fd), root_(std::move(root)) {}

    // Only a failure on `folder` itself is returned; a subfolder that cannot be watched is
    // skipped. The watch is set before the listing, so a subfolder made meanwhile still raises an
    // event. Adding the same folder twice yields the same descriptor and just rewrites its entry.
    bool AddFolder(const fs::path& folder, int depth) {
        const int wd = inotify_add_watch(fd_, folder.c_str(), kFolderEvents | IN_ONLYDIR);
        if (wd < 0) return false;
        folders_[wd] = {folder, depth};
        std::error_code ec;
        // The root has depth 0, so with kMaxDepth 4 the deepest watched folders have depth 3.
        if (depth + 1 < kMaxDepth)
            for (const auto& entry : fs::directory_iterator(folder, ec))
                if (std::error_code e; entry.is_directory(e)) AddFolder(entry.path(), depth + 1);
        return true;
    }

    void Handle(const inotify_event& e, std::set<std::string>& changed) {
        auto folder = folders_.find(e.wd);
        // Deleting a folder sends IN_DELETE_SELF and then IN_IGNORED; the first drops the entry,
        // so the second finds none.
        if (folder == folders_.end()) return;
        if (e.mask & (IN_IGNORED | IN_DELETE_SELF)) {
            folders_.erase(folder);
            return;
        }
        // No name means the event is about the watched folder itself, not something in it.
        if (e.len == 0) return;
        const fs::path path = folder->second.first / e.name;
        if (e.mask & IN_ISDIR) {
            if ((e.mask & (IN_CREATE | IN_MOVED_TO)) && folder->second.second + 1 < kMaxDepth)
                AddFolder(path, folder->second.second + 1);
            return;
        }
        if (e.mask & kFileEvents) changed.insert(Relative(path, root_));
    }

    int fd_;
    fs::path root_;
    std::map<int, std::pair<fs::path, int>> folders_;  // watch → folder and its depth
};
#endif

}  // namespace

std::unique_ptr<FileWatch> PollFolder(const std::string& root, double intervalSeconds) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        LogError("FileWatch: " + Printable(root) + " is not a folder; nothing is watched");
        return nullptr;
    }
    return std::make_unique<PollingWatch>(fs::path(root), intervalSeconds);
}

std::unique_ptr<FileWatch> WatchFolder(const std::string& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        LogError("FileWatch: " + Printable(root) + " is not a folder; nothing is watched");
        return nullptr;
    }
#ifdef SUDS_HAS_INOTIFY
    if (auto watch = NotifyWatch::Open(fs::path(root))) return watch;
    LogWarning("FileWatch: no file notifications for " + Printable(root) +
               "; looking at the files four times a second");
#endif
    // The default interval of 0.25 s is what the warning above calls four times a second; change
    // them together.
    return PollFolder(root);
}

}  // namespace suds::platform
