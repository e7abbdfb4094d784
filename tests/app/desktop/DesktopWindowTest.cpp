// The desktop window end to end: pixels of a drawn scene, scripted clicks and keys, screenshots, sound
// fallback.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "app/desktop/DesktopEvents.h"
#include "WindowFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/LiquidVolume.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace suds::app::test {
namespace {

namespace ev = desktop_events;

// The red floor sits at 110, well below full, so a shaded face of a lit red mesh still passes,
// while the 0.1 grey background, about 25 in each channel, fails.
bool IsRed(Pixel p) {
    return p.r > 110 && p.g < 60 && p.b < 60;
}
// Asks for nearly full blue, which suits the flat colours of images and sprites; a blue mesh goes
// through IsBluish, whose floor is lower.
bool IsBlue(Pixel p) {
    return p.b > 200 && p.r < 40 && p.g < 40;
}
// Partly covered edge pixels of a white glyph on the dark background fall below 220 and are not
// counted.
bool IsWhite(Pixel p) {
    return p.r > 220 && p.g > 220 && p.b > 220;
}

// The MainCamera tag lets Camera::main() find this camera, which the world-to-pixel helpers depend
// on. It sits at z = -5 and looks along +z, so a shape's near face is the one with the smaller z.
GameObject* MakeCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<Camera>();
    // Several tests compare empty places with this grey: 0.1 * 255 cuts to 25, and Near then
    // accepts 14 to 36.
    c->backgroundColor = {0.1f, 0.1f, 0.1f, 1.f};
    cam->transform()->SetPosition({0, 0, -5});
    return cam;
}

// With a constant pixel size one canvas unit is one window pixel, so the sizes and offsets given
// to UiBox can be checked directly as pixel coordinates.
Canvas* MakeCanvas() {
    GameObject* o = GameObject::Create("Canvas");
    auto* c = o->AddComponent<Canvas>();
    c->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    return c;
}

// The anchor is a fraction of the canvas and the offset moves the box from there, with y upwards.
// On a 540 x 960 window, anchor {0.5, 0.5} with offset {0, -200} gives a centre of (270, 480 -
// 200) = (270, 280).
RectTransform* UiBox(Canvas* canvas, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject* o = GameObject::Create(name, canvas->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->AnchorTo(anchor, offset);
    rt->SetSizeDelta(size);
    return rt;
}

// A red cube in the middle, a blue square in the bottom-left corner and a white label near the top.
void BuildTestScene(Scene&) {
    MakeCamera();
    GameObject* cube = GameObject::Create("Cube");
    // The tilt turns more than one face to the camera, which the check for different shades across
    // the cube relies on.
    cube->transform()->SetEulerAngles({20, 30, 0});
    cube->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Red", Color::Red()));
    Canvas* canvas = MakeCanvas();
    UiBox(canvas, "Corner", {0, 0}, {0, 0}, {120, 120})->gameObject()->AddComponent<Image>()->color =
        Color::Blue();
    auto* label =
        UiBox(canvas, "Title", {0.5f, 1}, {0, -40}, {500, 120})->gameObject()->AddComponent<TextLabel>();
    label->text = "SUDS";
    label->fontSize = 100;
}

class DesktopWindowTest : public WindowFixture {};

TEST_F(DesktopWindowTest, DrawsTheMeshTheUiRectangleAndTheText) {
    LoadScene("Pixels", BuildTestScene);
    // Loop runs a frame and Grab reads its picture back. At and CountIn look at the picture
    // grabbed last, so after a change both calls are needed again before any pixel is checked.
    Loop();
    Grab();
    // The fixed coordinates below hold only for this window size, so a different one ends the test
    // here.
    ASSERT_EQ(width, 540);
    ASSERT_EQ(height, 960);
    EXPECT_TRUE(IsRed(At(270, 480))) << At(270, 480).r << "," << At(270, 480).g << "," << At(270, 480).b;
    EXPECT_TRUE(IsBlue(At(60, 60)));
    EXPECT_TRUE(IsBlue(At(5, 5)));
    EXPECT_FALSE(IsBlue(At(130, 130)));  // the square ends where its rectangle does
    // The cube is lit: the faces seen across its middle are not all one shade.
    int darkest = 255, brightest = 0;
    // The limits start crossed: if no pixel on the row is red, the difference stays 0 - 255 and
    // the check fails. Background pixels are left out, as they would widen the range without any
    // shading.
    for (int x = 150; x < 390; ++x)
        if (IsRed(At(x, 470)))
            darkest = std::min(darkest, At(x, 470).r), brightest = std::max(brightest, At(x, 470).r);
    EXPECT_GT(brightest - darkest, 20);
    // Glyph strokes of the label inside its rectangle (top 100 .. 220 px), nothing white elsewhere.
    EXPECT_GT(CountIn(20, 740, 520, 940, IsWhite), 400);
    // The arguments are left, bottom, right and top, with y counted up from the bottom, so this
    // covers everything below the label's part of the window.
    EXPECT_EQ(CountIn(0, 0, 540, 700, IsWhite), 0);
}

TEST_F(DesktopWindowTest, NothingButTheBackgroundWithoutACamera) {
    // The scene has a mesh but nothing tagged as the main camera; the count below spans the whole
    // window, so a white mesh drawn anywhere would be noticed.
    LoadScene("Empty", [](Scene&) { GameObject::Create("Cube")->AddComponent<MeshRenderer>(); });
    Loop();
    Grab();
    EXPECT_EQ(CountIn(0, 0, 540, 960, IsWhite), 0);
}

TEST_F(DesktopWindowTest, AScriptedClickOnAButtonCallsItsListener) {
    // The listener holds this counter by reference, so it must outlive every click sent to the
    // button.
    int clicks = 0;
    LoadScene("Buttons", [&](Scene&) {
        MakeCamera();
        // The button's centre is (270, 280) and its size 200 x 100, so it covers x from 170 to 370
        // and y from 230 to 330.
        RectTransform* rt = UiBox(MakeCanvas(), "Play", {0.5f, 0.5f}, {0, -200}, {200, 100});
        rt->gameObject()->AddComponent<Image>()->color = Color::Green();
        rt->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    });
    Loop();
    // The expected number is the running total, not the clicks of one case. (270, 280) hits and
    // gives 1, (420, 280) is 50 pixels past the right edge and leaves 1, and (190, 240), near the
    // lower left corner, gives 2.
    struct Case {
        Vec2 at;
        int expected;
    };
    // Centre of the button is (270, 280); the second press lands beside it.
    for (Case c : {Case{{270, 280}, 1}, Case{{420, 280}, 1}, Case{{190, 240}, 2}}) {
        ASSERT_TRUE(ev::MouseButton(window, c.at.x, c.at.y, true));
        // Press and release go into separate frames, so the press edge and the release edge can
        // each be seen in the frame that carries it.
        PointerFrame down = Loop();
        EXPECT_TRUE(down.pressed);
        // A held mouse button counts as one touch, so code that reads touches works with the mouse
        // too.
        EXPECT_EQ(down.touchCount, 1);
        EXPECT_NEAR(down.position.x, c.at.x, 1.f);
        EXPECT_NEAR(down.position.y, c.at.y, 1.f);  // origin at the bottom: SDL's y is flipped
        ASSERT_TRUE(ev::MouseButton(window, c.at.x, c.at.y, false));
        PointerFrame up = Loop();
        EXPECT_TRUE(up.released);
        EXPECT_FALSE(up.held);
        EXPECT_EQ(up.touchCount, 0);
        // The total is read after the release frame, when the click is complete; the message names
        // the press that went wrong.
        EXPECT_EQ(clicks, c.expected) << "press at " << c.at.x << "," << c.at.y;
    }
}

TEST_F(DesktopWindowTest, TheFirstTouchDrivesThePointer) {
    LoadScene("Touch", [](Scene&) {});
    // The first argument after the window identifies the finger. The later events reuse 7 and 8 to
    // say which of the two moves or lifts.
    ev::Finger(window, 7, ev::FingerPhase::Down, 100, 200);
    PointerFrame p = Loop();
    EXPECT_TRUE(p.pressed && p.held);
    EXPECT_NEAR(p.position.x, 100, 1);
    EXPECT_NEAR(p.position.y, 200, 1);
    ev::Finger(window, 8, ev::FingerPhase::Down, 400, 800);  // a second finger only adds to the count
    // Finger 7 moves while 8 rests at y = 800, so a pointer position of 260 shows that it still
    // follows the first finger.
    ev::Finger(window, 7, ev::FingerPhase::Move, 120, 260);
    p = Loop();
    // The pressed flag belongs to the frame in which the touch began; a move or a second finger
    // does not raise it again.
    EXPECT_FALSE(p.pressed);
    EXPECT_EQ(p.touchCount, 2);
    EXPECT_NEAR(p.position.y, 260, 1);
    // Lifting the second finger must not end the press, since the first one is still down.
    ev::Finger(window, 8, ev::FingerPhase::Up, 400, 800);
    EXPECT_TRUE(Loop().held);
    // The finger lifts at a place it has not reported before, and the release frame must carry
    // that last position.
    ev::Finger(window, 7, ev::FingerPhase::Up, 130, 270);
    p = Loop();
    EXPECT_TRUE(p.released);
    EXPECT_FALSE(p.held);
    EXPECT_EQ(p.touchCount, 0);
    EXPECT_NEAR(p.position.x, 130, 1);
}

TEST_F(DesktopWindowTest, AButtonIsDrawnInItsCurrentColour) {
    // Filled in by the scene callback and owned by the scene, so it is good only while that scene
    // is loaded.
    Button* button = nullptr;
    LoadScene("Tint", [&](Scene&) {
        MakeCamera();
        RectTransform* rt = UiBox(MakeCanvas(), "B", {0.5f, 0.5f}, {0, 0}, {200, 100});
        // On a white image the pressed colour shows as it is, so the centre pixel goes from white
        // to plain red.
        rt->gameObject()->AddComponent<Image>()->color = Color::White();
        button = rt->gameObject()->AddComponent<Button>();
        button->pressedColor = {1, 0, 0, 1};
    });
    Loop();
    Grab();
    EXPECT_TRUE(IsWhite(At(270, 480)));
    // No release follows, so the button is still held in the frame that is grabbed next.
    ev::MouseButton(window, 270, 480, true);
    Loop();
    Grab();
    EXPECT_TRUE(IsRed(At(270, 480)));
}

// Liquid fills its vessel up to the level, stripes move with the texture offset, a ring shows its arc.
TEST_F(DesktopWindowTest, MaterialEffectsShowInThePixels) {
    Material* stripes = nullptr;
    LoadScene("Effects", [&](Scene&) {
        MakeCamera();
        GameObject* vessel = GameObject::Create("Vessel");
        vessel->transform()->SetPosition({-1.2f, 0.8f, 0});
        // The vessel is stretched about its centre at y = 0.8, so a level of 0.5 puts the surface
        // at that height. The points tested lie 0.9 below and above it, at y = -0.1 and y = 1.7.
        vessel->transform()->SetLocalScale({1, 3, 1});
        auto* liquid = vessel->AddComponent<LiquidVolume>();
        liquid->level = 0.5f;
        liquid->mainColor = {0, 1, 0, 1};
        GameObject* band = GameObject::Create("Band");
        band->transform()->SetPosition({1.2f, 1, 0});
        // A unit cube scaled by 1.5 has its near face at z = -0.75; the stripe sample is taken
        // just in front of it, at -0.76.
        band->transform()->SetLocalScale(Vec3(1.5f));
        auto* mr = band->AddComponent<MeshRenderer>();
        mr->SetSharedMaterial(std::make_shared<Material>("Band", Color::White()));
        // A plain pointer into the material that the renderer shares; it stays usable as long as
        // the renderer keeps that material.
        stripes = mr->sharedMaterial().get();
        stripes->striped = true;
        GameObject* ring = GameObject::Create("Ring");
        ring->transform()->SetPosition({0, -1.8f, 0});
        auto* sprite = ring->AddComponent<SpriteRenderer>();
        sprite->color = Color::Blue();
        sprite->material()->SetFloat(SpriteRenderer::kArcProperty, 180);
    });
    Loop();
    Grab();
    Camera* cam = Camera::main();
    // Projects a world point and reads the pixel it lands on. The result is whatever is drawn
    // there, so each point is chosen on the side of the shape that faces the camera.
    auto px = [&](Vec3 world) {
        Vec3 sp = cam->WorldToScreenPoint(world);
        return At(static_cast<int>(sp.x), static_cast<int>(sp.y));
    };
    auto green = [](Pixel p) { return p.g > 100 && p.r < 40 && p.b < 40; };
    EXPECT_TRUE(green(px({-1.2f, 0.8f - 0.9f, -0.5f})));   // below the level
    EXPECT_FALSE(green(px({-1.2f, 0.8f + 0.9f, -0.5f})));  // above it
    // The ring's 180 degrees run clockwise from the top: the right half only.
    EXPECT_TRUE(IsBlue(px({0.43f, -1.8f, 0})));
    EXPECT_FALSE(IsBlue(px({-0.43f, -1.8f, 0})));
    EXPECT_FALSE(IsBlue(px({0, -1.8f, 0})));  // the hole in the middle
    // Half a stripe period of offset turns a light stripe dark and back.
    Vec3 onFace{1.2f, 1, -0.76f};
    // The material is white, so one channel is enough to tell a light stripe from a dark one.
    int before = px(onFace).r;
    // Half a period is 0.125, so a whole one is 0.25. The same point is read before and after, and
    // the absolute difference allows it to begin on either a light or a dark stripe.
    stripes->mainTextureOffset.x = 0.125f;
    Loop();
    Grab();
    int after = px(onFace).r;
    EXPECT_GT(std::abs(before - after), 30) << before << " vs " << after;
}

// The low ceiling on red keeps mid grey out: the unfilled part of a progress bar has about 127 in
// each channel and fails.
bool IsGreen(Pixel p) {
    return p.g > 100 && p.r < 60 && p.b < 60;
}
// Takes half the blue that IsBlue asks for, so a mesh face darkened by shading still counts as
// blue.
bool IsBluish(Pixel p) {
    return p.b > 100 && p.r < 40 && p.g < 40;
}

// The colour at a world point of the last grabbed frame.
class PictureTest : public WindowFixture {
protected:
    // Needs a main camera in the loaded scene and a point that projects into the window.
    // Projection is in perspective, so the depth matters: for a unit cube at z = 0, use z = -0.5
    // to sample its near face.
    Pixel Px(Vec3 world) const {
        Vec3 sp = Camera::main()->WorldToScreenPoint(world);
        return At(static_cast<int>(sp.x), static_cast<int>(sp.y));
    }
    // Each channel may be off by at most 11, which absorbs rounding; alpha is not compared. A
    // wanted 0.5 becomes 127 and accepts 116 to 138.
    static bool Near(Pixel p, Color c) {
        auto close = [](int v, float want) { return std::abs(v - static_cast<int>(want * 255.f)) < 12; };
        return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
    }
};

// A camera that asks for a sky: paler at the horizon than overhead, where it is the background
// colour's own shade; a shape deep in the fog has nearly the horizon's colour, a near one its own.
TEST_F(PictureTest, TheSkyRisesFromAPaleHorizonAndTheFogTakesTheDistance) {
    LoadScene("Sky", [](Scene&) {
        GameObject* cam = MakeCamera();
        auto* c = cam->GetComponent<Camera>();
        // Replaces the grey from MakeCamera with a clear blue, so the paler horizon and the deeper
        // top can be told apart.
        c->backgroundColor = {0.2f, 0.4f, 0.8f, 1.f};
        c->sky = true;
        c->fogStart = 10;
        c->fogEnd = 30;
        // The depth also picks place and size: z = 0 gives a unit cube on the left, z = 20 one of
        // three units on the right. From the camera at z = -5 their near faces are 4.5 and 23.5
        // away, before the fog and well inside it.
        for (float z : {0.f, 20.f}) {
            GameObject* cube = GameObject::Create("Cube");
            cube->transform()->SetPosition({z > 0 ? 4.f : -0.8f, -1.5f, z});
            cube->transform()->SetLocalScale(Vec3(z > 0 ? 3.f : 1.f));
            cube->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("R", Color::Red()));
        }
    });
    Loop();
    Grab();
    // The camera looks level, so the horizon is at half the height; the sample is 40 pixels above
    // it, and both cubes stand lower.
    const Pixel top = At(270, height - 2), middle = At(400, height / 2 + 40);
    EXPECT_LT(top.r + top.g + top.b, middle.r + middle.g + middle.b) << "overhead is deeper than the horizon";
    EXPECT_GT(top.b, top.r + 60) << "overhead keeps the background's blue";
    EXPECT_GT(middle.r, 110) << "the horizon is pale";
    // The centres are moved to the near faces: 0 - 0.5 = -0.5 for the small cube and 20 - 1.5 =
    // 18.5 for the large one.
    const Pixel nearCube = Px({-0.8f, -1.5f, -0.5f}), farCube = Px({4.f, -1.5f, 18.5f});
    EXPECT_TRUE(IsRed(nearCube)) << nearCube.r << "," << nearCube.g << "," << nearCube.b;
    EXPECT_FALSE(IsRed(farCube)) << farCube.r << "," << farCube.g << "," << farCube.b;
    EXPECT_GT(farCube.b, 120) << "fogged towards the horizon";
}

// A piece of soap of its own shape: the left half is the outer surface, the right half the cut.
TEST_F(PictureTest, ATwoSlotMeshShowsEachSlotsColour) {
    LoadScene("Piece", [](Scene&) {
        MakeCamera();
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "Piece";
        // Two quads side by side that meet at x = 0. The edge's vertices are listed twice, so each
        // half has its own four: 0 to 3 on the left, 4 to 7 on the right.
        mesh->vertices = {{-1, -0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0}, {-1, 0.5f, 0},
                          {0, -0.5f, 0},  {1, -0.5f, 0}, {1, 0.5f, 0}, {0, 0.5f, 0}};
        // The order of these calls decides the slots: the first sub-mesh takes the first material
        // given below, the second the next.
        mesh->AddSubMesh({0, 1, 2, 0, 2, 3});
        mesh->AddSubMesh({4, 5, 6, 4, 6, 7});
        auto* r = GameObject::Create("Piece")->AddComponent<MeshRenderer>();
        r->sharedMesh = mesh;
        r->SetSharedMaterials({std::make_shared<Material>("Outer", Color::Red()),
                               std::make_shared<Material>("Inner", Color::Blue())});
    });
    Loop();
    Grab();
    EXPECT_TRUE(IsRed(Px({-0.5f, 0, 0})));
    EXPECT_TRUE(IsBluish(Px({0.5f, 0, 0})));
    EXPECT_FALSE(IsRed(Px({-1.3f, 0, 0})) || IsBluish(Px({1.3f, 0, 0}))) << "nothing beyond the mesh";
}

// A mesh whose indices run past its vertices is reported once and not drawn; the rest still is.
TEST_F(PictureTest, ABrokenMeshIsLoggedOnceAndSkipped) {
    LoadScene("Broken", [](Scene&) {
        MakeCamera();
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "Bad";
        mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
        // Three vertices allow indices 0 to 2; the 7 at position 2 is the one the log line has to
        // name.
        mesh->indices = {0, 1, 7};
        GameObject::Create("Bad")->AddComponent<MeshRenderer>()->sharedMesh = mesh;
        GameObject* cube = GameObject::Create("Cube");
        cube->transform()->SetPosition({0.8f, 0, 0});
        cube->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("R", Color::Red()));
    });
    // Two frames meet the same bad mesh, so a report made on every frame would be counted twice.
    Loop();
    Loop();
    Grab();
    auto reports = std::count_if(logged().lines.begin(), logged().lines.end(), [](const auto& l) {
        return l.text.find("Mesh \"Bad\" cannot be drawn: index 2 is 7") != std::string::npos;
    });
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(IsRed(Px({0.8f, 0, -0.5f})));
    // The point lies in the triangle's three corners and below the cube, so anything drawn from
    // the bad mesh would cover the background here.
    EXPECT_TRUE(Near(Px({0, -0.7f, 0}), Color(0.1f, 0.1f, 0.1f))) << "inside the bad triangle";
}

// A progress bar on a world-space canvas, filled to half, with a cube in front of its left end.
TEST_F(PictureTest, AWorldSpaceBarShowsItsFillBehindNearerShapes) {
    LoadScene("Bar", [](Scene&) {
        // One world unit is 100 canvas units: the bar is 3 x 0.6 units, centred on (0, 0.5, 0).
        MakeCamera();
        GameObject* c = GameObject::Create("Slider");
        c->transform()->SetPosition({0, 0.5f, 0});
        c->transform()->SetLocalScale(Vec3(0.01f));
        c->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
        // Both images have the same rectangle and depth. The back is created first and the fill
        // after it, and the fill is expected on top.
        for (bool isFill : {false, true}) {
            GameObject* o = GameObject::Create(isFill ? "Fill" : "Back", c->transform());
            o->AddComponent<RectTransform>()->SetSizeDelta({300, 60});
            auto* img = o->AddComponent<Image>();
            img->color = isFill ? Color::Green() : Color(0.5f, 0.5f, 0.5f);
            if (isFill) {
                img->fillMethod = Image::FillMethod::Horizontal;
                img->fillAmount = 0.5f;
            }
        }
        GameObject* cube = GameObject::Create("Cube");
        cube->transform()->SetPosition({-1.3f, 0.5f, -1});
        cube->transform()->SetLocalScale(Vec3(0.2f));
        cube->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("R", Color::Red()));
    });
    Loop();
    Grab();
    // The bar runs from x = -1.5 to 1.5 and is filled from the left, so the fill ends at 0. The
    // samples at -0.05 and 0.05 close in on that edge from both sides.
    EXPECT_TRUE(IsGreen(Px({-0.6f, 0.5f, 0}))) << "the filled half";
    EXPECT_TRUE(IsGreen(Px({-0.05f, 0.5f, 0})));
    EXPECT_TRUE(Near(Px({0.6f, 0.5f, 0}), Color(0.5f, 0.5f, 0.5f))) << "the empty half shows the back";
    EXPECT_FALSE(IsGreen(Px({0.05f, 0.5f, 0})));
    EXPECT_TRUE(IsRed(Px({-1.3f, 0.5f, -1}))) << "the nearer cube hides the bar";
    // The bar ends where its rectangle does.
    EXPECT_TRUE(Near(Px({1.6f, 0.5f, 0}), Color(0.1f, 0.1f, 0.1f)));
    // The bar's top edge is at 0.5 + 0.3 = 0.8, so 0.9 is just above it.
    EXPECT_TRUE(Near(Px({0, 0.9f, 0}), Color(0.1f, 0.1f, 0.1f)));
}

// A pit's water: the deep colour in its middle, the shallow one at its rim; a new soap colour shows.
TEST_F(PictureTest, APitShowsItsShallowAndDeepColours) {
    Material* water = nullptr;
    LoadScene("Pit", [&](Scene&) {
        MakeCamera();
        GameObject* pit = GameObject::Create("Liquid");
        // The quad then reaches from -1.5 to 1.5, so the samples at 1.4 fall close to its corners.
        pit->transform()->SetLocalScale(Vec3(3));
        auto* r = pit->AddComponent<MeshRenderer>();
        r->mesh = PrimitiveMesh::Quad;
        // The pointer leads to the renderer's own material, so the colours written to it after
        // loading show in the next frame.
        water = r->material().get();
        water->SetColor(Material::kShallowColor, Color(1, 1, 0));
        water->SetColor(Material::kDeepColor, Color(0, 0, 1));
    });
    Loop();
    Grab();
    EXPECT_TRUE(Near(Px({0, 0, 0}), Color(0, 0, 1))) << "deep in the middle";
    EXPECT_TRUE(Near(Px({-1.4f, -1.4f, 0}), Color(1, 1, 0))) << "shallow at the rim";
    // Both colours change, and the rim is read at the opposite corner this time, so a picture left
    // from the first frame cannot pass.
    water->SetColor(Material::kShallowColor, Color(1, 0, 1));
    water->SetColor(Material::kDeepColor, Color(0, 1, 0));
    Loop();
    Grab();
    EXPECT_TRUE(Near(Px({0, 0, 0}), Color(0, 1, 0)));
    EXPECT_TRUE(Near(Px({1.4f, 1.4f, 0}), Color(1, 0, 1)));
}

// A holder's highlight clears its base texture to a flat colour; restoring brings the pattern back.
TEST_F(PictureTest, ABaseTextureShowsAPatternUntilItIsCleared) {
    Material* holder = nullptr;
    LoadScene("Holder", [&](Scene&) {
        MakeCamera();
        GameObject* o = GameObject::Create("Holder");
        // The quad reaches 1.25 from its centre, so the samples between -1 and 1 stay off its
        // edges and the background.
        o->transform()->SetLocalScale(Vec3(2.5f));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = PrimitiveMesh::Quad;
        holder = r->material().get();
        holder->color = Color(0, 0.8f, 0);
        holder->SetTexture(Material::kBaseMap, "tiles");
    });
    // Shades of green across the quad: two for a checker, one once flat.
    auto shades = [&] {
        // Each call draws and grabs a new frame, so it sees the latest change to the material.
        Loop();
        Grab();
        std::set<int> seen;
        // Some 40 steps along each axis are enough to land on both kinds of tile. Dividing green
        // by 8 puts levels that differ only a little into one group.
        for (float x = -1.f; x <= 1.f; x += 0.05f)
            for (float y = -1.f; y <= 1.f; y += 0.05f) seen.insert(Px({x, y, 0}).g / 8);
        return seen.size();
    };
    EXPECT_EQ(shades(), 2u);
    holder->ClearTexture(Material::kBaseMap);
    EXPECT_EQ(shades(), 1u);
    // No texture name is passed here, so the material has to remember "tiles" through the
    // clearing.
    holder->RestoreTexture(Material::kBaseMap);
    EXPECT_EQ(shades(), 2u);
}

// The merge gate's level label is recoloured by putting another material first on its renderer.
TEST_F(PictureTest, A3DLabelIsRecolouredThroughItsRenderersFirstMaterial) {
    MeshRenderer* renderer = nullptr;
    LoadScene("Label", [&](Scene&) {
        MakeCamera();
        GameObject* o = GameObject::Create("LevelText");
        auto* label = o->AddComponent<TextLabel>();
        label->text = "88";
        label->fontSize = 1.5f;
        label->rectSize = {3, 2};
        // The label and the renderer share one object, which is what ties the text's colour to the
        // renderer's material.
        renderer = o->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<Material>("Level1", Color::Green()));
    });
    Loop();
    Grab();
    EXPECT_GT(CountIn(0, 0, 540, 960, IsGreen), 1000);
    EXPECT_EQ(CountIn(0, 0, 540, 960, IsWhite), 0) << "neither white text nor a cube";
    renderer->SetSharedMaterial(std::make_shared<Material>("Level2", Color::Red()));
    Loop();
    Grab();
    EXPECT_GT(CountIn(0, 0, 540, 960, IsRed), 1000);
    // No green may be left anywhere, so the whole text must have taken the new material.
    EXPECT_EQ(CountIn(0, 0, 540, 960, IsGreen), 0);
}

class PauseProbe : public ComponentT<PauseProbe> {
public:
    // Not owned, and used without a check, so it must be set before the first pause or resume
    // reaches the component.
    std::vector<bool>* calls = nullptr;
    void OnApplicationPause(bool paused) override { calls->push_back(paused); }
};

TEST_F(DesktopWindowTest, KeysTextAndFocusReachTheEngine) {
    std::vector<bool> pauses;
    LoadScene("Keys",
              [&](Scene&) { GameObject::Create("Probe")->AddComponent<PauseProbe>()->calls = &pauses; });
    ev::Text("ab");
    // Two bytes that form one character in UTF-8; they must arrive whole and after the text typed
    // before them.
    ev::Text("\xC3\xA9");
    ev::Key(ScriptedKey::Backspace);
    ev::Key(ScriptedKey::Enter);
    ev::Key(ScriptedKey::Escape);
    PointerFrame p;
    // One poll gathers all the queued events into the engine's input, which is read straight
    // afterwards.
    window.PollFrame(*engine, p);
    EXPECT_EQ(engine->input.textTyped, "ab\xC3\xA9");
    // The backspace is counted beside the text and does not shorten it: all that was typed is
    // still in textTyped.
    EXPECT_EQ(engine->input.backspaces, 1);
    EXPECT_TRUE(engine->input.enterPressed);
    EXPECT_TRUE(engine->input.escapePressed);

    ev::Focus(window, false);
    ev::Focus(window, false);  // a second loss is the same pause, not another one
    window.PollFrame(*engine, p);
    ev::Focus(window, true);
    window.PollFrame(*engine, p);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(DesktopWindowTest, TitleFollowsTheActiveScene) {
    LoadScene("Level 3", [](Scene&) {});
    Loop();
    // The three escaped bytes are a long dash in UTF-8. The space after them also ends the last
    // escape, which would otherwise take in following hex digits.
    EXPECT_EQ(ev::Title(window), "Suds \xE2\x80\x94 Level 3");
    engine->scenes.Register("FillTheFridge", [](Scene&) {});
    engine->scenes.LoadScene("FillTheFridge");
    // The scene change is requested through the engine, and two frames pass before the title is
    // read, so the switch need not show in the first.
    Loop();
    Loop();
    EXPECT_EQ(ev::Title(window), "Suds \xE2\x80\x94 FillTheFridge");
}

TEST_F(DesktopWindowTest, ScreenshotIsAPngWithTheTopRowFirst) {
    LoadScene("Pixels", BuildTestScene);
    Loop();
    std::string path = ::testing::TempDir() + "suds_shot.png";
    ASSERT_TRUE(window.SaveScreenshot(path));
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the file holds, and the offsets below
    // count on three bytes per pixel.
    unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // The blue square sits bottom left on screen, so in the file's last rows.
    auto px = [&](int x, int yFromTop) {
        // Rows are stored from the top, each w pixels long. For x = 30 in row 930 of a 540 wide
        // picture the offset is (930 * 540 + 30) * 3 = 1506690.
        unsigned char* p =
            img + (static_cast<size_t>(yFromTop) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(IsBlue(px(30, h - 30)));
    EXPECT_FALSE(IsBlue(px(30, 30)));
    stbi_image_free(img);
    std::remove(path.c_str());
    // A folder that does not exist makes the write fail; that must come back as false and leave a
    // log line.
    EXPECT_FALSE(window.SaveScreenshot("/nonexistent-dir/x.png"));
    EXPECT_TRUE(Logged("Could not write the screenshot"));
}

TEST_F(DesktopWindowTest, ScreenAndSafeAreaFollowTheWindow) {
    EXPECT_EQ(engine->screen.width, 540);
    EXPECT_EQ(engine->screen.height, 960);
    EXPECT_EQ(engine->screen.safeArea, (Rect{0, 0, 540, 960}));
    // A second window on the same engine: opening it replaces the screen size and safe area that
    // the fixture's window had set.
    DesktopWindow notched;
    DesktopOptions o;
    o.hidden = true;
    o.width = 300;
    o.height = 600;
    o.safeInsetTop = 40;
    o.safeInsetBottom = 20;
    ASSERT_TRUE(notched.Open(*engine, o));
    EXPECT_EQ(engine->screen.width, 300);
    // The safe area starts above the bottom inset, at y = 20, and its height is 600 - 40 - 20 =
    // 540.
    EXPECT_EQ(engine->screen.safeArea, (Rect{0, 20, 300, 540}));
}

// Instance data sits in rows of a float texture: shapes on either side of a row's end, and on the
// rows after it, each keep their own place and colour.
TEST_F(PictureTest, HundredsOfShapesEachShowTheirOwnColour) {
    constexpr int kCols = 20, kRows = 40;  // 800 shapes: several rows of the instance texture
    // Red grows by 12 per column and green by 6 per row. The largest values are 8 + 12 * 19 = 236
    // and 8 + 6 * 39 = 242, so no channel reaches its limit.
    auto colourOf = [](int col, int row) {
        return Color{(8.f + 12.f * static_cast<float>(col)) / 255.f,
                     (8.f + 6.f * static_cast<float>(row)) / 255.f, 0.5f, 1.f};
    };
    // Subtracting 9.5 and 19.5 centres the grid on the origin, so it reaches 1.425 sideways and
    // 2.6325 up and down. The spacing exceeds the sprite size of 0.1, so neighbours do not
    // overlap.
    auto placeOf = [](int col, int row) {
        return Vec3{(static_cast<float>(col) - 9.5f) * 0.15f, (static_cast<float>(row) - 19.5f) * 0.135f, 0};
    };
    LoadScene("Grid", [&](Scene&) {
        MakeCamera();
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kCols; ++col) {
                GameObject* o = GameObject::Create("Dot");
                o->transform()->SetPosition(placeOf(col, row));
                auto* sprite = o->AddComponent<SpriteRenderer>();
                sprite->size = {0.1f, 0.1f};
                sprite->color = colourOf(col, row);
            }
    });
    Loop();
    Grab();
    // The counter rises only when a colour differs, and its old value of 0 marks the first such
    // shape, the one the message describes.
    int wrong = 0;
    std::string first;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col)
            if (!Near(Px(placeOf(col, row)), colourOf(col, row)) && wrong++ == 0) {
                Pixel p = Px(placeOf(col, row));
                first = "shape " + std::to_string(row * kCols + col) + " is " + std::to_string(p.r) + "," +
                        std::to_string(p.g) + "," + std::to_string(p.b);
            }
    EXPECT_EQ(wrong, 0) << first;
    // At least, not exactly: the window's count may include instances other than the sprites.
    EXPECT_GE(window.Stats().instances, kCols * kRows);
}

class SoundFallbackTest : public WindowFixture {
protected:
    void SetUp() override {
        // Set before the base class prepares the window, since SDL reads the variable when it
        // starts its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WindowFixture::SetUp();
    }
    void TearDown() override {
        // The reverse order of SetUp: the window goes first, then the variable, so later tests in
        // the process do not inherit the dummy driver.
        WindowFixture::TearDown();
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(SoundFallbackTest, NoDeviceMeansSilenceAndOneLogLine) {
    LoadScene("Quiet", [](Scene&) {});
    for (int i = 0; i < 5; ++i) Loop();
    EXPECT_FALSE(window.Stats().audio);
    int lines = 0;
    for (const auto& l : logged().lines) lines += l.text.find("No sound") != std::string::npos ? 1 : 0;
    // Five frames have passed, so a message repeated on each frame would be counted five times.
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(window.Stats().frames, 5);
}

}  // namespace
}  // namespace suds::app::test
