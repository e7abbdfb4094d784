// The soap authoring tools: splitting raw pieces into layers, re-applying components, sorting children,
// the editor-only mesh helper, and bar templates made from recipes.
#include "cleaning/AddMeshes.h"
#include "cleaning/CleaningFixture.h"
#include "cleaning/OrganizeAndSortChild.h"
#include "cleaning/SoapBarGenerator.h"
#include "cleaning/SoapChildController.h"
#include "cleaning/SoapController.h"
#include "cleaning/SplitSoapPieces.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace suds::test {
namespace {

// The tests build small hierarchies by hand, run an authoring tool on them with a direct call and
// read the result back from the objects: child names in order, material slots, components and log
// lines. SetUp opens a runner scene without extra content and steps one frame, so every test
// creates its objects in a scene that is already running. The three materials are compared by
// pointer, so a slot passes only if it holds the very same material object.
class AuthoringTest : public CleaningFixture {
protected:
    void SetUp() override {
        Open([] {});
        Frames(1);
    }
    // `n` raw pieces under a new soap; pieces listed in `twoSlots` get a mesh with two sub-meshes.
    GameObject* RawSoap(int n, std::vector<int> twoSlots = {}) {
        GameObject* s = GameObject::Create("RawSoap");
        for (int i = 0; i < n; ++i) {
            GameObject* p = GameObject::Create("Raw" + std::to_string(i), s->transform());
            auto* r = p->AddComponent<MeshRenderer>();
            // Pieces that are not listed keep a renderer without a mesh, and the tools are
            // expected to treat them as having a single material slot.
            if (std::find(twoSlots.begin(), twoSlots.end(), i) != twoSlots.end())
                r->sharedMesh = Mesh::Box(Vec3(1), {0, 1, 0, 1, 0, 1});
        }
        return s;
    }
    // Names come in sibling order, so comparing the list checks both which children exist and how
    // they are ordered.
    static std::vector<std::string> ChildNames(const Transform* t) {
        std::vector<std::string> out;
        for (Transform* c : t->children()) out.push_back(c->name());
        return out;
    }
    MaterialPtr outer = std::make_shared<Material>("Outer");
    MaterialPtr innerA = std::make_shared<Material>("InnerA");
    MaterialPtr innerB = std::make_shared<Material>("InnerB");
};

TEST_F(AuthoringTest, FourteenPiecesSplitThreeByFour) {
    // Three layers of four use 12 of the 14 pieces and leave two over. Only Raw0 has two
    // sub-meshes, so it alone should get two material slots.
    GameObject* s = RawSoap(14, {0});
    auto* tool = GameObject::Create("Tool")->AddComponent<SplitSoapPieces>();
    tool->soap = s;
    tool->splitCount = 3;
    tool->pieceCount = 4;
    // One material fewer than there are layers, so layer 2 has no entry of its own and shows what
    // happens past the end of the list.
    tool->innerMaterials = {innerA, innerB};
    tool->defaultMaterial = outer;
    tool->SplitSoaps();

    Transform* t = s->transform();
    ASSERT_EQ((std::vector<std::string>{"Soap_0", "Soap_1", "Soap_2", "Soap"}), ChildNames(t));
    EXPECT_EQ((std::vector<std::string>{"Raw0", "Raw1", "Raw2", "Raw3"}), ChildNames(t->GetChild(0)));
    // Pieces are taken in their original order, so layer 2 starts at 2 * 4 = 8.
    EXPECT_EQ((std::vector<std::string>{"Raw8", "Raw9", "Raw10", "Raw11"}), ChildNames(t->GetChild(2)));
    EXPECT_EQ((std::vector<std::string>{"Raw12", "Raw13"}), ChildNames(t->GetChild(3))) << "the leftovers";
    EXPECT_EQ(4u, tool->cretedPieces.size());

    // The walk covers all four groups, so the leftover pieces must be tagged and fitted with
    // components just like the layered ones.
    for (Transform* layer : t->children()) {
        for (Transform* p : layer->children()) {
            GameObject* piece = p->gameObject();
            EXPECT_TRUE(piece->CompareTag("Soap"));
            EXPECT_TRUE(piece->GetComponent<BoxCollider>());
            // This one is an assertion because the next line dereferences the body.
            ASSERT_TRUE(piece->GetComponent<Rigidbody>());
            EXPECT_TRUE(piece->GetComponent<Rigidbody>()->isKinematic);
            EXPECT_TRUE(piece->GetComponent<SoapChildController>());
        }
    }
    // Reads the material slots of one piece, addressed by its layer and its place within that
    // layer.
    auto slots = [&](int layer, int piece) {
        return t->GetChild(layer)
            ->GetChild(piece)
            ->gameObject()
            ->GetComponent<MeshRenderer>()
            ->sharedMaterials();
    };
    EXPECT_EQ((std::vector<MaterialPtr>{outer, innerA}), slots(0, 0)) << "two sub-meshes: outer and cut face";
    // A piece without a second sub-mesh gets only the inner material of its layer; the default
    // material takes no slot.
    EXPECT_EQ((std::vector<MaterialPtr>{innerA}), slots(0, 1));
    EXPECT_EQ((std::vector<MaterialPtr>{innerB}), slots(1, 0));
    EXPECT_EQ((std::vector<MaterialPtr>{innerA}), slots(2, 0)) << "beyond the list: index 0 is the only draw";
}

TEST_F(AuthoringTest, SplittingStopsWhenTheRawPiecesRunOut) {
    // Three layers of two would need six pieces. With five, the layers receive 2, 2 and 1, and the
    // tool logs the layer that came up short.
    GameObject* s = RawSoap(5);
    auto* tool = GameObject::Create("Tool")->AddComponent<SplitSoapPieces>();
    tool->soap = s;
    tool->splitCount = 3;
    tool->pieceCount = 2;
    tool->innerMaterials = {innerA};
    tool->SplitSoaps();
    Transform* t = s->transform();
    ASSERT_EQ((std::vector<std::string>{"Soap_0", "Soap_1", "Soap_2", "Soap"}), ChildNames(t));
    EXPECT_EQ(1, t->GetChild(2)->childCount());
    // The new layers are children of the same soap as the raw pieces, so a loop that kept taking
    // the first child after the pieces ran out would move a layer into another one.
    EXPECT_EQ(0, t->GetChild(3)->childCount()) << "no layer is taken in as a piece";
    EXPECT_TRUE(Logged("raw pieces ran out in layer 2"));
}

TEST_F(AuthoringTest, AddComponentsGivesTheLastLayerTheOuterMaterial) {
    // This soap is already layered, as AddComponents expects, and has no leftover group, so Soap_2
    // is the last child.
    GameObject* s = GameObject::Create("Layered");
    for (int l = 0; l < 3; ++l) {
        GameObject* layer = GameObject::Create("Soap_" + std::to_string(l), s->transform());
        for (int p = 0; p < 2; ++p) GameObject::Create("P", layer->transform())->AddComponent<MeshRenderer>();
    }
    // Only the second piece of the middle layer has two sub-meshes, which lets one run show the
    // single-slot, double-slot and last-layer cases.
    s->transform()->GetChild(1)->GetChild(1)->gameObject()->GetComponent<MeshRenderer>()->sharedMesh =
        Mesh::Box(Vec3(1), {0, 1, 0, 0, 0, 0});
    auto* tool = GameObject::Create("Tool")->AddComponent<SplitSoapPieces>();
    tool->soap = s;
    // The third entry would belong to the last layer, but that layer takes the default material
    // instead, so slots(2, 0) must show outer and not innerA.
    tool->innerMaterials = {innerA, innerB, innerA};
    tool->defaultMaterial = outer;
    tool->AddComponents();
    tool->AddComponents();  // running it again adds nothing twice
    auto slots = [&](int layer, int piece) {
        return s->transform()
            ->GetChild(layer)
            ->GetChild(piece)
            ->gameObject()
            ->GetComponent<MeshRenderer>()
            ->sharedMaterials();
    };
    EXPECT_EQ((std::vector<MaterialPtr>{innerA}), slots(0, 0));
    EXPECT_EQ((std::vector<MaterialPtr>{outer, innerB}), slots(1, 1));
    EXPECT_EQ((std::vector<MaterialPtr>{outer}), slots(2, 0));
    GameObject* piece = s->transform()->GetChild(0)->GetChild(0)->gameObject();
    // Counting the components, rather than asking whether one exists, is what reveals a duplicate
    // from the second run.
    EXPECT_EQ(1u, piece->GetComponents<BoxCollider>().size());
    EXPECT_EQ(1u, piece->GetComponents<SoapChildController>().size());
    EXPECT_TRUE(piece->CompareTag("Soap"));
}

TEST_F(AuthoringTest, SortingOrdersByXThenYThenZ) {
    GameObject* parent = GameObject::Create("Parent");
    // Each key decides one step: x puts C0 last, y puts C1 after the two children at y = 1, and z
    // puts C3 (2) before C2 (5).
    const Vec3 at[] = {{1, 0, 0}, {0, 2, 0}, {0, 1, 5}, {0, 1, 2}};
    for (int i = 0; i < 4; ++i) {
        GameObject* c = GameObject::Create("C" + std::to_string(i), parent->transform());
        c->transform()->SetPosition(at[i]);
    }
    parent->AddComponent<OrganizeAndSortChild>()->SortChildObjects();
    EXPECT_EQ((std::vector<std::string>{"C3", "C2", "C1", "C0"}), ChildNames(parent->transform()));
}

TEST_F(AuthoringTest, AddMeshesWorksOnlyInTheEditor) {
    GameObject* parent = GameObject::Create("Parent");
    for (int i = 0; i < 3; ++i)
        GameObject::Create("C" + std::to_string(i), parent->transform())->AddComponent<MeshRenderer>();
    auto* tool = GameObject::Create("Tool")->AddComponent<AddMeshes>();
    tool->objectParentToAddMesh = parent;
    // Two meshes for three children, so C2 has none at its index and must be reported in the log
    // rather than read past the end.
    tool->meshes = {Mesh::Box(), Mesh::Box()};
    tool->material = innerA;
    tool->defaultMaterial = outer;
    tool->AddMeshestoObjects();
    // The pointer is kept across both calls, so the editor run must fill in this same renderer and
    // not replace it.
    auto* first = parent->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_FALSE(first->sharedMesh) << "the running game changes nothing";
    EXPECT_FALSE(Logged("curC0"));

    // The same call with the same setup now takes effect, so the editor flag alone makes the
    // difference.
    engine->time.isEditor = true;
    tool->AddMeshestoObjects();
    EXPECT_EQ(tool->meshes[0], first->sharedMesh);
    EXPECT_EQ((std::vector<MaterialPtr>{outer, innerA}), first->sharedMaterials());
    EXPECT_TRUE(Logged("curC1"));
    EXPECT_TRUE(Logged("no mesh 2 for \"C2\""));
}

TEST_F(AuthoringTest, RecipesMakeLayeredBarTemplates) {
    SoapBarRecipe recipe;
    // 4 x 2 x 3 makes 24 pieces. The recipe's pieceCount is left at its default here, and four
    // layers still come out with 24 / 4 = 6 pieces each.
    recipe.countX = 4;
    recipe.countY = 2;
    recipe.countZ = 3;
    recipe.splitCount = 4;
    recipe.outerMaterial = outer;
    recipe.innerMaterials = {innerA, innerB};
    GameObject* bar = SoapBarGenerator::MakeTemplate(recipe);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->GetComponent<SoapController>());
    EXPECT_FALSE(bar->GetComponent<SplitSoapPieces>()) << "the tools leave nothing behind";
    Transform* t = bar->transform();
    // The group for leftovers exists even when the layers use up every piece.
    ASSERT_EQ((std::vector<std::string>{"Soap_0", "Soap_1", "Soap_2", "Soap_3", "Soap"}), ChildNames(t));
    for (int l = 0; l < 4; ++l) {
        Transform* layer = t->GetChild(l);
        ASSERT_EQ(6, layer->childCount());
        // The four layers are centred on the origin 0.3 apart, at x = -0.45, -0.15, 0.15 and 0.45.
        // All six pieces of a layer share one x, which shows that the bar is cut across its
        // length.
        for (Transform* p : layer->children())
            EXPECT_NEAR(-0.45f + 0.3f * static_cast<float>(l), p->position().x, 1e-4f)
                << "a layer is a slab across x";
    }
    // The first piece lies at a corner of the bar, so it has both outside faces and cut faces and
    // needs two sub-meshes.
    auto* corner = t->GetChild(0)->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(corner->sharedMesh);
    EXPECT_EQ(2, corner->sharedMesh->subMeshCount());
    EXPECT_EQ((std::vector<MaterialPtr>{outer, innerA}), corner->sharedMaterials());

    // The recipe is reused with the same counts. Each upright edge is a column of countY = 2
    // pieces, so rounding removes 4 * 2 = 8 of the 24 and the remaining 16 fill the four layers
    // exactly.
    recipe.shape = SoapBarRecipe::Shape::Rounded;
    recipe.splitCount = 4;
    recipe.pieceCount = 4;
    GameObject* rounded = SoapBarGenerator::MakeTemplate(recipe);
    ASSERT_TRUE(rounded);
    EXPECT_EQ(0, rounded->transform()->GetChild(4)->childCount())
        << "the four upright edges go: 16 pieces, 4 layers of 4";
}

TEST_F(AuthoringTest, ARecipeThatCannotMakeABarIsRefused) {
    // Two layers of two ask for four pieces where the grid has only 2 x 1 x 1 = 2. MakeTemplate
    // answers with null and a log line instead of a partly filled bar.
    SoapBarRecipe recipe;
    recipe.countX = 2;
    recipe.countY = 1;
    recipe.countZ = 1;
    recipe.splitCount = 2;
    recipe.pieceCount = 2;
    EXPECT_EQ(nullptr, SoapBarGenerator::MakeTemplate(recipe));
    EXPECT_TRUE(Logged("exceeds the 2 pieces"));
    // An empty grid is checked through Problem alone, which returns a text for a bad recipe
    // without a template being requested.
    recipe.countX = 0;
    EXPECT_FALSE(SoapBarGenerator::Problem(recipe).empty());
}

}  // namespace
}  // namespace suds::test
