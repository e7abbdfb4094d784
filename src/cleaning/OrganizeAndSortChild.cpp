// OrganizeAndSortChild: spatial order of the children.
#include "cleaning/OrganizeAndSortChild.h"

#include <algorithm>
#include <vector>

namespace suds {

// Sorts a copy of the child list, then moves each child to the end in that order, which leaves the
// siblings sorted; children at equal positions keep their relative order.
void OrganizeAndSortChild::SortChildObjects() {
    std::vector<Transform*> children = transform()->children();
    std::stable_sort(children.begin(), children.end(), [](const Transform* a, const Transform* b) {
        Vec3 pa = a->position(), pb = b->position();
        if (pa.x != pb.x) return pa.x < pb.x;
        if (pa.y != pb.y) return pa.y < pb.y;
        return pa.z < pb.z;
    });
    for (Transform* child : children) child->SetAsLastSibling();
}

}  // namespace suds
