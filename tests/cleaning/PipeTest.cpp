// The soap pipe: segment layout, components on segments and bones, staggered animators, the head on the
// player and the collapse of passed bones.
#include "cleaning/CleaningFixture.h"
#include "cleaning/PipeBoneController.h"
#include "cleaning/PipeChildController.h"
#include "cleaning/PipeController.h"
#include "engine/render/Animator.h"
#include "runner/PlayerController.h"

namespace suds::test {
namespace {

// Builds a pipe from plain objects, lets PipeController arrange it, and checks the layout and what
// happens to the bones over time. The last segment becomes the head: it moves from the pipe to the
// player, and the other segments and their bones keep a reference to it. Bones are then compared
// with the head's position frame by frame, so those tests place the bones by hand before running a
// frame. Animators are started on a delay, which is sampled in small time steps.
class PipeTest : public CleaningFixture {
protected:
    // "Player Parent" with the player, and a pipe of `n` segments (start point, bone holder with two bones,
    // and two more parts each) at z 20.
    void Build(int n) {
        Open([this, n] {
            GameObject* parent = GameObject::Create("Player Parent");
            parent->transform()->SetPosition(Vec3{0, 0, 30});
            player = GameObject::Create("Player", parent->transform())->AddComponent<PlayerController>();
            player->playerSpeed = std::make_shared<FloatVariable>("playerSpeed");
            GameObject* pipeObj = GameObject::Create("Pipe");
            pipeObj->transform()->SetPosition(Vec3{-4, 0, 20});
            for (int k = 0; k < n; ++k) {
                GameObject* seg = GameObject::Create("Segment" + std::to_string(k), pipeObj->transform());
                // Switched off here, so that a running animator shows that the pipe started it.
                seg->AddComponent<Animator>()->SetEnabled(false);
                // The order of the children matters: the start point is child 0, the bone holder
                // child 1, and what comes after them is split off from the head.
                GameObject::Create("Start", seg->transform());
                GameObject* holder = GameObject::Create("Bones", seg->transform());
                for (int b = 0; b < 2; ++b) {
                    GameObject* bone = GameObject::Create("Bone" + std::to_string(b), holder->transform());
                    // Half size makes three outcomes distinct: untouched bones stay at 0.5, head
                    // bones grow to 1 and collapsed ones go to 0.
                    bone->transform()->SetLocalScale(Vec3{0.5f, 0.5f, 0.5f});
                }
                GameObject::Create("Extra1", seg->transform());
                GameObject::Create("Extra2", seg->transform());
                // Kept in a list of its own, because the head leaves the pipe and could no longer
                // be found among its children.
                segments.emplace_back(seg);
            }
            // Added last, so that the player and the segments exist by the time the pipe sets
            // itself up.
            pipe = pipeObj->AddComponent<PipeController>();
        });
    }
    bool Animating(int k) const { return segments[k]->GetComponent<Animator>()->enabled(); }
    // Goes through the bone list that the pipe fills in, so it also fails if that list was not
    // built.
    GameObject* Bone(int k, int b) const {
        return segments[k]->GetComponent<PipeChildController>()->pipeBones[b].Get();
    }

    Ref<PlayerController> player;
    Ref<PipeController> pipe;
    std::vector<Ref<GameObject>> segments;
};

TEST_F(PipeTest, SegmentsAreLaidOutAndTheHeadHangsOnThePlayer) {
    Build(3);
    GameObject* head = segments[2].Get();
    // Segments are 4 apart along negative z, so segment k lies at -4 * (k + 1).
    EXPECT_TRUE(Near(Vec3{0, 0, -4}, segments[0]->transform()->localPosition()));
    EXPECT_TRUE(Near(Vec3{0, 0, -8}, segments[1]->transform()->localPosition()));
    EXPECT_EQ(head, pipe->pipeHead.Get());
    EXPECT_EQ(head, player->pipeHead.Get());
    EXPECT_EQ(player->transform(), head->transform()->parent());
    EXPECT_TRUE(Near(Vec3{-3.5f, 2, -2.8f}, head->transform()->localPosition()));
    ASSERT_EQ(2, head->transform()->childCount()) << "the head keeps its start point and bones";
    EXPECT_EQ("Start", head->transform()->GetChild(0)->name());
    EXPECT_TRUE(Near(Vec3{-3.5f, 0, 0}, head->transform()->GetChild(1)->localPosition()));
    // The later parts go to the player's parent, not to the player, so they do not follow its
    // sideways moves.
    Transform* trackSide = player->transform()->parent();
    EXPECT_TRUE(trackSide->Find("Extra1") && trackSide->Find("Extra2")) << "its later parts follow the track";

    auto* headPart = head->GetComponent<PipeChildController>();
    ASSERT_TRUE(headPart);
    EXPECT_EQ(head->transform()->GetChild(0)->gameObject(), headPart->pipeStart.Get());
    for (int k = 0; k < 3; ++k) {
        auto* part = segments[k]->GetComponent<PipeChildController>();
        ASSERT_TRUE(part);
        EXPECT_EQ(head, part->headPipe.Get());
        ASSERT_EQ(2u, part->pipeBones.size());
        for (int b = 0; b < 2; ++b) {
            auto* bone = Bone(k, b)->GetComponent<PipeBoneController>();
            ASSERT_TRUE(bone);
            EXPECT_EQ(head, bone->headPipe.Get());
            // Bones of the head follow other rules than the rest: they can show again after
            // hiding, while the others collapse for good.
            EXPECT_EQ(k == 2, bone->headBone);
        }
    }
    EXPECT_TRUE(Near(math::kOne, Bone(2, 0)->transform()->localScale())) << "head bones start full size";
}

TEST_F(PipeTest, AnimatorsStartOneAfterAnother) {
    Build(4);
    EXPECT_TRUE(Animating(3)) << "the head's animator runs at once";
    segments[3]->GetComponent<Animator>()->SetEnabled(false);  // to see it enabled again later
    struct Step {
        float until;
        bool expected[4];
    };
    // One more animator runs in each 0.05 s interval, in segment order, with the head as the last.
    // The sample times lie between the expected starts, so a frame more or less does not change
    // the result.
    const Step steps[] = {{0.13f, {false, false, false, false}},
                          {0.18f, {true, false, false, false}},
                          {0.23f, {true, true, false, false}},
                          {0.28f, {true, true, true, false}},
                          {0.33f, {true, true, true, true}}};
    float t = 0;
    for (const Step& s : steps) {
        // Adds up whole frames, so t can pass the sample time by less than one frame.
        while (t < s.until) {
            Frames(1);
            t += kFrame;
        }
        for (int k = 0; k < 4; ++k) EXPECT_EQ(s.expected[k], Animating(k)) << "segment " << k << " at " << t;
    }
}

TEST_F(PipeTest, BonesThatTheHeadPassedCollapseForGood) {
    Build(3);  // no frame yet: the bones are placed before their first check
    // Read after the head was hung on the player: 30 - 2.8 = 27.2.
    float headZ = segments[2]->transform()->position().z;
    Transform* near = Bone(0, 0)->transform();
    Transform* ahead = Bone(0, 1)->transform();
    // A bone counts as passed slightly before the head is level with it: 0.2 ahead collapses, 0.4
    // ahead does not.
    near->SetPosition(Vec3{-4, 0, headZ + 0.2f});
    ahead->SetPosition(Vec3{-4, 0, headZ + 0.4f});
    Frames(1);
    EXPECT_TRUE(Near(math::kZero, near->localScale()));
    EXPECT_TRUE(Near(Vec3{0.5f, 0.5f, 0.5f}, ahead->localScale()));
    // Far ahead again, where a bone that had not collapsed would keep its size.
    near->SetPosition(Vec3{-4, 0, headZ + 5});
    Frames(1);
    EXPECT_TRUE(Near(math::kZero, near->localScale())) << "nothing restores a collapsed bone";
}

TEST_F(PipeTest, HeadBonesHideFarLeftAndShowAgain) {
    Build(3);
    Frames(1);
    Transform* bone = Bone(2, 0)->transform();
    // The limit for head bones is on x and lies between -4.3 and -4. Crossing back restores full
    // size.
    bone->SetPosition(Vec3{-4.3f, 0, 0});
    Frames(1);
    EXPECT_TRUE(Near(math::kZero, bone->localScale()));
    bone->SetPosition(Vec3{-4.f, 0, 0});
    Frames(1);
    EXPECT_TRUE(Near(math::kOne, bone->localScale()));
}

TEST_F(PipeTest, APipeWithoutPlayerStaysWhereItIs) {
    Open([this] {
        GameObject* pipeObj = GameObject::Create("Pipe");
        // A single segment is both first and last, so it becomes the head. Without a player it is
        // still recorded as pipeHead but keeps the pipe as its parent.
        GameObject* seg = GameObject::Create("Head", pipeObj->transform());
        GameObject::Create("Start", seg->transform());
        GameObject::Create("Bones", seg->transform());
        pipe = pipeObj->AddComponent<PipeController>();
    });
    Frames(1);
    EXPECT_TRUE(Logged("no player"));
    ASSERT_TRUE(pipe->pipeHead);
    EXPECT_EQ(pipe->transform(), pipe->pipeHead->transform()->parent());
}

}  // namespace
}  // namespace suds::test
