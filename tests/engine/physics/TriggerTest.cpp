// Trigger and collision callbacks: pair rules, compound bodies, and changes made inside callbacks.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

using namespace suds;
using suds::test::PhysicsFixture;
using suds::test::Recorder;
using Strings = std::vector<std::string>;

namespace {

class TriggerTest : public PhysicsFixture {
protected:
    // A kinematic trigger ball that crosses a unit box at the origin, 0.5 per step: it overlaps
    // during frames 4 to 7 and is clear again at frame 8.
    GameObject* CrossingBall(bool trigger = true) {
        GameObject* ball = Ball("ball", {-2.75f, 0, 0}, 0.5f, trigger);
        Body(ball, true);
        ball->AddComponent<test::Mover>()->step = {0.5f, 0, 0};
        return ball;
    }
};

TEST_F(TriggerTest, MovingTriggerEntersStaysAndExitsOnBothSides) {
    GameObject* wall = Box("wall", {0, 0, 0});
    Listen(wall);
    Listen(CrossingBall());
    Steps(10);
    // The wall, the older collider, hears first (its argument is the ball); then the ball.
    Strings want = {"4:enter:ball", "4:enter:wall", "5:stay:ball", "5:stay:wall", "6:stay:ball",
                    "6:stay:wall",  "7:stay:ball",  "7:stay:wall", "8:exit:ball", "8:exit:wall"};
    EXPECT_EQ(calls, want);
}

TEST_F(TriggerTest, StaticCollidersNeverReport) {
    Listen(Box("a", {0, 0, 0}, Vec3(1), true));
    GameObject* b = Box("b", {0.2f, 0, 0}, Vec3(1), true);
    Listen(b);
    b->AddComponent<test::Mover>()->step = {0.01f, 0, 0};  // moved by hand, still no body
    Steps(5);
    EXPECT_TRUE(calls.empty());
}

// A row of static trigger cells inside a long static shelf, with still balls on bodies among them:
// the shelf reaches every ball past the cells between, in the order the balls lie along the row,
// and no two statics ever pair, in the first step or in the steps where nothing moves.
TEST_F(TriggerTest, StaticColliderMeetsEveryBodyPastTheStaticsBetween) {
    Listen(Box("shelf", {5, 0, 0}, {10, 1, 1}, true));
    for (int x : {1, 3, 5, 7, 9}) Listen(Box("cell" + std::to_string(x), {float(x), 0, 0}, Vec3(1), true));
    for (int x : {9, 2, 6}) {  // registered out of their order along the row
        GameObject* ball = Ball("ball" + std::to_string(x), {float(x), 0, 0}, 0.3f, true);
        Body(ball, true);
        Listen(ball);
    }
    Steps(2);
    Strings want = {"1:enter:ball2", "1:enter:shelf", "1:enter:ball6", "1:enter:shelf",
                    "1:enter:ball9", "1:enter:shelf", "1:enter:ball9", "1:enter:cell9"};
    for (size_t i = 0, n = want.size(); i < n; ++i) {
        std::string stay = want[i];
        stay.replace(0, 7, "2:stay");
        want.push_back(stay);
    }
    EXPECT_EQ(calls, want);
}

TEST_F(TriggerTest, EitherKindOfBodyTriggers) {
    for (bool kinematic : {true, false}) {
        calls.clear();
        GameObject* zone = Box("zone", {0, 0, 0}, Vec3(2), true);
        Listen(zone);
        GameObject* ball = Ball("ball", {0, 0, 0});
        Body(ball, kinematic);
        Steps(1);
        EXPECT_EQ(calls, Strings{std::to_string(engine->time.frameCount) + ":enter:ball"}) << kinematic;
        DestroyImmediate(zone);
        DestroyImmediate(ball);
    }
}

TEST_F(TriggerTest, BodyOnParentHearsItsChildsContacts) {
    GameObject* player = GameObject::Create("player");
    Body(player, true);
    Listen(player);
    GameObject* feet = Ball("feet", {0, 0, 0}, 0.5f, true, player->transform());
    Listen(feet);
    Ball("head", {0, 1, 0}, 0.5f, false, player->transform());  // same body: no pair with the feet
    Listen(Box("coin", {0, 0, 0}, Vec3(0.5f)));
    Steps(1);
    // The coin touches only the feet; the feet and the body's object both hear of it.
    Strings want = {"1:enter:coin", "1:enter:coin", "1:enter:feet"};
    Strings got = calls;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
}

// Objects with no listener are passed over when events go out; a listener that arrives, or is
// enabled, while its pair already touches must hear the rest of the pair's events all the same.
TEST_F(TriggerTest, ListenerJoiningMidContactHearsTheRest) {
    GameObject* wall = Box("wall", {0, 0, 0});
    GameObject* ball = CrossingBall();
    Recorder* late = nullptr;
    Steps(4);  // frame 4: the pair starts touching, nobody listens
    EXPECT_TRUE(calls.empty());
    late = Listen(wall);
    late->SetEnabled(false);
    Steps(1);  // frame 5: the wall's listener is there but disabled
    late->SetEnabled(true);
    Listen(ball);
    Steps(4);
    Strings want = {"6:stay:ball", "6:stay:wall", "7:stay:ball", "7:stay:wall", "8:exit:ball", "8:exit:wall"};
    EXPECT_EQ(calls, want);
}

// A collider that comes under another body hears through that body's object from the next event
// on, though nothing was listening for its pair before.
TEST_F(TriggerTest, ColliderMovedUnderAListeningBodyIsHeardThere) {
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({0, 5, 0});
    Body(holder, true);
    Listen(holder);
    Box("wall", {0, 0, 0}, Vec3(1), true);
    GameObject* piece = Ball("piece", {0, 0, 0}, 0.5f);
    Rigidbody* own = Body(piece, true);
    Steps(2);  // the pair touches; nobody hears it
    EXPECT_TRUE(calls.empty());
    DestroyImmediate(own);
    piece->transform()->SetParent(holder->transform());
    Steps(2);
    EXPECT_EQ(calls, (Strings{"3:stay:wall", "4:stay:wall"}));
}

TEST_F(TriggerTest, SolidBallFallsOntoGroundOnceAndRests) {
    GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    Listen(ground);
    std::vector<Collision> hits;
    GameObject* ball = Ball("ball", {0, 1, 0});
    Listen(ball)->collisions = &hits;
    Rigidbody* rb = Body(ball, false, true);
    Steps(60);
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& c : calls) EXPECT_NE(c.find(":hit:"), std::string::npos) << c;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), ground);
    EXPECT_NEAR(hits[0].normal.y, 1.f, 1e-4f);
    EXPECT_LT(hits[0].relativeVelocity.y, -1.f);  // it was falling when it hit
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->velocity.y, 0.f, 0.25f);  // at most one step of gravity
}

TEST_F(TriggerTest, DisabledColliderDropsItsPairsWithoutExit) {
    Listen(Box("zone", {0, 0, 0}, Vec3(2), true));
    GameObject* ball = Ball("ball", {0, 0, 0});
    Body(ball, true);
    Steps(2);
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(2);
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    Steps(1);
    Strings want = {"1:enter:ball", "2:stay:ball", "5:enter:ball"};
    EXPECT_EQ(calls, want);
}

TEST_F(TriggerTest, CopiedColliderJoinsTheWorldOnItsOwn) {
    GameObject* holder = GameObject::Create("templates");
    holder->SetActive(false);
    Ball("coin", {0, 0, 0}, 0.5f, true, holder->transform());
    GameObject* player = Ball("player", {5, 0, 0});
    Body(player, true);
    Listen(player);
    size_t before = engine->physics().colliderCount();
    Instantiate(holder->transform()->GetChild(0)->gameObject(), Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    Steps(1);
    EXPECT_EQ(engine->physics().colliderCount(), before + 1);
    EXPECT_EQ(calls, Strings{"1:enter:coin"});
}

// Destroys the other collider's object the moment it enters, and adds a component to itself.
struct Eater : ComponentT<Eater> {
    int eaten = 0;
    void OnTriggerEnter(Collider& other) override {
        ++eaten;
        DestroyImmediate(other.gameObject());
        gameObject()->AddComponent<Recorder>();
    }
};

TEST_F(TriggerTest, DestroyingInsideTriggerEnterIsSafe) {
    GameObject* mouth = Box("mouth", {0, 0, 0}, Vec3(3), true);
    auto* eater = mouth->AddComponent<Eater>();
    Body(mouth, true);
    for (float x : {-0.5f, 0.f, 0.5f}) {
        GameObject* crumb = Ball("crumb", {x, 0, 0});
        Listen(crumb);  // would hear its own enter after the mouth's, if it still existed
    }
    Steps(3);
    EXPECT_EQ(eater->eaten, 3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(engine->physics().pairCount(), 0u);
}

}  // namespace

namespace {

// A live collider copied by Instantiate keeps its designer values and joins the world as a
// collider of its own: taking the original away leaves the copy registered and reporting.
TEST_F(TriggerTest, InstantiatedColliderKeepsItsValuesAndAWorldPlaceOfItsOwn) {
    GameObject* gate = Box("gate", {0, 0, 0}, {2, 3, 4}, true);
    auto* box = gate->GetComponent<BoxCollider>();
    box->center = {0, 1, 0};
    GameObject* ball = Ball("ball", {20, 0, 0}, 0.25f);
    Body(ball, true);
    Listen(ball);
    Steps(1);
    const size_t before = engine->physics().colliderCount();

    GameObject* copy = Instantiate(gate, Vec3(20, -1, 0), Quat(1, 0, 0, 0));
    auto* copied = copy->GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isTrigger);
    EXPECT_EQ(copied->center, Vec3(0, 1, 0));
    EXPECT_EQ(copied->size, Vec3(2, 3, 4));
    EXPECT_EQ(engine->physics().colliderCount(), before + 1);

    DestroyImmediate(gate);
    EXPECT_EQ(engine->physics().colliderCount(), before);
    Steps(1);  // the copy's centre sits at the ball, one unit above the copy's origin
    EXPECT_EQ(calls, Strings{"2:enter:gate"});
}

}  // namespace
