// Weak handles: the collector that lets Instantiate re-point references inside a copied tree.
#include "engine/Object.h"

#include <algorithm>

namespace suds {

namespace detail {
std::vector<RefBase*>*& RefCollector() {
    static thread_local std::vector<RefBase*>* collector = nullptr;
    return collector;
}
}  // namespace detail

void RefBase::Unregister() {
    auto* c = detail::RefCollector();
    if (!c) return;
    auto it = std::find(c->rbegin(), c->rend(), this);
    if (it != c->rend()) c->erase(std::next(it).base());
}

}  // namespace suds
