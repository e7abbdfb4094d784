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
    // `problem` (when given) receives the message of a refused file.
    static VariableStore Load(const std::string& path, std::string* problem = nullptr);
    // The file's assets, or nothing with `error` set: no defaults, no log line.
    static std::optional<VariableStore> LoadChecked(const std::string& path, std::string& error);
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
    const std::string& path() const { return path_; }
    // Why the file was refused when it was first read (the run goes on with the built-in
    // defaults); empty when it was read, or not yet.
    const std::string& refusal() const { return refusal_; }

    // Reads the file again. When it validates, every asset whose value in the file changed since the
    // last good read is changed in place, so the components holding it see the edit at once; what
    // the game itself changed meanwhile (session money) stays. False with `error` when the file is
    // refused: nothing changes.
    bool Reload(std::string& error);

private:
    std::string path_;
    std::optional<VariableStore> store_;
    // What the file said at the last good read, in assets of its own.
    std::optional<VariableStore> fileValues_;
    std::string refusal_;
};

}  // namespace suds
