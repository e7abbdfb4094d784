// ListLayout: cell sizes and positions of the children.
#include "ui/ListLayout.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace suds {

void ListLayout::Arrange() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    std::vector<RectTransform*> cells;
    Transform* t = transform();
    // Indices count only the cells collected here, so an inactive child leaves no gap in the grid.
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        if (auto* cell = child->GetComponent<RectTransform>()) cells.push_back(cell);
    }
    if (cells.empty()) return;

    const int cols = std::max(1, columns);
    // Rounds up so that a partly filled last row counts: 5 cells in 2 columns give (5 + 1) / 2 = 3
    // rows.
    const int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
    const Vec2 area = rect->size();
    const float width =
        std::max(0.f, (area.x - spacing.x * static_cast<float>(cols - 1)) / static_cast<float>(cols));
    // Pitch is the distance from one row's top to the next; the last row has no gap below it. Five
    // rows of 100 with a gap of 10 need 540. In a height of 430 the pitch becomes 440 / 5 = 88 and
    // each cell 78 high.
    float pitch = cellHeight + spacing.y;
    if (static_cast<float>(rows) * pitch - spacing.y > area.y && rows > 0)
        pitch = (area.y + spacing.y) / static_cast<float>(rows);
    const float height = std::max(0.f, pitch - spacing.y);

    for (size_t i = 0; i < cells.size(); ++i) {
        const int col = static_cast<int>(i) % cols;
        const int row = static_cast<int>(i) / cols;
        // Offsets are taken from the top left corner, and y grows upwards, so lower rows get a
        // negative y.
        cells[i]->AnchorTo({0, 1},
                           {static_cast<float>(col) * (width + spacing.x), -static_cast<float>(row) * pitch});
        cells[i]->SetSizeDelta({width, height});
    }
}

}  // namespace suds
