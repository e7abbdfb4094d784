// Soap bar recipes: the shipped file, refused files, the templates they build and the workshop scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "cleaning/SoapBarGenerator.h"
#include "cleaning/SoapController.h"
#include "content/Scenes.h"
#include "content/SoapRecipes.h"
#include "content/SoapWorkshop.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "testkit/SceneFixture.h"

using namespace suds;
using content::SoapRecipe;
using content::SoapRecipes;

namespace {

// Follows soap recipes from JSON text to the bars built from them and on to the workshop scene
// that shows them. Parser tests work on text in memory, while loader tests write real files to a
// temporary directory that is removed after each test. The builder tests count layers and pieces
// in the transform tree, and compare the total with a bar broken straight from the same recipe.
// Refusals are read from the returned error or from the log.
class SoapRecipesTest : public test::SceneFixture {
protected:
    // The process id in the directory name keeps test processes running at the same time out of
    // each other's files. The directory is made on demand; the file itself is not, so a path never
    // written to stands for a missing file.
    std::filesystem::path File(const std::string& name) {
        auto dir = std::filesystem::temp_directory_path() / ("suds_soaps_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    void Write(const std::filesystem::path& p, const std::string& text) {
        // Binary mode writes the text byte for byte, which the size limit test relies on. The
        // unnamed stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(p, std::ios::binary) << text;
    }
    void TearDown() override {
        // File is called here only for its directory, which it creates if the test never did, so
        // there is always something to remove.
        std::filesystem::remove_all(File("x").parent_path());
        SceneFixture::TearDown();
    }
    // The raw pieces the recipe's shape leaves, counted by the generator's own breaking.
    static int RawPieces(const SoapRecipe& r) {
        GameObject* raw = SoapBarGenerator::BreakBar(r.ToBarRecipe());
        const int n = raw->transform()->childCount();
        // Destroyed at once, after the count is taken, so the extra bar doesn't linger in the
        // scene.
        DestroyImmediate(raw);
        return n;
    }
};

// Wraps extra fields in an otherwise valid one-soap file. They are appended straight after
// innerColors, so they must begin with a comma; an empty string leaves a file that is accepted as
// it is.
std::string OneSoap(const std::string& fields) {
    return R"({"soaps": [{"name": "A", "outerColor": [1, 1, 1], "innerColors": [[0.5, 0.5, 0.5]])" + fields +
           "}]}";
}

TEST_F(SoapRecipesTest, EveryShippedRecipeBuildsATemplateWithItsLayersAndPieces) {
    const auto recipes = SoapRecipes::Load(SoapRecipes::DefaultPath());
    ASSERT_GE(recipes.size(), 4u);
    // A set keeps each shape once, so its size counts the different shapes however many recipes
    // share one.
    std::set<SoapBarRecipe::Shape> shapes;
    for (const auto& r : recipes) shapes.insert(r.shape);
    EXPECT_EQ(3u, shapes.size()) << "every shape is shipped";

    GameObject* holder = GameObject::Create("SoapTemplates");
    const auto templates = content::BuildSoapTemplates(recipes, holder);
    EXPECT_FALSE(holder->activeSelf()) << "templates stay out of play";
    ASSERT_EQ(recipes.size(), templates.size());
    for (const SoapRecipe& r : recipes) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(templates.count(r.name));
        Transform* bar = templates.at(r.name)->transform();
        EXPECT_EQ(holder->transform(), bar->parent());
        EXPECT_TRUE(bar->gameObject()->GetComponent<SoapController>());
        // A recipe with splitCount 4 gives five children: layers at 0 to 3 and the leftover group
        // at 4. The loop and the lookups below rely on that order.
        ASSERT_EQ(r.splitCount + 1, bar->childCount()) << "the layers, then the \"Soap\" group";
        const int per = r.pieceCount;
        int pieces = 0;
        for (int i = 0; i < r.splitCount; ++i) {
            Transform* layer = bar->GetChild(i);
            EXPECT_EQ("Soap_" + std::to_string(i), layer->gameObject()->name());
            ASSERT_EQ(per, layer->childCount());
            pieces += layer->childCount();
            auto* renderer = layer->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
            ASSERT_TRUE(renderer);
            const auto materials = renderer->sharedMaterials();
            ASSERT_FALSE(materials.empty());
            // There may be fewer colours than layers, and only layers with a colour of their own
            // are compared: two colours and four layers check layers 0 and 1. The inner colour is
            // expected on the piece's last material.
            if (static_cast<size_t>(i) < r.innerColors.size()) {
                EXPECT_EQ(r.innerColors[static_cast<size_t>(i)], materials.back()->color) << "layer " << i;
            }
        }
        EXPECT_EQ("Soap", bar->GetChild(r.splitCount)->gameObject()->name());
        pieces += bar->GetChild(r.splitCount)->childCount();
        // Pieces in the layers plus those left in the group must equal the raw count. If a bar
        // broke into 30 pieces and had 4 layers of 6, the group would have to hold the other 6.
        EXPECT_EQ(RawPieces(r), pieces) << "no piece is lost";
    }
}

// The position in a syntax error counts from 1: the unfinished text is 10 characters long, so the
// error is at column 11, just past its end. The bar of 2 x 1 x 1 has each field in range and fails
// only as a whole, since 2 layers of 2 need 4 pieces and it has 2.
TEST_F(SoapRecipesTest, BadFilesAreRefusedNamingTheFieldAndWhatWasExpected) {
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"[1]", "soaps.json: (the file): expected a JSON object"},
        {R"({"soaps": )", "soaps.json: line 1, column 11: not valid JSON"},
        {"{}", "soaps.json: soaps: expected a value (the field is missing)"},
        {R"({"soaps": []})", "soaps.json: soaps: expected a list of 1 to 64 soap bars"},
        {R"({"soaps": [3]})", "soaps.json: soaps[0]: expected an object"},
        {R"({"soaps": [{"outerColor": [1, 1, 1], "innerColors": [[1, 1, 1]]}]})",
         "soaps[0].name: expected a value (the field is missing)"},
        {OneSoap(R"(, "shape": "Round")"), "soaps[0].shape: expected \"Block\", \"Rounded\" or \"Stepped\""},
        {OneSoap(R"(, "countX": 100000000)"), "soaps[0].countX: expected a whole number from 1 to 16"},
        {OneSoap(R"(, "countY": 2.5)"), "soaps[0].countY: expected a whole number from 1 to 16"},
        {OneSoap(R"(, "splitCount": 0)"), "soaps[0].splitCount: expected a whole number from 1 to 64"},
        {OneSoap(R"(, "pieceCount": -1)"), "soaps[0].pieceCount: expected a whole number from 0 to 4096"},
        {OneSoap(R"(, "size": [1, 0, 1])"), "soaps[0].size[1]: expected a number from 0.05 to 20"},
        {OneSoap(R"(, "size": [1, 1])"), "soaps[0].size: expected a list of 3 numbers"},
        {R"({"soaps": [{"name": "A", "outerColor": [1, 2, 1], "innerColors": [[1, 1, 1]]}]})",
         "soaps[0].outerColor[1]: expected a number from 0 to 1"},
        {R"({"soaps": [{"name": "A", "outerColor": [1, 1, 1], "innerColors": []}]})",
         "soaps[0].innerColors: expected a list of 1 to 64 colours"},
        {R"({"soaps": [{"name": "A", "outerColor": [1, 1, 1], "innerColors": [[1, 1, 1], "red"]}]})",
         "soaps[0].innerColors[1]: expected a list of 3 numbers"},
        {OneSoap(R"(, "countX": 2, "countY": 1, "countZ": 1, "splitCount": 2, "pieceCount": 2)"),
         "soaps[0]: expected a bar the pieces can make (splitCount x pieceCount (2 x 2) exceeds the 2 "
         "pieces)"},
        {R"({"soaps": [{"name": "A", "outerColor": [1, 1, 1], "innerColors": [[1, 1, 1]]},
                       {"name": "A", "outerColor": [1, 1, 1], "innerColors": [[1, 1, 1]]}]})",
         "soaps[1].name: expected a name no recipe before it uses"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SoapRecipes::Parse(c.text, "soaps.json", &error).has_value()) << c.text;
        // Searches anywhere in the error, because many of the expected texts leave out the leading
        // file name.
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.text << "\ngot: " << error;
    }
}

TEST_F(SoapRecipesTest, AMissingOrOversizedFileIsLoggedAndGivesNoRecipes) {
    EXPECT_TRUE(SoapRecipes::Load(File("missing.json").string()).empty());
    EXPECT_TRUE(Logged("missing.json couldn't be read"));

    const auto big = File("big.json");
    // A valid recipe followed by as many spaces as the limit allows bytes, so the file is over by
    // the length of the recipe. The padding is harmless JSON whitespace, which leaves size as the
    // only reason to refuse it.
    Write(big, OneSoap("") + std::string(SoapRecipes::kMaxFileBytes, ' '));
    EXPECT_TRUE(SoapRecipes::Load(big.string()).empty());
    EXPECT_TRUE(Logged("big.json: the file is larger than 1 MB"));

    const auto bad = File("bad.json");
    Write(bad, OneSoap(R"(, "countZ": 0)"));
    EXPECT_TRUE(SoapRecipes::Load(bad.string()).empty());
    // A file that can be read but not accepted is logged with its full path in front of the
    // parser's message.
    EXPECT_TRUE(Logged(bad.string() + ": soaps[0].countZ: expected a whole number from 1 to 16"));
}

TEST_F(SoapRecipesTest, TheRunReadsItsRecipesOnce) {
    const auto path = File("run.json");
    Write(path, OneSoap(""));
    content::RunSoapRecipes run(path.string());
    ASSERT_EQ(1u, run.Get().size());
    // The file now holds two other recipes. Still getting the single "A" shows that Get returns
    // what was read before and doesn't go back to the disk.
    Write(path, R"({"soaps": [{"name": "B", "outerColor": [1, 1, 1], "innerColors": [[1, 1, 1]]},
                              {"name": "C", "outerColor": [1, 1, 1], "innerColors": [[1, 1, 1]]}]})");
    ASSERT_EQ(1u, run.Get().size());
    EXPECT_EQ("A", run.Get()[0].name);
}

TEST_F(SoapRecipesTest, ARecipeThatCannotBeMadeOrIsNamedTwiceIsSkipped) {
    SoapRecipe good;
    good.name = "Good";
    good.innerColors = {Color{1, 0, 0}};
    SoapRecipe tooMany = good;
    tooMany.name = "TooMany";
    tooMany.countX = 1;
    tooMany.splitCount = 9;
    // Nine layers of nine need 81 pieces, more than this bar, one piece wide, breaks into.
    tooMany.pieceCount = 9;
    SoapRecipe twice = good;
    twice.countX = 2;

    GameObject* holder = GameObject::Create("SoapTemplates");
    const auto templates = content::BuildSoapTemplates({good, tooMany, twice}, holder);
    ASSERT_EQ(1u, templates.size());
    // The one taken off is the leftover "Soap" group, which leaves the four layers.
    EXPECT_EQ(4, templates.at("Good")->transform()->childCount() - 1) << "the first \"Good\" is the one kept";
    // Counts the holder's children as well as the map, so a skipped recipe can't leave a
    // half-built bar behind.
    EXPECT_EQ(1, holder->transform()->childCount());
    EXPECT_TRUE(Logged("soap \"TooMany\" is skipped"));
    EXPECT_TRUE(Logged("soap \"Good\" is named twice"));

    // Without a holder even a good recipe yields an empty map and a log line, not a crash.
    EXPECT_TRUE(content::BuildSoapTemplates({good}, nullptr).empty());
    EXPECT_TRUE(Logged("no holder"));
}

TEST_F(SoapRecipesTest, TheWorkshopShowsEveryRecipeWithItsNameInView) {
    content::RegisterScenes(*engine);
    ASSERT_TRUE(engine->LoadSceneNow(content::kSoapWorkshopScene));
    Frames(2);
    const auto recipes = SoapRecipes::Load(SoapRecipes::DefaultPath());
    GameObject* row = GameObject::Find("Soaps");
    ASSERT_TRUE(row);
    // One column per recipe, in the file's order, which lets the loop below pair them by index.
    ASSERT_EQ(static_cast<int>(recipes.size()), row->transform()->childCount());
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    const Screen& screen = GetScreen();
    std::vector<Vec2> shownAt;
    for (size_t i = 0; i < recipes.size(); ++i) {
        SCOPED_TRACE(recipes[i].name);
        Transform* column = row->transform()->GetChild(static_cast<int>(i));
        EXPECT_EQ(recipes[i].name, column->gameObject()->name());
        Transform* name = column->Find("Name");
        ASSERT_TRUE(name);
        auto* label = name->gameObject()->GetComponent<TextLabel>();
        ASSERT_TRUE(label);
        EXPECT_EQ(recipes[i].name, label->text);
        for (const char* part : {"Whole", "Apart", "Name"}) {
            Transform* t = column->Find(part);
            ASSERT_TRUE(t) << part;
            const Vec3 p = camera->WorldToScreenPoint(t->position());
            // A positive z means in front of the camera. It is checked along with x and y because
            // a point behind the camera can still project to a place within the screen.
            EXPECT_GT(p.z, 0) << part;
            EXPECT_GT(p.x, 0) << part;
            EXPECT_LT(p.x, static_cast<float>(screen.width)) << part;
            EXPECT_GT(p.y, 0) << part;
            EXPECT_LT(p.y, static_cast<float>(screen.height)) << part;
        }
        const Vec3 at = camera->WorldToScreenPoint(column->Find("Whole")->position());
        // Compared with every earlier bar, not just its neighbour, so the 60 pixel gap holds for
        // all pairs by the end of the loop.
        for (const Vec2& other : shownAt)
            EXPECT_GT(glm::distance(other, Vec2(at.x, at.y)), 60.f) << "each bar has room of its own";
        shownAt.emplace_back(at.x, at.y);
        EXPECT_FALSE(column->Find("Whole")->gameObject()->GetComponent<SoapController>())
            << "a copy for show";
    }
    EXPECT_FALSE(Logged("not under an uncut block"));
}

TEST_F(SoapRecipesTest, AWorkshopWithNoBarsSaysSoAndStillHasACamera) {
    // Calls the builder directly with an empty list, so the result doesn't depend on the shipped
    // recipes.
    LoadScene("Empty Workshop", [](Scene&) { content::BuildSoapWorkshop({}); });
    Frames(2);
    EXPECT_TRUE(Camera::main());
    EXPECT_TRUE(GameObject::Find("NoSoaps"));
    // The row is left out altogether, not created empty, and "NoSoaps" takes its place.
    EXPECT_FALSE(GameObject::Find("Soaps"));
}

}  // namespace
