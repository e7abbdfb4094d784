// Opening a link in another application: the URL check, the system opener and a recording backend.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace suds::platform {

// Why `url` must not be opened, or nothing when it may: its scheme must be `expectedScheme`
// (case aside) and it may hold only the characters a URL allows, with no whitespace, control
// characters or non-ASCII bytes, raw or percent-encoded.
std::optional<std::string> CheckUrl(std::string_view url, std::string_view expectedScheme);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands `url` to the system; false (and a log line) when it was refused or could not be handed over.
    virtual bool OpenUrl(const std::string& url, const std::string& expectedScheme) = 0;
};

// Records what would have been opened.
class RecordingUrlOpener : public UrlOpener {
public:
    bool OpenUrl(const std::string& url, const std::string& expectedScheme) override;
    std::vector<std::string> opened;
    int refused = 0;
};

// Starts the desktop's opener program with the URL as its only argument, never through a shell.
class SystemUrlOpener : public UrlOpener {
public:
    explicit SystemUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

    bool OpenUrl(const std::string& url, const std::string& expectedScheme) override;
    // Waits for every opener started so far; answers how many of them exited with status 0.
    int WaitForOpeners();

private:
    void ReapFinished();
    std::string program_;
    std::vector<pid_t> running_;
};

}  // namespace suds::platform
