/*
 * Checks how a page records changed rectangles and hands them to readers. MarkChanged raises
 * Revision by one per call; a reader passes the Revision it last saw to ChangesSince, which fills
 * a list of merged areas, or returns false when the reader must take the whole page.
 */
#include "engine/widgets/UiAtlas.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

// The union outgrows outer as soon as inner sticks out on one side, so equality means inner lies
// within.
bool Covers(const PixelRect& outer, const PixelRect& inner)
{
    return outer.Union(inner) == outer;
}

TEST(UiAtlasPage, GathersChangesIntoFewBlocksThatCoverThem)
{
    struct Case {
        const char* Name;
        std::vector<PixelRect> Changes;
        std::vector<PixelRect> Areas;
    };
    // Areas must match in order too. In the first case the widths 10 + 10 + 8 give 28 and the
    // tallest picture gives 12, so a block may include pixels that did not change.
    const Case cases[] = {
        {"pictures side by side on one shelf share a block",
         {{0, 0, 10, 12}, {10, 0, 10, 10}, {20, 0, 8, 12}},
         {{0, 0, 28, 12}}},
        {"pictures far apart go up apart",
         {{0, 0, 10, 10}, {1000, 1500, 10, 10}},
         {{0, 0, 10, 10}, {1000, 1500, 10, 10}}},
        {"two shelves filled in turn keep a block each",
         {{0, 0, 10, 10}, {0, 900, 20, 20}, {10, 0, 10, 10}, {20, 900, 20, 20}},
         {{0, 0, 20, 10}, {0, 900, 40, 20}}},
    };
    for (const Case& test : cases) {
        UiAtlasPage page;
        const uint64_t start = page.Revision;
        for (const PixelRect& change : test.Changes)
            page.MarkChanged(change);
        std::vector<PixelRect> areas;
        ASSERT_TRUE(page.ChangesSince(start, areas)) << test.Name;
        EXPECT_EQ(areas, test.Areas) << test.Name;
        EXPECT_EQ(page.Revision, start + test.Changes.size()) << test.Name;
    }
}

TEST(UiAtlasPage, AReaderGetsOnlyWhatItHasNotSeenAndTheWholePageWhenFarBehind)
{
    UiAtlasPage page;
    page.MarkChanged({0, 0, 4, 4});
    const uint64_t seen = page.Revision;
    page.MarkChanged({500, 500, 4, 4});
    // The leftover rectangle shows that ChangesSince replaces the list's content and does not
    // append to it.
    std::vector<PixelRect> areas{{1, 1, 1, 1}};
    ASSERT_TRUE(page.ChangesSince(seen, areas));
    EXPECT_EQ(areas, (std::vector<PixelRect>{{500, 500, 4, 4}}));
    ASSERT_TRUE(page.ChangesSince(page.Revision, areas));
    EXPECT_TRUE(areas.empty());
    EXPECT_FALSE(page.ChangesSince(page.Revision + 1, areas)); // a revision that this page never had

    // Scattered changes beyond the count of blocks still end up covered, in no more blocks than that.
    const uint64_t before = page.Revision;
    std::vector<PixelRect> scattered;
    for (int i = 0; i < 30; ++i)
        scattered.push_back({(i * 677) % 2000, (i * 1291) % 2000, 8, 8});
    for (const PixelRect& change : scattered)
        page.MarkChanged(change);
    ASSERT_TRUE(page.ChangesSince(before, areas));
    EXPECT_LE(areas.size(), 8u);
    for (const PixelRect& change : scattered)
        EXPECT_TRUE(std::ranges::any_of(areas, [&](const PixelRect& area) { return Covers(area, change); }));

    // After seen came 1 + 30 changes, and now MaxChanges more push the oldest of them out.
    for (size_t i = 0; i < UiAtlasPage::MaxChanges; ++i)
        page.MarkChanged({0, 0, 1, 1});
    EXPECT_FALSE(page.ChangesSince(seen, areas)); // forgotten: the reader takes the whole page
    EXPECT_TRUE(page.ChangesSince(page.Revision - 10, areas));
}

} // namespace
} // namespace qel
