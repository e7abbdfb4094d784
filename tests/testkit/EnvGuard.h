// EnvGuard: environment variables set for one test and put back as they were when it ends, since
// other tests of the same program start the game with this process's environment.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace suds::test {

class EnvGuard {
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    ~EnvGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
    }

    void Set(const char* key, const char* value) {
        const char* old = std::getenv(key);
        saved_.emplace_back(key, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(key, value, 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace suds::test
