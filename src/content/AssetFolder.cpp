// AssetFolder: the places of the content files inside an asset folder.
#include "content/AssetFolder.h"

#include <cstdio>

namespace suds::content {

std::string AssetFolder::Shipped() {
    return SUDS_ASSET_DIR;
}

// Pads to at least two digits: 3 gives levels/level_03.json and 120 gives levels/level_120.json.
std::string AssetFolder::LevelFile(int number) {
    char name[48];
    std::snprintf(name, sizeof name, "%s/level_%02d.json", kLevels, number);
    return name;
}

std::optional<int> AssetFolder::LevelNumber(const std::string& relative) {
    const std::string prefix = std::string(kLevels) + "/level_";
    const std::string suffix = ".json";
    // The length test comes first, so prefix and suffix cannot overlap and at least one character
    // lies between them.
    if (relative.size() <= prefix.size() + suffix.size() || relative.rfind(prefix, 0) != 0 ||
        relative.compare(relative.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string digits =
        relative.substr(prefix.size(), relative.size() - prefix.size() - suffix.size());
    // Four digits at most keep n within 9999, far from overflow.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // Making the name again refuses other spellings: level_3.json reads as 3, but LevelFile(3) is
    // level_03.json.
    if (n < 1 || LevelFile(n) != relative) return std::nullopt;
    return n;
}

}  // namespace suds::content
