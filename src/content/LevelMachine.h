// LevelMachine: the soap half of a runner level: the pipe beside the track that carries the cut pieces,
// and the soap machine with its cup, pits, dispenser stations, shelf and gates.
#pragma once

#include <vector>

#include "content/LevelLayout.h"
#include "core/VariableStore.h"
#include "engine/Engine.h"
#include "engine/util/SplinePath.h"

namespace suds {
class PlayerController;
}

namespace suds::content {

// The soap colours by soap index: one for every index the knife-level upgrade reaches.
const std::vector<Color>& SoapColours();

// The pipe from the start of the track to the machine (or to the level end without one); its head
// rides on `player`, which learns the pipe and its connection point. Call after the character exists.
void BuildSoapPipe(const SplinePath& track, const LevelLayout& layout, PlayerController& player);

// The layout's soap machine, standing on the track at machine.d; nothing without one.
void BuildSoapMachine(VariableStore& variables, const SplinePath& track, const LevelLayout& layout);

}  // namespace suds::content
