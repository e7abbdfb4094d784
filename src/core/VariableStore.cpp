// VariableStore: lookups that log what the designer's data lacks.
#include "core/VariableStore.h"

#include "engine/Log.h"

namespace suds {

std::shared_ptr<UpgradeVariable> VariableStore::Upgrade(const std::string& name) const {
    for (const auto& u : upgrades)
        if (u && u->name == name) return u;
    LogError("Variables: no upgrade named \"" + name + "\"");
    return nullptr;
}

void VariableStore::Missing(const char* kind, const std::string& name) {
    LogError(std::string("Variables: no ") + kind + " variable named \"" + name + "\"; using a fresh one");
}

}  // namespace suds
