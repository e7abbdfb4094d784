// SceneBots: the registry of autoplay bots by scene.
#include <utility>
#include <vector>

#include "app/bots/SceneBot.h"

namespace suds::app {

namespace {
// Keeps one process-wide list of scene patterns and bot factories, filled by Register and searched
// by Make. The search follows registration order and the first match with a non-empty factory
// wins, so an exact name has to be registered before a wildcard that also covers it.
struct Entry {
    std::string pattern;
    SceneBotFactory factory;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
bool Matches(const std::string& pattern, const std::string& scene) {
    // "Level *" compares 6 characters, so "Level 12" matches and "Level" does not.
    if (!pattern.empty() && pattern.back() == '*')
        return scene.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == scene;
}
}  // namespace

void SceneBots::Register(const std::string& scenePattern, SceneBotFactory factory) {
    for (Entry& e : Entries()) {
        if (e.pattern == scenePattern) {
            // Replacing in place keeps the pattern's rank in the search.
            e.factory = std::move(factory);
            return;
        }
    }
    Entries().push_back({scenePattern, std::move(factory)});
}

std::unique_ptr<SceneBot> SceneBots::Make(const std::string& scene, uint64_t seed) {
    for (const Entry& e : Entries())
        if (Matches(e.pattern, scene) && e.factory) return e.factory(seed);
    return nullptr;
}

}  // namespace suds::app
