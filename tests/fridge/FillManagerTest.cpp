// The organizing level: restoring and buying drawers, selecting boxes, placing and undoing dishes, leaving.
#include <gtest/gtest.h>

#include "core/GameController.h"
#include "engine/render/MeshRenderer.h"
#include "fridge/CheckPosition.h"
#include "fridge/DrawerList.h"
#include "fridge/FridgeFixture.h"
#include "fridge/GridController.h"
#include "ui/GameOverPanel.h"

namespace suds::test {
namespace {

// Plays the organizing level by taps, drags and panel events on a built fridge, then checks
// drawers, boxes, cells, money and requests for the next level. Saved counts, prices and
// footprints are set before Build, so that the fridge comes up with them. Waits either let a
// movement finish or stop partway through it, so that the next input arrives in the middle. The
// later tests build single pieces by hand, without the fridge: the footprint test, a dish box, a
// drawer's grid and the parser of the saved drawer list.
class FillManagerTest : public FridgeFixture {};

struct RestoreCase {
    std::string saved;
    bool drawerOneOpen;
    std::vector<std::string> logged;
};

class RestoreTest : public FridgeFixture, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, SavedDrawerListsRestoreTheirDrawers) {
    const RestoreCase& c = GetParam();
    // Stored before Build, because the drawers are restored from this text while the fridge is
    // built.
    prefs().SetString("DrawerCount", c.saved);
    Build();
    EXPECT_EQ(drawers[1]->unlocked, c.drawerOneOpen);
    EXPECT_TRUE(drawers[0]->unlocked);  // no lock: open from the start
    for (const std::string& line : c.logged) EXPECT_TRUE(Logged(line)) << line;
}

// The text is split at commas and an unreadable piece counts as 0. ",1" gives 0 and 1, two pieces,
// matching "i2"; ", 1 ,x" gives 0, 1 and 0, matching "i3"; an empty text is still one piece,
// drawer 0. Numbers outside the fridge's drawers, such as 7 and -2, are logged and open nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, RestoreTest,
    ::testing::Values(
        RestoreCase{",1", true, {"i2", "index0", "index1"}}, RestoreCase{"", false, {"i1", "index0"}},
        RestoreCase{", 1 ,x", true, {"i3", "index1", "index0"}},
        RestoreCase{",7", false, {"i2", "index7", "the saved drawer 7 is not one of this fridge's drawers"}},
        RestoreCase{",-2", false, {"index-2", "the saved drawer -2 is not"}}));

TEST_F(FillManagerTest, ADrawerIsBoughtOnlyAboveItsPriceAndChargedOnce) {
    drawerPrice = 30;
    // Exactly the price is not enough: 30 gems at a price of 30 buy nothing.
    prefs().SetFloat("GemTotalCurrency", 30);
    Build();
    TapOn(drawers[1]->gameObject());
    RunFor(1.f);
    EXPECT_FALSE(drawers[1]->unlocked);
    EXPECT_EQ(Gems(), 30);

    prefs().SetFloat("GemTotalCurrency", 100);
    TapOn(drawers[1]->gameObject());
    TapOn(drawers[1]->gameObject());  // again while the lock swings away
    EXPECT_FALSE(drawers[1]->unlocked);
    RunFor(1.f);
    EXPECT_TRUE(drawers[1]->unlocked);
    // 100 - 30 = 70, so the second tap was not charged although the drawer was still locked when
    // it came.
    EXPECT_EQ(Gems(), 70);
    // The bought drawer is saved in the same form, with a leading comma, that RestoreTest reads
    // back.
    EXPECT_EQ(prefs().GetString("DrawerCount"), ",1");
    EXPECT_FALSE(drawers[1]->locker->activeSelf());
}

TEST_F(FillManagerTest, ADrawerPurchaseIsOneSaveSoACrashKeepsBothGemsAndDrawerOrNeither) {
    drawerPrice = 15;
    prefs().SetFloat("GemTotalCurrency", 1000);
    Build();
    const size_t before = prefs().saves.size();
    TapOn(drawers[1]->gameObject());
    RunFor(1.f);
    ASSERT_TRUE(drawers[1]->unlocked);
    ASSERT_GT(prefs().saves.size(), before);
    for (size_t i = before; i < prefs().saves.size(); ++i) {
        const auto& save = prefs().saves[i];
        const float gems = SavedValue(save, "GemTotalCurrency", -1.f);
        const std::string list = SavedValue<std::string>(save, "DrawerCount", "");
        SCOPED_TRACE("save " + std::to_string(i) + ": gems " + std::to_string(gems) + ", drawers '" + list +
                     "'");
        EXPECT_TRUE((gems == 1000 && list.empty()) || (gems == 985 && list == ",1"));
    }
    EXPECT_EQ(SavedValue<std::string>(prefs().saves.back(), "DrawerCount", ""), ",1");
}

TEST_F(FillManagerTest, SecondTapLowersTheSelectedBoxAndAThirdRaisesItAgain) {
    prefs().SetInt("PlateCount", 3);
    Build();
    EXPECT_EQ(boxes[0]->transform()->childCount(), 5);
    int shown = 0;
    for (Transform* t : boxes[0]->transform()->children()) shown += t->gameObject()->activeSelf() ? 1 : 0;
    // The box holds five models and the saved count decides how many of them are switched on.
    EXPECT_EQ(shown, 3);
    EXPECT_FALSE(boxes[1]->isDishExist);  // no glasses cleaned

    GameObject* box = boxes[0]->gameObject();
    TapOn(box);
    RunFor(0.6f);
    EXPECT_TRUE(boxes[0]->selected);
    EXPECT_EQ(fill()->selectedDish.Get(), box);
    // Kept as a Ref because it tests false once its object is destroyed, which a plain pointer
    // could not show later on.
    Ref<GameObject> first = fill()->dishObject;
    ASSERT_TRUE(first);

    TapOn(box);
    RunFor(0.6f);
    EXPECT_FALSE(boxes[0]->selected);
    // A lowered box stays in selectedDish; its selected flag tells lowered from raised.
    EXPECT_EQ(fill()->selectedDish.Get(), box);
    EXPECT_NEAR(box->transform()->localPosition().y, 0.1f, 1e-4f);

    TapOn(box);
    RunFor(0.6f);
    EXPECT_TRUE(boxes[0]->selected);
    // A raised box stands at 0.6 and a lowered one at 0.1.
    EXPECT_NEAR(box->transform()->localPosition().y, 0.6f, 1e-4f);
    EXPECT_NE(fill()->dishObject.Get(), nullptr);
    EXPECT_FALSE(first);  // the old unplaced dish went with the old selection
}

// Drags the pointer from cell to cell of drawer 0's tray, `framesPerCell` frames on each.
class PlacementTest : public FillManagerTest {
protected:
    // Brings the level to the point where a drag can place a dish: four glasses saved, drawer 0's
    // tray handed over and the glass box raised, so that an unplaced dish waits in dishObject. If
    // an ASSERT fails here, the test body is not run.
    void SetUp() override {
        prefs().SetInt("GlassCount0", 4);
        Build();
        OpenDrawer(0);
        ASSERT_EQ(fill()->currentDrainer.Get(), drawers[0]->drainer.Get());
        TapOn(boxes[1]->gameObject());
        RunFor(0.6f);
        ASSERT_NE(fill()->dishObject.Get(), nullptr);
    }
    // One press is held over all the cells, so what gets placed depends on movement and the timer,
    // not on new taps. The list must not be empty, since its first cell is read for the press.
    void DragOver(std::vector<GameObject*> cells, int framesPerCell) {
        Press(ScreenOf(cells[0]));
        for (GameObject* c : cells) {
            MoveTo(ScreenOf(c));
            Frames(framesPerCell);
        }
        Release();
        Frames(2);
    }
};

TEST_F(PlacementTest, AHeldDragPlacesAtMostOneDishPerTenthOfASecondAndOnlyOnFreeCells) {
    // 3 frames per cell is 0.05 s: fewer placements than cells crossed.
    std::vector<GameObject*> row;
    for (int col = 0; col < 6; ++col) row.push_back(Cell(0, col, 0));
    DragOver(row, 3);
    const int placedFast = static_cast<int>(fill()->setDishes.size());
    EXPECT_GE(placedFast, 1);
    // Six cells at 3 frames each are 18 frames or 0.3 s, which leaves time for three placements at
    // 0.1 s apart.
    EXPECT_LE(placedFast, 3);
    EXPECT_EQ(TakenCells(0), placedFast);

    // Back over the same cells, slowly: taken cells refuse, so the count only grows on new cells.
    DragOver(row, 12);
    EXPECT_EQ(fill()->setDishes.size(), 4u);  // the box held four
    EXPECT_EQ(TakenCells(0), 4);
    EXPECT_TRUE(fill()->currentDishDone);
    EXPECT_FALSE(boxes[1]->isDishExist);
    // Counts the dishes on each cell by position and not by the cells' own flags, so two dishes
    // stacked on one cell would show even if the flags agreed with each other.
    for (Transform* t : drawers[0]->grid->transform()->children()) {
        int onCell = 0;
        for (auto& d : fill()->setDishes)
            if (math::Approximately(d->transform()->position(), t->position())) ++onCell;
        EXPECT_LE(onCell, 1);
    }
    RunFor(0.6f);
    EXPECT_EQ(Money(), 20);  // five each
}

// A long glass: its second check point lies on the next cell. The footprint seen at one place
// must not let it stand at the next one, where that cell is taken.
class LongGlassTest : public FillManagerTest {
protected:
    void SetUp() override {
        prefs().SetInt("GlassCount0", 4);
        // The first two check points lie half a unit apart along z, the distance between
        // neighbouring cells. The third repeats the first; the footprint test skips the last point
        // anyway.
        glassFootprint = {Vec3(0), Vec3(0, 0, 0.5f), Vec3(0)};
        gridCount = 24;
        Build();
        OpenDrawer(0);
        TapOn(boxes[1]->gameObject());
        RunFor(0.6f);
        ASSERT_NE(fill()->dishObject.Get(), nullptr);
    }
    // The cell under the glass's second check point when its first one stands on `cell`.
    GameObject* SecondCellFor(GameObject* cell) {
        Transform* dish = fill()->dishObject->transform();
        Transform* second = dish->GetComponent<DishObjectController>()->Grids->transform()->GetChild(1);
        // The distance from the dish to its second check point is added in world space, because
        // the open tray hangs under the camera. Null means that no cell lies there. An unplaced
        // dish must be in hand for this.
        const Vec3 at = cell->transform()->position() + (second->position() - dish->position());
        for (Transform* c : drawers[0]->grid->transform()->children())
            if (math::Approximately(c->position(), at)) return c->gameObject();
        return nullptr;
    }
    // Compares each check point with the cell it recorded, which shows a dish that took cells at
    // one place and was set down at another. A failed ASSERT leaves only this helper, so the
    // calling test goes on.
    void ExpectEveryDishOnTheCellsItTook() {
        for (auto& d : fill()->setDishes) {
            auto* ctrl = d->GetComponent<DishObjectController>();
            for (Transform* p : ctrl->Grids->transform()->children()) {
                GameObject* cell = p->gameObject()->GetComponent<CheckPosition>()->currentGridPos.Get();
                ASSERT_NE(cell, nullptr);
                EXPECT_TRUE(math::Approximately(p->position(), cell->transform()->position()))
                    << d->name() << " stands off the cell it took";
            }
        }
    }
};

TEST_F(LongGlassTest, AGlassMovedOnAsTheTimerRunsOutIsNotPlacedOverATakenCell) {
    // A first glass on A and its next cell; B is the cell whose glass would reach onto A.
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    for (Transform* t : drawers[0]->grid->transform()->children()) {
        GameObject* cell = t->gameObject();
        GameObject* next = SecondCellFor(cell);
        // The search needs three cells in line: B, A and the one after A. Without the second
        // condition the first glass could not stand on A.
        if (next && SecondCellFor(next)) {
            b = cell;
            a = next;
            break;
        }
    }
    ASSERT_NE(a, nullptr) << "the long glass does not lie along the grid";
    Press(ScreenOf(a));
    // 12 frames are 0.2 s, longer than the 0.1 s between placements, so the first glass goes down
    // while the press is held.
    Frames(12);
    Release();
    RunFor(0.3f);
    ASSERT_EQ(fill()->setDishes.size(), 1u);
    // One long glass takes two cells: A and the next one.
    ASSERT_EQ(TakenCells(0), 2);
    GameObject* c = nullptr;  // a free cell where the glass fits
    for (Transform* t : drawers[0]->grid->transform()->children()) {
        GameObject* cell = t->gameObject();
        GameObject* second = SecondCellFor(cell);
        if (cell != b && cell->GetComponent<GridController>()->isAvaliable && second &&
            second->GetComponent<GridController>()->isAvaliable) {
            c = cell;
            break;
        }
    }
    ASSERT_NE(c, nullptr);
    // Rest where it fits while the timer still runs, then cross to B just as it runs out.
    fill()->timeLeft = 1;
    // With the timer set to 1 nothing is placed during these frames, but the glass's check points
    // do find free cells at C.
    Press(ScreenOf(c));
    Frames(3);
    // The timer has now run out, so the next frame may place. In that frame the pointer is already
    // on B, while the cells found last are the free ones at C; trusting those would put the glass
    // over A, which is taken.
    fill()->timeLeft = -kFrame;
    MoveTo(ScreenOf(b));
    Frames(1);
    Release();
    RunFor(0.3f);
    // Still only the first glass, on its two cells.
    EXPECT_EQ(fill()->setDishes.size(), 1u);
    EXPECT_EQ(TakenCells(0), 2);
    ExpectEveryDishOnTheCellsItTook();
}

TEST_F(PlacementTest, UndoFreesExactlyTheDishCellsTakesItsMoneyBackAndHappensOnce) {
    // 12 frames on each cell give the timer time to run out on both, so each gets a glass.
    DragOver({Cell(0, 0, 0), Cell(0, 1, 0)}, 12);
    RunFor(0.6f);
    ASSERT_EQ(fill()->setDishes.size(), 2u);
    ASSERT_EQ(Money(), 10);
    Ref<GameObject> first = fill()->setDishes[0];

    // From here a press on a placed dish takes it back instead of placing another.
    GamePlayPanel::OnUndoButtonPressed.Raise();
    EXPECT_TRUE(fill()->isUndo);
    // Held on the dish for longer than its shrink: it goes back once.
    Press(ScreenOf(first.Get()));
    Frames(12);
    Release();
    RunFor(0.5f);
    EXPECT_FALSE(first);
    EXPECT_EQ(fill()->setDishes.size(), 1u);
    EXPECT_EQ(TakenCells(0), 1);
    // The first glass's cell is free again while its neighbour's stays taken, so undo must release
    // the cells of the pressed dish alone.
    EXPECT_TRUE(Cell(0, 0, 0)->GetComponent<GridController>()->isAvaliable);
    EXPECT_FALSE(Cell(0, 1, 0)->GetComponent<GridController>()->isAvaliable);
    // Two glasses earned 10 and the one taken back costs 5. Holding the press must not charge it a
    // second time.
    EXPECT_EQ(Money(), 5);
    int shown = 0;
    for (Transform* t : boxes[1]->transform()->children()) shown += t->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);  // four cleaned, two placed, one back

    // A press on the tray background ends undo mode.
    Tap(ScreenOf(Cell(0, 4, 1)));
    EXPECT_FALSE(fill()->isUndo);
}

TEST_F(PlacementTest, UndoTakesBackWhatThePlacingPaidIncomeIncluded) {
    // With income, placing pays the dish's money plus the income; taking it back must take both, or
    // placing and undoing the same dish would earn money every time.
    ASSERT_NE(GameController::instance.Get(), nullptr);
    GameController::instance.Get()->income = 3;
    DragOver({Cell(0, 0, 0)}, 12);
    RunFor(0.6f);
    ASSERT_EQ(fill()->setDishes.size(), 1u);
    ASSERT_EQ(Money(), 8);
    Ref<GameObject> placed = fill()->setDishes[0];
    GamePlayPanel::OnUndoButtonPressed.Raise();
    Press(ScreenOf(placed.Get()));
    Frames(12);
    Release();
    RunFor(0.5f);
    EXPECT_FALSE(placed);
    EXPECT_EQ(Money(), 0);
}

TEST_F(FillManagerTest, NextWithADrawerOpenClosesItAndLoadsTheNextLevelOnceAfterTheCoversShut) {
    Build();
    OpenDrawer(0);
    ASSERT_TRUE(fill()->isDrawerSelected);
    GamePlayPanel::OnNextButtonPressed.Raise();
    GamePlayPanel::OnNextButtonPressed.Raise();  // a second press while it closes
    RunFor(1.2f);
    EXPECT_EQ(nextLevelRequests, 0);  // still closing
    RunFor(1.f);
    // Both presses together lead to a single request, made only when the drawer has closed.
    EXPECT_EQ(nextLevelRequests, 1);
    // Local position zero is the tray's place at home in its drawer.
    EXPECT_TRUE(math::Approximately(drawers[0]->drainer->transform()->localPosition(), Vec3(0)));
}

TEST_F(FillManagerTest, DoneClosesTheDrawerWithoutLeavingAndNextThenLeavesAtOnce) {
    Build();
    OpenDrawer(0);
    GamePlayPanel::OnDoneButtonPressed.Raise();
    RunFor(2.f);
    EXPECT_EQ(nextLevelRequests, 0);
    EXPECT_FALSE(fill()->isDrawerSelected);
    // No frame runs between this press and the check: with the drawer already closed there is
    // nothing to wait for.
    GamePlayPanel::OnNextButtonPressed.Raise();
    EXPECT_EQ(nextLevelRequests, 1);
}

TEST_F(FillManagerTest, TappingTheClosingDrawerAfterNextStillEndsTheLevelOnce) {
    Build();
    OpenDrawer(0);
    GamePlayPanel::OnNextButtonPressed.Raise();
    // 0.3 s is well inside the closing, which takes longer than 1.2 s after Next.
    RunFor(0.3f);
    TapOn(drawers[0]->gameObject());  // the drawer is on its way in: it must not open again
    RunFor(2.5f);
    EXPECT_EQ(nextLevelRequests, 1);
    EXPECT_FALSE(fill()->isDrawerSelected);
}

TEST_F(FillManagerTest, ADrawerOpenedAgainWhileItClosesComesBackBeforeTheCamera) {
    Build();
    OpenDrawer(0);
    Transform* tray = drawers[0]->drainer->transform();
    // Remembered in world space, so the place reached after opening again can be compared with the
    // first one.
    const Vec3 stand = tray->position();
    GamePlayPanel::OnDoneButtonPressed.Raise();
    RunFor(0.4f);  // on its way back
    TapOn(drawers[0]->gameObject());
    RunFor(2.5f);
    EXPECT_TRUE(fill()->isDrawerSelected);
    // Parent, place and hand-over are checked one by one: if the interrupted closing went on, the
    // tray could be marked as open and still end up in the wrong spot.
    EXPECT_EQ(tray->parent(), camera->transform());
    EXPECT_TRUE(math::Approximately(tray->position(), stand));
    EXPECT_EQ(fill()->currentDrainer.Get(), tray->gameObject());
}

TEST_F(FillManagerTest, QuickTapsOnABoxWhileItRisesFollowTheSameCycle) {
    prefs().SetInt("PlateCount", 3);
    Build();
    GameObject* box = boxes[0]->gameObject();
    TapOn(box);
    // Six frames are 0.1 s, while the other tests give a box 0.6 s to settle.
    Frames(6);  // still rising
    TapOn(box);
    RunFor(0.6f);
    EXPECT_FALSE(boxes[0]->selected);
    EXPECT_EQ(fill()->selectedDish.Get(), box);
    EXPECT_NEAR(box->transform()->localPosition().y, 0.1f, 1e-4f);
    // Height and scale must both end at their lowered values, though the rise was cut off before
    // either had finished.
    EXPECT_NEAR(box->transform()->localScale().x, 0.85f, 1e-4f);
    TapOn(box);
    Frames(6);   // rising again
    TapOn(box);  // lowers it
    RunFor(0.6f);
    EXPECT_NEAR(box->transform()->localPosition().y, 0.1f, 1e-4f);
    // Lowering the box leaves an unplaced dish in dishObject.
    EXPECT_NE(fill()->dishObject.Get(), nullptr);
}

TEST_F(FillManagerTest, DoneBeforeTheTrayArrivedTakesItHomeAndNeverHandsItOver) {
    Build();
    TapOn(drawers[0]->gameObject());
    RunFor(0.7f);  // the tray has slid out and is on its way to the camera
    // Makes sure the tray has not been handed over yet; otherwise the test would only repeat the
    // ordinary closing.
    ASSERT_EQ(fill()->currentDrainer.Get(), nullptr);
    GamePlayPanel::OnDoneButtonPressed.Raise();
    // Long enough for a hand-over left pending by the interrupted opening to happen and be
    // noticed.
    RunFor(3.f);
    EXPECT_EQ(fill()->currentDrainer.Get(), nullptr);
    EXPECT_FALSE(fill()->drainerSet);
    Transform* tray = drawers[0]->drainer->transform();
    // The tray hangs under its drawer again and no longer under the camera.
    EXPECT_EQ(tray->parent(), drawers[0]->transform());
    EXPECT_TRUE(math::Approximately(tray->localPosition(), Vec3(0)));
}

TEST_F(FillManagerTest, ATrayStillOnItsWayTakesNoDish) {
    prefs().SetInt("GlassCount0", 4);
    Build();
    TapOn(boxes[1]->gameObject());
    RunFor(0.6f);
    ASSERT_NE(fill()->dishObject.Get(), nullptr);
    TapOn(drawers[0]->gameObject());
    Transform* tray = drawers[0]->drainer->transform();
    // The tray rests a moment before the camera takes it on; the pointer reaches one of its cells
    // just as the placement timer runs out.
    for (int i = 0; i < 120 && tray->parent() != camera->transform(); ++i) Frames(1);
    // The loop gives up after 120 frames, so a tray that never reaches the camera fails here
    // instead of hanging the test.
    ASSERT_EQ(tray->parent(), camera->transform());
    // The quarter keeps the timer off a whole number of frames, where rounding could decide in
    // which frame it runs out.
    fill()->timeLeft = 3.25f * kFrame;
    Press(ScreenOf(Cell(0, 0, 0)));
    Frames(3);
    Release();
    RunFor(1.5f);
    EXPECT_TRUE(fill()->setDishes.empty());
    // No cell may be marked as taken either, or it would stay blocked with no dish on it.
    EXPECT_EQ(TakenCells(0), 0);
    ASSERT_EQ(fill()->currentDrainer.Get(), tray->gameObject());
    // Once it stands before the camera it does.
    Press(ScreenOf(Cell(0, 0, 0)));
    Frames(12);
    Release();
    RunFor(0.3f);
    ASSERT_EQ(fill()->setDishes.size(), 1u);
    // The dish is parented below the tray, so it moves along with it.
    EXPECT_TRUE(fill()->setDishes[0]->transform()->IsChildOf(tray));
}

// The hand follows the player only while the tutorial runs; a store without the flag has none.
struct TutorialCase {
    int flag;  // -1: not stored
    bool captionShown, handMoves;
};

class TutorialTest : public FridgeFixture, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialTest, TheHandMovesOnlyWhileTheTutorialRuns) {
    const TutorialCase& c = GetParam();
    // For -1 the key is left out altogether, which is not the same as storing a value.
    if (c.flag >= 0) prefs().SetInt("FillTutorial", c.flag);
    prefs().SetInt("PlateCount", 2);
    Build();
    EXPECT_EQ(fill()->tutorialText->activeSelf(), c.captionShown);
    const Vec3 before = fill()->tutorial->transform()->position();
    OpenDrawer(0);
    const Vec3 after = fill()->tutorial->transform()->position();
    // Taken after the drawer has opened, like the hand's position, so both belong to the same
    // view.
    const Vec2 box = ScreenOf(boxes[0]->gameObject());
    if (c.handMoves) {
        EXPECT_NEAR(after.x, box.x, 0.5f);
        EXPECT_NEAR(after.y, box.y, 0.5f);
    } else {
        EXPECT_TRUE(math::Approximately(after, before));
    }
}

// Without a flag the caption shows but the hand stays put; with 1 the caption shows and the hand
// goes to the box; with 2 there is neither.
INSTANTIATE_TEST_SUITE_P(Table, TutorialTest,
                         ::testing::Values(TutorialCase{-1, true, false}, TutorialCase{1, true, true},
                                           TutorialCase{2, false, false}));

// The finger shows its own hand while it is down: the tutorial's hand steps aside until it lifts.
TEST_F(FillManagerTest, TheTutorialHandGivesWayWhileAFingerIsDown) {
    prefs().SetInt("FillTutorial", 0);
    prefs().SetInt("PlateCount", 2);
    Build();
    GameObject* hand = fill()->tutorial.Get();
    ASSERT_NE(hand, nullptr);
    Press(ScreenOf(drawers[0]->gameObject()));
    Frames(1);
    EXPECT_EQ(prefs().GetInt("FillTutorial", -1), 1) << "the first tap starts the tutorial";
    EXPECT_FALSE(hand->activeSelf()) << "one hand at a time: the finger's";
    Release();
    Frames(1);
    EXPECT_TRUE(hand->activeSelf());
}

// Once the selected box is empty the hand glides to the next box that holds dishes, keeps pointing
// at it while the rack slides, and goes to the next button when the drawer closes.
TEST_F(FillManagerTest, TheTutorialHandGlidesToTheNextBoxAndFollowsItAsTheRackSlides) {
    prefs().SetInt("FillTutorial", 1);
    prefs().SetInt("GlassCount0", 1);
    prefs().SetInt("PlateCount", 2);
    Build();
    OpenDrawer(0);
    TapOn(boxes[1]->gameObject());
    RunFor(0.6f);
    Press(ScreenOf(Cell(0, 0, 0)));
    Frames(12);
    Release();
    RunFor(0.1f);
    ASSERT_EQ(fill()->setDishes.size(), 1u);
    ASSERT_TRUE(fill()->currentDishDone);
    ASSERT_EQ(fill()->tutorialDish.Get(), boxes[0]->gameObject());

    Transform* hand = fill()->tutorial->transform();
    auto handOnPlates = [&] {
        const Vec2 box = ScreenOf(boxes[0]->gameObject());
        return std::abs(hand->position().x - box.x) < 0.5f && std::abs(hand->position().y - box.y) < 0.5f;
    };
    const Vec3 start = hand->position();
    Frames(6);  // under half of the glide: on the way, not there yet
    EXPECT_FALSE(math::Approximately(hand->position(), start)) << "the hand does not move";
    EXPECT_FALSE(handOnPlates());
    RunFor(0.6f);
    EXPECT_TRUE(handOnPlates());

    Transform* rack = fill()->dishesParent->transform();
    for (int i = 0; i < 10; ++i) {
        rack->SetLocalPosition(rack->localPosition() - Vec3(0.2f, 0, 0));
        Frames(1);
        EXPECT_TRUE(handOnPlates()) << "frame " << i << " of the slide";
    }

    GamePlayPanel::OnDoneButtonPressed.Raise();
    RunFor(1.f);
    GameObject* next = PanelManager::GetPanel<GamePlayPanel>()->GetNextButton();
    EXPECT_TRUE(math::Approximately(hand->position(), next->transform()->position() + Vec3(-100, -40, -100)));
}

TEST_F(FillManagerTest, TapsAreIgnoredWhileTheGamePlayPanelIsNotCurrent) {
    Build();
    // Makes another panel the current one; the tap below is the same one that opens this drawer in
    // the other tests.
    PanelManager::ShowPanel(PanelManager::GetPanel<GameOverPanel>(), false, true);
    Frames(1);
    TapOn(drawers[0]->gameObject());
    RunFor(0.5f);
    EXPECT_FALSE(fill()->isDrawerSelected);
}

// ---- the pieces on their own ----

class DishPiecesTest : public SceneFixture {};

TEST_F(DishPiecesTest, TheFootprintTestIgnoresTheLastCheckPointAndCellsLeftBehind) {
    // Per check point: 0 off grid, 1 on the cell it found, 2 found a cell but has moved on since.
    struct Case {
        std::vector<int> points;
        bool settable;
    } cases[] = {
        {{1, 1, 0}, true},  {{1, 0, 1}, false}, {{0, 1, 1}, false}, {{1, 1, 1}, true}, {{1, 2, 1}, false},
        {{2, 1, 1}, false}, {{1, 1, 2}, true},  {{0}, true},  // one check point: nothing to test
        {{}, true},
    };
    for (const Case& c : cases) {
        GameObject* dish = GameObject::Create("dish");
        auto* ctrl = dish->AddComponent<DishObjectController>();
        GameObject* grids = GameObject::Create("Grids", dish->transform());
        ctrl->Grids = grids;
        float x = 0;
        for (int state : c.points) {
            GameObject* p = GameObject::Create("p", grids->transform());
            p->transform()->SetLocalPosition(Vec3(x, 0, 0));
            auto* point = p->AddComponent<CheckPosition>();
            point->isSet = state != 0;
            if (state != 0) {
                // The cell is a child of the dish, so destroying the dish clears up the whole
                // case.
                GameObject* cell = GameObject::Create("cell", dish->transform());
                // For state 2 the cell lies half a unit away from its point. isSet and
                // currentGridPos look just as they do for state 1, so only comparing the positions
                // tells them apart.
                cell->transform()->SetLocalPosition(Vec3(x + (state == 2 ? 0.5f : 0.f), 0, 0));
                point->currentGridPos = cell;
            }
            x += 1;
        }
        // {1, 1, 0} passes because only the last point is off the grid, {1, 0, 1} fails on its
        // middle point, and a dish without points has nothing that could refuse.
        EXPECT_EQ(ctrl->DishSettable(), c.settable);
        DestroyImmediate(dish);
    }
}

TEST_F(DishPiecesTest, AGlassBoxReadsTheCountOneBelowItsKindAndShowsNoMoreThanItHolds) {
    struct Case {
        DishController::DishType type;
        const char* key;
        int stored, shown;
    } cases[] = {
        {DishController::DishType::plate, "PlateCount", 3, 3},
        {DishController::DishType::plate, "PlateCount", 7, 5},
        {DishController::DishType::glass_2, "GlassCount1", 2, 2},
        {DishController::DishType::glass_4, "GlassCount3", -1, 0},
    };
    for (const Case& c : cases) {
        // Removes the counts stored by the case before, which could otherwise be read by this one.
        prefs().DeleteAll();
        prefs().SetInt(c.key, c.stored);
        GameObject* box = GameObject::Create("box");
        for (int i = 0; i < 5; ++i) GameObject::Create("m", box->transform())->SetActive(false);
        // The box stays inactive until its component has its dishType, since the type decides
        // which saved count is read when the box comes to life.
        box->SetActive(false);
        auto* ctrl = box->AddComponent<DishController>();
        ctrl->dishType = c.type;
        box->SetActive(true);
        int shown = 0;
        for (Transform* t : box->transform()->children()) shown += t->gameObject()->activeSelf() ? 1 : 0;
        // 7 stored plates show 5, all the models there are, and a stored -1 shows none.
        EXPECT_EQ(shown, c.shown) << c.key << " " << c.stored;
        EXPECT_EQ(ctrl->isDishExist, c.shown > 0);
        DestroyImmediate(box);
    }
}

TEST_F(DishPiecesTest, GridsOfSixColumnsWithPlatesInTheLastColumn) {
    struct Case {
        // The count is rounded down to whole sixes: 26 gives 24 cells and 5 gives none.
        int gridCount, cells;
    } cases[] = {{24, 24}, {26, 24}, {5, 0}, {6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gridCount);
        GameObject* holder = GameObject::Create("holder");
        // The template cell sits under an inactive holder, so it does not come to life itself.
        holder->SetActive(false);
        GameObject* cell = GameObject::Create("cell", holder->transform());
        cell->AddComponent<GridController>();
        GameObject* d = GameObject::Create("drawer");
        GameObject* grid = GameObject::Create("grid", d->transform());
        d->SetActive(false);
        auto* drawer = d->AddComponent<DrawerController>();
        drawer->grid = grid;
        drawer->gridPrefab = cell;
        drawer->gridCount = c.gridCount;
        // Switching the drawer on builds the grid, so grid, gridPrefab and gridCount must be set
        // before this.
        d->SetActive(true);
        ASSERT_EQ(grid->transform()->childCount(), c.cells);
        if (c.gridCount == 24) {
            const float xs[] = {1.25f, 0.75f, 0.25f, -0.25f, -0.75f, -1.25f};
            const float zs[] = {2.6f, 2.1f, 1.6f, 1.1f};
            for (int k = 0; k < 24; ++k) {
                Vec3 p = grid->transform()->GetChild(k)->localPosition();
                // Four cells share each x: for k = 5, 5 / 4 = 1 gives x = 0.75 and 5 % 4 = 1 gives
                // z = 2.1.
                EXPECT_FLOAT_EQ(p.x, xs[k / 4]);
                EXPECT_FLOAT_EQ(p.z, zs[k % 4]);
                EXPECT_FLOAT_EQ(p.y, -0.1f);
            }
            auto* g5 = grid->transform()->GetChild(5)->gameObject()->GetComponent<GridController>();
            // Cell 5 has place 1 in its column. The last column starts at 5 * 4 = 20, so its plate
            // cell is 20 + 1 = 21.
            EXPECT_EQ(g5->plateGrid.Get(), grid->transform()->GetChild(21)->gameObject());
        }
        DestroyImmediate(d);
        DestroyImmediate(holder);
    }
}

}  // namespace
}  // namespace suds::test

namespace suds::test {
namespace {
TEST(DrawerListTest, EveryPieceReadsAsANumberOrZero) {
    struct Case {
        std::string saved;
        std::vector<int> numbers;
    } cases[] = {
        {",3,7", {0, 3, 7}},      {"", {0}},      {", 1 ,x", {0, 1, 0}}, {",+2,-5", {0, 2, -5}},
        {",99999999999", {0, 0}}, {"3,", {3, 0}},
    };
    // A leading or trailing comma adds an empty piece, read as 0. Spaces and a plus sign are
    // accepted, and a number too large for an int becomes 0 instead of wrapping round.
    for (const Case& c : cases) EXPECT_EQ(DrawerList::Parse(c.saved), c.numbers) << c.saved;
    // The comma is written even for an empty list, so ",4" reads back as 0 and 4.
    EXPECT_EQ(DrawerList::Append("", 4), ",4");
}
}  // namespace
}  // namespace suds::test
