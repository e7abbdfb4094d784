// Frame batches: one instanced batch per mesh for opaque shapes, transparent ones back to front,
// hierarchy and activity respected, outlines, blend shapes, and culling behind the camera.
#include <gtest/gtest.h>

#include <map>

#include "app/desktop/FrameBuilder.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/UiPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "testkit/SceneFixture.h"

namespace suds::app {
namespace {

class FrameBuilderTest : public suds::test::SceneFixture {
protected:
    // The camera looks along +z, so a shape's distance is its z minus the camera's: with the
    // default of -10, a shape at z = 5 is 15 away.
    static void Camera0(float z = -10) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 0, z});
    }
    // The position is local, so with a parent it is moved, turned and scaled by that parent. Each
    // call makes its own material, so shapes that end up in one batch do so without sharing one.
    static MeshRenderer* Shape(PrimitiveMesh mesh, Vec3 pos, Color color = Color::White(),
                               Transform* parent = nullptr) {
        GameObject* o = GameObject::Create("Shape", parent);
        o->transform()->SetLocalPosition(pos);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(std::make_shared<Material>("M", color));
        return r;
    }
    // Uses a new builder each time, so nothing carries over from an earlier frame. A test that
    // depends on movement between frames must keep one builder instead.
    FrameData Build() {
        FrameData f;
        FrameBuilder().Build(*engine, f);
        return f;
    }
    // Adds up shapes, not batches: a batch of four counts as four.
    static int Count(const FrameData& f, bool blend) {
        int n = 0;
        for (auto& b : f.batches) n += b.blend == blend ? b.count : 0;
        return n;
    }
};

TEST_F(FrameBuilderTest, OpaqueShapesShareOneBatchPerMesh) {
    LoadScene("Many", [](Scene&) {
        Camera0(-40);
        // Multiples of 3 become spheres, so 300 shapes split into 100 spheres and 200 cubes. They
        // stand in 30 rows from z = 0 to 29, at least 40 from the camera.
        for (int i = 0; i < 300; ++i)
            Shape(i % 3 ? PrimitiveMesh::Cube : PrimitiveMesh::Sphere,
                  {static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10)},
                  Color(static_cast<float>(i % 5) / 5.f, 0.5f, 0.5f));
    });
    FrameData f = Build();
    ASSERT_EQ(f.batches.size(), 2u);
    // The cubes lead although the first shape created is a sphere, so batches do not follow the
    // order of creation.
    EXPECT_EQ(f.batches[0].mesh, MeshKind::Cube);
    EXPECT_EQ(f.batches[0].count, 200);
    EXPECT_EQ(f.batches[1].mesh, MeshKind::SphereLow);  // all small on screen from that far
    EXPECT_EQ(f.batches[1].count, 100);
    // The instances of all batches lie in one list, and each batch names its part by first and
    // count: 200 + 100 here.
    EXPECT_EQ(f.instances.size(), 300u);
    // Each instance keeps its own colour.
    EXPECT_NE(f.instances[0].color, f.instances[1].color);
}

TEST_F(FrameBuilderTest, TransparentShapesComeLastFromFarToNear) {
    LoadScene("Glass", [](Scene&) {
        Camera0();
        Shape(PrimitiveMesh::Cube, {0, 0, 0});
        // Created out of order on purpose, and the flagged sphere at z = 4 comes after them, so
        // the expected 5, 4, 3, 1 can only come from sorting.
        for (float z : {1.f, 5.f, 3.f}) Shape(PrimitiveMesh::Sphere, {0, 0, z}, Color(1, 1, 1, 0.5f));
        auto* flagged = Shape(PrimitiveMesh::Sphere, {0, 0, 4}, Color(1, 1, 1, 1));
        // The colour is fully opaque; the flag alone moves this sphere to the blended shapes.
        flagged->sharedMaterial()->transparent = true;
    });
    FrameData f = Build();
    ASSERT_EQ(f.batches.size(), 2u);
    EXPECT_FALSE(f.batches[0].blend);
    const DrawBatch& glass = f.batches[1];
    EXPECT_TRUE(glass.blend);
    ASSERT_EQ(glass.count, 4);  // neighbours of one mesh merge into one draw
    std::vector<float> zs;
    for (int i = 0; i < glass.count; ++i)
        zs.push_back(f.instances[static_cast<size_t>(glass.first + i)].model[3].z);
    EXPECT_EQ(zs, (std::vector<float>{5, 4, 3, 1}));
}

TEST_F(FrameBuilderTest, InactiveDisabledAndInvisibleThingsAreSkipped) {
    LoadScene("Skips", [](Scene&) {
        Camera0();
        Shape(PrimitiveMesh::Cube, {0, 0, 0});
        Shape(PrimitiveMesh::Cube, {1, 0, 0})->gameObject()->SetActive(false);
        Shape(PrimitiveMesh::Cube, {2, 0, 0})->SetEnabled(false);
        GameObject* parent = GameObject::Create("Off");
        Shape(PrimitiveMesh::Cube, {3, 0, 0}, Color::White(), parent->transform());
        // The child is itself still active. It must be left out because its parent is not, so
        // activity is taken from the whole chain.
        parent->SetActive(false);
        Shape(PrimitiveMesh::Cube, {0, 0, -30});                   // behind the camera
        Shape(PrimitiveMesh::Cube, {0, 0, 0}, Color(1, 1, 1, 0));  // fully faded
    });
    FrameData f = Build();
    // Just the first cube remains, counted over both kinds of batch so that a faded shape drawn as
    // transparent would show up too.
    EXPECT_EQ(Count(f, false) + Count(f, true), 1);
    // Only the cube behind the camera counts as culled; the inactive, disabled and fully faded
    // ones are not included in this number.
    EXPECT_EQ(f.culledObjects, 1);
}

TEST_F(FrameBuilderTest, ChildrenDrawAtTheirWorldPose) {
    LoadScene("Tree", [](Scene&) {
        Camera0();
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetPosition({1, 2, 3});
        parent->transform()->SetLocalScale({2, 2, 2});
        // The parent doubles the child's offset and then adds its own place: (1, 2, 3) + 2 * (1,
        // 0, 0) = (3, 2, 3).
        Shape(PrimitiveMesh::Cube, {1, 0, 0}, Color::White(), parent->transform());
    });
    FrameData f = Build();
    ASSERT_EQ(f.instances.size(), 1u);
    EXPECT_TRUE(math::Approximately(Vec3(f.instances[0].model[3]), Vec3(3, 2, 3)));
    // The length of the matrix's first column is the scale along x, here 2 from the parent times 1
    // from the child.
    EXPECT_NEAR(glm::length(Vec3(f.instances[0].model[0])), 2.f, 1e-5f);
}

TEST_F(FrameBuilderTest, OutlinesAndBlendShapesChangeWhatIsDrawn) {
    LoadScene("Effects", [](Scene&) {
        Camera0();
        auto* r = Shape(PrimitiveMesh::Sphere, {0, 0, 0});
        auto* o = r->gameObject()->AddComponent<Outline>();
        o->color = Color::Green();
        o->width = 4;
        GameObject* blob = GameObject::Create("Blob");
        blob->transform()->SetPosition({2, 0, 0});
        auto* sk = blob->AddComponent<SkinnedMeshRenderer>();
        // Full weight on shape 0 flattens the blob: its height becomes 0.8 and its width 1.25, as
        // checked at the end.
        sk->SetBlendShapeWeight(0, 100);
    });
    FrameData f = Build();
    const DrawBatch* rim = nullptr;
    // The outline is a hull that is drawn without its front faces, so front culling picks its
    // batch out of the others.
    for (auto& b : f.batches)
        if (b.cull == CullMode::Front) rim = &b;
    ASSERT_NE(rim, nullptr);
    const InstanceData& hull = f.instances[static_cast<size_t>(rim->first)];
    EXPECT_EQ(hull.color, Vec4(0, 1, 0, 1));
    // The first parameter carries the shading mode as a number, and for an outline the second one
    // carries its width.
    EXPECT_EQ(hull.params.x, static_cast<float>(ShadeMode::Outline));
    EXPECT_EQ(hull.params.y, 4.f);
    const InstanceData* squashed = nullptr;
    // The blob alone stands at x = 2, a value that a float holds exactly, so a plain comparison
    // finds it. The pointer is good as long as the frame's list is not changed.
    for (auto& i : f.instances)
        if (i.model[3].x == 2.f) squashed = &i;
    ASSERT_NE(squashed, nullptr);
    EXPECT_NEAR(squashed->model[1].y, 0.8f, 1e-5f);
    EXPECT_NEAR(squashed->model[0].x, 1.25f, 1e-5f);
}

TEST_F(FrameBuilderTest, SpheresSmallOnScreenUseTheCoarseMesh) {
    LoadScene("Lod", [](Scene&) {
        Camera0();
        Shape(PrimitiveMesh::Sphere, {0, 0, 0});
        Shape(PrimitiveMesh::Sphere, {0, 0, 80});
        // Twenty times as large at the same distance of 90: the ratio of size to distance is 20 /
        // 90, about 0.22, against 0.1 for the sphere nearby and 0.011 for the small one far off.
        // So this one stays fine.
        Shape(PrimitiveMesh::Sphere, {0, 0, 80})->transform()->SetLocalScale(Vec3(20));
    });
    FrameData f = Build();
    int fine = 0, coarse = 0;
    // Anything that is not the fine sphere adds to the coarse count, which works because the scene
    // holds nothing but spheres.
    for (auto& b : f.batches) (b.mesh == MeshKind::Sphere ? fine : coarse) += b.count;
    EXPECT_EQ(fine, 2);
    EXPECT_EQ(coarse, 1);
}

TEST_F(FrameBuilderTest, WorldLabelsTurnWithTheirObjectOrFaceTheCamera) {
    FontAtlas font;
    ASSERT_TRUE(font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    // The cache refers to the font, so the font is declared first and outlives it.
    TextCache cache(font);
    for (bool face : {false, true}) {
        LoadScene(face ? "Facing" : "Turned", [&](Scene&) {
            Camera0();
            GameObject* o = GameObject::Create("Label");
            // Both labels get the same quarter turn; only the flag differs, so the facing label
            // has to undo it.
            o->transform()->SetEulerAngles({0, 90, 0});
            auto* l = o->AddComponent<TextLabel>();
            l->text = "Gate";
            l->fontSize = 0.5f;
            l->faceCamera = face;
            // If this inactive label were drawn, its letter would add six vertices and break the
            // exact count below.
            GameObject::Create("Hidden")->AddComponent<TextLabel>()->text = "x";
            GameObject::Find("Hidden")->SetActive(false);
        });
        FrameData f;
        FrameBuilder b;
        // The builder lays out text through this cache, so it has to be set before Build.
        b.SetTextCache(&cache);
        b.Build(*engine, f);
        // Four letters with two triangles each make 4 * 6 = 24 vertices.
        ASSERT_EQ(f.worldText.size(), 4u * 6u) << face;
        // The limits start crossed, so the first vertex sets both of them.
        float zMin = 1e9f, zMax = -1e9f;
        for (const TextVertex& v : f.worldText)
            zMin = std::min(zMin, v.position.z), zMax = std::max(zMax, v.position.z);
        // Turned a quarter about Y the text runs along Z; facing the camera it stays in one depth.
        if (face)
            EXPECT_NEAR(zMax - zMin, 0.f, 1e-4f);
        else
            EXPECT_GT(zMax - zMin, 0.5f);
    }
}

TEST_F(FrameBuilderTest, NoMainCameraDrawsNoShapes) {
    LoadScene("Dark", [](Scene&) { Shape(PrimitiveMesh::Cube, {0, 0, 0}); });
    FrameData f = Build();
    // The missing camera is reported in the frame itself, and the one cube in the scene must
    // produce no batch.
    EXPECT_FALSE(f.hasCamera);
    EXPECT_TRUE(f.batches.empty());
}

// Instances hold their colour as a vector, so an expected colour has to be converted before the
// two can be compared.
Vec4 V(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Sub-mesh i takes material slot i; renderers sharing a mesh share one batch per sub-mesh.
TEST_F(FrameBuilderTest, MeshAssetsDrawEachSubMeshWithItsSlot) {
    // The list holds two different numbers, 0 and 1, and gives the box two sub-meshes.
    MeshPtr piece = Mesh::Box(Vec3(1), {0, 0, 0, 0, 1, 1});
    LoadScene("Soap", [&](Scene&) {
        Camera0();
        for (float x : {-1.f, 1.f}) {
            MeshRenderer* r = Shape(PrimitiveMesh::Cube, {x, 0, 0});
            // Both renderers point to the same mesh object, which is what lets their instances
            // share a batch. The mesh asset is drawn instead of the cube passed to Shape.
            r->sharedMesh = piece;
            r->SetSharedMaterials({std::make_shared<Material>("Outer", Color::Red()),
                                   std::make_shared<Material>("Inner", Color::Blue())});
        }
        // One material for two sub-meshes: the second is drawn with it too.
        MeshRenderer* single = Shape(PrimitiveMesh::Cube, {0, 2, 0}, Color::Green());
        // This mesh has two sub-meshes as well, but its renderer has one material, so slot 1 has
        // none of its own.
        single->sharedMesh = Mesh::Cylinder(0.5f, 1.f, 12, 0, 1);
    });
    FrameData f = Build();
    ASSERT_EQ(f.meshes.size(), 2u) << "each mesh once";
    EXPECT_EQ(f.meshes[0], piece);
    ASSERT_EQ(f.batches.size(), 4u);
    // Batches are expected by mesh and then by sub-mesh. The mesh number is an index into the
    // frame's list of meshes, and the count is 2 where both boxes share the batch.
    struct Expect {
        int mesh, sub, count;
        Color color;
    };
    const Expect expected[] = {{0, 0, 2, Color::Red()},
                               {0, 1, 2, Color::Blue()},
                               {1, 0, 1, Color::Green()},
                               {1, 1, 1, Color::Green()}};
    for (size_t i = 0; i < 4; ++i) {
        const DrawBatch& b = f.batches[i];
        EXPECT_EQ(b.customMesh, expected[i].mesh) << i;
        EXPECT_EQ(b.subMesh, expected[i].sub) << i;
        EXPECT_EQ(b.count, expected[i].count) << i;
        // The first instance of a batch is enough here, since all renderers of one mesh use equal
        // colours.
        EXPECT_EQ(f.instances[static_cast<size_t>(b.first)].color, V(expected[i].color)) << i;
    }
}

// The names the game writes: a pit's water colours, a holder's base texture cleared and restored.
TEST_F(FrameBuilderTest, NamedMaterialPropertiesChooseTheShading) {
    MeshRenderer* pit = nullptr;
    MeshRenderer* holder = nullptr;
    LoadScene("Props", [&](Scene&) {
        Camera0();
        // The two shapes use different meshes so that the helper below can find each one's batch
        // by its kind.
        pit = Shape(PrimitiveMesh::Plane, {-1, 0, 0});
        holder = Shape(PrimitiveMesh::Cube, {1, 0, 0});
    });
    pit->material()->SetColor(Material::kShallowColor, Color(1, 1, 0));
    pit->material()->SetColor(Material::kDeepColor, Color(0, 0.5f, 1));
    holder->material()->SetTexture(Material::kBaseMap, "tiles");
    // Builds a new frame on every call, so it shows the material as it is now. If the shape has no
    // batch the result is an empty instance, and the checks on it fail.
    auto shade = [&](MeshRenderer* r) {
        FrameData f = Build();
        for (const DrawBatch& b : f.batches)
            if (b.mesh == (r == pit ? MeshKind::Plane : MeshKind::Cube))
                return f.instances[static_cast<size_t>(b.first)];
        return InstanceData{};
    };
    InstanceData water = shade(pit);
    EXPECT_EQ(static_cast<int>(water.params.x), static_cast<int>(ShadeMode::Water));
    // For water the shallow colour travels as the instance's colour, and the deep one takes the
    // three parameters after the mode.
    EXPECT_EQ(water.color, Vec4(1, 1, 0, 1));
    EXPECT_EQ(Vec3(water.params.y, water.params.z, water.params.w), Vec3(0, 0.5f, 1));

    InstanceData tiled = shade(holder);
    // A named texture selects the patterned shading, and the last parameter says which pattern:
    // "tiles" gives the checker and "grime" its own one.
    EXPECT_EQ(static_cast<int>(tiled.params.x), static_cast<int>(ShadeMode::Striped));
    EXPECT_EQ(static_cast<int>(tiled.params.w), static_cast<int>(Pattern::Checker));
    holder->material()->ClearTexture(Material::kBaseMap);
    // With its texture cleared the cube falls back to plain lit shading, until the restore brings
    // the pattern back.
    EXPECT_EQ(static_cast<int>(shade(holder).params.x), static_cast<int>(ShadeMode::Lit));
    holder->material()->RestoreTexture(Material::kBaseMap);
    EXPECT_EQ(static_cast<int>(shade(holder).params.x), static_cast<int>(ShadeMode::Striped));
    holder->material()->SetTexture(Material::kBaseMap, "grime");
    holder->material()->gloss = 0.7f;
    const InstanceData grimy = shade(holder);
    EXPECT_EQ(static_cast<int>(grimy.params.w), static_cast<int>(Pattern::Grime));
    // The value is passed on without any arithmetic, so an exact comparison is right.
    EXPECT_EQ(grimy.surface.x, 0.7f) << "the gloss goes with the instance";
}

// Contact shadows: a soft disc of the renderer's width under the bottom of its shape, drawn blended
// after the opaque shapes; none for renderers that ask for none.
TEST_F(FrameBuilderTest, AContactShadowLiesUnderTheBottomOfItsShape) {
    LoadScene("Shadow", [&](Scene&) {
        Camera0();
        MeshRenderer* crate = Shape(PrimitiveMesh::Cube, {1, 2, 3});
        // Half as high as a unit cube, so its bottom is at 2 - 0.25 = 1.75 and the shadow belongs
        // at 1.77, just above it.
        crate->transform()->SetLocalScale({1, 0.5f, 1});
        crate->contactShadow = 1.5f;
        // Its contact shadow is left at the default, so it must add none to the count.
        Shape(PrimitiveMesh::Sphere, {-1, 0, 0});
    });
    FrameData f = Build();
    std::vector<InstanceData> shadows;
    // The first index starts past the end and is lowered by each shadow batch found, while the
    // last opaque one is raised as the loop goes on.
    size_t firstShadowBatch = f.batches.size(), lastOpaqueBatch = 0;
    for (size_t i = 0; i < f.batches.size(); ++i) {
        const DrawBatch& b = f.batches[i];
        const InstanceData& inst = f.instances[static_cast<size_t>(b.first)];
        // The batch is judged by its first instance; if that is a shadow, all its instances are
        // collected.
        if (static_cast<int>(inst.params.x) == static_cast<int>(ShadeMode::Shadow)) {
            EXPECT_TRUE(b.blend);
            EXPECT_EQ(b.mesh, MeshKind::Plane);
            firstShadowBatch = std::min(firstShadowBatch, i);
            for (int k = 0; k < b.count; ++k) shadows.push_back(f.instances[static_cast<size_t>(b.first + k)]);
        } else if (!b.blend) {
            lastOpaqueBatch = i;
        }
    }
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_GT(firstShadowBatch, lastOpaqueBatch);
    const Vec3 at(shadows[0].model[3]);
    EXPECT_NEAR(glm::distance(at, Vec3(1, 2 - 0.25f + 0.02f, 3)), 0.f, 1e-4f);
    // The disc is 1.5 wide in both directions, as the renderer asks, and does not take on the
    // scale of the crate.
    EXPECT_NEAR(shadows[0].model[0].x, 1.5f, 1e-5f);
    EXPECT_NEAR(shadows[0].model[2].z, 1.5f, 1e-5f);
}

// A figure's limbs are drawn with its renderer; they swing as the object moves forward from frame
// to frame and are thrown up when it is pushed back; its shadow is at its feet.
TEST_F(FrameBuilderTest, AFiguresLimbsFollowHowItsObjectMoves) {
    MeshRenderer* body = nullptr;
    LoadScene("Figure", [&](Scene&) {
        Camera0(-20);
        body = Shape(PrimitiveMesh::Capsule, {0, 1, 0});
        body->transform()->SetLocalScale({0.6f, 1, 0.6f});
        auto figure = std::make_shared<Figure>();
        // The limb hangs from a joint 0.3 below the body's position and is 0.7 long. With the body
        // at y = 1 its end is at y = 0, which is where the shadow is looked for.
        figure->limbs.push_back({PrimitiveMesh::Capsule, Color::Red(), {0, -0.3f, 0}, {0.2f, 0.7f, 0.2f}, 40.f, 0.f, 90.f});
        figure->stride = 2;
        body->figure = figure;
        body->contactShadow = 1;
    });
    // Kept for the whole test: the limbs react to how far the object went since the previous
    // build, which a new builder could not know.
    FrameBuilder builder;
    // Moves the body by one step, builds a frame and returns how far the limb's end is in front of
    // the body, so a positive result means forward. The pointers lead into the local frame and are
    // not used after it.
    auto limb = [&](Vec3 move) {
        body->transform()->SetLocalPosition(body->transform()->localPosition() + move);
        FrameData f;
        builder.Build(*engine, f);
        const InstanceData* found = nullptr;
        const InstanceData* shadow = nullptr;
        for (const DrawBatch& b : f.batches)
            for (int k = 0; k < b.count; ++k) {
                const InstanceData& inst = f.instances[static_cast<size_t>(b.first + k)];
                // The limb is recognised by its red colour, which nothing else in the scene has.
                if (inst.color == Vec4(1, 0, 0, 1)) found = &inst;
                if (static_cast<int>(inst.params.x) == static_cast<int>(ShadeMode::Shadow)) shadow = &inst;
            }
        EXPECT_TRUE(found && shadow);
        if (shadow) {
            EXPECT_NEAR(shadow->model[3].y, 1 - 0.3f - 0.7f + 0.02f, 1e-4f) << "at the feet";
        }
        // Where the limb's end is relative to its joint, along the body's forward (+z).
        return found ? (Vec3(found->model * Vec4(0, -0.5f, 0, 1)) - body->transform()->position()).z : 0.f;
    };
    // This call without movement also gives the builder a first position from which the next steps
    // are measured.
    EXPECT_NEAR(limb({0, 0, 0}), 0.f, 1e-5f) << "standing still it hangs straight";
    float swung = 0;
    // A swinging limb passes through the middle, so a single frame could read close to zero; the
    // largest reach in either direction over 12 frames is taken.
    for (int i = 0; i < 12; ++i) swung = std::max(swung, std::fabs(limb({0, 0, 0.1f})));
    EXPECT_GT(swung, 0.1f) << "running swings it";
    float thrown = 0;
    // Here the last frame counts, after the limb has had time to rise. More than 0.5 on a length
    // of 0.7 means it is over 45 degrees away from hanging.
    for (int i = 0; i < 12; ++i) thrown = limb({0, 0, -0.1f});
    EXPECT_GT(thrown, 0.5f) << "pushed back it is raised forward";
}

// Each particle system's look reaches its particles' instances, after every other shape.
TEST_F(FrameBuilderTest, ParticlesCarryTheirSystemsLook) {
    ParticleSystem* bubbles = nullptr;
    ParticleSystem* sparkles = nullptr;
    LoadScene("Particles", [&](Scene&) {
        Camera0();
        Shape(PrimitiveMesh::Cube, {0, 0, 0});
        // Goes through the addresses of the two pointers, so each pass fills in one of the
        // variables above.
        for (ParticleSystem** ps : {&bubbles, &sparkles}) {
            GameObject* o = GameObject::Create("Fx");
            *ps = o->AddComponent<ParticleSystem>();
            (*ps)->playOnAwake = false;
        }
        bubbles->look = ParticleSystem::Look::Bubble;
        sparkles->look = ParticleSystem::Look::Sparkle;
    });
    // With playing on awake turned off, the particles in the frame are exactly those emitted here,
    // and no time passes before it is built.
    bubbles->Emit(2);
    sparkles->Emit(3);
    FrameData f = Build();
    std::map<int, int> byLook;
    for (const DrawBatch& b : f.batches)
        for (int k = 0; k < b.count; ++k) {
            const InstanceData& inst = f.instances[static_cast<size_t>(b.first + k)];
            if (static_cast<int>(inst.params.x) == static_cast<int>(ShadeMode::Particle))
                ++byLook[static_cast<int>(inst.params.y)];
        }
    EXPECT_EQ(byLook[static_cast<int>(ParticleSystem::Look::Bubble)], 2);
    EXPECT_EQ(byLook[static_cast<int>(ParticleSystem::Look::Sparkle)], 3);
    // Asks whether the key exists, because indexing the map would itself add an entry of zero.
    EXPECT_EQ(byLook.count(static_cast<int>(ParticleSystem::Look::Soft)), 0u);
}

// Past the end of the fog everything is the fog's colour: such shapes are not drawn at all.
TEST_F(FrameBuilderTest, ShapesBeyondTheFogAreCulled) {
    LoadScene("Fog", [&](Scene&) {
        // With the camera at the origin a shape's z is also its distance, so it can be compared
        // with the fog's limits directly.
        Camera0(0);
        Camera::main()->fogStart = 10;
        Camera::main()->fogEnd = 20;
        Shape(PrimitiveMesh::Cube, {0, 0, 15});
        Shape(PrimitiveMesh::Cube, {0, 0, 25});
        MeshRenderer* big = Shape(PrimitiveMesh::Cube, {0, 0, 25});
        // Twelve units deep around z = 25, this cube starts at 19, before the fog ends at 20. Its
        // centre alone would wrongly rule it out, so the size has to be taken into account.
        big->transform()->SetLocalScale(Vec3(12));
    });
    FrameData f = Build();
    EXPECT_EQ(Count(f, false), 2) << "the near cube and the big one reaching into the fog";
    EXPECT_EQ(f.culledObjects, 1);
    // The fog's end is passed on in the frame data as well as being used for culling.
    EXPECT_EQ(f.fogEnd, 20.f);
}

class WorldUiTest : public FrameBuilderTest {
protected:
    void SetUp() override { ASSERT_TRUE(font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")); }
    // Besides the text cache the builder gets the painter, which these tests need for images on
    // world-space canvases.
    FrameData BuildWithUi() {
        FrameData f;
        FrameBuilder b;
        b.SetTextCache(&cache);
        b.SetUiPainter(&painter);
        b.Build(*engine, f);
        return f;
    }
    // The order of these members matters: the cache is built on the font and the painter on both,
    // and members are set up in the order they are declared.
    FontAtlas font;
    TextCache cache{font};
    UiPainter painter{font, cache};
};

// A world-space progress bar is drawn in the 3D pass at its world pose, filled to its amount, and
// not in the overlay.
TEST_F(WorldUiTest, WorldSpaceCanvasImagesAreDrawnAtTheirWorldPose) {
    Canvas* canvas = nullptr;
    Image* fill = nullptr;
    LoadScene("Bar", [&](Scene&) {
        Camera0();
        GameObject* c = GameObject::Create("Slider");
        canvas = c->AddComponent<Canvas>();
        canvas->renderMode = Canvas::RenderMode::WorldSpace;
        GameObject* o = GameObject::Create("Fill", c->transform());
        auto* rt = o->AddComponent<RectTransform>();
        // At a scale of 0.01 this is 2 x 0.4 world units. Around (0, 2, 3) the full bar covers x
        // from -1 to 1 and y from 1.8 to 2.2, and half the fill leaves x from -1 to 0.
        rt->SetSizeDelta({200, 40});
        fill = o->AddComponent<Image>();
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->fillAmount = 0.5f;
    });
    // Placed after the scene loaded: the canvas stays where it is put. 1 unit = 100 canvas units.
    canvas->transform()->SetPosition({0, 2, 3});
    canvas->transform()->SetLocalScale(Vec3(0.01f));
    FrameData f = BuildWithUi();
    ASSERT_EQ(f.batches.size(), 1u);
    EXPECT_TRUE(f.batches[0].worldUi);
    EXPECT_TRUE(f.batches[0].blend);
    ASSERT_GT(f.worldUi.size(), 0u);
    // The box starts inside out, so the first vertex sets all its sides.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const TextVertex& v : f.worldUi) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    EXPECT_NEAR(lo.x, -1.f, 1e-3f);
    EXPECT_NEAR(hi.x, 0.f, 1e-3f) << "half of the 2-unit bar, from the left";
    EXPECT_NEAR(lo.y, 1.8f, 1e-3f);
    EXPECT_NEAR(hi.y, 2.2f, 1e-3f);
    EXPECT_NEAR(lo.z, 3.f, 1e-4f);

    // Calls the same painter for the overlay, to show that the canvas is drawn once, in the 3D
    // pass, and not a second time on top.
    std::vector<TextVertex> overlay;
    painter.Paint(*engine, overlay);
    EXPECT_TRUE(overlay.empty()) << "a world-space canvas is not painted over the view";

    // An empty bar has no area, so not even an empty batch may be left.
    fill->fillAmount = 0.f;
    EXPECT_TRUE(BuildWithUi().batches.empty());
}

// Canvases sort with transparent shapes as one unit each, at the depth of their origin.
TEST_F(WorldUiTest, WorldCanvasesSortWithTransparentShapes) {
    std::vector<Canvas*> canvases;
    LoadScene("Sorted", [&](Scene&) {
        Camera0();
        // Half transparent, so it is sorted by depth together with the canvases, and its z of 5
        // lies between theirs.
        Shape(PrimitiveMesh::Cube, {0, 0, 5}, Color(1, 0, 0, 0.5f));
        for (int k = 0; k < 2; ++k) {
            GameObject* c = GameObject::Create("Canvas");
            auto* canvas = c->AddComponent<Canvas>();
            canvas->renderMode = Canvas::RenderMode::WorldSpace;
            // Two images on each canvas check that a canvas stays one batch: with one per image
            // there would be five batches, not three.
            for (int i = 0; i < 2; ++i) {
                GameObject* o = GameObject::Create("Image", c->transform());
                o->AddComponent<RectTransform>()->SetSizeDelta({50, 50});
                o->AddComponent<Image>();
            }
            canvases.push_back(canvas);
        }
    });
    canvases[0]->transform()->SetPosition({0, 0, 0});
    canvases[1]->transform()->SetPosition({0, 0, 10});
    for (Canvas* c : canvases) c->transform()->SetLocalScale(Vec3(0.01f));
    FrameData f = BuildWithUi();
    ASSERT_EQ(f.batches.size(), 3u);
    EXPECT_TRUE(f.batches[0].worldUi) << "the far canvas first";
    EXPECT_FALSE(f.batches[1].worldUi) << "then the cube between";
    EXPECT_TRUE(f.batches[2].worldUi) << "then the near canvas";
    // For a canvas batch the first index counts vertices in the list of world UI, not instances.
    // The vertex at z = 10 shows that the far canvas was written here.
    EXPECT_NEAR(f.worldUi[static_cast<size_t>(f.batches[0].first)].position.z, 10.f, 1e-4f);
}

// The merge gate's label is recoloured by swapping its renderer's first material.
TEST_F(WorldUiTest, A3DLabelTakesItsRenderersMaterialColourAndDrawsNoMesh) {
    TextLabel* label = nullptr;
    MeshRenderer* renderer = nullptr;
    LoadScene("Label", [&](Scene&) {
        Camera0();
        GameObject* o = GameObject::Create("LevelText");
        label = o->AddComponent<TextLabel>();
        label->text = "3";
        label->fontSize = 0.5f;
        // No material is set yet, and the text is expected in white until one is.
        renderer = o->AddComponent<MeshRenderer>();
    });
    auto textColour = [&] {
        FrameData f = BuildWithUi();
        EXPECT_TRUE(f.batches.empty()) << "the renderer draws the text, not a cube";
        // The negative colour stands for a frame without text and equals none of the expected
        // colours, so missing text fails the comparison.
        return f.worldText.empty() ? Vec4(-1) : f.worldText.back().color;
    };
    EXPECT_EQ(textColour(), Vec4(1, 1, 1, 1));
    renderer->SetSharedMaterial(std::make_shared<Material>("Level3", Color(1, 0.5f, 0)));
    EXPECT_EQ(textColour(), Vec4(1, 0.5f, 0, 1));
    // The label itself reports the colour taken from the renderer, so code that asks it gets what
    // is drawn.
    EXPECT_EQ(label->TextColor(), Color(1, 0.5f, 0));
    renderer->SetEnabled(false);
    EXPECT_TRUE(BuildWithUi().worldText.empty()) << "the renderer's flag hides the text";
}

}  // namespace
}  // namespace suds::app
