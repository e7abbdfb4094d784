// Graphic: its rectangle, its canvas and the colour it is drawn with.
#include "engine/ui/Graphic.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace suds {

// Works out a graphic's place, canvas and tint from the components beside it on each call and
// caches none of them. Enabling, disabling and destroying all lead to the same notice, which tells
// the UI system that its draw list changed.
RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(gameObject());
}

Color Graphic::DrawColor() const {
    Color c = color;
    // A disabled Button gives no tint. Channels multiply, so alpha 0.5 under a state colour of
    // alpha 0.5 draws at 0.25.
    if (auto* b = GetComponent<Button>(); b && b->enabled()) {
        Color t = b->CurrentColor();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

bool Graphic::HitTest(Vec2 screenPoint) const {
    auto* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

namespace {
void DrawListChanged() {
    if (Engine* e = Engine::TryGet()) e->ui().MarkStructureChanged();
}
}  // namespace

void Graphic::OnEnable() {
    DrawListChanged();
}
void Graphic::OnDisable() {
    DrawListChanged();
}
void Graphic::OnDestroy() {
    DrawListChanged();
}

}  // namespace suds
