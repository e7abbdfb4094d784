// LevelParts: primitives, texts, triggers and track places for the runner level's builders.
#include "content/LevelParts.h"

namespace suds::content::level {

MaterialPtr Mat(const std::string& name, Color c) {
    auto m = std::make_shared<Material>(name, c);
    m->transparent = c.a < 1;
    return m;
}

GameObject* Part(const std::string& name, Transform* parent, Vec3 localPos, Vec3 scale, Color c,
                 PrimitiveMesh mesh) {
    GameObject* o = CreatePrimitive(name, mesh, Vec3(0), scale, c, parent);
    // Set once the parent is in place, so localPos counts from the parent wherever that stands.
    o->transform()->SetLocalPosition(localPos);
    if (c.a < 1)
        if (auto* r = o->GetComponent<MeshRenderer>()) r->material()->transparent = true;
    return o;
}

TextLabel* WorldText(const std::string& name, Transform* parent, Vec3 localPos, const std::string& text,
                     float size, Color colour, Vec2 rect) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(localPos);
    auto* label = o->AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->rectSize = rect;
    // A number that grows ("9.9 lbs" to "20.6 lbs") shrinks to its plate instead of wrapping off it.
    label->wordWrap = false;
    label->autoSize = true;
    label->fontSizeMax = size;
    // The floor of the shrinking: a gate's text of size 0.42 goes no smaller than 0.21.
    label->fontSizeMin = size * 0.5f;
    label->color = colour;
    label->bold = true;
    label->outlineWidth = 0.15f;
    label->outlineColor = Color{0.1f, 0.15f, 0.3f, 1};
    return label;
}

// The centre is in the object's own space, so an object with its origin on the ground passes half
// its height: a gate 2.4 tall centred at 1.2 spans 0 to 2.4.
BoxCollider* Trigger(GameObject* o, Vec3 size, Vec3 center) {
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = center;
    return box;
}

TrackPlace Track::At(float d, float x) const {
    const Spline& s = path_.worldSpline();
    // Evaluate takes a percent along the spline, so the distance is converted first.
    SplineSample sample = s.Evaluate(s.DistanceToPercent(d));
    // The offset follows the track's own right at that point, so x holds its lane through bends;
    // negative x lies to the left.
    return {sample.position + sample.right * x, sample.rotation()};
}

GameObject* Place(GameObject* o, const TrackPlace& p) {
    // This sets the world pose, overriding any offset from the parent; local adjustments must come
    // afterwards, as BuildGates does for paired gates.
    o->transform()->SetPositionAndRotation(p.position, p.rotation);
    return o;
}

}  // namespace suds::content::level
