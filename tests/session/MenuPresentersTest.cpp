#include "session/present/MenuPresenters.h"
#include "base/ByteWriter.h"
#include "net/NetConstants.h"
#include "session/core/HudBinding.h"
#include "session/present/RecordsMenuView.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/SessionRig.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using testing_session::SessionRig;
namespace wire = testbed::wire;

/// The menu as the session sees it, with a Record screen that counts the models it is handed.
struct CountingMenu : MenuPort, RecordsMenuView {
    void Open(MenuTab tab) override { Shown = tab, Opened = true; }
    void Close() override { Opened = false; }
    bool IsOpen() const override { return Opened; }
    MenuTab CurrentTab() const override { return Shown; }
    void Refresh() override {}
    MenuScreenView* ViewOf(MenuTab tab) override { return tab == MenuTab::Records ? this : nullptr; }
    void Present(RecordsMenuModel model) override
    {
        ++Presented;
        Rows = model.Activity.Rows.size();
    }

    bool Opened = false;
    MenuTab Shown = MenuTab::Character;
    int Presented = 0;
    size_t Rows = 0;
};

TEST(MenuPresenters, OnlyTheScreenOnShowFollowsTheMarksAndAScreenGetsItsModelWhenBuilt)
{
    SessionRig rig;
    CountingMenu menu;
    rig.host.Menu = &menu;
    SessionContext& session = rig.Context();
    session.Get<HudBinding>().BindHud();
    ASSERT_EQ(session.Menu, &menu);
    const auto records = [&](uint32_t first, uint32_t count) {
        session.Messages.Feed(wire::Message(NetConstants::LobbyCharActivityProg, [&](ByteWriter& w) {
            w.U32(count);
            for (uint32_t id = first; id < first + count; ++id)
                w.U32(id).I32(1).Zeros(4).U32(1).U32(10);
        }));
        rig.Frame();
    };

    // Shut, or on another screen: a server that keeps changing the records costs the Record screen nothing.
    records(1, 300);
    menu.Open(MenuTab::Character);
    records(301, 300);
    EXPECT_EQ(menu.Presented, 0);
    // The menu builds the screen it opens, and asks for its model first.
    menu.Open(MenuTab::Records);
    session.Get<MenuPresenters>().PresentScreen(MenuTab::Records);
    EXPECT_EQ(menu.Presented, 1);
    EXPECT_EQ(menu.Rows, 600u);
    // On show, it follows every frame that changed it, once.
    records(601, 1);
    records(602, 1);
    rig.Frame();
    EXPECT_EQ(menu.Presented, 3);
    EXPECT_EQ(menu.Rows, 602u);
}

} // namespace
} // namespace qel
