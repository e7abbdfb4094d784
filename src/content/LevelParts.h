// LevelParts: the small builders the runner level's pieces share: coloured primitives, world texts,
// trigger boxes and places along the track.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "engine/util/SplinePath.h"

namespace suds::content::level {

// A material of its own in one colour; transparent when the colour is.
MaterialPtr Mat(const std::string& name, Color c);
// A primitive child of `parent` at `localPos`.
GameObject* Part(const std::string& name, Transform* parent, Vec3 localPos, Vec3 scale, Color c,
                 PrimitiveMesh mesh = PrimitiveMesh::Cube);
// A bold, outlined world-space text.
TextLabel* WorldText(const std::string& name, Transform* parent, Vec3 localPos, const std::string& text,
                     float size, Color colour, Vec2 rect = {3, 1});
BoxCollider* Trigger(GameObject* o, Vec3 size, Vec3 center = {0, 0, 0});

// A point on the track: `d` along it, `x` to its right; the rotation faces along the track.
struct TrackPlace {
    Vec3 position;
    Quat rotation;
};

class Track {
public:
    explicit Track(const SplinePath& path) : path_(path) {}
    TrackPlace At(float d, float x = 0) const;
    float Length() const { return path_.Length(); }

private:
    const SplinePath& path_;
};

GameObject* Place(GameObject* o, const TrackPlace& p);

}  // namespace suds::content::level
