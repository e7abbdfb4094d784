// The stress scene in a real window: drawn in a handful of batched calls, text meshes cached; prints
// the median frame time (the figure is reported, not asserted: speed is judged by --stats).
#include <gtest/gtest.h>

#include <cstdio>

#include "content/StressScene.h"
#include "WindowFixture.h"

namespace suds::app::test {
namespace {

class StressSceneTest : public WindowFixture {};

TEST_F(StressSceneTest, HeavySceneDrawsInFewBatchedCalls) {
    LoadScene(content::kStressSceneName, [](Scene& s) { content::BuildStressScene(s); });
    for (int i = 0; i < 150; ++i) Loop();  // particles reach their steady count
    int rebuildsBefore = window.Stats().textRebuilds;
    for (int i = 0; i < 120; ++i) Loop();
    DesktopStats s = window.Stats();
    EXPECT_EQ(s.textRebuilds, rebuildsBefore) << "unchanged labels must not be laid out again";
    EXPECT_GE(s.instances, 1000);
    EXPECT_LE(s.drawCalls, 20);
    Grab();
    int coloured = 0;
    for (int y = 0; y < height; y += 8)
        for (int x = 0; x < width; x += 8) coloured += At(x, y).r != At(0, height - 1).r ? 1 : 0;
    EXPECT_GT(coloured, 1000);
    RecordProperty("median_frame_ms", std::to_string(s.medianFrameMs));
    std::printf(
        "stress scene: median %.2f ms per frame (last build %.2f ms), %d draw calls, %d instances, %d "
        "triangles\n",
        s.medianFrameMs, s.lastBuildMs, s.drawCalls, s.instances, s.triangles);
}

}  // namespace
}  // namespace suds::app::test
