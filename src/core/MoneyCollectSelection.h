// MoneyCollectSelection: how a collected amount is shown and counted.
#pragma once

namespace suds {

enum class MoneyCollectSelection {
    onSceneObject = 0,  // an image flies to the counter; the game controller counts half a second later
    onUI = 1,           // the gameplay panel stacks the amount on its counter and counts it itself
};

}  // namespace suds
