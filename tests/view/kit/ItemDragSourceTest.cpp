/*
 * Drives one draggable item cell with simulated presses, moves and releases, and checks which of
 * three callbacks runs: tap, drop on a zone, or release outside. The fixture builds a scrolling
 * list next to a bag zone and counts the callbacks in its own members, which the tests then read.
 * Positions passed to the driver are window pixels with y up, while layout is in units, so 40
 * pixels of finger travel are 20 units. The later tests cover the choice between scrolling and
 * lifting, and a drag whose cell is destroyed midway.
 */
#include "view/kit/ItemDragSource.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "view/kit/ItemDropZone.h"
#include "view/kit/UiKit.h"

#include "testbed/driver/Driver.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

constexpr Vec2 TL{0, 1};

/// A list of item cells beside a bag zone with two cells, on a window of two pixels a unit.
struct ItemDragSourceTest : testing::Test {
    testbed::Driver driver{{.Width = 959 * 2, .Height = 438 * 2}};
    RectTransform* root = nullptr;
    RectTransform* list = nullptr;
    ScrollView* scroll = nullptr;
    ItemDragSource* source = nullptr;
    int taps = 0, outside = 0;
    std::vector<std::pair<std::string, int>> drops;

    ItemDragSourceTest()
    {
        EventSystem::EnsureExists();
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.Add<Canvas>();
        root = &UiKit::Fill(UiKit::Rect("Root", *canvas.Get<RectTransform>()));
        RectTransform& bag = UiKit::Place(UiKit::Rect("Bag", *root), TL, 500, 50, 300, 300);
        // The cell lies inside the bag and both are drop zones, so a release over the cell must
        // report the inner one (7) and a release elsewhere in the bag must report -1.
        ItemDropZone::MarkDrop(bag, "bag", -1);
        ItemDropZone::MarkDrop(UiKit::Place(UiKit::Rect("Cell7", bag), TL, 20, 20, 60, 60), "bag_cell", 7);
        MakeList(20);
    }

    // The row count sets only the content height: 20 rows make 1400 units in a 300 unit viewport,
    // so the list can scroll. Item0 is the one cell created.
    void MakeList(int rows)
    {
        RectTransform& view = UiKit::MakeScroll(*root, 50, 50, 200, 300, &list);
        list->SetSizeDelta({0, rows * 70.f});
        scroll = view.Object().Get<ScrollView>();
        RectTransform& cell = UiKit::Place(UiKit::Rect("Item0", *list), TL, 10, 10, 60, 60);
        ItemDropZone::MarkDrop(cell, "bag_cell", 0); // a bag cell is a source and a target
        // The null argument is the icon, so the ghost is a plain square. The callbacks capture the
        // fixture, so it must outlive the source.
        source = &ItemDragSource::BindDrag(
            cell, nullptr, [this] { ++taps; }, [this](ItemDropZone& zone) { drops.emplace_back(zone.Kind, zone.Id); },
            [this] { ++outside; });
    }
    Vec2 Centre(std::string_view name) const { return driver.CentreOf(driver.Find(name)); }
};

TEST_F(ItemDragSourceTest, ATapIsATap)
{
    driver.Tap(Centre("Item0"));
    EXPECT_EQ(taps, 1);
    EXPECT_THAT(drops, testing::IsEmpty());
    EXPECT_EQ(outside, 0);
}

TEST_F(ItemDragSourceTest, ADragEndsOnTheZoneUnderTheFinger)
{
    driver.Drag(Centre("Item0"), Centre("Cell7"), 10);
    // The bag spans 176 to 776 pixels in height with its centre at 476. Going 200 down gives 276,
    // still in the bag but clear of Cell7. The next drag ends at x 1800, past the bag's right edge
    // at 1600.
    driver.Drag(Centre("Item0"), Centre("Bag") + Vec2(0, -200), 10);
    driver.Drag(Centre("Item0"), Vec2(1800, 800), 10);
    EXPECT_THAT(drops, testing::ElementsAre(std::pair<std::string, int>{"bag_cell", 7},
                                            std::pair<std::string, int>{"bag", -1}));
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(source->IsLifted());
}

TEST_F(ItemDragSourceTest, ReleasingOnItsOwnCellDoesNothing)
{
    const Vec2 at = Centre("Item0");
    driver.Press(at);
    driver.MoveTo(at + Vec2(40, 0));
    // The finger comes back to 4 pixels from the start, over the cell it was lifted from. That
    // cell is a drop zone too, yet it must not receive its own item. None of the counts can be
    // negative, so a sum of zero means no callback ran.
    driver.MoveTo(at + Vec2(4, 0));
    driver.Release(at + Vec2(4, 0));
    EXPECT_EQ(taps + outside + static_cast<int>(drops.size()), 0);
}

TEST_F(ItemDragSourceTest, TheGhostFollowsTheFingerAndGoesWithTheDrop)
{
    const Vec2 at = Centre("Item0");
    driver.Press(at);
    driver.MoveTo(at + Vec2(60, 10));
    driver.MoveTo(at + Vec2(200, 10));
    ASSERT_TRUE(source->IsLifted());
    SceneObject& ghost = driver.Find("DragGhost");
    EXPECT_EQ(ghost.Get<RectTransform>()->Size(), Vec2(52, 52));
    EXPECT_EQ(ghost.Get<ImageWidget>()->GetColor(), Color(0.85f, 0.7f, 0.3f, 0.9f)) << "no icon: a gold square";
    EXPECT_FALSE(ghost.Get<ImageWidget>()->RaycastTarget());
    EXPECT_LT(glm::distance(driver.CentreOf(ghost), at + Vec2(200, 10)), 1.f);
    driver.Release(at + Vec2(200, 10));
    driver.Frames();
    EXPECT_THROW(driver.Find("DragGhost"), std::exception);
}

TEST_F(ItemDragSourceTest, AVerticalDragScrollsALongListAndLiftsNothing)
{
    const Vec2 at = Centre("Item0");
    driver.Press(at);
    for (int step = 1; step <= 10; ++step) {
        driver.MoveTo(at + Vec2(2, step * 16.f)); // slow, mostly upwards: the list follows
        driver.Frames();
    }
    EXPECT_FALSE(source->IsLifted());
    EXPECT_GT(list->AnchoredPosition().y, 40);
    // The finger is now above the viewport, so a source that had lifted the item would report a
    // release outside.
    driver.Release(at + Vec2(2, 160));
    EXPECT_EQ(taps + outside + static_cast<int>(drops.size()), 0);
}

TEST_F(ItemDragSourceTest, InAListThatCannotScrollEveryDragLifts)
{
    list->SetSizeDelta({0, 305}); // within 8 units of the viewport
    const Vec2 at = Centre("Item0");
    driver.Press(at);
    driver.MoveTo(at + Vec2(0, 40));
    EXPECT_TRUE(source->IsLifted());
    EXPECT_EQ(list->AnchoredPosition().y, 0);
    driver.Release(at + Vec2(0, 40));
}

TEST_F(ItemDragSourceTest, ShouldScrollNeedsAClearlyVerticalMove)
{
    driver.Press(Centre("Item0")); // finds the list
    struct Case {
        float dx, dy;
        bool scrolls;
    };
    // The vertical move must exceed 12 and clearly outweigh the horizontal one, whatever its sign:
    // 13 against 7 scrolls, 14 against 8 does not.
    for (const Case c :
         {Case{0, 13, true}, Case{0, 12, false}, Case{7, -13, true}, Case{8, 14, false}, Case{30, 5, false}})
        EXPECT_EQ(source->ShouldScroll(c.dx, c.dy), c.scrolls) << c.dx << ", " << c.dy;
    driver.Release(Centre("Item0"));
}

TEST_F(ItemDragSourceTest, ARebuildDuringADragEndsItWithoutACallback)
{
    const Vec2 at = Centre("Item0");
    driver.Press(at);
    driver.MoveTo(at + Vec2(60, 0));
    // 900 pixels to the right of Item0 is over Cell7, so the lifted item hovers a valid target
    // when its source is destroyed. From here on the source pointer must not be used.
    driver.MoveTo(at + Vec2(900, 0));
    list->Object().DestroyChildren();
    driver.Frames();
    driver.Release(Centre("Cell7"));
    driver.Frames();
    EXPECT_EQ(taps + outside + static_cast<int>(drops.size()), 0);
    EXPECT_THROW(driver.Find("DragGhost"), std::exception);
}

} // namespace
} // namespace qel
