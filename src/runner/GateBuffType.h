// GateBuffType: the ability a gate raises or lowers, and its display name on the gate.
#pragma once

namespace suds {

enum class GateBuffType {
    Speed = 0,
    Power = 1,
    Range = 2,
    FireRate = 3,
    Amount = 4,
    CutRate = 5,
    CutLength = 6,
    CutArea = 7,
    CutPower = 8,
};

// The name with a space before every capital ("Fire Rate", "Cut Length"); "" for a value outside the
// enumeration.
const char* GateBuffTypeDisplayName(GateBuffType type);

}  // namespace suds
