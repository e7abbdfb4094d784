// VariablesData: the list of editable assets taken from the run's variable store.
#include "ui/VariablesData.h"

namespace suds {

namespace {
// A template because each map holds its own asset class; push_back converts every pointer to the
// shared base. Entries with a null asset are dropped.
template <class Map>
void AppendAll(const Map& assets, std::vector<std::shared_ptr<VariableAsset>>& out) {
    for (const auto& [name, asset] : assets)
        if (asset) out.push_back(asset);
}
}  // namespace

// The order of the calls below is the order of the page's list. The upgrades have a loop of their
// own because their container yields plain pointers, not name and asset pairs.
std::vector<std::shared_ptr<VariableAsset>> VariablesData::EditableAssets(const VariableStore& store) {
    std::vector<std::shared_ptr<VariableAsset>> out;
    AppendAll(store.floats, out);
    AppendAll(store.ints, out);
    AppendAll(store.bools, out);
    AppendAll(store.strings, out);
    AppendAll(store.clamps, out);
    AppendAll(store.floatLists, out);
    AppendAll(store.intLists, out);
    for (const auto& u : store.upgrades)
        if (u) out.push_back(u);
    return out;
}

}  // namespace suds
