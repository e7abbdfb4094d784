// The game's command line and run loop.
#include "app/App.h"

#include <cstdio>

#include "engine/Engine.h"

namespace suds::app {

int Main(int, char**) {
    Engine engine;
    engine.scenes.Register("Boot", [](Scene&) { GameObject::Create("Boot"); });
    engine.LoadSceneNow("Boot");
    for (int i = 0; i < 600; ++i) engine.Step(1.f / 60.f);
    std::printf("ok\n");
    return 0;
}

}  // namespace suds::app
