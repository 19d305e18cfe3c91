/*
 * Tests the window that shows another player's sheet beside one's own. The fixture holds a sample
 * sheet and callbacks that record what the buttons send; a test adjusts the sheet, shows it
 * through the HUD, runs frames and reads the labels. Table cells share a row number, with L for
 * the label, V for the value and D for the difference, so Row turns a label into the number needed
 * for the other two. Further tests cover the placing of the slots, the items in them and the
 * stacking order with the item window.
 */
#include "view/hud/InspectWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/InvItem.h"
#include "model/PlayerState.h"
#include "testbed/driver/Driver.h"
#include "tests/model/ModelPack.h"
#include "view/hud/GameHud.h"
#include "view/kit/UiKit.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

class InspectTest : public test::ModelPack {
protected:
    // The body runs after driver and hud have been built, so the item table is installed after the
    // HUD exists but before a test shows anything. Main 3 is the Id the ring test gives its items.
    InspectTest()
    {
        InstallItems({{.Main = 3, .Type = 2, .NameKey = "IN_003_000", .Sell = 40}});
        WriteGlogic("ItemStrTable.txt", "IN_003_000\tHealing Draught\n");
        sheet.Name = "Vess";
        sheet.ClassName = "Archer";
        sheet.School = "Mystic Peak";
        sheet.Level = 120;
        sheet.Reborn = 2;
        sheet.GaeaId = 77;
        sheet.Pow = 50;
        sheet.DmgLow = 300;
        sheet.Hp = 4000;
        // The first entry shows up in the Fire row and the fifth in Energy Defense.
        sheet.Resist = {10, 0, 0, 0, 6};
    }

    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    InspectInfo sheet;
    std::vector<std::string> friends;
    std::vector<uint32_t> invites, refreshes;

    // The callbacks write into the fixture's lists. A friend is added by name, while the
    // invitation and the refresh carry the GaeaId.
    InspectWindow::Actions Actions()
    {
        return {.AddFriend = [this](const std::string& name) { friends.push_back(name); },
                .InviteParty = [this](uint32_t id) { invites.push_back(id); },
                .Refresh = [this](uint32_t id) { refreshes.push_back(id); }};
    }
    SceneObject& Box() const { return *driver.Find("Inspect").FindChild("Box"); }
    std::string Text(const std::string& name) const { return Box().FindChild(name)->Get<TextLabel>()->Text(); }
    Color Tint(const std::string& name) const { return Box().FindChild(name)->Get<TextLabel>()->GetColor(); }
    /// The table row whose label reads `label`.
    std::string Row(std::string_view label) const
    {
        // Walks L0, L1 and so on until a number is missing, so the labels must be numbered without
        // gaps. The number is returned as text to be joined to "V" or "D"; for an unknown label it
        // is "none", which matches no cell.
        for (int i = 0; SceneObject* key = Box().FindChild(fmt::format("L{}", i)); ++i)
            if (key->Get<TextLabel>()->Text() == label)
                return fmt::format("{}", i);
        return "none";
    }
};

TEST_F(InspectTest, EveryRowIsComparedWithTheOwnSheet)
{
    // The difference is the own value minus theirs: POW 70 - 50 = +20, Min Attack 250 - 300 = -50.
    InspectInfo own;
    own.Level = 120;
    own.Pow = 70;
    own.DmgLow = 250;
    own.Hp = 4000;
    own.Ma = -1;
    own.Resist = {10, 0, 0, 0, 2};
    hud.ShowInspect(sheet, InspectWindow::Mine::From(nullptr, nullptr, own), Actions());
    driver.Frames();
    EXPECT_EQ(Text("Who"), "Archer · Mystic Peak · Lv.120 (Reborn 2)");
    // Equal: the value itself, in the row colour; theirs ahead: red minus; mine ahead: green plus.
    EXPECT_EQ(Text("D" + Row("Level")), "120");
    EXPECT_EQ(Text("D" + Row("HP")), "4,000");
    EXPECT_EQ(Text("D" + Row("POW")), "+20");
    EXPECT_EQ(Tint("D" + Row("POW")), UiKit::Hex("C6E05A"));
    EXPECT_EQ(Text("D" + Row("Min Attack")), "-50");
    EXPECT_EQ(Tint("D" + Row("Min Attack")), UiKit::Hex("E5534B"));
    EXPECT_EQ(Text("D" + Row("Energy Attack")), "---"); // the own sheet's is negative
    // The value cell shows two parts, but the difference is a single number: 2 - 6 = -4.
    EXPECT_EQ(Text("V" + Row("Energy Defense")), "6 + 0");
    EXPECT_EQ(Text("D" + Row("Energy Defense")), "-4");
    EXPECT_EQ(Text("D" + Row("Fire")), "10");
}

TEST_F(InspectTest, APrivateSheetHidesOnlyTheStatsAndNoSessionComparesWithZero)
{
    sheet.StatsPrivate = true;
    hud.ShowInspect(sheet, InspectWindow::Mine::From(nullptr, nullptr, std::nullopt), {});
    driver.Frames();
    // The difference is hidden with the value, since it would give the value away: against an own
    // sheet of zeros, -50 would tell that POW is 50.
    for (const char* stat : {"POW", "DEX", "INT", "VIT", "STM"}) {
        EXPECT_EQ(Text("V" + Row(stat)), "---") << stat;
        EXPECT_EQ(Text("D" + Row(stat)), "---") << stat;
    }
    // Without an own sheet the comparison is made with 0, so level 120 gives 0 - 120 = -120.
    EXPECT_EQ(Text("D" + Row("Level")), "-120");
    EXPECT_EQ(Text("D" + Row("Energy Attack")), "---");
    // Without actions the buttons do nothing.
    driver.Tap(*Box().FindChild("Invite Party"));
    EXPECT_TRUE(hud.Inspect().Shown());
}

TEST_F(InspectTest, NamesStayPlainAndTheIdentityRowsLieBelowTheSlotsWhichStandApart)
{
    // Names come from other players, so tags in them must not reach the labels as markup.
    sheet.Name = "<size=40>Vess</size>";
    sheet.Club = "<color=#FF0000>Ash</color>";
    hud.ShowInspect(sheet, {}, Actions());
    driver.Frames();
    for (const char* label : {"Title", "IvName", "IvGuild"})
        EXPECT_THAT(Text(label), testing::Not(testing::HasSubstr("<"))) << label;
    EXPECT_EQ(Text("IvTitle"), "No badge");
    // Corner 0 is at the bottom and corner 1 at the top. With y growing upwards, the identity rows
    // lie below the slots when their top is no higher than the slots' bottom edge.
    const float slotsBottom = Box().FindChild("Slot_Boots")->Get<RectTransform>()->ScreenCorners()[0].y;
    const float identityTop = Box().FindChild("IkTitle")->Get<RectTransform>()->ScreenCorners()[1].y;
    EXPECT_LE(identityTop, slotsBottom);
    EXPECT_FALSE(Box().FindChild("Slot_Ammo"));

    // The worn slots stand apart from each other, each inside the window.
    const auto bounds = [](const SceneObject& widget) {
        const auto corners = widget.Get<RectTransform>()->ScreenCorners();
        return Rect::Between(corners[0], corners[2]);
    };
    const Rect window = bounds(Box());
    std::vector<std::pair<std::string, Rect>> slots;
    for (const SceneObject* child : Box().Children())
        if (child->Name().starts_with("Slot_"))
            slots.emplace_back(child->Name(), bounds(*child));
    // Without this the loops below would pass on an empty list, for instance after the slots were
    // renamed.
    ASSERT_GE(slots.size(), 10u);
    for (size_t i = 0; i < slots.size(); ++i) {
        const Rect& a = slots[i].second;
        EXPECT_TRUE(a.X >= window.X && a.Y >= window.Y && a.X + a.Width <= window.X + window.Width &&
                    a.Y + a.Height <= window.Y + window.Height)
            << slots[i].first;
        // Starting at i + 1 takes each pair once and never compares a slot with itself; ten slots
        // make 45 pairs.
        for (size_t j = i + 1; j < slots.size(); ++j) {
            const Rect& b = slots[j].second;
            // Two boxes are apart when a gap or a shared edge divides them along either axis; they
            // overlap only if both axes overlap.
            const bool apart =
                a.X + a.Width <= b.X || b.X + b.Width <= a.X || a.Y + a.Height <= b.Y || b.Y + b.Height <= a.Y;
            EXPECT_TRUE(apart) << slots[i].first << " and " << slots[j].first;
        }
    }
}

TEST_F(InspectTest, SlotsShowTheirItemsAndARefreshKeepsTheItemWindowOnTop)
{
    auto ring = std::make_shared<InvItem>();
    ring->Id = 3;
    ring->Count = 1;
    ring->Raw.assign(static_cast<size_t>(InvItem::ItemCustomBytes), 0);
    ring->DamageGrade = 7;
    // A copy, so the two rings differ in nothing but the grade, and the missing "+" label can only
    // come from grade 0.
    auto plain = std::make_shared<InvItem>(*ring);
    plain->DamageGrade = 0;
    sheet.Items[9] = ring;   // Ring R
    sheet.Items[10] = plain; // Ring L
    hud.ShowInspect(sheet, {}, Actions());
    driver.Frames();
    EXPECT_EQ(Box().FindChild("Slot_Ring R/G")->Get<TextLabel>()->Text(), "+7");
    EXPECT_FALSE(Box().FindChild("Slot_Ring L/G"));
    // A slot without an item shows its caption instead.
    EXPECT_EQ(Box().FindChild("Slot_Head/L")->Get<TextLabel>()->Text(), "Head");

    driver.Tap(*Box().FindChild("Slot_Ring R"));
    ASSERT_TRUE(hud.ItemWindow().Shown());
    // The last child is drawn on top, here the item window just opened. A refresh that brought the
    // inspect window to the front would cover it, so the last child must be the same object
    // afterwards.
    SceneObject* top = hud.ModalRoot().Object().Children().back();
    hud.RefreshInspectIfOpen({});
    driver.Frames();
    EXPECT_EQ(hud.ModalRoot().Object().Children().back(), top);
    EXPECT_TRUE(hud.Inspect().Shown());
}

TEST_F(InspectTest, TheButtonsActOnTheInspectedPlayer)
{
    hud.ShowInspect(sheet, {}, Actions());
    driver.Frames();
    driver.Tap(*Box().FindChild("Add Friend"));
    driver.Tap(*Box().FindChild("Invite Party"));
    driver.Tap(*Box().FindChild("Refresh"));
    // Each list must hold exactly one entry, so a button that fired twice or ran its neighbour's
    // action would show here.
    EXPECT_EQ(friends, std::vector<std::string>{"Vess"});
    EXPECT_EQ(invites, std::vector<uint32_t>{77});
    EXPECT_EQ(refreshes, std::vector<uint32_t>{77});
    EXPECT_TRUE(hud.Inspect().Shown());
    // Whisper closes the window, unlike the three buttons before it.
    driver.Tap(*Box().FindChild("Whisper"));
    EXPECT_FALSE(hud.Inspect().Shown());
    hud.RefreshInspectIfOpen({}); // hidden: nothing
    EXPECT_FALSE(hud.Inspect().Shown());
}

} // namespace
} // namespace qel
