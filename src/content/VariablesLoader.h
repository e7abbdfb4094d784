// VariablesLoader: reads the designer's variable assets from assets/variables.json into a VariableStore.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/VariableStore.h"

namespace suds {

class VariablesLoader {
public:
    // The shipped file: SUDS_ASSET_DIR/variables.json.
    static std::string DefaultPath();

    // The file's assets; a missing, malformed or out-of-range file is refused with a log line
    // naming the file, the field and what was expected, and the built-in defaults are used.
    static VariableStore Load(const std::string& path);
    static VariableStore LoadDefault() { return Load(DefaultPath()); }

    // Parses `text` (read from `fileName`); nothing, with `error` set, when it is refused.
    static std::optional<VariableStore> Parse(const std::string& text, const std::string& fileName,
                                              std::string* error);

    // The values the game ships with, used when the file is refused.
    static VariableStore Defaults();

    // A variables file larger than this is refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
};

// The run's variable assets: the file is read on first use and the same assets serve every scene
// after it, so a value one scene changes is the value the next one sees.
class RunVariables {
public:
    explicit RunVariables(std::string path = VariablesLoader::DefaultPath()) : path_(std::move(path)) {}
    VariableStore& Get();

private:
    std::string path_;
    std::optional<VariableStore> store_;
};

}  // namespace suds
