// LevelsController: the template choice (tutorial first, then 1..n cycling with the level).
#include "core/LevelsController.h"

#include <string>

#include "core/Data.h"

namespace suds {

// Picks a template index from the tutorial preference and the stored level, then places an active
// copy at this component's position. While the preference is 0 the index stays 0 and the player,
// if set, is moved to the tutorial start.
GameObject* LevelsController::LevelController() {
    PrefsStore& prefs = GetPrefs();
    int count = static_cast<int>(levelPrefabs.size());
    int index = 0;
    if (prefs.GetInt(Data::Tutorial, 0) != 0) {
        int n = count - 1;
        if (n <= 0) {
            LogError("Content error: LevelsController on \"" + name() +
                     "\" needs a tutorial and at least one level "
                     "template, it has " +
                     std::to_string(count));
            return nullptr;
        }
        // With four templates n is 3: level 2 gives 1, level 4 leaves 0 and becomes 3, level 5
        // gives 1 again.
        int r = (Data::GetLevel() - 1) % n;
        index = r != 0 ? r : n;
    } else if (GameObject* player = playerParent.Get()) {
        player->transform()->SetPosition(kTutorialPlayerPosition);
    }
    // Also catches an empty list on the tutorial path, which skips the count check above.
    if (index < 0 || index >= count || !levelPrefabs[static_cast<size_t>(index)]) {
        LogError("Content error: LevelsController on \"" + name() + "\" has no level template " +
                 std::to_string(index));
        return nullptr;
    }
    GameObject* level = Instantiate(levelPrefabs[static_cast<size_t>(index)].Get(), transform()->position(),
                                    Quat{1, 0, 0, 0});
    if (level) level->SetActive(true);
    return level;
}

}  // namespace suds
