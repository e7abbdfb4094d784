// The developer page: the list of assets, the form's rows per class, saving, clearing and the page buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelsFixture.h"
#include "core/Data.h"
#include "core/RunnerGameController.h"
#include "core/VariableStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonData.h"
#include "ui/ListLayout.h"
#include "ui/SetVariables.h"
#include "ui/VariableManager.h"
#include "ui/VariablesData.h"

using namespace suds;

namespace {

using Content = InputField::ContentType;
using test::MakeButton;
using test::MakeFullRect;
using test::MakeLabel;
using test::MakeRect;

// Not one of the editable classes, though it derives from one: icons and rows go by exact class.
class TunedFloat : public FloatVariable {
public:
    using FloatVariable::FloatVariable;
};

// The panel set of the fixture with a developer page on its start panel: the page and the form
// fill the canvas, the form drawn over the page.
class DeveloperPageTest : public test::PanelsFixture {
protected:
    // Fills the store with one asset of each editable class, with differing ids so that a row
    // showing the wrong asset stands out. This runs before the scene is built, so a test can still
    // change startMoney, the panel flags or the store, and BuildWithPage works with what it finds
    // then.
    DeveloperPageTest() {
        auto speed = std::make_shared<FloatVariable>("playerSpeed");
        speed->Id = 5;
        speed->Value = 4;
        store.floats["playerSpeed"] = speed;
        auto count = std::make_shared<IntVariable>("retries");
        count->Id = 11;
        count->Value = 42;
        store.ints["retries"] = count;
        auto flag = std::make_shared<BoolVariable>("showHints");
        flag->Id = 9;
        flag->Value = true;
        store.bools["showHints"] = flag;
        auto text = std::make_shared<StringVariable>("studio");
        text->Id = 12;
        text->Value = "wombix games";
        store.strings["studio"] = text;
        auto limits = std::make_shared<ClampVariable>("platformLimits");
        limits->Id = 20;
        limits->MaxValue = 2.2f;
        limits->MinValue = -2.2f;
        store.clamps["platformLimits"] = limits;
        auto floats = std::make_shared<FloatListVariable>("bandSpeeds");
        floats->Id = 8;
        floats->Value = {0.5f, 2};
        store.floatLists["bandSpeeds"] = floats;
        auto ints = std::make_shared<IntListVariable>("gateAmounts");
        ints->Id = 7;
        ints->Value = {3, -1, 20};
        store.intLists["gateAmounts"] = ints;
        // The three numbers are the initial price, the increase per level and the increase of that
        // increase, as the form's rows show them further down.
        auto upgrade = MakeUpgrade("CutRate", 50, 30, 5);
        upgrade->valueIncreasePerLevel = 0.1f;
        store.upgrades.push_back(upgrade);
        // The same upgrade object backs a real button on the start panel, so an edit made through
        // the form reaches the data that button reads.
        buttons = {{upgrade, Panel::startPanel}};
    }

    // Builds the scene, adds the page and shows its button.
    void BuildWithPage() {
        // The start panel has to exist first, since the page, the form and the templates all hang
        // under it.
        Build();
        Transform* t = start->transform();
        GameObject* templates = GameObject::Create("Templates", t);
        // The prefabs sit under an inactive holder, so the originals are neither drawn nor tapped;
        // only copies placed elsewhere show up.
        templates->SetActive(false);

        RectTransform* pageRect = MakeFullRect("Page", t);
        page = pageRect->gameObject();
        page->AddComponent<Image>();
        page->SetActive(false);
        RectTransform* list = MakeRect("List", pageRect->transform(), {0, 100}, {500, 600});
        list->gameObject()->AddComponent<ListLayout>()->columns = 2;

        // Added after the page under the same parent, which puts the form on top when both are
        // open.
        RectTransform* formRect = MakeFullRect("Form", t);
        formRect->gameObject()->AddComponent<Image>();
        formRect->gameObject()->SetActive(false);
        form = formRect->gameObject()->AddComponent<SetVariables>();
        form->nameText = MakeLabel("Name", formRect->transform());
        RectTransform* rows = MakeRect("Rows", formRect->transform(), {0, 0}, {500, 300});
        auto* rowLayout = rows->gameObject()->AddComponent<ListLayout>();
        rowLayout->cellHeight = 60;
        form->content = rows->transform();
        form->inputAreaPrefab = RowTemplate(templates->transform());
        saveButton = MakeButton("Save", formRect->transform(), {270, 120});
        saveButton->onClick.AddListener(form, &SetVariables::SaveVariables);

        data = page->AddComponent<VariablesData>();
        // The asset list is taken here, so an asset that a test adds to the store must be there
        // before BuildWithPage. Values may change later, because the list and the store refer to
        // the same objects.
        data->Variables = VariablesData::EditableAssets(store);
        manager = page->AddComponent<VariableManager>();
        manager->variablesData = data;
        manager->upgradePanel = upgradePanel;
        manager->content = list->gameObject();
        manager->setVaraible = form;
        manager->buttonPrefab = ListButtonTemplate(templates->transform());
        // A different picture for each class lets the list test tell which class an icon was
        // chosen for.
        manager->intListIcon = "lock";
        manager->floatListIcon = "progress_bar";
        manager->boolIcon = "check";
        manager->clampIcon = "arrow";
        manager->floatIcon = "circle";
        manager->integerIcon = "plus";
        manager->stringIcon = "rounded";
        manager->upgradeIcon = "star";

        // The start panel was built without a page, so it gets the page and the flag first and is
        // then told by hand to take them into account.
        start->variableManager = page;
        start->activateDeveloperPage = true;
        start->AdjustDeveloperPage();
        Frames(1);
    }

    // Builds the prefab for one list button. The icon has to stay the second child, after the
    // label, because the list test reads it with GetChild(1).
    static GameObject* ListButtonTemplate(Transform* holder) {
        Button* b = MakeButton("VariableButton", holder, kCentre, {200, 40});
        MakeLabel("Name", b->transform());
        auto* icon = MakeRect("Icon", b->transform(), {0, 0}, {30, 30})->gameObject()->AddComponent<Image>();
        // Keeps the icon out of pointer hits, so a tap on it is left to the button.
        icon->raycastTarget = false;
        b->gameObject()->AddComponent<ButtonData>();
        return b->gameObject();
    }

    // Builds the prefab for one form row. The field must stay child 0 and the label child 1:
    // Field() and Label() reach into the copied rows by these positions.
    static GameObject* RowTemplate(Transform* holder) {
        RectTransform* row = MakeRect("InputRow", holder, {0, 0}, {500, 60});
        RectTransform* fieldRect = MakeRect("Field", row->transform(), {100, 0}, {280, 50});
        fieldRect->gameObject()->AddComponent<Image>();
        auto* field = fieldRect->gameObject()->AddComponent<InputField>();
        field->textLabel = MakeLabel("Text", fieldRect->transform());
        MakeRect("Label", row->transform(), {-170, 0}, {140, 50})->gameObject()->AddComponent<TextLabel>();
        return row->gameObject();
    }

    void OpenPage() {
        Tap(kDeveloper);
        Frames(2);
        // A failed ASSERT in a helper ends only the helper, not the test that called it, so the
        // calling test would go on with a closed page.
        ASSERT_TRUE(page->activeSelf());
    }

    // The list button of the named asset.
    Button* ListButton(const std::string& name) {
        Transform* list = manager->content->transform();
        for (int i = 0; i < list->childCount(); ++i) {
            auto* d = list->GetChild(i)->GetComponent<ButtonData>();
            // Children without data or without an asset are skipped. A name that is not in the
            // list ends in null, which Edit reports as a failure.
            if (d && d->currentObject && d->currentObject->name == name) return d->button.Get();
        }
        return nullptr;
    }
    // Opens the form on the named asset the way a press on its list button does.
    void Edit(const std::string& name) {
        Button* b = ListButton(name);
        ASSERT_NE(b, nullptr) << name;
        // Calls Click directly instead of tapping, so a list button covered by the open form can
        // still be pressed.
        b->Click();
        ASSERT_TRUE(form->gameObject()->activeSelf());
    }

    // inputFields holds whole rows, not the fields themselves, so the field is fetched from its
    // place in the row. at() throws for a row that does not exist instead of reading past the end.
    InputField* Field(size_t row) {
        return form->inputFields.at(row)->transform()->GetChild(0)->GetComponent<InputField>();
    }
    TextLabel* Label(size_t row) {
        return form->inputFields.at(row)->transform()->GetChild(1)->GetComponent<TextLabel>();
    }
    // Types into every row: an empty entry leaves the row empty.
    void Fill(const std::vector<std::string>& texts) {
        // Asks for exactly one text per row, so a class that gains or loses a row fails here
        // rather than having values typed into the wrong fields.
        ASSERT_EQ(texts.size(), form->inputFields.size());
        for (size_t i = 0; i < texts.size(); ++i) Field(i)->SetText(texts[i]);
    }
    void EmptyAll() { Fill(std::vector<std::string>(form->inputFields.size(), "")); }
    // Counts active rows only, because replaced rows are switched off at once but remain children
    // of the content until the frame ends.
    int ActiveRowsUnderContent() const {
        int n = 0;
        for (int i = 0; i < form->content->childCount(); ++i)
            n += form->content->GetChild(i)->gameObject()->activeSelf();
        return n;
    }
    // Taps the middle of the target through the scripted pointer. The target must have been laid
    // out by an earlier frame, or the rectangle read here is not where it will be.
    void TapOn(Component* target) {
        Rect r = target->GetComponent<RectTransform>()->ScreenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }

    // A level of the build: a game controller on the fixture's upgrades and starting money.
    void BuildLevel() {
        auto* gc = GameObject::Create("GameController")->AddComponent<RunnerGameController>();
        gc->Upgrades = store.upgrades;
        // A new variable for each level, holding startMoney; the restart test expects this amount
        // in the preferences once the wiped store is filled again.
        auto total = std::make_shared<FloatVariable>("totalCurrency");
        total->Value = startMoney;
        gc->totalCurrency = total;
    }

    VariableStore store;
    // These stay null until BuildWithPage sets them, and they point at objects of the scene it
    // builds, so they must not be used after another scene has replaced it.
    GameObject* page = nullptr;
    VariablesData* data = nullptr;
    VariableManager* manager = nullptr;
    SetVariables* form = nullptr;
    Button* saveButton = nullptr;
};

TEST_F(DeveloperPageTest, ThePageListsEveryEditableAssetOnceWithTheIconOfItsExactClass) {
    // Both go in before BuildWithPage takes the list. The derived float must be listed but get no
    // icon, while the material must not be listed at all.
    store.floats["tuned"] = std::make_shared<TunedFloat>("tuned");
    store.materials["unused"] = std::make_shared<Materials>("unused");
    BuildWithPage();
    EXPECT_EQ(manager->content->transform()->childCount(), 0) << "nothing is built before the first opening";
    OpenPage();

    // The order is part of the check, since case i is compared with child i: floats first, then
    // ints, bools, strings, clamps, float lists, int lists and upgrades.
    struct Case {
        std::string name, icon;
    } cases[] = {{"playerSpeed", "circle"},      {"tuned", ""},           {"retries", "plus"},
                 {"showHints", "check"},         {"studio", "rounded"},   {"platformLimits", "arrow"},
                 {"bandSpeeds", "progress_bar"}, {"gateAmounts", "lock"}, {"CutRate", "star"}};
    Transform* list = manager->content->transform();
    // Stops the test on a mismatch, because the loop below uses the child number as an index into
    // cases.
    ASSERT_EQ(list->childCount(), static_cast<int>(std::size(cases))) << "Materials are not editable";
    for (int i = 0; i < list->childCount(); ++i) {
        Transform* b = list->GetChild(i);
        const Case& c = cases[i];
        EXPECT_EQ(b->GetComponentInChildren<TextLabel>()->text, c.name) << i;
        EXPECT_EQ(b->GetChild(1)->GetComponent<Image>()->pictureId, c.icon) << c.name;
        EXPECT_EQ(b->GetComponent<ButtonData>()->SetVariables.Get(), form);
    }
    // Two columns: the second button beside the first, the third under it.
    Rect first = list->GetChild(0)->GetComponent<RectTransform>()->ScreenRect();
    Rect second = list->GetChild(1)->GetComponent<RectTransform>()->ScreenRect();
    Rect third = list->GetChild(2)->GetComponent<RectTransform>()->ScreenRect();
    // The one pixel of slack lets the two columns touch exactly.
    EXPECT_GT(second.x, first.x + first.width - 1);
    EXPECT_FLOAT_EQ(second.y, first.y);
    // Screen y grows upwards, so a button further down has the smaller y.
    EXPECT_LT(third.y, first.y);

    // Leaving and opening again keeps the same list.
    manager->Back();
    EXPECT_FALSE(page->activeSelf());
    OpenPage();
    // The count would be 18 instead of 9 if a second opening added the buttons again.
    EXPECT_EQ(list->childCount(), static_cast<int>(std::size(cases)));
}

TEST_F(DeveloperPageTest, ThePageAndTheFormMoveUpWhenTheUpgradeButtonsShareTheStartPanel) {
    // Having startPanel among the flags puts the upgrade buttons on the page's own panel, the case
    // in which the page has to make room. The next test leaves that flag out.
    upgradePanelFlags = Panel::startPanel | Panel::gamePlayPanel;
    BuildWithPage();
    EXPECT_EQ(page->transform()->localPosition(), Vec3(0, 0, 0)) << "moved when first opened";
    OpenPage();
    EXPECT_EQ(page->transform()->localPosition(), Vec3(0, 250, 0));
    // The form moves by the same 250 as the page, so it still covers it.
    EXPECT_EQ(form->transform()->localPosition(), Vec3(0, 250, 0));
}

TEST_F(DeveloperPageTest, ThePageStaysWhereItIsWhenTheUpgradeButtonsAreElsewhere) {
    upgradePanelFlags = Panel::gamePlayPanel;
    BuildWithPage();
    OpenPage();
    EXPECT_EQ(page->transform()->localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(form->transform()->localPosition(), Vec3(0, 0, 0));
}

TEST_F(DeveloperPageTest, EachClassGetsItsRowsWithLabelsKindsAndCurrentValues) {
    BuildWithPage();
    OpenPage();
    struct Row {
        std::string label;
        Content kind;
        std::string text, placeholder;
    };
    const Content I = Content::IntegerNumber, D = Content::DecimalNumber, T = Content::Standard;
    // The bool is the one class here whose value row opens empty, with a placeholder in place of
    // the current value. Lists get one row per element, numbered from 0, after the ID row.
    struct Case {
        std::string asset;
        std::vector<Row> rows;
    } cases[] = {
        {"gateAmounts",
         {{"ID", I, "7", ""}, {"Value 0", I, "3", ""}, {"Value 1", I, "-1", ""}, {"Value 2", I, "20", ""}}},
        {"bandSpeeds", {{"ID", I, "8", ""}, {"Value 0", D, "0.5", ""}, {"Value 1", D, "2", ""}}},
        {"showHints", {{"ID", I, "9", ""}, {"Value", I, "", "0 or 1"}}},
        {"platformLimits", {{"ID", I, "20", ""}, {"Max Value", D, "2.2", ""}, {"Min Value", D, "-2.2", ""}}},
        {"playerSpeed", {{"ID", I, "5", ""}, {"Value", D, "4", ""}}},
        {"retries", {{"ID", I, "11", ""}, {"Value", I, "42", ""}}},
        {"studio", {{"ID", I, "12", ""}, {"Value", T, "wombix games", ""}}},
        // No row for valueIncreasePerLevel.
        {"CutRate",
         {{"Name", T, "CutRate", ""},
          {"Upgrade Max Level", I, "-1", ""},
          {"Initial Price", D, "50", ""},
          {"Initial Value", D, "1", ""},
          {"Increase Per Level", D, "30", ""},
          {"Increase Of Increase", D, "5", ""}}},
    };
    // Set after the page is built, which works because the rows are made from the asset when the
    // form opens. The two prices add two rows to the upgrade's six fixed ones.
    store.upgrades[0]->upgradePrices = {50, 75.5f};
    // Index 7 is CutRate, the last case; a case inserted before it means changing this number as
    // well.
    cases[7].rows.push_back({"Value 0", D, "50", ""});
    cases[7].rows.push_back({"Value 1", D, "75.5", ""});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        Edit(c.asset);
        EXPECT_EQ(form->nameText->text, c.asset);
        ASSERT_EQ(form->inputFields.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(Label(i)->text, c.rows[i].label) << i;
            EXPECT_EQ(Field(i)->contentType, c.rows[i].kind) << c.rows[i].label;
            EXPECT_EQ(Field(i)->text(), c.rows[i].text) << c.rows[i].label;
            EXPECT_EQ(Field(i)->placeholder, c.rows[i].placeholder) << c.rows[i].label;
        }
        form->Back();
        EXPECT_FALSE(form->gameObject()->activeSelf());
        // Cleared rows leave the hierarchy only when a frame ends, so the child count is read
        // after one more frame.
        Frames(1);
        EXPECT_EQ(form->content->childCount(), 0) << "Back clears the rows";
    }
}

TEST_F(DeveloperPageTest, SavingWithEveryRowEmptyChangesNothingAndClosesTheForm) {
    BuildWithPage();
    OpenPage();
    // u refers to the live asset while before is a copy of it, so the comparisons at the end
    // notice anything the form wrote.
    const auto& u = *store.upgrades[0];
    // With two prices the form has list rows too, so empty list rows are tried along with the
    // plain ones.
    store.upgrades[0]->upgradePrices = {50, 75};
    const UpgradeVariable before = u;
    const ClampVariable limits = *store.clamps["platformLimits"];
    for (const char* asset : {"CutRate", "platformLimits", "studio"}) {
        SCOPED_TRACE(asset);
        Edit(asset);
        EmptyAll();
        // An empty row means that the old value is kept, so a form of nothing but empty rows still
        // counts as a successful save and closes.
        form->SaveVariables();
        EXPECT_FALSE(form->gameObject()->activeSelf());
        EXPECT_TRUE(form->inputFields.empty());
    }
    EXPECT_EQ(u.UpgradeName, before.UpgradeName);
    EXPECT_EQ(u.UpgradeMaxLevel, before.UpgradeMaxLevel);
    EXPECT_EQ(u.InitialPrice, before.InitialPrice);
    EXPECT_EQ(u.increasePerLevel, before.increasePerLevel);
    EXPECT_EQ(u.increaseOfIncrease, before.increaseOfIncrease);
    EXPECT_EQ(u.upgradePrices, before.upgradePrices);
    EXPECT_EQ(store.clamps["platformLimits"]->MaxValue, limits.MaxValue);
    EXPECT_EQ(store.clamps["platformLimits"]->MinValue, limits.MinValue);
    EXPECT_EQ(store.strings["studio"]->Value, "wombix games");
}

TEST_F(DeveloperPageTest, ABoolRowStoresTrueForAnyNonZeroNumberFalseForZeroAndKeepsItWhenEmpty) {
    BuildWithPage();
    OpenPage();
    BoolVariable& flag = *store.bools["showHints"];
    // Empty text is tried over both true and false, so a kept value cannot be mistaken for a fixed
    // default.
    struct Case {
        bool before;
        std::string typed;
        bool after;
    } cases[] = {
        {false, "5", true}, {true, "0", false}, {false, "-3", true}, {true, "", true}, {false, "", false}};
    for (const Case& c : cases) {
        // The old value is set before the form opens, so no case depends on what the one before it
        // saved.
        flag.Value = c.before;
        Edit("showHints");
        Fill({"", c.typed});
        form->SaveVariables();
        EXPECT_EQ(flag.Value, c.after) << "'" << c.typed << "' over " << c.before;
        EXPECT_EQ(flag.Id, 9);
    }
}

TEST_F(DeveloperPageTest, ListElementsAreWrittenInPlaceAndTheCountNeverChanges) {
    BuildWithPage();
    OpenPage();
    Edit("gateAmounts");
    // Row 0 is the ID, so element n sits in row n + 1: the 8 in row 2 replaces element 1, the -1,
    // and the empty rows leave 3 and 20 alone.
    Fill({"70", "", "8", ""});
    form->SaveVariables();
    EXPECT_EQ(store.intLists["gateAmounts"]->Id, 70);
    EXPECT_EQ(store.intLists["gateAmounts"]->Value, (std::vector<int>{3, 8, 20}));

    store.upgrades[0]->upgradePrices = {50, 75};
    Edit("CutRate");
    ASSERT_EQ(form->inputFields.size(), 8u);
    // The eight rows are six fixed ones and two prices, so the last text is for price 1 and turns
    // 75 into 12.5.
    Fill({"", "", "", "", "", "", "", "12.5"});
    form->SaveVariables();
    EXPECT_EQ(store.upgrades[0]->upgradePrices, (std::vector<float>{50, 12.5f}));
}

TEST_F(DeveloperPageTest, AnEditedUpgradeChangesTheButtonsPriceAtItsNextCheck) {
    // 60 pays for the initial price of 50 but not for the 80 typed later, so the edit has to
    // change both the price text and whether the button can be pressed.
    startMoney = 60;
    BuildWithPage();
    UpgradeButtonController& button = *upgradeButtons[0];
    ASSERT_EQ(button.buttonPriceText->text, "50");
    ASSERT_TRUE(button.button->interactable);
    OpenPage();
    Edit("CutRate");
    // Row 2 is the initial price. There are six rows here because this upgrade has no price list.
    Fill({"", "", "80", "", "", ""});
    form->SaveVariables();
    EXPECT_EQ(store.upgrades[0]->InitialPrice, 80);
    EXPECT_EQ(button.buttonPriceText->text, "50") << "nothing tells the button";
    // The amount is the same as before; setting it again only makes the button check its price,
    // and 60 no longer covers 80.
    SetMoney(60);
    EXPECT_EQ(button.buttonPriceText->text, "80");
    EXPECT_FALSE(button.button->interactable);
}

TEST_F(DeveloperPageTest, ARowThatDoesNotParseStopsTheWholeSaveAndIsMarked) {
    BuildWithPage();
    OpenPage();
    ClampVariable& limits = *store.clamps["platformLimits"];
    Edit("platformLimits");
    // Taken before the failed save, so that a marked label can be told from an untouched one.
    const Color normal = Label(2)->color;
    // The good rows come before the bad one on purpose: a save that wrote row by row would already
    // have changed the id to 21 and the maximum to 5 when it reached the '-'.
    Fill({"21", "5", "-"});
    form->SaveVariables();
    EXPECT_EQ(limits.Id, 20) << "no row is written when one is bad";
    EXPECT_EQ(limits.MaxValue, 2.2f);
    EXPECT_EQ(limits.MinValue, -2.2f);
    EXPECT_TRUE(form->gameObject()->activeSelf());
    ASSERT_EQ(form->inputFields.size(), 3u);
    EXPECT_EQ(Label(2)->color, form->markedColor);
    EXPECT_EQ(Label(1)->color, normal);
    EXPECT_TRUE(Logged("platformLimits \"Min Value\": '-' is not a decimal number; nothing was saved"));

    // Mended, the same rows save and the log names what changed.
    Field(2)->SetText("-5");
    // Rows 0 and 1 still hold 21 and 5 from the failed attempt, so correcting one row is enough to
    // save all three.
    form->SaveVariables();
    EXPECT_EQ(limits.Id, 21);
    EXPECT_EQ(limits.MaxValue, 5);
    EXPECT_EQ(limits.MinValue, -5);
    EXPECT_FALSE(form->gameObject()->activeSelf());
    EXPECT_TRUE(Logged("SetVariables: platformLimits \"Min Value\" -2.2 -> -5"));
}

TEST_F(DeveloperPageTest, ASecondListButtonReplacesTheRowsOfTheFirst) {
    BuildWithPage();
    OpenPage();
    Edit("CutRate");
    // Gives the upgrade's rows a frame to be laid out, so the second Edit replaces rows that are
    // really in place.
    Frames(1);
    Edit("playerSpeed");
    EXPECT_EQ(form->inputFields.size(), 2u);
    EXPECT_EQ(ActiveRowsUnderContent(), 2) << "the upgrade's rows are off at once";
    Frames(1);
    EXPECT_EQ(form->content->childCount(), 2) << "and gone at the end of the frame";
    EXPECT_EQ(Label(1)->text, "Value");
    // The new rows are laid out from the top, where the old first row was.
    Rect top = form->inputFields[0]->GetComponent<RectTransform>()->ScreenRect();
    Rect area = form->content->GetComponent<RectTransform>()->ScreenRect();
    // Rectangles are measured from their bottom edge, so y + height is the top. Equal tops show
    // that the removed rows no longer take up space in the layout.
    EXPECT_FLOAT_EQ(top.y + top.height, area.y + area.height);
}

TEST_F(DeveloperPageTest, TypingIntoAFocusedRowAndPressingSaveEditsTheAsset) {
    BuildWithPage();
    OpenPage();
    Edit("playerSpeed");
    Frames(1);
    InputField* value = Field(1);
    TapOn(value);
    ASSERT_TRUE(value->isFocused());
    // The row opens holding 4, which one backspace removes; without it the typed text would end up
    // as 47.5.
    engine->input.backspaces = 1;
    // Backspace and text get a frame each, so the result does not depend on which of them the
    // field handles first.
    Frames(1);
    engine->input.textTyped = "7.5x";  // the letter is not taken by a decimal row
    Frames(1);
    EXPECT_EQ(value->text(), "7.5");
    // A real tap instead of a direct call, so the listener that joins the Save button to
    // SaveVariables is tried as well.
    TapOn(saveButton);
    EXPECT_EQ(store.floats["playerSpeed"]->Value, 7.5f);
    EXPECT_FALSE(form->gameObject()->activeSelf());
    EXPECT_TRUE(page->activeSelf());
    EXPECT_TRUE(prefs().Values().count("playerSpeed") == 0) << "edits are never stored";
}

TEST_F(DeveloperPageTest, NumbersParseOnlyWhenTheWholeTextIsANumberOfTheRowsKind) {
    using Kind = SetVariables::RowKind;
    // The value is compared only where parsing succeeds, so the 0 of a failing case is just a
    // filler. 2147483648 is one more than a 32-bit int can hold, and forty nines lie beyond the
    // largest float, about 3.4e38.
    struct Case {
        Kind kind;
        std::string text;
        bool parses;
        float value;
    } cases[] = {
        {Kind::Integer, "42", true, 42},
        {Kind::Integer, "-7", true, -7},
        {Kind::Integer, "-", false, 0},
        {Kind::Integer, "2147483648", false, 0},
        {Kind::Integer, "1.5", false, 0},
        {Kind::Decimal, "2.25", true, 2.25f},
        {Kind::Decimal, "-.5", true, -0.5f},
        {Kind::Decimal, "5.", true, 5},
        {Kind::Decimal, "-", false, 0},
        {Kind::Decimal, ".", false, 0},
        {Kind::Decimal, "1e-07", true, 1e-07f},
        {Kind::Decimal, std::string(40, '9'), false, 0},
        // Not numbers a designer means: infinity stalls whatever divides or clamps by it.
        {Kind::Decimal, "nan", false, 0},
        {Kind::Decimal, "NaN", false, 0},
        {Kind::Decimal, "inf", false, 0},
        {Kind::Decimal, "-inf", false, 0},
        {Kind::Decimal, "infinity", false, 0},
        {Kind::Decimal, "-Infinity", false, 0},
    };
    for (const Case& c : cases) {
        auto v = SetVariables::Parse(c.kind, c.text);
        ASSERT_EQ(v.has_value(), c.parses) << c.text;
        if (!v) continue;
        // The result holds an int for an integer row and a float for a decimal one. std::get
        // throws when asked for the other type, so the kind decides which is read.
        float got = c.kind == Kind::Integer ? static_cast<float>(std::get<int>(*v)) : std::get<float>(*v);
        EXPECT_EQ(got, c.value) << c.text;
    }
    // The form shows plain digits that the decimal row lets a designer type, and that read back to
    // the same float, so a value shown can be saved again unchanged.
    struct Shown {
        float value;
        std::string text;
    } shown[] = {{4.f, "4"},
                 {2.2f, "2.2"},
                 {-2.2f, "-2.2"},
                 {0.1f, "0.1"},
                 {100000.f, "100000"},
                 {1000000.f, "1000000"},
                 {0.0001f, "0.0001"},
                 {1e-07f, "0.0000001"},
                 {123456.79f, "123456.79"},
                 {16777216.f, "16777216"},
                 {-0.5f, "-0.5"}};
    for (const Shown& c : shown) EXPECT_EQ(SetVariables::Format(c.value), c.text);
    // Adds the ends of the float range to the everyday values: 1.17549435e-38 is the smallest
    // normal float and 3.4e38 is close to the largest, so written as plain digits they make very
    // long texts.
    for (float f : {4.f, 2.2f, -2.2f, 0.1f, 100000.f, 0.0001f, 1e-07f, 1.17549435e-38f, 3.4e38f, -3.4e38f}) {
        const std::string text = SetVariables::Format(f);
        std::string typed;
        for (char ch : text) {
            // Each character is judged against the text before it, so the number is entered here
            // as a designer would type it and not only checked as a whole.
            EXPECT_TRUE(InputField::Accepts(InputField::ContentType::DecimalNumber, typed, ch))
                << "'" << ch << "' of " << text;
            typed += ch;
        }
        auto back = SetVariables::Parse(Kind::Decimal, text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(std::get<float>(*back), f) << text;
    }
}

TEST_F(DeveloperPageTest, StartGameShowsPlayReportsTheLevelAndClosesThePage) {
    BuildWithPage();
    prefs().SetInt(Data::Level, 4);
    OpenPage();
    // Drops whatever was sent while the page was built and opened, so the single event expected
    // below comes from StartGame.
    services.analytics.sent.clear();
    manager->StartGame();
    Frames(1);
    EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    EXPECT_FALSE(page->activeSelf());
    ASSERT_EQ(services.analytics.sent.size(), 1u);
    EXPECT_EQ(services.analytics.sent[0].level, 4);
}

TEST_F(DeveloperPageTest, RestartGameWipesTheStoreAndTheNextLevelStartsFromFirstRunDefaults) {
    // Differs from the 999 stored below, so the amount read at the end shows whether it came from
    // the defaults or from the old store.
    startMoney = 30;
    // Runner levels to go on to: the build has "Level 1" and "Level 2" among five scenes.
    for (const char* s : {"Level 1", "Level 2", "FillTheFridge", "Other"})
        engine->scenes.Register(s, [this](Scene&) { BuildLevel(); });
    BuildWithPage();
    GameController::instance->passLevel = true;  // else the next level is this one again
    // Shows that the key is present beforehand; otherwise finding it gone after the restart would
    // prove nothing.
    ASSERT_EQ(prefs().GetFloat(Data::Version), 1.f);
    // The values differ from the first-run ones of 1, 30 and 1, so a key that survived the restart
    // would be noticed.
    prefs().SetInt(Data::Level, 6);
    prefs().SetFloat(Data::TotalCurrency, 999);
    prefs().SetInt("CutRateLevel", 3);
    OpenPage();
    manager->RestartGame();
    // Checked before another frame runs, because the next level writes its defaults when it starts
    // and would hide a key that had not been removed.
    EXPECT_FALSE(prefs().HasKey(Data::Version));
    EXPECT_FALSE(prefs().HasKey(Data::Level));
    EXPECT_FALSE(prefs().HasKey(Data::TotalCurrency));
    EXPECT_FALSE(prefs().HasKey("CutRateLevel"));
    EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    // At this point the load is only queued; the frames below carry it out and let the new level
    // start.
    ASSERT_TRUE(engine->scenes.HasPendingLoad());
    Frames(2);
    EXPECT_EQ(engine->scenes.ActiveSceneName(), "Level 2");
    EXPECT_EQ(prefs().GetFloat(Data::Version), 1.f);
    EXPECT_EQ(prefs().GetInt(Data::Level), 1);
    EXPECT_EQ(prefs().GetFloat(Data::TotalCurrency), 30);
    EXPECT_EQ(prefs().GetInt("CutRateLevel"), 1);
}

}  // namespace
