/*
 * Tests how character records are read and when they are asked for. The first test feeds
 * hand-built replies straight to the reader and probes its length limits. The others run a client
 * against the testbed's server: they wait for the world, set the own gaea id, and then count the
 * requests at the server while the Inspect topic asks, waits and retries. A local menu decides
 * which tab counts as open when the ageing of the own record is tested.
 */
#include "session/social/Inspect.h"

#include "base/ByteWriter.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/MenuPort.h"
#include "session/social/Chat.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/SocialJourney.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace qel {
namespace {

using testing_session::SocialJourney;
namespace wire = testbed::wire;

/// A success reply of `size` bytes for gaea 8101 with the given class bits.
Bytes Reply(size_t size, uint32_t classBits)
{
    // The badge byte is written at offset 1766 whatever the size, and the resize then cuts the
    // message back. A reply of 1766 bytes therefore ends just before the badge, and one of 1767
    // has it as its last byte.
    Bytes msg = wire::Message(NetConstants::GctrlReqCharInfoFb, [&](ByteWriter& w) {
        w.I32(3).Zeros(4).U32(8101).CStr("Corrin", 36).U32(classBits).U16(2);
        w.Zeros(size - w.Size());
        w.At(1766).U8('X');
    });
    msg.resize(size);
    return msg;
}

// Lengths 1765, 1766 and 1767 bracket the limits: too short to read, readable without a badge, and
// readable with one.
TEST(InspectReply, TheBadgeNeedsItsByteAndTwoClassBitsReadAsTheSecondClass)
{
    const InspectInfo shortest = Inspect::ReadCharInfo(Reply(1766, 1u << 3));
    EXPECT_EQ(shortest.Badge, "");
    EXPECT_EQ(shortest.Name, "Corrin");
    EXPECT_EQ(shortest.School, "Phoenix");
    EXPECT_EQ(shortest.ClassName, std::string(GameHud::ClassNames[3]));
    EXPECT_EQ(shortest.Def, 0);
    // Bits 3 and 5 together, 8 + 32 = 40, name no single class. The reader then gives index 1, not
    // 3 or 5.
    const InspectInfo badged = Inspect::ReadCharInfo(Reply(1767, (1u << 3) | (1u << 5)));
    EXPECT_EQ(badged.Badge, "X");
    EXPECT_EQ(badged.ClassName, std::string(GameHud::ClassNames[1]));
    // One byte less than the shortest record that is accepted; the reader throws instead of
    // returning a half-filled record.
    EXPECT_THROW(Inspect::ReadCharInfo(Reply(1765, 1)), InvalidData);
}

// Follows one session from its own record through a first inspect to a second one that meets the
// server's cool-down.
TEST_F(SocialJourney, TheOwnStatsArriveAndAnInspectMeetsTheCoolDownAndRetries)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady() && Context().Actors.Pc(8101); }));
    Context().Actors.MyGaeaId = 7001;
    Inspect& looks = Context().Get<Inspect>();
    // No request is made here by the test: the client fetches its own record by itself once it is
    // in the world.
    ASSERT_TRUE(FramesUntil([&] { return looks.SelfStats() != nullptr; }));
    const InspectInfo& self = *looks.SelfStats();
    EXPECT_EQ(self.Name, "Ayla");
    EXPECT_EQ(self.Level, 42);
    EXPECT_EQ(self.School, "Mystic Peak");
    EXPECT_EQ(self.Club, "") << "in no club yet";
    EXPECT_EQ(self.DmgLow, 40);
    EXPECT_EQ(self.DmgHigh, 55);
    EXPECT_EQ(self.Pow, 10);
    EXPECT_EQ(self.Ma, 90);
    EXPECT_EQ(self.Resist[4], 5);
    EXPECT_EQ(self.Def, 120);
    EXPECT_EQ(self.Avoid, 66);
    EXPECT_EQ(self.Badge, "Hero");
    ASSERT_TRUE(self.Items[5]);
    EXPECT_EQ(self.Items[5]->Id, 0x00010001u);
    EXPECT_EQ(self.Items[5]->DamageGrade, 4);
    EXPECT_FALSE(self.Items[4]);
    EXPECT_FALSE(looks.SelfStatsStale());

    looks.RequestInspect(Context().Actors.Pc(8101));
    EXPECT_TRUE(FramesUntil([&] { return Shows("Inspecting Corrin…"); }));
    ASSERT_TRUE(FramesUntil([&] { return !looks.InspectPending(); }));
    ASSERT_TRUE(looks.Inspected());
    EXPECT_EQ(looks.Inspected()->Name, "Corrin");
    // As the campus shows him.
    EXPECT_EQ(looks.Inspected()->ClassName, "Swordsman");
    EXPECT_EQ(looks.Inspected()->School, "Sacred Gate");
    EXPECT_EQ(looks.Inspected()->Level, 30);
    EXPECT_TRUE(Hud().Inspect().Shown());
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(std::filesystem::path(folder) / "inspect.png");
    // Hidden so that the window being shown at the end can be put down to the second inspect.
    Hud().HideInspect();

    // Asked again at once, the server says wait; the client tries again once, and then gets it.
    const int asked = world.agent.Count(NetConstants::GctrlReqCharInfoGaea);
    looks.RequestInspect(Context().Actors.Pc(8101));
    ASSERT_TRUE(FramesUntil([&] { return Shows("Inspect cooling down — retrying…"); }));
    // The refusal doesn't end the inspect; it stays pending across the wait until the retry is
    // answered.
    EXPECT_TRUE(looks.InspectPending());
    // The limit is given here because the cool-down has to pass before the retry is sent.
    ASSERT_TRUE(FramesUntil([&] { return !looks.InspectPending(); }, 6000));
    EXPECT_EQ(world.agent.Count(NetConstants::GctrlReqCharInfoGaea), asked + 2);
    EXPECT_EQ(looks.Inspected()->Level, 30);
    EXPECT_TRUE(Hud().Inspect().Shown());
    // The refusal's own text stays away, since the retry succeeded and the player has nothing left
    // to do.
    EXPECT_FALSE(Shows("Wait a moment before inspecting again."));
}

TEST_F(SocialJourney, TheInspectWindowsRefreshAsksForThatPlayerAgain)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady() && Context().Actors.Pc(8101); }));
    Context().Actors.MyGaeaId = 7001;
    Context().Get<Inspect>().RequestInspect(Context().Actors.Pc(8101));
    ASSERT_TRUE(FramesUntil([&] { return Hud().Inspect().Shown(); }));
    // Filters a copy of the server's request list down to character requests, in order, so that
    // back() is the latest one.
    const auto asks = [&] {
        std::vector<wire::Request> asked = world.agent.Requests();
        std::erase_if(asked, [](const wire::Request& r) { return r.Type != NetConstants::GctrlReqCharInfoGaea; });
        return asked;
    };
    const size_t before = asks().size();
    driver.Tap(driver.FindText("Refresh"));
    ASSERT_TRUE(FramesUntil([&] { return asks().size() > before; }));
    // The body begins with the gaea id asked about, which shows that Refresh kept the inspected
    // player and didn't fall back to the own id 7001.
    EXPECT_EQ(asks().back().U32(0), 8101u);
}

/// The menu, open on whatever tab the test says.
struct OpenMenu : MenuPort {
    // The menu counts as open at all times, so the tab alone decides whether an old record is
    // fetched again.
    void Open(MenuTab tab) override { Tab = tab; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    MenuTab CurrentTab() const override { return Tab; }
    void Refresh() override {}
    MenuTab Tab = MenuTab::Inventory;
};

// An ageing record costs a request only while a tab that shows it is open, so the test passes time
// first on Inventory and then on the two tabs that do.
TEST_F(SocialJourney, TheOwnStatsAgeOutWhileTheCharacterOrTheStatsTabIsOpen)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    Context().Actors.MyGaeaId = 7001;
    Inspect& looks = Context().Get<Inspect>();
    ASSERT_TRUE(FramesUntil([&] { return looks.SelfStats() != nullptr; }));
    OpenMenu menu;
    Context().Menu = &menu;
    const auto asks = [&] { return world.agent.Count(NetConstants::GctrlReqCharInfoGaea); };
    // Elsewhere in the menu an old record is left alone.
    int asked = asks();
    driver.Frames(25, 1);
    EXPECT_EQ(asks(), asked);
    for (const MenuTab tab : {MenuTab::Stats, MenuTab::Character}) {
        menu.Tab = tab;
        // Taken anew for each tab, so a request caused by the tab before doesn't count for this
        // one.
        asked = asks();
        EXPECT_TRUE(FramesUntil([&] { return asks() > asked; })) << static_cast<int>(tab);
        ASSERT_TRUE(FramesUntil([&] { return !looks.SelfStatsStale(); }));
        // Back on a tab that asks for nothing, the record can grow old again before the next tab
        // is opened.
        menu.Tab = MenuTab::Inventory;
        driver.Frames(25, 1);
    }
    Context().Menu = nullptr;
}

} // namespace
} // namespace qel
