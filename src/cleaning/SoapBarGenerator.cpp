// SoapBarGenerator: raw pieces of a bar shape and the finished template.
#include "cleaning/SoapBarGenerator.h"

#include <array>
#include <map>

#include "cleaning/OrganizeAndSortChild.h"
#include "cleaning/SoapController.h"
#include "cleaning/SplitSoapPieces.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace suds {

namespace {
using Recipe = SoapBarRecipe;

// Cuts a bar-shaped grid into box pieces and turns them into a layered template with a
// SoapController. HasCell is the one definition of a shape: counting, validation and mesh building
// all ask it, and cells outside the grid count as absent, so border pieces get outer faces without
// special cases. MakeTemplate validates the recipe, then runs BreakBar, the sorter and the
// splitter in that order, because the splitter takes pieces in child order. BreakBar does not
// validate, so a direct caller should ask Problem first.
bool HasCell(const Recipe& r, int x, int y, int z) {
    if (x < 0 || y < 0 || z < 0 || x >= r.countX || y >= r.countY || z >= r.countZ) return false;
    switch (r.shape) {
        case Recipe::Shape::Block:
            return true;
        case Recipe::Shape::Rounded:
            // Drops the four corner columns over the full height: a 4 x 2 x 3 grid keeps 16 of its
            // 24 cells.
            return !((x == 0 || x == r.countX - 1) && (z == 0 || z == r.countZ - 1));
        case Recipe::Shape::Stepped:
            // A single row has no top to narrow and stays whole. In a 4 x 2 x 3 grid the lower row
            // keeps 12 cells and the top row 2, 14 in all.
            if (y < r.countY - 1 || r.countY < 2) return true;
            return x > 0 && x < r.countX - 1 && z > 0 && z < r.countZ - 1;
    }
    return true;
}

int CellCount(const Recipe& r) {
    int n = 0;
    for (int x = 0; x < r.countX; ++x)
        for (int y = 0; y < r.countY; ++y)
            for (int z = 0; z < r.countZ; ++z) n += HasCell(r, x, y, z) ? 1 : 0;
    return n;
}
}  // namespace

std::string SoapBarGenerator::Problem(const Recipe& r) {
    if (r.countX < 1 || r.countY < 1 || r.countZ < 1 || r.countX * r.countY * r.countZ > 4096)
        return "cell counts must be 1 or more (at most 4096 cells)";
    // Written as a negated test so that NaN sizes are refused as well.
    if (!(r.size.x > 0 && r.size.y > 0 && r.size.z > 0)) return "size must be above 0 on every axis";
    if (r.splitCount < 1) return "splitCount must be 1 or more";
    if (r.pieceCount < 0) return "pieceCount must not be negative";
    const int cells = CellCount(r);
    if (cells == 0) return "the shape leaves no piece";
    // Integer division: 14 cells in 4 layers give 3 each, and the 2 left over end up in the
    // splitter's "Soap" group. More layers than cells gives 0, which the next test refuses.
    // splitCount was checked above, so this cannot divide by zero.
    int per = r.pieceCount > 0 ? r.pieceCount : cells / r.splitCount;
    if (per < 1 || per * r.splitCount > cells)
        return "splitCount x pieceCount (" + std::to_string(r.splitCount) + " x " + std::to_string(per) +
               ") exceeds the " + std::to_string(cells) + " pieces";
    return "";
}

GameObject* SoapBarGenerator::BreakBar(const Recipe& r, Transform* parent) {
    GameObject* bar = GameObject::Create(r.name, parent);
    const Vec3 cell{r.size.x / static_cast<float>(r.countX), r.size.y / static_cast<float>(r.countY),
                    r.size.z / static_cast<float>(r.countZ)};
    std::map<std::array<int, 6>, MeshPtr> meshes;  // pieces with the same outer faces share a mesh
    for (int x = 0; x < r.countX; ++x) {
        for (int y = 0; y < r.countY; ++y) {
            for (int z = 0; z < r.countZ; ++z) {
                if (!HasCell(r, x, y, z)) continue;
                // A face is outside when no piece lies beyond it: order +x, -x, +y, -y, +z, -z.
                std::array<int, 6> faces = {HasCell(r, x + 1, y, z) ? 1 : 0, HasCell(r, x - 1, y, z) ? 1 : 0,
                                            HasCell(r, x, y + 1, z) ? 1 : 0, HasCell(r, x, y - 1, z) ? 1 : 0,
                                            HasCell(r, x, y, z + 1) ? 1 : 0, HasCell(r, x, y, z - 1) ? 1 : 0};
                // A reference into the map, so the mesh made on first use is stored for later
                // pieces with the same faces. A 1 marks a neighbour, hence a cut face in sub-mesh
                // 1; a 0 is an outer face in sub-mesh 0.
                MeshPtr& mesh = meshes[faces];
                if (!mesh) mesh = Mesh::Box(cell, faces);
                GameObject* piece = GameObject::Create("Piece", bar->transform());
                // The bar's origin is the centre of its underside: with size 1.2 and 4 cells, x
                // runs from -0.45 to 0.45, while y starts half a cell above 0.
                piece->transform()->SetLocalPosition(
                    Vec3{(static_cast<float>(x) + 0.5f) * cell.x - r.size.x * 0.5f,
                         (static_cast<float>(y) + 0.5f) * cell.y,
                         (static_cast<float>(z) + 0.5f) * cell.z - r.size.z * 0.5f});
                auto* renderer = piece->AddComponent<MeshRenderer>();
                renderer->sharedMesh = mesh;
                if (r.outerMaterial) renderer->SetSharedMaterial(r.outerMaterial);
            }
        }
    }
    return bar;
}

GameObject* SoapBarGenerator::MakeTemplate(const Recipe& r, Transform* parent) {
    if (std::string problem = Problem(r); !problem.empty()) {
        LogError("SoapBarGenerator: soap \"" + r.name + "\": " + problem);
        return nullptr;
    }
    GameObject* bar = BreakBar(r, parent);
    auto* sorter = bar->AddComponent<OrganizeAndSortChild>();
    sorter->SortChildObjects();
    // The authoring components are removed at once, so copies of the template do not carry them.
    DestroyImmediate(sorter);
    auto* splitter = bar->AddComponent<SplitSoapPieces>();
    splitter->soap = bar;
    splitter->splitCount = r.splitCount;
    // Must stay the same formula as in Problem, which checked that this many pieces exist.
    splitter->pieceCount = r.pieceCount > 0 ? r.pieceCount : CellCount(r) / r.splitCount;
    splitter->innerMaterials = r.innerMaterials;
    splitter->defaultMaterial = r.outerMaterial;
    splitter->SplitSoaps();
    DestroyImmediate(splitter);
    bar->AddComponent<SoapController>();
    return bar;
}

}  // namespace suds
