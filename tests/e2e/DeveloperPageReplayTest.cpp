// The developer page end to end: an edit session recorded in the real window replays headless in the
// game binary to the same scene, and the page exists only with the developer option.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "app/SceneDigest.h"
#include "app/desktop/DesktopEvents.h"
#include "app/desktop/DesktopWindow.h"
#include "content/Scenes.h"
#include "content/VariablesLoader.h"
#include "core/Data.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "platform/SqlitePrefs.h"
#include "testkit/SceneFixture.h"
#include "ui/ButtonData.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"
#include "ui/StartPanel.h"
#include "ui/VariableManager.h"
#include "ui/VariablesData.h"

extern char** environ;

// Leaks inside system libraries that a real window cannot avoid: D-Bus, which SDL's X11 driver
// starts and never shuts down, and Xlib's per-window allocations that SDL never frees.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\n";
}

// This program only drives the game binary (which runs with every sanitizer check) and one window;
// the leak check at its own exit has crashed in the sanitizer's tracer while the window's driver
// threads wound down, so it is left to the unit tests and to the binary itself.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace suds::app {
namespace {

namespace ev = desktop_events;

std::string GameBinary() {
    if (const char* over = std::getenv("SUDS_E2E_BINARY"); over && *over) return over;
    return SUDS_BINARY;
}

struct Process {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the game binary with `args`, headless, and collects what it printed.
Process RunGame(const std::filesystem::path& dir, std::vector<std::string> args) {
    args.insert(args.begin(), GameBinary());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outPath = (dir / "stdout.txt").string();
    const std::string errPath = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Process p;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return p;
    int status = 0;
    waitpid(pid, &status, 0);
    p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    p.out = slurp(outPath);
    p.err = slurp(errPath);
    return p;
}

std::string DigestOf(const Process& p) {
    const size_t at = p.out.find("digest: ");
    return at == std::string::npos ? "" : p.out.substr(at + 8, 16);
}

// A fresh engine with the game's scenes, as the binary builds them.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DeveloperPageTest : public suds::test::SceneFixture {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("suds_devpage_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void LoadShowcase(bool developer) {
        content::SceneOptions options;
        options.developerPage = developer;
        content::RegisterScenes(*engine, options);
        engine->screen.SetSize(header.width, header.height);
        engine->random.Seed(header.seed);
        ASSERT_TRUE(engine->LoadSceneNow(header.scene));
    }

    // The middle of a drawn element, in screen pixels.
    static Vec2 CentreOf(const Component* target) {
        Rect r = target->GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    ReplayHeader header{1, content::kUiShowcaseScene, 540, 960, true};
    std::filesystem::path dir;
};

// One step of the session: what happens to the window before the frame, and how many frames follow.
struct Step {
    std::function<void()> before;
    int frames;
};

TEST_F(DeveloperPageTest, AnEditSessionRecordedInTheWindowReplaysHeadlessToTheSameScene) {
    // Without a display, SDL's offscreen driver gives the same window and the same events.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The edit session needs no sound; a sound device's threads only make the process's exit fragile.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    DesktopWindow window;
    DesktopOptions desktop;
    desktop.hidden = true;
    desktop.vsync = false;
    ASSERT_TRUE(window.Open(*engine, desktop));
    LoadShowcase(true);

    const std::string rec = (dir / "edit.rec").string();
    ReplayWriter recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(rec, header, error)) << error;

    // The frame loop of a windowed run: events in, the frame recorded, then simulated and drawn.
    ScreenSize lastSize{header.width, header.height};
    bool lastPaused = false;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ReplayFrame frame;
            frame.dt = kFrame;
            ASSERT_TRUE(window.PollFrame(*engine, frame.pointer));
            frame.text = engine->input.textTyped;
            frame.backspaces = engine->input.backspaces;
            frame.enter = engine->input.enterPressed;
            frame.escape = engine->input.escapePressed;
            const ScreenSize size{engine->screen.width, engine->screen.height};
            if (size != lastSize) frame.screenSize = size;
            lastSize = size;
            if (engine->applicationPaused() != lastPaused) frame.paused = engine->applicationPaused();
            lastPaused = engine->applicationPaused();
            recorder.Write(frame);
            engine->Step(frame.dt, frame.pointer);
            window.Render(*engine);
        }
    };
    auto click = [&](Component* target) {
        ASSERT_NE(target, nullptr);
        const Vec2 p = CentreOf(target);
        ev::MouseButton(window, p.x, p.y, true);
        frames(2);
        ev::MouseButton(window, p.x, p.y, false);
        frames(3);
    };

    frames(5);
    auto* start = PanelManager::GetPanel<StartPanel>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->developerPage->gameObject()->activeInHierarchy()) << "the DEV button is shown";
    click(start->developerPage.Get());
    auto* page = start->variableManager->GetComponent<VariableManager>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->gameObject()->activeSelf());

    // Every asset of the shipped data file is on the list, whatever the file holds.
    std::vector<std::string> listed, shipped;
    Transform* list = page->content->transform();
    for (int i = 0; i < list->childCount(); ++i)
        listed.push_back(list->GetChild(i)->GetComponentInChildren<TextLabel>()->text);
    for (const auto& a : VariablesData::EditableAssets(VariablesLoader::LoadDefault()))
        shipped.push_back(a->name);
    EXPECT_EQ(listed, shipped);
    EXPECT_GE(listed.size(), 16u);

    // The showcase has no runner, so its player's speed moves nothing: the session currency, which
    // the gameplay counter shows and a won level adds to the money, stands in for it.
    Button* asset = nullptr;
    for (int i = 0; i < list->childCount(); ++i)
        if (auto* d = list->GetChild(i)->GetComponent<ButtonData>();
            d && d->currentObject->name == "sessionCurrency")
            asset = d->button.Get();
    click(asset);
    SetVariables* form = page->setVaraible.Get();
    ASSERT_TRUE(form->gameObject()->activeSelf());
    ASSERT_EQ(form->inputFields.size(), 2u);
    auto* value = form->inputFields[1]->transform()->GetChild(0)->GetComponent<InputField>();
    click(value);
    ASSERT_TRUE(value->isFocused());
    ev::Key(ScriptedKey::Backspace);
    frames(1);
    ev::Text("500");
    frames(2);
    ASSERT_EQ(value->text(), "500");
    click(form->transform()->Find("Save")->GetComponent<Button>());
    ASSERT_FALSE(form->gameObject()->activeSelf());
    click(page->transform()->Find("StartGame")->GetComponent<Button>());
    ASSERT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    EXPECT_EQ(PanelManager::GetPanel<GamePlayPanel>()->collectableText->text, "500");
    click(GameObject::Find("WinButton")->GetComponent<Button>());
    frames(90);
    ASSERT_TRUE(PanelManager::IsPanelActive<LevelCompletedPanel>());
    EXPECT_EQ(engine->prefs().GetFloat(Data::TotalCurrency), 500);
    const std::string recorded = FormatDigest(SceneDigest(*engine));
    ASSERT_TRUE(recorder.Close(error)) << error;

    const std::string log = (dir / "replay.log").string();
    const std::string prefs = (dir / "replay.db").string();
    // The recording says it was made with the developer page: the replay offers it without the option.
    Process replayed = RunGame(dir, {"--replay", rec, "--digest", "--log", log, "--prefs", prefs});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(DigestOf(replayed), recorded);
    std::ifstream logFile(log);
    std::stringstream logText;
    logText << logFile.rdbuf();
    EXPECT_NE(logText.str().find("SetVariables: sessionCurrency \"Value\" 0 -> 500"), std::string::npos)
        << logText.str();
    auto saved = platform::SqlitePrefs::Open(prefs);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetFloat(Data::TotalCurrency, -1), 500) << "the won level counted the edited amount";

    // Without the page the same input meets no page, and the run ends elsewhere.
    std::string withPage = ReadText(rec);
    const std::string mark = " developer=1";
    ASSERT_NE(withPage.find(mark), std::string::npos);
    withPage.erase(withPage.find(mark), mark.size());
    const std::string plainRec = (dir / "plain.rec").string();
    std::ofstream(plainRec) << withPage;
    Process plain = RunGame(dir, {"--replay", plainRec, "--digest"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_NE(DigestOf(plain), recorded);
}

TEST_F(DeveloperPageTest, WithoutTheOptionThereIsNoButtonAndNoPage) {
    LoadShowcase(false);
    Frames(2);
    auto* start = PanelManager::GetPanel<StartPanel>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->gameObject()->activeSelf());
    EXPECT_FALSE(start->developerPage->gameObject()->activeSelf());
    EXPECT_FALSE(start->variableManager);
    EXPECT_EQ(GameObject::Find("VariableManager"), nullptr);
}

}  // namespace
}  // namespace suds::app
