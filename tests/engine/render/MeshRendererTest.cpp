// Renderer materials: shared until written through material(), and how template copies keep that.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Checks which calls leave a renderer on a shared material and which give it a copy of its own.
// material(), materials() and GetMaterial() make a slot owned, while sharedMaterial() and
// sharedMaterials() look at it without that effect, so the tests use them to inspect the state.
// Pointer comparisons tell sharing from copying, and colours or floats tell whether an edit leaked
// to another renderer. Instantiate relies on the same split: a shared slot keeps its pointer in
// the copy, and an owned slot is duplicated.
class MeshRendererTest : public test::SceneFixture {};

TEST_F(MeshRendererTest, FreshRendererHasOneWhiteMaterial) {
    auto* r = GameObject::Create("A")->AddComponent<MeshRenderer>();
    ASSERT_EQ(r->materialCount(), 1);
    EXPECT_EQ(r->sharedMaterial()->color, Color::White());
}

TEST_F(MeshRendererTest, OwnCopyLeavesOtherRenderersOnTheSharedMaterial) {
    auto shared = std::make_shared<Material>("Soap", Color::Blue());
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // This call is the write access that splits a from the shared material. b never makes it, so b
    // stays on the original.
    MaterialPtr own = a->material();
    own->color = Color::Red();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own) << "what is drawn is the own copy";
    EXPECT_EQ(shared->color, Color::Blue());
    EXPECT_EQ(b->sharedMaterial(), shared);

    // This edit comes after the split on purpose: b follows it to green, while a keeps the red of
    // its own copy.
    shared->color = Color::Green();
    EXPECT_EQ(b->sharedMaterial()->color, Color::Green()) << "editing the shared one shows on sharers";
    EXPECT_EQ(a->sharedMaterial()->color, Color::Red());
}

TEST_F(MeshRendererTest, MaterialsCopiesEverySlotAndSetMaterialHandsOverOwnership) {
    auto m0 = std::make_shared<Material>("m0"), m1 = std::make_shared<Material>("m1");
    auto* r = GameObject::Create("A")->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({m0, m1});
    // One call makes both slots owned. The pointers differ from m0 and m1, but the contents, such
    // as the name, carry over.
    auto own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], m0);
    EXPECT_NE(own[1], m1);
    EXPECT_EQ(own[1]->name, "m1");

    auto given = std::make_shared<Material>("given");
    // SetMaterial marks the slot as already owned, so the material() call below returns the same
    // pointer. After SetSharedMaterial it would return a copy instead.
    r->SetMaterial(given);
    EXPECT_EQ(r->material(), given) << "a material handed over is used as is";
}

TEST_F(MeshRendererTest, BadSlotsAndNullMaterialsAreLoggedNotFatal) {
    auto* r = GameObject::Create("A")->AddComponent<MeshRenderer>();
    // A fresh renderer has one material, so slot 3 does not exist. The result is null plus a log
    // line, and callers that index past the count must check for it.
    EXPECT_EQ(r->GetMaterial(3), nullptr);
    EXPECT_TRUE(Logged("material slot 3 is out of range"));
    // A null material does not empty the slot: sharedMaterial() still returns something that can
    // be dereferenced.
    r->SetSharedMaterial(nullptr);
    ASSERT_NE(r->sharedMaterial(), nullptr);
    EXPECT_TRUE(Logged("no material"));
}

TEST_F(MeshRendererTest, InstantiateSharesSharedSlotsAndCopiesOwnOnes) {
    auto shared = std::make_shared<Material>("Shared", Color::Blue());
    GameObject* holder = GameObject::Create("Templates");
    holder->SetActive(false);
    GameObject* tmpl = GameObject::Create("Thing", holder->transform());
    auto* r = tmpl->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({shared, std::make_shared<Material>("Own")});
    // Write access to slot 1 makes that slot owned and leaves slot 0 shared, so the template holds
    // one of each kind when it is copied.
    r->GetMaterial(1)->color = Color::Red();

    auto* copy = Instantiate(tmpl)->GetComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sharedMaterials()[0], shared);
    EXPECT_FALSE(copy->OwnsMaterial(0));
    EXPECT_NE(copy->sharedMaterials()[1], r->sharedMaterials()[1]);
    EXPECT_TRUE(copy->OwnsMaterial(1));
    EXPECT_EQ(copy->sharedMaterials()[1]->color, Color::Red());

    // material() works on slot 0, which the copy still shares, so this write first splits it off
    // and the original stays blue.
    copy->material()->color = Color::Green();
    EXPECT_EQ(shared->color, Color::Blue()) << "the copy's own material is its own";
}

// Template copies take every designer field (the default copy: nothing is listed by hand).
TEST_F(MeshRendererTest, InstantiateKeepsTheDesignerFieldsOfEveryRenderer) {
    GameObject* holder = GameObject::Create("Templates");
    holder->SetActive(false);
    GameObject* tmpl = GameObject::Create("Piece", holder->transform());
    auto* mr = tmpl->AddComponent<MeshRenderer>();
    mr->mesh = PrimitiveMesh::Capsule;
    // Four faces go to sub-mesh 0 and two to sub-mesh 1. The copy must end up with this same mesh
    // pointer, unlike an owned material.
    mr->sharedMesh = Mesh::Box(Vec3(1), {0, 0, 0, 0, 1, 1});
    mr->castShadows = false;
    auto* sr = tmpl->AddComponent<SpriteRenderer>();
    sr->sprite = "ring";
    sr->size = {2, 3};
    sr->sortingOrder = 7;
    sr->color = Color::Green();
    // The arc lives in the material, not in a field of the renderer. Writing it through material()
    // makes the slot owned, so the copy has to duplicate the material to keep 120 without sharing
    // it.
    sr->material()->SetFloat(SpriteRenderer::kArcProperty, 120.f);

    GameObject* copy = Instantiate(tmpl);
    auto* cmr = copy->GetComponent<MeshRenderer>();
    auto* csr = copy->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(cmr && csr);
    EXPECT_EQ(cmr->mesh, PrimitiveMesh::Capsule);
    EXPECT_EQ(cmr->sharedMesh, mr->sharedMesh) << "meshes are shared assets";
    EXPECT_FALSE(cmr->castShadows);
    EXPECT_EQ(csr->sprite, "ring");
    EXPECT_EQ(csr->size, Vec2(2, 3));
    EXPECT_EQ(csr->sortingOrder, 7);
    EXPECT_EQ(csr->color, Color::Green());
    EXPECT_FLOAT_EQ(csr->arc(), 120.f);
    EXPECT_NE(csr->sharedMaterial(), sr->sharedMaterial()) << "an owned material is copied";
    // Writes to the copy as well, because equal values alone would not show that the two materials
    // are independent: the template must still read 120 afterwards.
    csr->material()->SetFloat(SpriteRenderer::kArcProperty, 10.f);
    EXPECT_FLOAT_EQ(sr->arc(), 120.f);
}

TEST_F(MeshRendererTest, SpriteMaterialIsCopiedOnFirstWrite) {
    auto ring = std::make_shared<Material>("Ring");
    auto* a = GameObject::Create("A")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(ring);
    b->SetSharedMaterial(ring);
    // Nothing has set the arc on this material, so arc() falls back to a full 360.
    EXPECT_FLOAT_EQ(a->arc(), 360.f);
    a->material()->SetFloat(SpriteRenderer::kArcProperty, 90.f);
    EXPECT_FLOAT_EQ(a->arc(), 90.f);
    EXPECT_FLOAT_EQ(b->arc(), 360.f);
}

TEST_F(MeshRendererTest, BlendShapeWeightsAreRangeCheckedAndClamped) {
    auto* s = GameObject::Create("A")->AddComponent<SkinnedMeshRenderer>();
    s->SetBlendShapeCount(2);
    // Weights are held to 0..100, so 150 is stored as 100 and -5 below as 0.
    s->SetBlendShapeWeight(1, 150.f);
    EXPECT_FLOAT_EQ(s->GetBlendShapeWeight(1), 100.f);
    s->SetBlendShapeWeight(0, -5.f);
    EXPECT_FLOAT_EQ(s->GetBlendShapeWeight(0), 0.f);

    // With two shapes the valid indices are 0 and 1. Writing index 2 is logged and does not grow
    // the count, and reading index -1 gives 0.
    s->SetBlendShapeWeight(2, 50.f);
    EXPECT_TRUE(Logged("blend shape 2 is out of range"));
    EXPECT_FLOAT_EQ(s->GetBlendShapeWeight(-1), 0.f);
    EXPECT_EQ(s->blendShapeCount(), 2);

    EXPECT_EQ(
        GameObject::Create("B")->AddComponent<SkinnedMeshRenderer>()->GetComponent<MeshRenderer>() != nullptr,
        true)
        << "a skinned renderer is found as a mesh renderer";
}

}  // namespace
