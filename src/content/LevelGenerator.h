// LevelGenerator: runner levels drawn from a difficulty and a seed, in the level files' own format, so
// the loader checks them as it checks the authored ones. It makes the levels past the last file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "content/AssetFolder.h"
#include "content/LevelLayout.h"

namespace suds::content {

class LevelGenerator {
public:
    // The text of a level file for `difficulty` (1: a first level; it grows without end) drawn from
    // `seed`. The same two always give the same text.
    static std::string Generate(int difficulty, uint64_t seed);

    // The number of level files in the asset folder (level_01 .. level_NN, the first gap ends them).
    static int FileCount(const AssetFolder& folder = AssetFolder());
    // The layout a stored level past the folder's last file plays: generated with its number as
    // difficulty and seed. Nothing for a level that has its own file.
    static std::optional<LevelLayout> LayoutPastTheFiles(int level, const AssetFolder& folder = AssetFolder());

    // While set, every runner level plays this layout (the generator's own trial run of a level).
    static void SetTrialLayout(std::optional<LevelLayout> layout);
    static const std::optional<LevelLayout>& TrialLayout();
};

}  // namespace suds::content
