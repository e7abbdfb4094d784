// AssetFolder: where the run's content files are: the shipped assets/ or a designer's working copy.
#pragma once

#include <optional>
#include <string>

namespace suds::content {

class AssetFolder {
public:
    // The files' places inside the folder.
    static constexpr const char* kVariables = "variables.json";
    static constexpr const char* kSoaps = "soaps.json";
    static constexpr const char* kFridge = "fridge.json";
    static constexpr const char* kIdle = "idle.json";
    static constexpr const char* kMerge = "merge.json";
    static constexpr const char* kLevels = "levels";

    // The folder the game ships with.
    AssetFolder() : root_(Shipped()) {}
    explicit AssetFolder(std::string root) : root_(root.empty() ? Shipped() : std::move(root)) {}
    static std::string Shipped();

    const std::string& root() const { return root_; }
    // `relative` (one of the names above, or LevelFile(n)) inside this folder.
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
    // "levels/level_NN.json" of runner level `number` (1-based).
    static std::string LevelFile(int number);
    // The level number of a path inside the folder that LevelFile makes, or nothing.
    static std::optional<int> LevelNumber(const std::string& relative);

private:
    std::string root_;
};

}  // namespace suds::content
