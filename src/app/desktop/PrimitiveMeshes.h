// Triangle meshes of the primitive shapes every visual of the game is built from, generated in code.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace suds::app {

// Interleaved position, normal and texture coordinate.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, front faces counter-clockwise on screen
    Vec3 boundsMin{0, 0, 0};
    Vec3 boundsMax{0, 0, 0};
};

// Unit shapes centred on the origin, each fitting a 1 x 1 x 1 box: the capsule is half as wide as it
// is tall, the plane lies in XZ facing +Y, the quad in XY facing the camera (-Z).
MeshData MakeCube();
MeshData MakeSphere(int segments = 20, int rings = 12);
MeshData MakeCylinder(int segments = 24);
MeshData MakeCapsule(int segments = 24, int capRings = 6);
MeshData MakePlane();
MeshData MakeQuad();

}  // namespace suds::app
