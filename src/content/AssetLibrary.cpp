// AssetLibrary: reading, keeping and reloading the content files of one asset folder.
#include "content/AssetLibrary.h"

#include <algorithm>

#include "content/AssetErrorOverlay.h"
#include "engine/Engine.h"

namespace suds::content {

namespace {

// Reads `file` of `folder` with `load`; keeps the slot's last good value when it is refused.
template <class T, class Load>
bool ReadInto(const AssetFolder& folder, const std::string& file, Load load, bool& read,
              std::shared_ptr<const T>& value, std::string& problem) {
    // Set before the load, so a refused file counts as read too. Otherwise each later request
    // would read it and report it again; only a reload gives it another try.
    read = true;
    problem.clear();
    std::optional<T> fresh = load(folder.Path(file), &problem);
    // The slot is left alone here: still null after a refused first read, the last good data after
    // a refused reload.
    if (!fresh) return false;
    // A new object replaces the old one instead of changing it, so a scene still holding the
    // earlier pointer keeps consistent data until it lets go.
    value = std::make_shared<const T>(std::move(*fresh));
    return true;
}

}  // namespace

// The variables are read through folder_, which is declared before variables_ in the class and so
// is ready by then. Swapping the two members would break this.
AssetLibrary::AssetLibrary(AssetFolder folder)
    : folder_(std::move(folder)),
      variables_(std::make_shared<RunVariables>(folder_.Path(AssetFolder::kVariables))) {
    OnReloadAssetsPressed.Add(
        nullptr, [this] { ReloadAll(); }, this);
}

// The event is static and outlives the library, and its listener holds this, so the listener has
// to go before the library does.
AssetLibrary::~AssetLibrary() {
    OnReloadAssetsPressed.Remove(nullptr, this);
}

// Ties the file to the current scene load. The first use after a new load drops the former scene's
// files, so the set describes one scene at a time. Without an engine nothing is recorded.
void AssetLibrary::Used(const std::string& file) {
    Engine* engine = Engine::TryGet();
    if (!engine) return;
    const int load = engine->scenes.loadCount();
    if (load != sceneLoad_) {
        sceneFiles_.clear();
        sceneLoad_ = load;
    }
    sceneFiles_.insert(file);
}

// The message goes two ways: untold_ is a queue that TakeRefusal empties, while broken_ keeps one
// current message per file until an accepted reload erases it.
void AssetLibrary::Refused(const std::string& file, const std::string& message) {
    untold_.push_back(message);
    broken_[file] = message;
    if (watching_) ShowBroken();
}

// Rebuilds the whole text from broken_, one message after another in order of file name, so a
// repaired file's message drops out while the others stay.
void AssetLibrary::ShowBroken() {
    shownError_.clear();
    for (const auto& [file, message] : broken_) shownError_ += (shownError_.empty() ? "" : "\n") + message;
    if (shownError_.empty()) {
        if (GameObject* o = overlay_.Get()) o->SetActive(false);
        return;
    }
    Engine* engine = Engine::TryGet();
    // A scene being built would not wake an object made now; the next frame's look puts it up.
    overlayDue_ = !engine || engine->building();
    if (overlayDue_) return;
    overlay_ = ShowAssetErrorOverlay(overlay_.Get(), shownError_);
}

// Hands out one message per call, so a caller wanting all of them asks until it gets nothing. It
// is also where a postponed overlay gets its next chance, even when no message is waiting.
std::optional<std::string> AssetLibrary::TakeRefusal() {
    // The variables fall back to the built-in set when refused; the run is told all the same.
    if (!variablesTold_ && !variables_->refusal().empty()) {
        // The refusal text stays in variables_, so without this flag every call would queue it
        // again.
        variablesTold_ = true;
        untold_.insert(untold_.begin(), variables_->refusal());
        broken_[AssetFolder::kVariables] = variables_->refusal();
        if (watching_) ShowBroken();
    }
    // An overlay asked for while a scene was being built goes up now.
    if (overlayDue_) ShowBroken();
    if (untold_.empty()) return std::nullopt;
    std::string first = untold_.front();
    untold_.erase(untold_.begin());
    return first;
}

// The use is recorded before the slot is checked, because a scene fed from data already in memory
// depends on the file just as much and must reload when it changes.
std::shared_ptr<const LevelLayout> AssetLibrary::Level(int number) {
    const std::string file = AssetFolder::LevelFile(number);
    Used(file);
    Slot<LevelLayout>& slot = levels_[number];
    std::string problem;
    if (!slot.read &&
        !ReadInto<LevelLayout>(folder_, file, &LevelLayout::Load, slot.read, slot.value, problem))
        Refused(file, problem);
    return slot.value;
}

std::shared_ptr<const FridgeLayout> AssetLibrary::Fridge() {
    Used(AssetFolder::kFridge);
    std::string problem;
    if (!fridge_.read && !ReadInto<FridgeLayout>(folder_, AssetFolder::kFridge, &FridgeLayout::Load,
                                                 fridge_.read, fridge_.value, problem))
        Refused(AssetFolder::kFridge, problem);
    return fridge_.value;
}

std::shared_ptr<const IdleLayout> AssetLibrary::Idle() {
    Used(AssetFolder::kIdle);
    std::string problem;
    if (!idle_.read && !ReadInto<IdleLayout>(folder_, AssetFolder::kIdle, &IdleLayout::Load, idle_.read,
                                             idle_.value, problem))
        Refused(AssetFolder::kIdle, problem);
    return idle_.value;
}

std::shared_ptr<const MergeLayout> AssetLibrary::Merge() {
    Used(AssetFolder::kMerge);
    std::string problem;
    if (!merge_.read && !ReadInto<MergeLayout>(folder_, AssetFolder::kMerge, &MergeLayout::Load, merge_.read,
                                               merge_.value, problem))
        Refused(AssetFolder::kMerge, problem);
    return merge_.value;
}

// Here a refusal shows as a non-empty problem, not as a missing value. The reference is to the
// library's own list, which an accepted reload replaces in place, unlike the layouts' shared
// pointers.
const std::vector<SoapRecipe>& AssetLibrary::Soaps() {
    Used(AssetFolder::kSoaps);
    if (!soapsRead_) {
        soapsRead_ = true;
        std::string problem;
        soaps_ = SoapRecipes::Load(folder_.Path(AssetFolder::kSoaps), &problem);
        if (!problem.empty()) Refused(AssetFolder::kSoaps, problem);
    }
    return soaps_;
}

// Refusals found here go to the report and broken_ but not to untold_, so TakeRefusal does not
// hand them out.
bool AssetLibrary::ReloadOne(const std::string& file, ReloadReport& report) {
    std::string problem;
    bool ok = true;
    if (file == AssetFolder::kVariables) {
        ok = variables_->Reload(problem);
    } else if (file == AssetFolder::kFridge) {
        ok = ReadInto<FridgeLayout>(folder_, file, &FridgeLayout::Load, fridge_.read, fridge_.value, problem);
    } else if (file == AssetFolder::kIdle) {
        ok = ReadInto<IdleLayout>(folder_, file, &IdleLayout::Load, idle_.read, idle_.value, problem);
    } else if (file == AssetFolder::kMerge) {
        ok = ReadInto<MergeLayout>(folder_, file, &MergeLayout::Load, merge_.read, merge_.value, problem);
    } else if (file == AssetFolder::kSoaps) {
        std::vector<SoapRecipe> fresh = SoapRecipes::Load(folder_.Path(file), &problem);
        ok = problem.empty();
        // The list is replaced only when there was no problem, so a refused edit keeps the former
        // recipes.
        if (ok) soaps_ = std::move(fresh);
        soapsRead_ = true;
    } else if (std::optional<int> level = AssetFolder::LevelNumber(file)) {
        Slot<LevelLayout>& slot = levels_[*level];
        ok = ReadInto<LevelLayout>(folder_, file, &LevelLayout::Load, slot.read, slot.value, problem);
    } else {
        return true;  // not a content file
    }
    if (ok) {
        report.reloaded.push_back(file);
        broken_.erase(file);
        LogInfo("Assets: " + file + " reloaded");
    } else {
        report.refused.push_back(problem);
        broken_[file] = problem;
    }
    return ok;
}

AssetLibrary::ReloadReport AssetLibrary::Reload(const std::vector<std::string>& changed) {
    ReloadReport report;
    std::vector<std::string> files = changed;
    // A file named twice is read once: soaps, idle, soaps becomes idle, soaps.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    for (const std::string& file : files) ReloadOne(file, report);
    // The messages are in the log already; the designer also sees them over the game until the
    // files are saved good again.
    if (!report.refused.empty() || !report.reloaded.empty()) ShowBroken();
    Engine* engine = Engine::TryGet();
    // A scene loaded since the last recorded use has asked for no file yet, so the set still
    // belongs to the scene before it and must not cause a reload.
    if (engine && engine->scenes.loadCount() != sceneLoad_) sceneFiles_.clear();
    bool sceneUsesOne = false;
    for (const std::string& file : report.reloaded)
        sceneUsesOne = sceneUsesOne || sceneFiles_.count(file) > 0;
    // With a load already pending no second one is asked for, and sceneReloaded stays false.
    if (sceneUsesOne && engine && !engine->scenes.HasPendingLoad()) {
        engine->scenes.ReloadActiveScene();
        report.sceneReloaded = true;
    }
    return report;
}

// Goes by the read flags, not by whether data is there, so files refused earlier are tried again.
// The variables are always included, since the constructor creates them.
AssetLibrary::ReloadReport AssetLibrary::ReloadAll() {
    std::vector<std::string> files{AssetFolder::kVariables};
    for (const auto& [number, slot] : levels_)
        if (slot.read) files.push_back(AssetFolder::LevelFile(number));
    if (fridge_.read) files.push_back(AssetFolder::kFridge);
    if (idle_.read) files.push_back(AssetFolder::kIdle);
    if (merge_.read) files.push_back(AssetFolder::kMerge);
    if (soapsRead_) files.push_back(AssetFolder::kSoaps);
    return Reload(files);
}

}  // namespace suds::content
