// PanelSetBuilder: the canvas, the safe area, every panel with its parts, the templates and the controller.
#include "content/PanelSetBuilder.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/AssetLibrary.h"
#include "content/Looks.h"
#include "core/AudioCues.h"
#include "core/RemoteVariables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ui/BackKeyController.h"
#include "ui/CutRateUpgradeController.h"
#include "ui/IncomeIncremental.h"
#include "ui/KnifeLevelIncrementalController.h"
#include "ui/ButtonData.h"
#include "ui/LevelSliderController.h"
#include "ui/ListLayout.h"
#include "ui/ModeRecord.h"
#include "ui/PictureMirror.h"
#include "ui/SafeAreaFitter.h"
#include "ui/UpgradeButtonController.h"
#include "ui/VariablesData.h"

namespace suds::content {

namespace {

// Anchor points of the parent rectangle.
constexpr Vec2 kCentre{0.5f, 0.5f};
// In these anchors y grows upwards, so 1 is the top edge. Because a node's pivot sits on its
// anchor, an offset from a top or right anchor must be negative to move the node inwards, and one
// from a bottom or left anchor positive.
constexpr Vec2 kTop{0.5f, 1.f};
constexpr Vec2 kBottom{0.5f, 0.f};
constexpr Vec2 kTopLeft{0.f, 1.f};
constexpr Vec2 kTopRight{1.f, 1.f};
constexpr Vec2 kBottomLeft{0.f, 0.f};
constexpr Vec2 kLeft{0.f, 0.5f};
constexpr Vec2 kRight{1.f, 0.5f};

constexpr Color kWhite{1, 1, 1};
constexpr Color kInk{0.16f, 0.19f, 0.29f};
constexpr Color kPill{0.08f, 0.12f, 0.24f, 0.55f};
constexpr Color kDim{0.03f, 0.05f, 0.12f, 0.6f};
constexpr Color kCard{0.98f, 0.98f, 1.f};
constexpr Color kGreen{0.27f, 0.78f, 0.38f};
constexpr Color kOrange{0.99f, 0.58f, 0.18f};
constexpr Color kRed{0.93f, 0.32f, 0.33f};
constexpr Color kBlue{0.22f, 0.55f, 0.96f};
constexpr Color kSlate{0.42f, 0.48f, 0.62f};
constexpr Color kGold{1.f, 0.8f, 0.2f};
constexpr Color kGem{0.42f, 0.86f, 1.f};
constexpr Color kTrack{0.85f, 0.88f, 0.94f};

// Unlockable items in unlock order (pictures of the front end, and what the runner wears).
const std::vector<std::string>& kUnlockPictures = UnlockItems();

Color Darker(Color c, float f = 0.7f) {
    // Alpha is kept as it is, so a translucent colour stays equally translucent. A channel of 0.5
    // becomes 0.35 at the default factor.
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A UI object pinned to one point of its parent (its pivot at that point), `offset` away.
GameObject* Node(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    // The anchor doubles as the pivot, so the offset is the gap between matching edges and not
    // between centres. A node at kTop with offset -200 and height 44 covers 200 to 244 below the
    // parent's top. The position sums in this file all rest on this.
    GameObject* obj = GameObject::Create(name, parent);
    auto* rt = obj->AddComponent<RectTransform>();
    rt->AnchorTo(anchor, offset);
    rt->SetSizeDelta(size);
    return obj;
}

GameObject* Filling(const std::string& name, Transform* parent, float inset = 0) {
    GameObject* obj = GameObject::Create(name, parent);
    // The four insets are left, bottom, right and top, in that order. Here they are equal, so a
    // parent 380 wide with an inset of 40 gives a child 300 wide.
    obj->AddComponent<RectTransform>()->StretchToParent(inset, inset, inset, inset);
    return obj;
}

Image* AddImage(GameObject* obj, Color colour, const std::string& picture = "", float radius = 0,
                bool catchesTouches = false) {
    auto* image = obj->AddComponent<Image>();
    image->color = colour;
    if (!picture.empty()) image->SetPicture(picture);
    image->cornerRadius = radius;
    // Images let touches through unless the caller asks otherwise. Decorative parts therefore
    // never take a press from the button or touch area they are drawn on, and a new touchable part
    // has to pass true.
    image->raycastTarget = catchesTouches;
    // A picture keeps its proportions inside its rectangle, while a plain plate without a picture
    // stretches to fill it.
    image->preserveAspect = !picture.empty();
    return image;
}

TextLabel* AddText(GameObject* obj, const std::string& text, float size, Color colour,
                   TextAlignment alignment = TextAlignment::Center) {
    auto* label = obj->AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->color = colour;
    // Every label starts bold and on one line; a caller that wants otherwise changes the returned
    // label, as the developer form does for typed text.
    label->bold = true;
    label->alignment = alignment;
    label->wordWrap = false;
    // Light text on the busy scene behind the HUD needs an edge to stay readable.
    if (colour.r + colour.g + colour.b > 2.4f) {
        // The test is on the sum of the three channels: kWhite gives 3 and gets the outline, kInk
        // gives 0.64 and kSlate 1.52 and do not. Alpha plays no part in it.
        label->outlineWidth = 0.12f;
        label->outlineColor = Color{0.05f, 0.08f, 0.2f};
    }
    return label;
}

TextLabel* Text(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                const std::string& text, float fontSize, Color colour,
                TextAlignment alignment = TextAlignment::Center) {
    return AddText(Node(name, parent, anchor, offset, size), text, fontSize, colour, alignment);
}

// A pressable button: a darker base that takes the touch, a lighter face on it a little higher;
// answers the button, whose face is its only child so labels and icons go on the face.
Button* MakeButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                   Color colour) {
    GameObject* obj = Node(name, parent, anchor, offset, size);
    // The radius follows the shorter side, so wide and square buttons have matching corners: 300
    // by 120 gives 36 and 140 by 140 gives 42.
    float radius = std::min(size.x, size.y) * 0.3f;
    // The base is the only part of the button that catches touches. The face and whatever is put
    // on it let them through, so the whole rectangle, its dark lower rim included, reacts as one
    // button.
    AddImage(obj, Darker(colour), "", radius, true);
    auto* button = obj->AddComponent<Button>();
    GameObject* face = Filling("Face", obj->transform());
    // Only the bottom is inset, which leaves a strip 10 units high of the darker base showing as
    // the button's edge. The face is thus 10 units lower in height than the button, which counts
    // when parts are stacked on it.
    face->GetComponent<RectTransform>()->StretchToParent(0, 10, 0, 0);
    AddImage(face, colour, "", radius);
    return button;
}

Transform* FaceOf(Button* b) {
    // Relies on MakeButton adding the face before anything else. A child placed in front of it
    // would be taken for the face by every caller, and labels and icons would land on the wrong
    // object.
    return b->transform()->GetChild(0);
}

Button* IconButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset,
                   const std::string& icon, Color colour, float side = 140) {
    Button* b = MakeButton(name, parent, anchor, offset, {side, side}, colour);
    // The inset is a fifth of the side: at 140 it is 28, so the icon gets 84 by 74 on a face of
    // 140 by 130 and is fitted into that without distortion.
    AddImage(Filling("Icon", FaceOf(b), side * 0.2f), kWhite, icon);
    return b;
}

Button* LabelButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                    const std::string& label, Color colour) {
    Button* b = MakeButton(name, parent, anchor, offset, size, colour);
    // The text size follows the button's height, not the length of the label: a height of 150
    // gives 63. Text does not wrap or shrink here, so a longer label needs a wider button.
    AddText(Filling("Label", FaceOf(b)), label, size.y * 0.42f, kWhite);
    return b;
}

// A counter in a dark pill: child 0 the number, child 1 the icon (where flying images land).
struct Counter {
    GameObject* row;
    GameObject* icon;
    TextLabel* text;
};
Counter MakeCounter(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset,
                    const std::string& picture, Color iconColour) {
    // The icon covers 8 to 92 and the number 100 to 250 of the row's 260 units. The number must be
    // created before the icon, since their child positions are fixed as 0 and 1. The radius of 48
    // is half the height, which rounds the ends fully.
    GameObject* row = Node(name, parent, anchor, offset, {260, 96});
    AddImage(row, kPill, "", 48);
    TextLabel* text =
        Text("Amount", row->transform(), kLeft, {100, 0}, {150, 80}, "0", 54, kWhite, TextAlignment::Left);
    GameObject* icon = Node("Icon", row->transform(), kLeft, {8, 0}, {84, 84});
    AddImage(icon, iconColour, picture);
    return {row, icon, text};
}

GameObject* LevelPill(Transform* parent, Vec2 offset, TextLabel** label) {
    // Returns the pill, so a panel can show or hide it whole, and hands the text back through the
    // pointer, which must not be null. The radius of 55 is half the height.
    GameObject* pill = Node("Level", parent, kTop, offset, {400, 110});
    AddImage(pill, kPill, "", 55);
    *label = AddText(Filling("LevelText", pill->transform()), "Level 1", 66, kWhite);
    return pill;
}

// An overlay's dimmed backdrop (it also keeps touches off what it covers) and its white card.
GameObject* Card(Transform* panel, Vec2 size, const std::string& title, Color titleColour) {
    // The backdrop comes before the card and is therefore drawn behind it. The card itself lets
    // touches through, so a press beside its buttons ends at the backdrop and does not reach the
    // panel underneath.
    AddImage(Filling("Dim", panel), kDim, "", 0, true);
    GameObject* card = Node("Card", panel, kCentre, {0, 40}, size);
    AddImage(card, kCard, "", 56);
    // The title leaves the corners to a close button.
    Text("Title", card->transform(), kTop, {0, -50}, {size.x - 280, 130}, title, 88, titleColour);
    return card;
}

StartPanel* BuildStart(Transform* root, const PanelSetBuilder::Options& o) {
    GameObject* obj = Filling("StartPanel", root);
    // The panel component is added first and its fields are filled as the parts come into being;
    // the option flags at the end are only handed over, and the panel itself acts on them.
    auto* panel = obj->AddComponent<StartPanel>();
    Transform* t = obj->transform();

    // The start area fills the screen and sits first, so every button drawn later wins the touch.
    GameObject* area = Filling("StartArea", t);
    // The image is fully transparent but still has to exist, because it is what catches the touch
    // for the event trigger beside it.
    AddImage(area, Color::Clear(), "", 0, true);
    panel->startGameButton = area->AddComponent<EventTrigger>();
    // The prompt and its hand sit in the band between the runner and the upgrade buttons, so
    // neither covers the character the player is about to steer.
    TextLabel* prompt =
        Text("TapToStart", area->transform(), kBottom, {-60, 420}, {720, 130}, "TAP TO START", 92, kWhite);
    // Swells the prompt by 6 percent and back, each way taking 0.7, without end. It scales the
    // transform, so the font size and the layout stay untouched.
    Tweens::Scale(prompt->transform(), 1.06f, 0.7f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
    // The hand covers x from 330 to 470 and the prompt -420 to 300, so they stand side by side.
    // The upgrade buttons end 385 above the bottom and both parts start at 400 or higher; raising
    // the buttons means raising these too.
    GameObject* hand = Node("Hand", area->transform(), kBottom, {400, 400}, {140, 140});
    AddImage(hand, kWhite, "hand_tap");

    TextLabel* levelText = nullptr;
    panel->level = LevelPill(t, {0, -60}, &levelText);
    panel->levelText = levelText;

    // Both counters share one parent here, and that parent becomes the panel's collectable, so
    // money and gems show and hide together. The gameplay panel instead keeps a separate reference
    // to each row.
    GameObject* currency = Node("Currency", t, kTopLeft, {28, -40}, {260, 210});
    Counter money = MakeCounter("Money", currency->transform(), kTopLeft, {0, 0}, "coin", kGold);
    Counter gems = MakeCounter("Gems", currency->transform(), kTopLeft, {0, -114}, "gem", kGem);
    panel->collectable = currency;
    panel->collectableText = money.text;
    panel->coinCollectableText = gems.text;

    panel->settingsButton = IconButton("Settings", t, kTopRight, {-28, -40}, "gear", kSlate);
    // Under the settings button: the bottom of the screen belongs to the upgrade buttons.
    panel->developerPage = LabelButton("DeveloperPage", t, kTopRight, {-28, -200}, {200, 90}, "DEV", kSlate);
    // Under the counters: the further modes.
    panel->modesButton = LabelButton("ModesButton", t, kTopLeft, {28, -270}, {230, 96}, "MODES", kBlue);

    panel->activateCollectable = o.activateCollectable;
    panel->activateSettingButton = o.activateSettingButton;
    panel->activateShowLevelText = o.openLevelText;
    panel->activateDeveloperPage = o.activateDeveloperPage;
    return panel;
}

// The developer page and its form: two cards of one size over the start panel, the form drawn
// over the page. Both start closed; the list is filled when the page first opens.
constexpr Vec2 kDeveloperCard{1000, 1300};
// The list starts 150 below the card's top and ends at 1070. The bottom buttons are 120 high and
// 50 above the lower edge, so they start at 1130, which leaves 60 between them. A change to one of
// these sizes has to keep that gap.
constexpr Vec2 kDeveloperList{940, 920};

// A list button: its face with the asset's name (child 0), the type icon (child 1).
GameObject* VariableButtonTemplate(Transform* holder) {
    Button* b = MakeButton("VariableButton", holder, kTopLeft, {0, 0}, {300, 84}, kBlue);
    GameObject* nameObj = Filling("Name", FaceOf(b));
    // The left inset of 80 clears the type icon, which covers 12 to 68. The name shrinks from size
    // 36 down to 14, so long asset names can still fit on the button.
    nameObj->GetComponent<RectTransform>()->StretchToParent(80, 6, 12, 6);
    TextLabel* name = AddText(nameObj, "", 36, kWhite, TextAlignment::Left);
    name->autoSize = true;
    name->fontSizeMin = 14;
    name->fontSizeMax = 36;
    // The icon hangs on the button and not on its face, unlike in IconButton, because it has to be
    // the button's child 1. The offset of 5 upwards centres it on the face, which sits that much
    // higher than the base. Its picture is left unset in the template.
    AddImage(Node("Icon", b->transform(), kLeft, {12, 5}, {56, 56}), kWhite);
    b->gameObject()->AddComponent<ButtonData>();
    return b->gameObject();
}

// An input row: the field (child 0) under its label (child 1); the list gives the row its size.
GameObject* InputRowTemplate(Transform* holder) {
    GameObject* row = Node("InputRow", holder, kTopLeft, {0, 0}, {460, 150});
    // The field has to be created before the label to become child 0. In a row of 150 the field
    // takes the lower 92 units and the label the upper 58: the insets of 58 and 92 mirror each
    // other and change together.
    GameObject* fieldObj = Filling("Field", row->transform());
    fieldObj->GetComponent<RectTransform>()->StretchToParent(0, 0, 0, 58);
    AddImage(fieldObj, Color{0.9f, 0.92f, 0.97f}, "", 20, true);
    auto* field = fieldObj->AddComponent<InputField>();
    field->textColor = kInk;
    field->placeholderColor = Color{0.55f, 0.58f, 0.66f};
    TextLabel* typed = AddText(Filling("Text", fieldObj->transform(), 14), "", 40, kInk, TextAlignment::Left);
    typed->bold = false;
    // The field writes what is typed into this label, which is inset by 14 so the text keeps off
    // the rounded corners.
    field->textLabel = typed;
    GameObject* labelObj = Filling("Label", row->transform());
    labelObj->GetComponent<RectTransform>()->StretchToParent(4, 92, 0, 0);
    AddText(labelObj, "", 34, kSlate, TextAlignment::Left);
    return row;
}

GameObject* DeveloperCard(const std::string& name, Transform* parent, const std::string& title,
                          TextLabel** titleLabel) {
    GameObject* card = Node(name, parent, kCentre, {0, 0}, kDeveloperCard);
    // Developer cards have no dimmed backdrop, so the card itself catches touches. Without that, a
    // press between its controls would fall through to the start area below and could start the
    // game.
    AddImage(card, kCard, "", 56, true);
    TextLabel* label = Text("Title", card->transform(), kTop, {0, -40}, {900, 90}, title, 64, kInk);
    // The title pointer is optional: the page passes null since its title is fixed, and the form
    // asks for the label because it shows a changing name.
    if (titleLabel) *titleLabel = label;
    return card;
}

GameObject* DeveloperList(Transform* card, int columns, float cellHeight, Vec2 spacing) {
    GameObject* list = Node("Content", card, kTop, {0, -150}, kDeveloperList);
    // The layout component is given the column count, cell height and spacing; the list starts
    // empty, and its entries are made later from the templates.
    auto* layout = list->AddComponent<ListLayout>();
    layout->columns = columns;
    layout->cellHeight = cellHeight;
    layout->spacing = spacing;
    return list;
}

template <class Target>
Button* BoundButton(Transform* card, const std::string& name, const std::string& label, float x, Color colour,
                    Target* target, void (Target::*method)()) {
    // The three buttons of a card stand at x -315, 0 and 315. At a width of 290 that leaves gaps
    // of 25 and reaches 460 to each side, within the card's half width of 500.
    Button* b = LabelButton(name, card, kBottom, {x, 50}, {290, 120}, label, colour);
    b->onClick.AddListener(target, method);
    return b;
}

// "Reload assets": reads the content files again and restarts the scene on them, as a watched save
// does; the run's asset library answers it.
Button* AddReloadAssetsButton(Transform* page) {
    Button* b = LabelButton("ReloadAssets", page, kTopRight, {-28, -28}, {250, 84}, "Reload assets", kOrange);
    // The button only raises the event and knows nothing of who answers it, so the page needs no
    // reference to the asset library.
    b->onClick.AddListener([] { AssetLibrary::OnReloadAssetsPressed.Raise(); }, b);
    return b;
}

VariableManager* BuildDeveloperPage(Transform* startPanel, VariableStore& vars, PanelSetBuilder::Result& r) {
    GameObject* page = DeveloperCard("VariableManager", startPanel, "VARIABLES", nullptr);
    auto* data = page->AddComponent<VariablesData>();
    // The editable assets are gathered before the manager exists, so its list has a source when it
    // first wakes.
    data->Variables = VariablesData::EditableAssets(vars);
    GameObject* list = DeveloperList(page->transform(), 2, 84, {16, 12});
    GameObject* templates = GameObject::Create("Templates", page->transform());
    // The holder stays inactive for good, so the template button and input row under it are never
    // shown themselves. The form uses the same holder for its row.
    templates->SetActive(false);

    // Deactivated before the manager is added: it wakes, and builds its list, at the first opening.
    page->SetActive(false);
    auto* manager = page->AddComponent<VariableManager>();
    manager->variablesData = data;
    // These fields have to be set while the page is still closed, as the manager reads them when
    // it wakes at the first opening. The icons are picture names, one for each kind of variable.
    manager->buttonPrefab = VariableButtonTemplate(templates->transform());
    manager->content = list;
    manager->floatIcon = "circle";
    manager->integerIcon = "plus";
    manager->boolIcon = "check";
    manager->stringIcon = "rounded";
    manager->clampIcon = "arrow";
    manager->floatListIcon = "progress_bar";
    manager->intListIcon = "lock";
    manager->upgradeIcon = "star";
    BoundButton(page->transform(), "StartGame", "START", -315, kGreen, manager, &VariableManager::StartGame);
    // This button is also kept in the result, so the code that builds a scene can reach it
    // afterwards.
    r.developerRestartButton = BoundButton(page->transform(), "RestartGame", "RESTART", 0, kRed, manager,
                                           &VariableManager::RestartGame);
    BoundButton(page->transform(), "Back", "BACK", 315, kSlate, manager, &VariableManager::Back);
    AddReloadAssetsButton(page->transform());

    TextLabel* nameText = nullptr;
    // Created after the page under the same parent, which is what draws it on top. Its title is
    // empty until a variable's name is filled in.
    GameObject* formObj = DeveloperCard("SetVariables", startPanel, "", &nameText);
    nameText->color = kBlue;
    GameObject* rows = DeveloperList(formObj->transform(), 2, 150, {20, 16});
    // Closed before its component is added, in the same order as the page, so that the component
    // does not wake before its fields below are set.
    formObj->SetActive(false);
    auto* form = formObj->AddComponent<SetVariables>();
    form->inputAreaPrefab = InputRowTemplate(templates->transform());
    form->nameText = nameText;
    form->content = rows->transform();
    BoundButton(formObj->transform(), "Save", "SAVE", -315, kGreen, form, &SetVariables::SaveVariables);
    BoundButton(formObj->transform(), "ClearAll", "CLEAR", 0, kSlate, form, &SetVariables::ClearAll);
    BoundButton(formObj->transform(), "Back", "BACK", 315, kOrange, form, &SetVariables::Back);
    // Links the page to its form, so the manager can reach it when a variable is picked from the
    // list.
    manager->setVaraible = form;
    return manager;
}

GameObject* BuildLevelSlider(Transform* parent) {
    GameObject* bar = Node("LevelSlider", parent, kTop, {0, -200}, {400, 44});
    AddImage(bar, kTrack, "", 22);
    // The fill must be the first child: the controller takes it from there.
    GameObject* fill = Filling("Fill", bar->transform());
    Image* fillImage = AddImage(fill, kGreen, "", 22);
    fillImage->fillMethod = Image::FillMethod::Horizontal;
    // The bar starts empty; the fill amount, not the width of the object, shows the progress.
    fillImage->fillAmount = 0;
    // Makes a disc with a number on it and answers the number's object, not the disc, as that is
    // what the controller takes. The discs are 96 high on a bar of 44 and sit inside its two ends,
    // covering them.
    auto badge = [&](const std::string& name, Vec2 anchor, Color colour) {
        GameObject* b = Node(name + "Badge", bar->transform(), anchor, {0, 0}, {96, 96});
        AddImage(b, colour, "circle");
        return AddText(Filling(name, b->transform()), "1", 46, kWhite)->gameObject();
    };
    // Added once the fill and the discs are in place, so the first child it looks for exists by
    // then.
    auto* slider = bar->AddComponent<LevelSliderController>();
    slider->currentLevelText = badge("CurrentLevel", kLeft, kGreen);
    slider->nextLevelText = badge("NextLevel", kRight, kSlate);
    return bar;
}

GamePlayPanel* BuildGamePlay(Transform* root, VariableStore& vars, const PanelSetBuilder::Options& o) {
    GameObject* obj = Filling("GamePlayPanel", root);
    auto* panel = obj->AddComponent<GamePlayPanel>();
    Transform* t = obj->transform();

    TextLabel* levelText = nullptr;
    panel->levelTextObject = LevelPill(t, {0, -50}, &levelText);
    panel->levelText = levelText;
    panel->levelSlider = BuildLevelSlider(t);

    // The rows are 96 high and start 40 and 154 below the top, so the gem row begins 18 under the
    // money row.
    Counter money = MakeCounter("Money", t, kTopLeft, {28, -40}, "coin", kGold);
    Counter gems = MakeCounter("Gems", t, kTopLeft, {28, -154}, "gem", kGem);
    panel->collectable = money.row;
    panel->collectableText = money.text;
    // The flight target is the icon inside the row, so a flying image ends on the coin and not in
    // the middle of the pill.
    panel->slidePoint = money.icon;
    panel->gemCollectable = gems.row;
    panel->gemCollectableText = gems.text;
    panel->gemSlidePoint = gems.icon;

    GameObject* counter = Node("CollectableCounter", t, kTop, {0, -290}, {280, 100});
    panel->collectableCounterText = Text("CounterText", counter->transform(), kRight, {-10, 0}, {180, 90},
                                         "+0", 64, kWhite, TextAlignment::Left);
    GameObject* counterIcon = Node("CounterIcon", counter->transform(), kLeft, {10, 0}, {84, 84});
    panel->collectableCounterImage = AddImage(counterIcon, kGem, "gem");
    // Built hidden, with "+0" as its first text, in the free band under the level slider.
    counter->SetActive(false);
    panel->collectableCounter = counter;

    panel->pauseButton = IconButton("Pause", t, kTopRight, {-28, -40}, "pause", kBlue);
    panel->retryButton = IconButton("Retry", t, kTopRight, {-28, -196}, "retry", kOrange);

    // The fridge level shows these itself; the panel never does.
    panel->undoButton = LabelButton("Undo", t, kBottom, {-330, 60}, {280, 130}, "UNDO", kSlate);
    panel->doneButton = LabelButton("Done", t, kBottom, {0, 60}, {280, 130}, "DONE", kGreen);
    panel->nextButton = LabelButton("Next", t, kBottom, {330, 60}, {280, 130}, "NEXT", kBlue);
    // At x -330, 0 and 330 with a width of 280 the three leave gaps of 50 and fit the reference
    // width of 1080. They are built in each scene, so the references are filled even where the
    // buttons are never shown.
    for (Button* b : {panel->undoButton.Get(), panel->doneButton.Get(), panel->nextButton.Get()})
        b->gameObject()->SetActive(false);

    Button* economy = IconButton("Economy", t, kRight, {-28, 200}, "coin", kGold);
    economy->gameObject()->SetActive(false);
    panel->economyButton = economy->gameObject();

    GameObject* stick = Node("IdleJoystick", t, kBottom, {0, 260}, {360, 360});
    // The faint disc catches the touch and the handle does not, so a press on the handle still
    // reaches the joystick component on the disc.
    AddImage(stick, Color{1, 1, 1, 0.25f}, "circle", 0, true);
    auto* joystick = stick->AddComponent<Joystick>();
    GameObject* handle = Node("Handle", stick->transform(), kCentre, {0, 0}, {150, 150});
    AddImage(handle, Color{1, 1, 1, 0.8f}, "circle");
    joystick->handle = handle->GetComponent<RectTransform>();
    stick->SetActive(false);
    panel->idleJoystick = joystick;

    // BuildController looks up the same two names for the game controller. The names have to stay
    // in step, or the panel would show another variable than the one the round fills.
    panel->sessionCurrency = vars.Float("sessionCurrency");
    panel->gemSessionCurrency = vars.Float("gemSessionCurrency");
    panel->openLevelSlider = o.openLevelSlider;
    panel->openLevelText = o.openLevelText;
    panel->showRetryButton = o.showRetryButton;
    panel->showPauseButton = o.showPauseButton;
    panel->activateCollectable = o.activateCollectable;
    return panel;
}

LevelCompletedPanel* BuildLevelCompleted(Transform* root, const PanelSetBuilder::Options& o) {
    GameObject* obj = Filling("LevelCompletedPanel", root);
    auto* panel = obj->AddComponent<LevelCompletedPanel>();
    GameObject* card = Card(obj->transform(), {880, 1360}, "COMPLETED!", kGreen);
    Transform* c = card->transform();

    panel->level = Node("Level", c, kTop, {0, -190}, {600, 100});
    panel->levelText = AddText(Filling("LevelText", panel->level->transform()), "Level 1", 70, kInk);

    // Measured from the bottom of the card of 1360, this picture covers 560 to 940. Under it come
    // the percent label (490 to 570, overlapping only the plate's margin), the earned text (355 to
    // 455), the money row (250 to 350) and the next button (70 to 220). A taller part needs the
    // others moved.
    GameObject* slider = Node("UnlockProgress", c, kCentre, {0, 70}, {380, 380});
    AddImage(slider, kTrack, "", 60);
    // Child 0 is the filling picture of the item, its child 0 the percent label.
    GameObject* fill = Filling("Fill", slider->transform(), 40);
    // The first picture of the unlock list stands in until the panel picks the item being
    // unlocked, so the list must hold at least one entry.
    Image* fillImage = AddImage(fill, kOrange, kUnlockPictures.front());
    fillImage->fillMethod = Image::FillMethod::Vertical;
    fillImage->fillOrigin = Image::kBottom;
    // Has to be created before the outline, because the percent label is expected as the fill's
    // child 0.
    Text("Percent", fill->transform(), kBottom, {0, -110}, {400, 80}, "%0", 60, kInk);
    // A faint outline of the whole item over the fill, so the player sees what is being unlocked.
    GameObject* outline = Filling("Outline", fill->transform());
    AddImage(outline, {0.1f, 0.12f, 0.2f, 0.22f}, kUnlockPictures.front());
    // The mirror takes its picture from the fill, so when the panel changes the item the outline
    // changes with it and needs no update of its own.
    outline->AddComponent<PictureMirror>()->source = fillImage;
    panel->progressSlider = slider;
    // The panel gets the whole list in unlock order, so the order of UnlockItems decides which
    // picture belongs to which step.
    panel->progressSliderImages = kUnlockPictures;

    GameObject* money = Node("Money", c, kBottom, {0, 250}, {360, 100});
    AddImage(Node("Icon", money->transform(), kLeft, {0, 0}, {90, 90}), kGold, "coin");
    panel->collectableText =
        Text("Amount", money->transform(), kLeft, {110, 0}, {250, 90}, "0", 64, kInk, TextAlignment::Left);
    panel->collectable = money;
    panel->earnedText =
        Text("Earned", c, kBottom, {0, 355}, {840, 100}, "", 40, kInk);

    panel->nextLevelButton = LabelButton("NextLevel", c, kBottom, {0, 70}, {540, 150}, "NEXT", kGreen);
    panel->settingsButton = IconButton("Settings", obj->transform(), kTopRight, {-28, -40}, "gear", kSlate);

    panel->openLevelEndProgressSlider = o.openLevelEndProgressSlider;

    panel->activateCollectable = o.activateCollectable;
    panel->activateSettingButton = o.activateSettingButton;
    panel->activateShowLevelText = o.openLevelText;
    return panel;
}

GameOverPanel* BuildGameOver(Transform* root, const PanelSetBuilder::Options& o) {
    GameObject* obj = Filling("GameOverPanel", root);
    auto* panel = obj->AddComponent<GameOverPanel>();
    GameObject* card = Card(obj->transform(), {880, 900}, "LEVEL FAILED", kRed);
    Transform* c = card->transform();

    panel->level = Node("Level", c, kTop, {0, -190}, {600, 100});
    panel->levelText = AddText(Filling("LevelText", panel->level->transform()), "Level 1", 70, kInk);

    // The row is centred on a card of 900 and covers 400 to 500 above its bottom. Together with
    // the restart button, which ends at 230, it leaves the free band where the further modes put
    // their own HOME button.
    GameObject* money = Node("Money", c, kCentre, {0, 0}, {360, 100});
    AddImage(Node("Icon", money->transform(), kLeft, {0, 0}, {90, 90}), kGold, "coin");
    panel->collectableText =
        Text("Amount", money->transform(), kLeft, {110, 0}, {250, 90}, "0", 64, kInk, TextAlignment::Left);
    panel->collectable = money;

    // Built from MakeButton directly, since it carries an icon and a label side by side. On the
    // face of 560 the icon covers 40 to 130 and the label 130 to 530, so the text starts where the
    // picture ends.
    Button* restart = MakeButton("TapToRestart", c, kBottom, {0, 80}, {560, 150}, kOrange);
    AddImage(Node("Icon", FaceOf(restart), kLeft, {40, 0}, {90, 90}), kWhite, "retry");
    AddText(Node("Label", FaceOf(restart), kCentre, {50, 0}, {400, 140}), "RETRY", 64, kWhite);
    panel->tapToRestartButton = restart;
    panel->settingsButton = IconButton("Settings", obj->transform(), kTopRight, {-28, -40}, "gear", kSlate);

    panel->activateCollectable = o.activateCollectable;
    panel->activateShowLevelText = o.openLevelText;
    return panel;
}

PausePanel* BuildPause(Transform* root) {
    GameObject* obj = Filling("PausePanel", root);
    auto* panel = obj->AddComponent<PausePanel>();
    GameObject* card = Card(obj->transform(), {820, 720}, "PAUSED", kBlue);
    Transform* c = card->transform();
    // Measured from the bottom of the card, CONTINUE covers 295 to 445 and SETTINGS 70 to 200,
    // which leaves 95 between them.
    panel->tapToContinue = LabelButton("TapToContinue", c, kCentre, {0, 10}, {560, 150}, "CONTINUE", kGreen);
    panel->settingsButton = LabelButton("Settings", c, kBottom, {0, 70}, {560, 130}, "SETTINGS", kSlate);
    return panel;
}

SettingsPanel* BuildSettings(Transform* root) {
    GameObject* obj = Filling("SettingsPanel", root);
    auto* panel = obj->AddComponent<SettingsPanel>();
    GameObject* card = Card(obj->transform(), {820, 820}, "SETTINGS", kInk);
    Transform* c = card->transform();
    // The switch's own image shows its state, so the rounded plate sits behind it as its parent.
    auto toggle = [&](const std::string& name, const std::string& label, float y,
                      const std::string& picture) {
        Text(name + "Label", c, kCentre, {-150, y}, {360, 110}, label, 62, kInk, TextAlignment::Left);
        GameObject* plate = Node(name + "Plate", c, kCentre, {230, y}, {170, 170});
        AddImage(plate, kBlue, "", 48);
        // The inset of 28 makes the touchable picture 114 wide on a plate of 170; the plate's
        // border is only decoration and does not react. The button sits on the picture's own
        // object, so the panel can swap the image of the very object that is pressed.
        GameObject* sw = Filling(name, plate->transform(), 28);
        AddImage(sw, kWhite, picture, 0, true);
        return sw->AddComponent<Button>();
    };
    // Both switches start with their "on" picture. The pairs of names set below are what the panel
    // swaps between, so they have to match the pictures used here.
    panel->soundButton = toggle("Sound", "SOUND", 90, "sound_on");
    panel->vibrationButton = toggle("Vibration", "VIBRATION", -130, "vibration_on");
    // The positive offset lets the button stand 30 units out over the card's corner. Of its 120
    // units 90 lie inside, clear of the title, which keeps 140 free on each side.
    panel->closeButton = IconButton("Close", c, kTopRight, {30, 30}, "close", kRed, 120);
    panel->soundOnImage = "sound_on";
    panel->soundOffImage = "sound_off";
    panel->vibrationOnImage = "vibration_on";
    panel->vibrationOffImage = "vibration_off";
    return panel;
}

// An upgrade button: its name, icon, level and price stacked on the face without touching
// (face units, centre 0: name 142..86, icon 80..-20, level -26..-74, price -82..-146).
template <class Controller>
void AddUpgradeButton(Transform* holder, const std::string& name, const std::string& title, float x,
                      const std::string& icon, Color colour, const std::shared_ptr<UpgradeVariable>& upgrade,
                      Panel::SidePanels panels) {
    // Three of these stand at x -340, 0 and 340. With a width of 300 the gaps are 40 and the outer
    // edges reach 490 from the centre, just inside the holder's 500.
    Button* b = MakeButton(name, holder, kCentre, {x, 0}, {300, 330}, colour);
    Transform* face = FaceOf(b);
    // The controller type is the only thing that differs in kind between the upgrade buttons. It
    // has to offer the fields set below, and it sits on the button's own object, where
    // AddClickSounds looks for it.
    auto* controller = b->gameObject()->AddComponent<Controller>();
    controller->upgradeVar = upgrade;
    controller->buttonTitle = title;
    controller->upgradeButtonShownPanels = panels;
    controller->buttonNameLabel = Text("Name", face, kTop, {0, -18}, {280, 56}, title, 44, kWhite);
    controller->buttonIcon = AddImage(Node("Icon", face, kCentre, {0, 30}, {100, 100}), kWhite, icon);
    controller->buttonLevelText = Text("Level", face, kCentre, {0, -50}, {280, 48}, "LEVEL 1", 36, kWhite);
    // In the price pill of 260 the coin covers 10 to 60 and the number 68 to 248, so a long price
    // has 180 units before it runs over.
    GameObject* price = Node("Price", face, kBottom, {0, 14}, {260, 64});
    AddImage(price, kPill, "", 32);
    AddImage(Node("Coin", price->transform(), kLeft, {10, 0}, {50, 50}), kGold, "coin");
    controller->buttonPriceText =
        Text("PriceText", price->transform(), kRight, {-12, 0}, {180, 56}, "0", 42, kWhite);
}

UpgradePanel* BuildUpgrade(Transform* root, VariableStore& vars, const PanelSetBuilder::Options& o) {
    GameObject* obj = Filling("UpgradePanel", root);
    auto* panel = obj->AddComponent<UpgradePanel>();
    panel->enabledColor = kWhite;
    panel->disabledColor = Color{0.7f, 0.72f, 0.78f};
    panel->upgradePanelShownPanels = o.upgradePanelShownPanels;
    // The buttons are the children of the panel's first child.
    GameObject* holder = Node("Buttons", obj->transform(), kBottom, {0, 50}, {1000, 340});
    Transform* h = holder->transform();
    Panel::SidePanels panels = o.upgradePanelShownPanels;
    // The strings "CutRate", "Income" and "KnifeLevel" are also the keys the upgrades are looked
    // up by, so renaming one means renaming it in the variable store too.
    AddUpgradeButton<CutRateUpgradeController>(h, "CutRate", "Cut Rate", -340, "stopwatch", kBlue,
                                               vars.Upgrade("CutRate"), panels);
    AddUpgradeButton<IncomeIncremental>(h, "Income", "Income", 0, "coin", kGreen, vars.Upgrade("Income"),
                                        panels);
    AddUpgradeButton<KnifeLevelIncrementalController>(h, "KnifeLevel", "Knife", 340, "knife", kOrange,
                                                      vars.Upgrade("KnifeLevel"), panels);
    return panel;
}

RecordingPanel* BuildRecording(Transform* root, const PanelSetBuilder::Options& o) {
    GameObject* obj = Filling("RecordingPanel", root);
    auto* panel = obj->AddComponent<RecordingPanel>();
    // Anchored with its pivot in the bottom left corner, so its offset is counted from that corner
    // of the panel.
    GameObject* hand = Node("Hand", obj->transform(), kBottomLeft, {0, 0}, {150, 150});
    // The hand must never take the touch it is drawn under.
    AddImage(hand, kWhite, "hand");
    hand->SetActive(false);
    panel->imageObject = hand;
    panel->handImage = "hand";
    panel->tapHandImage = "hand_tap";
    panel->recordingPanelShownPanels = o.recordingPanelShownPanels;
    return panel;
}

// The images GameController makes fly into the counters, kept under an inactive holder.
void BuildTemplates(RunnerGameController* controller) {
    // The holder has no parent and stands outside the canvas. As it is inactive, the two images
    // under it are never drawn themselves and serve only as patterns to copy from.
    GameObject* holder = GameObject::Create("Templates");
    holder->SetActive(false);
    GameObject* gem = Node("GemImage", holder->transform(), kCentre, {0, 0}, {110, 110});
    AddImage(gem, kGem, "gem");
    GameObject* coin = Node("CoinImage", holder->transform(), kCentre, {0, 0}, {90, 90});
    AddImage(coin, kGold, "coin");
    controller->collectableImagePrefab = gem;
    controller->collectableMoneyImagePrefab = coin;
}

// Every panel button answers a press; purchase buttons play their own purchase or refusal instead.
void AddClickSounds(GameObject* canvas) {
    // The true makes the search include inactive objects. Most panels' hidden buttons, the closed
    // mode picker and the developer page would otherwise stay silent once opened.
    for (Button* b : canvas->GetComponentsInChildren<Button>(true)) {
        if (b->gameObject()->GetComponent<UpgradeButtonController>()) continue;
        b->onClick.AddListener([] { AudioCues::Play(AudioCue::Button); }, b);
    }
}

// The mode picker: a card over everything with one row per mode (picture, name, best result, PLAY)
// and a close button; it starts closed.
ModePickerPanel* BuildModePicker(Transform* root) {
    GameObject* obj = Filling("ModePicker", root);
    auto* picker = obj->AddComponent<ModePickerPanel>();
    GameObject* card = Card(obj->transform(), {1000, 1360}, "MODES", kInk);
    constexpr float kRowHeight = 250;
    const std::vector<GameMode>& modes = ModeRecord::Modes();
    // Row i starts 190 + 250 * i below the card's top and is 226 high, which leaves gaps of 24.
    // Four rows end at 1166 on the card of 1360; a fifth would end at 1416 and stick out, so a
    // longer mode list needs a taller card or lower rows.
    for (size_t i = 0; i < modes.size(); ++i) {
        const GameMode& mode = modes[i];
        GameObject* row = Node("Mode " + mode.scene, card->transform(), kTop,
                               {0, -190 - kRowHeight * static_cast<float>(i)}, {920, kRowHeight - 24});
        AddImage(row, Color{0.9f, 0.93f, 0.98f}, "", 40);
        // Across the row of 920 the picture covers 20 to 200, the two texts 225 to 665 and PLAY
        // 680 to 900. The name and the best result lie 36 above and 44 below the middle line.
        GameObject* icon = Node("Picture", row->transform(), kLeft, {20, 0}, {180, 180});
        AddImage(icon, kBlue, "rounded", 36);
        AddImage(Filling("Symbol", icon->transform(), 30), kWhite, mode.picture);
        Text("Name", row->transform(), kLeft, {225, 36}, {440, 80}, mode.scene, 56, kInk,
             TextAlignment::Left);
        TextLabel* best =
            Text("Best", row->transform(), kLeft, {225, -44}, {440, 64}, "", 40, kSlate, TextAlignment::Left);
        Button* play =
            LabelButton("Play " + mode.scene, row->transform(), kRight, {-20, 0}, {220, 120}, "PLAY", kGreen);
        // The scene name is both the title on the row and the key stored with its button and
        // label, so the displayed name cannot be changed on its own. The best result is left empty
        // for the panel to fill.
        picker->rows.push_back({mode.scene, play, best});
    }
    picker->closeButton = IconButton("Close", card->transform(), kTopRight, {-20, -20}, "close", kRed, 110);
    obj->SetActive(false);
    return picker;
}

RunnerGameController* BuildController(VariableStore& vars, const PanelSetBuilder::Options& o) {
    auto* controller = GameObject::Create("GameController")->AddComponent<RunnerGameController>();
    // The controller works on the variable store's own upgrades and currencies: the session values
    // belong to the running round, the totals are kept apart from them.
    controller->Upgrades = vars.upgrades;
    controller->sessionCurrency = vars.Float("sessionCurrency");
    controller->gemSessionCurrency = vars.Float("gemSessionCurrency");
    controller->totalCurrency = vars.Float("totalCurrency");
    controller->GemTotalCurrency = vars.Float("gemTotalCurrency");
    controller->instagramAccount = vars.instagramAccount;
    controller->passLevel = o.passLevel;
    controller->moneyCollectSelection = MoneyCollectSelection::onSceneObject;
    // Comes before the controller is handed out, so both image patterns are set by the time
    // anything collected has to fly to a counter.
    BuildTemplates(controller);
    return controller;
}

}  // namespace

Button* PanelSetBuilder::AddTextButton(Transform* parent, const std::string& name, const std::string& label,
                                       Vec2 position, Vec2 size, Color colour) {
    // The position counts from the parent's centre and is the button's own centre. A caller that
    // wants a corner or an edge has to anchor the button again afterwards. Buttons added after
    // Build has run do not pass through AddClickSounds.
    return LabelButton(name, parent, kCentre, position, size, label, colour);
}

PanelSetBuilder::Result PanelSetBuilder::Build(VariableStore& variables, const Options& options) {
    Result r;
    // The first scene of a run reads the remote settings (a run started in any scene included);
    // later scenes' copies remove themselves.
    GameObject::Create("RemoteVariables")->AddComponent<RemoteVariables>();
    // Created ahead of the canvas and its panels, so the controller is already in the scene when
    // they are made.
    r.controller = BuildController(variables, options);
    if (RunnerGameController* c = r.controller.Get()) AudioCues::EquipRunnerController(*c);

    GameObject* canvasObj = GameObject::Create("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    // Every screen shape from 9:21 to landscape shows the whole portrait layout: the spare length of
    // the longer side goes to the space between the anchored corners and edges.
    canvas->scaleMode = Canvas::ScaleMode::Expand;
    // The canvas needs a rectangle of its own, since the safe area below is stretched to its
    // parent's.
    canvasObj->AddComponent<RectTransform>();
    r.canvas = canvasObj;

    GameObject* safe = Filling("SafeArea", canvasObj->transform());
    // Every panel hangs under this one object, so fitting it to the usable part of the screen
    // moves all anchored corners and edges at once and no panel has to care about notches.
    safe->AddComponent<SafeAreaFitter>();
    r.safeArea = safe;
    Transform* root = safe->transform();

    // Hierarchy order is draw order: overlays after the panels they cover, the hand last.
    r.start = BuildStart(root, options);
    // Players never get the page; a developer build switches it on.
    if (options.activateDeveloperPage) {
        // The start panel has to exist first, as the page becomes its child and so is drawn over
        // it. In other builds the reference stays null, which is why it is tested again further
        // down.
        r.developerPage = BuildDeveloperPage(r.start->transform(), variables, r);
        r.start->variableManager = r.developerPage->gameObject();
    }
    r.gamePlay = BuildGamePlay(root, variables, options);
    r.upgrade = BuildUpgrade(root, variables, options);
    // This link can only be made here: the page is built with the start panel, before the upgrade
    // panel exists.
    if (VariableManager* page = r.developerPage.Get()) page->upgradePanel = r.upgrade;
    r.levelCompleted = BuildLevelCompleted(root, options);
    r.gameOver = BuildGameOver(root, options);
    r.pause = BuildPause(root);
    r.settings = BuildSettings(root);
    r.recording = BuildRecording(root, options);
    // Built after all the other panels, so the picker covers them when it opens. The start panel
    // holds it because its MODES button is the way in.
    r.start->modePicker = BuildModePicker(root);

    GameObject* managerObj = GameObject::Create("PanelManager");
    auto* manager = managerObj->AddComponent<PanelManager>();
    managerObj->AddComponent<BackKeyController>();
    // Only these eight are handed to the manager. The mode picker and the developer page are left
    // out and are reached through the start panel. A new panel has to be added to this list for
    // the manager to know it.
    for (Panel* p : std::initializer_list<Panel*>{r.start.Get(), r.gamePlay.Get(), r.levelCompleted.Get(),
                                                  r.gameOver.Get(), r.pause.Get(), r.settings.Get(),
                                                  r.upgrade.Get(), r.recording.Get()})
        manager->_panels.emplace_back(p);
    // Both choices are in the list above. The cast is needed because the two panel types differ:
    // with one side turned into Panel* the other converts to it, and without it the expression
    // would not compile.
    manager->_startingPanel = options.startOnGamePlay ? static_cast<Panel*>(r.gamePlay.Get()) : r.start.Get();
    r.manager = manager;
    // Runs last, when every panel's buttons and the upgrade controllers it looks for are in place;
    // a panel built after this call would have silent buttons.
    AddClickSounds(canvasObj);
    return r;
}

}  // namespace suds::content
