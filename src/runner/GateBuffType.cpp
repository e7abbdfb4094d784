// GateBuffType: display names of the buff kinds.
#include "runner/GateBuffType.h"

namespace suds {

// Maps a buff kind to its fixed label, which GateController puts on the second line of the gate
// text. The strings are literals, so callers must not free them. Values outside the enumeration
// reach the final return.
const char* GateBuffTypeDisplayName(GateBuffType type) {
    switch (type) {
        case GateBuffType::Speed:
            return "Speed";
        case GateBuffType::Power:
            return "Power";
        case GateBuffType::Range:
            return "Range";
        case GateBuffType::FireRate:
            return "Fire Rate";
        case GateBuffType::Amount:
            return "Amount";
        case GateBuffType::CutRate:
            return "Cut Rate";
        case GateBuffType::CutLength:
            return "Cut Length";
        case GateBuffType::CutArea:
            return "Cut Area";
        case GateBuffType::CutPower:
            return "Cut Power";
    }
    return "";
}

}  // namespace suds
