// Poses, Euler angles, look rotation and re-parenting.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Random.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Checks the rotation helpers and the poses of parented transforms. Small cases with hand-computed
// numbers pin the conventions for angles, scale and re-parenting. A long random run then changes a
// forest of nodes and compares the pose each transform reports with one worked out afresh from the
// local values up the parents. The last cases cover a scale of zero and a parent loop.
class TransformTest : public test::SceneFixture {};

TEST(MathTest, EulerAppliesZThenXThenY) {
    // 90 about Y turns forward to the right; 90 about X turns it down.
    EXPECT_TRUE(math::Approximately(math::Euler(0, 90, 0) * math::kForward, math::kRight));
    EXPECT_TRUE(math::Approximately(math::Euler(90, 0, 0) * math::kForward, math::kDown));
    // z first: the up vector rolled by z=90 points left, then yaw 90 keeps it left-ish of forward
    Quat q = math::Euler(0, 90, 90);
    // The right-hand factor applies first: roll about forward, then yaw about up. Swapping the two
    // would give another rotation.
    Quat manual = math::AngleAxis(90, math::kUp) * math::AngleAxis(90, math::kForward);
    EXPECT_TRUE(math::Approximately(q, manual));
}

TEST(MathTest, EulerRoundTrip) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 300}, {350, 10, 5}};
    for (const Vec3& e : cases) {
        Vec3 back = math::ToEuler(math::Euler(e));
        // Compares rotations, because different angle triples can describe the same one. Only y is
        // also compared as a number, so 270 must come back as 270 and not as -90.
        EXPECT_TRUE(math::Approximately(math::Euler(back), math::Euler(e)))
            << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.y, e.y, 1e-3f);
    }
}

TEST(MathTest, LookRotationFacesTheDirection) {
    Vec3 dir = glm::normalize(Vec3{1, 0, 1});
    Quat q = math::LookRotation(dir);
    EXPECT_TRUE(math::Approximately(q * math::kForward, dir));
    // The direction lies flat, so up has to stay exactly upright.
    EXPECT_NEAR((q * math::kUp).y, 1.f, 1e-5f);
    // straight up does not produce NaNs
    Quat up = math::LookRotation(math::kUp);
    EXPECT_FALSE(std::isnan(up.w));
}

TEST(MathTest, VectorEqualityIsSquaredDistanceBelowTinyEpsilon) {
    // The gap of about 1e-6 is about 1e-12 when squared and counts as equal; the gap of 1e-3 below
    // is 1e-6 squared and does not.
    EXPECT_TRUE(math::Approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.000001f}));
    EXPECT_FALSE(math::Approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.001f}));
}

TEST_F(TransformTest, WorldPoseThroughParents) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(math::Euler(0, 90, 0));
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({0, 0, 1});
    // The local (0,0,1) is scaled to (0,0,2), turned by the yaw to (2,0,0) and moved by 10 to
    // (12,0,0).
    EXPECT_TRUE(math::Approximately(c->transform()->position(), Vec3{12, 0, 0}));
    EXPECT_TRUE(math::Approximately(c->transform()->forward(), math::kRight));
    c->transform()->SetPosition({10, 4, 0});
    // 4 above the parent in the world is 2 in local units, since the parent's scale is 2.
    EXPECT_TRUE(math::Approximately(c->transform()->localPosition(), Vec3{0, 2, 0}));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({5, 0, 0});
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({1, 1, 1});
    // True keeps the world pose, so the local one is recomputed. False below keeps the local
    // (1,1,1), which lands at (6,1,1) under a parent at (5,0,0).
    a->transform()->SetParent(p->transform(), true);
    EXPECT_TRUE(math::Approximately(a->transform()->position(), Vec3{1, 1, 1}));
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 1, 1});
    b->transform()->SetParent(p->transform(), false);
    EXPECT_TRUE(math::Approximately(b->transform()->position(), Vec3{6, 1, 1}));
}

// The world pose is kept between moves; a reference walks the local poses up the parents afresh.
// Random moves, re-parenting (keeping the world pose or the local one), destruction and Instantiate
// interleave with reads of every node, so a pose left stale by any of them shows up.
struct Reference {
    static Vec3 Point(const Transform* t, Vec3 p) {
        // Each level scales, then rotates, then moves the point, and hands the result to the
        // parent. A null transform returns the point as it is.
        for (; t; t = t->parent()) p = t->localRotation() * (t->localScale() * p) + t->localPosition();
        return p;
    }
    static Quat Rotation(const Transform* t) {
        // The parent's rotation stands on the left. Normalising at each level keeps rounding
        // errors from growing with depth.
        return t->parent() ? glm::normalize(Rotation(t->parent()) * t->localRotation()) : t->localRotation();
    }
    static Vec3 Scale(const Transform* t) {
        // Multiplies axis by axis and ignores rotation between the levels, so it matches
        // lossyScale and not a full matrix.
        return t->parent() ? Scale(t->parent()) * t->localScale() : t->localScale();
    }
};

bool Near(Vec3 a, Vec3 b, float tol) {
    // The tolerance grows with the size of b: with tol 1e-4, a b of length 99 may be off by 0.01,
    // while near zero the limit is tol itself.
    return glm::length(a - b) <= tol * (1 + glm::length(b));
}

TEST_F(TransformTest, KeptWorldPoseFollowsEveryChange) {
    // A fixed seed repeats the same run, so the step number in a failure message can be reached
    // again.
    Random rng(7);
    std::vector<GameObject*> nodes;
    for (int i = 0; i < 40; ++i) {
        // Every seventh node is a root: 0, 7, 14, 21, 28 and 35. The others hang under a random
        // earlier node.
        Transform* parent = nodes.empty() || i % 7 == 0
                                ? nullptr
                                : nodes[rng.Range(0, static_cast<int>(nodes.size()))]->transform();
        nodes.push_back(GameObject::Create("n" + std::to_string(i), parent));
    }
    // Needs at least one node: an empty range answers 0, which would index past the end.
    auto any = [&] { return nodes[rng.Range(0, static_cast<int>(nodes.size()))]; };
    auto vec = [&](float lo, float hi) {
        return Vec3(rng.Range(lo, hi), rng.Range(lo, hi), rng.Range(lo, hi));
    };
    int checked = 0;
    for (int step = 0; step < 600; ++step) {
        Transform* t = any()->transform();
        // Draws 0 to 8, so the default branch stands for 8 alone and each kind of change is
        // equally likely.
        switch (rng.Range(0, 9)) {
            case 0:
                t->SetLocalPosition(vec(-5, 5));
                break;
            case 1:
                t->SetLocalRotation(math::Euler(vec(0, 360)));
                break;
            case 2:
                t->SetLocalScale(vec(0.5f, 2));
                break;
            case 3:
                t->SetPosition(vec(-5, 5));
                break;
            case 4:
                t->SetRotation(math::Euler(vec(0, 360)));
                break;
            case 5: {
                Transform* p = any()->transform();
                // Skips a new parent that lies below t, since that move would be refused.
                // Otherwise one move in four goes to the top level, and half of the moves keep the
                // world pose.
                if (!p->IsChildOf(t)) t->SetParent(rng.Range(0, 4) == 0 ? nullptr : p, rng.Range(0, 2) == 0);
                break;
            }
            case 6:
                t->Translate(vec(-1, 1), rng.Range(0, 2) == 0);
                break;
            case 7:
                if (nodes.size() > 20) {
                    GameObject* gone = t->gameObject();
                    std::vector<GameObject*> kept;
                    // Picks the survivors before the destruction, while every transform can still
                    // be asked. IsChildOf has to count a transform as its own child here, or the
                    // destroyed node would stay in the list.
                    for (GameObject* g : nodes)
                        if (!g->transform()->IsChildOf(gone->transform())) kept.push_back(g);
                    DestroyImmediate(gone);
                    nodes = kept;
                }
                break;
            default: {
                int size = 0;
                // A std::function, because the lambda has to call itself by name.
                std::function<void(Transform*)> count = [&](Transform* x) {
                    ++size;
                    for (Transform* c : x->children()) count(c);
                };
                count(t);
                // The size limit keeps repeated copying from swelling the forest. Only the root of
                // the copy joins the list, but its children still follow later changes to it.
                if (size <= 6) nodes.push_back(Instantiate(t->gameObject(), any()->transform()));
                break;
            }
        }
        // One destruction can take the whole list if everything hangs under a single node.
        if (nodes.empty()) break;
        for (int r = 0; r < 4; ++r) {
            const Transform* q = any()->transform();
            const Vec3 p = vec(-2, 2);
            ASSERT_TRUE(Near(q->position(), Reference::Point(q, {0, 0, 0}), 1e-4f)) << "step " << step;
            ASSERT_TRUE(Near(q->TransformPoint(p), Reference::Point(q, p), 1e-4f)) << "step " << step;
            ASSERT_TRUE(math::Approximately(q->rotation(), Reference::Rotation(q))) << "step " << step;
            ASSERT_TRUE(Near(q->lossyScale(), Reference::Scale(q), 1e-5f)) << "step " << step;
            // Takes the reference's world point back to local space. The tolerance is wider here
            // because undoing the scales enlarges rounding errors.
            ASSERT_TRUE(Near(q->InverseTransformPoint(Reference::Point(q, p)), p, 1e-3f)) << "step " << step;
            ++checked;
        }
    }
    // A full run makes 600 * 4 = 2400 checks; this fails if the loop ended early and proved
    // little.
    EXPECT_GT(checked, 1000);
}

TEST_F(TransformTest, InverseOfAFlattenedAxisGivesZeroThere) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalScale({2, 0, 1});
    p->transform()->SetPosition({1, 1, 1});
    GameObject* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    // (5,7,3) minus (1,1,1) is (4,6,2). Divided by the scale this gives 2 and 2, and the axis with
    // scale 0 answers 0 instead of dividing by it.
    EXPECT_TRUE(math::Approximately(p->transform()->InverseTransformPoint({5, 7, 3}), Vec3{2, 0, 2}));
    // The parent's result (2,0,2) less the child's local (1,0,0).
    EXPECT_TRUE(math::Approximately(c->transform()->InverseTransformPoint({5, 7, 3}), Vec3{1, 0, 2}));
    p->transform()->SetLocalScale({1, 1, 1});
    // With the scale back at 1, y is 6 again: (4,6,2) less (1,0,0). The child must not hold on to
    // what it worked out under the flattened parent.
    EXPECT_TRUE(math::Approximately(c->transform()->InverseTransformPoint({5, 7, 3}), Vec3{3, 6, 2}));
}

TEST_F(TransformTest, ParentingUnderOwnChildIsRefused) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", p->transform());
    // Would close a loop in which walking up the parents never ends, so the call leaves the
    // hierarchy as it was and logs it.
    p->transform()->SetParent(c->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
    EXPECT_TRUE(Logged("descendant"));
}

}  // namespace
