// Pictures of a scene as its bot plays it: fixed 1/60 s frames in a hidden window, the listed frames
// saved as PNG. Used for the screenshots in docs/screenshots.
//   suds_shots SCENE OUT_PREFIX FRAME [FRAME...]   writes OUT_PREFIX_<frame>.png
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/bots/SceneBot.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/PngFile.h"
#include "content/Scenes.h"
#include "core/Data.h"
#include "engine/Engine.h"

int main(int argc, char** argv) {
    using namespace suds;
    if (argc < 4) {
        std::fprintf(stderr, "usage: suds_shots SCENE OUT_PREFIX FRAME [FRAME...]\n");
        return 2;
    }
    const std::string scene = argv[1], prefix = argv[2];
    std::set<int> wanted;
    for (int i = 3; i < argc; ++i) wanted.insert(std::atoi(argv[i]));
    Engine engine;
    engine.SetPrefs(std::make_unique<MemoryPrefs>());
    // A runner level shows its own number, as it does when the stored progress reaches it.
    if (scene.rfind("Level ", 0) == 0) engine.prefs().SetInt(Data::Level, std::atoi(scene.c_str() + 6));
    // The organizing level with dishes to put away, as after a few runner levels.
    if (scene == "FillTheFridge") {
        engine.prefs().SetFloat(Data::Version, 1);
        engine.prefs().SetInt(Data::PlateCount, 4);
        for (const char* kind : {"0", "1"}) engine.prefs().SetInt(Data::GlassCount + kind, 3);
    }
    engine.random.Seed(1);
    content::RegisterScenes(engine, content::SceneOptions{});
    engine.screen.SetSize(540, 960);
    app::DesktopWindow window;
    app::DesktopOptions options;
    options.hidden = true;
    options.vsync = false;
    if (!window.Open(engine, options)) return 1;
    if (!engine.LoadSceneNow(scene)) return 1;
    app::SceneBots::RegisterAll();
    std::string botScene;
    std::unique_ptr<app::SceneBot> bot;
    const int last = *wanted.rbegin();
    for (int frame = 1; frame <= last; ++frame) {
        PointerFrame pointer;
        window.PollFrame(engine, pointer);
        const std::string now = engine.activeScene() ? engine.activeScene()->name() : "";
        if (now != botScene) {
            botScene = now;
            bot = app::SceneBots::Make(now, 1);
        }
        if (bot) {
            pointer = bot->Next(engine);
            if (std::string line = bot->Progress(); !line.empty())
                std::fprintf(stderr, "frame %d: %s\n", frame, line.c_str());
        }
        engine.Step(1.f / 60.f, pointer);
        window.Render(engine);
        if (wanted.count(frame)) {
            std::string path = prefix + "_" + std::to_string(frame) + ".png";
            if (!window.SaveScreenshot(path)) return 1;
        }
    }
    return 0;
}
