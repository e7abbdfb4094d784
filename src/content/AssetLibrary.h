// AssetLibrary: the run's content files from one asset folder, each read when a scene first needs it,
// kept while it validates and read again when a designer changes it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/AssetFolder.h"
#include "content/FridgeLayout.h"
#include "content/IdleLayout.h"
#include "content/LevelLayout.h"
#include "content/MergeLayout.h"
#include "content/SoapRecipes.h"
#include "content/VariablesLoader.h"
#include "engine/Event.h"
#include "engine/GameObject.h"

namespace suds::content {

class AssetLibrary {
public:
    explicit AssetLibrary(AssetFolder folder = AssetFolder());
    ~AssetLibrary();

    const AssetFolder& folder() const { return folder_; }

    // The variable assets: one set for the whole run, shared by every scene.
    VariableStore& Variables() { return variables_->Get(); }
    const std::shared_ptr<RunVariables>& runVariables() const { return variables_; }
    // The layouts, read at first use; null when the file is refused (logged, and noted for the run).
    // While watching, a refused edit of a file read before keeps the last good data.
    std::shared_ptr<const LevelLayout> Level(int number);
    std::shared_ptr<const FridgeLayout> Fridge();
    std::shared_ptr<const IdleLayout> Idle();
    std::shared_ptr<const MergeLayout> Merge();
    // No recipes when the file is refused.
    const std::vector<SoapRecipe>& Soaps();

    // While watching, a refused file is shown on screen and the run goes on; otherwise it ends the run.
    void SetWatching(bool watching) { watching_ = watching; }
    bool watching() const { return watching_; }
    // The first refusal the run has not been told of yet (a message naming the file and the field).
    std::optional<std::string> TakeRefusal();

    struct ReloadReport {
        std::vector<std::string> reloaded;  // files read again and accepted
        std::vector<std::string> refused;   // their messages
        bool sceneReloaded = false;
    };
    // Reads again the files at these places in the folder (other names are passed over). An accepted
    // file replaces its data (the variables change in place); a refused one keeps the last good data
    // and its message goes on screen and to the log. The active scene reloads, at the end of the
    // frame, when it was built from a file that changed; stored progress is untouched.
    ReloadReport Reload(const std::vector<std::string>& changed);
    // Every file read so far, again: what the developer page's "Reload assets" does.
    ReloadReport ReloadAll();

    // The messages on screen now, one line per refused file; empty when none is shown.
    const std::string& shownError() const { return shownError_; }

    // Raised by the developer page's "Reload assets" button; the run's library answers it.
    static inline Event<> OnReloadAssetsPressed;

private:
    template <class T>
    struct Slot {
        bool read = false;
        std::shared_ptr<const T> value;
    };
    // Marks `file` as used by the scene being built.
    void Used(const std::string& file);
    // A file read for a scene was refused: the run is told, and a watching run shows it.
    void Refused(const std::string& file, const std::string& message);
    // Shows the messages of the files still refused, or nothing when none is.
    void ShowBroken();
    // Reads one file again; false when it was refused (its message in `report`).
    bool ReloadOne(const std::string& file, ReloadReport& report);

    AssetFolder folder_;
    std::shared_ptr<RunVariables> variables_;
    std::map<int, Slot<LevelLayout>> levels_;
    Slot<FridgeLayout> fridge_;
    Slot<IdleLayout> idle_;
    Slot<MergeLayout> merge_;
    bool soapsRead_ = false;
    std::vector<SoapRecipe> soaps_;

    bool watching_ = false;
    std::vector<std::string> untold_;  // refusals not yet taken
    bool variablesTold_ = false;
    // The files the active scene was built from, and the scene load that built it.
    std::set<std::string> sceneFiles_;
    int sceneLoad_ = -1;
    std::map<std::string, std::string> broken_;  // file → why it is refused, until a good save
    std::string shownError_;
    bool overlayDue_ = false;  // asked for while a scene was being built
    Ref<GameObject> overlay_;
};

}  // namespace suds::content
