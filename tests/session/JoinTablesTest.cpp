#include "base/ByteWriter.h"
#include "data/AssetPaths.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "gamedata/SkillInfo.h"
#include "net/NetConstants.h"
#include "testbed/pack/hud/MenuIconSheets.h"
#include "testbed/pack/tables/PracticeTables.h"
#include "testbed/server/game/Wire.h"
#include "tests/gamedata/GameDataPack.h"
#include "tests/session/SessionRig.h"
#include "view/hud/GameHud.h"
#include "view/kit/IconAtlas.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

namespace wire = testbed::wire;

class JoinWithTables : public test::GameDataPack {
protected:
    JoinWithTables() { testbed::WritePracticeTables(Root(), Keys()); }

    struct Entry {
        uint16_t Main, Sub, Level;
    };
    /// A skills message whose entries are `stride` bytes long, the level at +8 when it fits.
    static Bytes Skills(std::vector<Entry> entries, size_t stride)
    {
        return wire::Message(NetConstants::LobbyCharSkill, [&](ByteWriter& w) {
            w.U32(static_cast<uint32_t>(entries.size()));
            for (const Entry& e : entries) {
                const size_t at = w.Size();
                w.U16(e.Main).U16(e.Sub);
                if (stride >= 10)
                    w.At(at + 8).U16(e.Level);
                w.At(at + stride);
            }
        });
    }

    testing_session::SessionRig rig;
};

TEST_F(JoinWithTables, SkillsAreLearnedOnceWithTheirLevels)
{
    rig.Context().Messages.Feed(Skills({{1, 1, 3}, {1, 2, 5}, {40, 40, 1}}, 10));
    rig.Context().Messages.Feed(Skills({{1, 1, 9}}, 10));
    const auto& skills = rig.Context().State.Skills;
    ASSERT_EQ(skills.size(), 2u); // the table lacks 40/40
    EXPECT_EQ(skills[0].Level, 3);
    EXPECT_EQ(skills[1].Level, 5);
    for (const SkillInfo* skill : rig.Context().SkillBar)
        EXPECT_GE(skill->AniMain, 0);
}

TEST_F(JoinWithTables, ASkillListThatComesAfterTheHudFillsTheSkillBar)
{
    testbed::MenuIconSheets::Write(Root());
    AssetPaths::Reset();
    GameHud& hud = GameHud::Create();
    rig.Context().Hud = &hud;
    SceneObject& slot = *hud.Object().FindDescendant("Skill0");
    const ImageWidget& first = *slot.FindDescendant("Icon")->Get<ImageWidget>();
    ASSERT_FALSE(first.IsEnabled());
    rig.Context().Messages.Feed(Skills({{1, 1, 3}}, 10));
    rig.Frame(0); // the slots' presenter draws late in the frame
    EXPECT_TRUE(first.IsEnabled());
    // The skill's own picture from its sheet; the "AUTO" badge stays off.
    const SpritePtr icon = IconAtlas::ForSkill(rig.Context().State.Skills.at(0).Info);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(first.GetSprite(), icon);
    EXPECT_FALSE(slot.FindChild("Auto")->IsActiveSelf());
}

TEST_F(JoinWithTables, ShortSkillEntriesHaveNoLevel)
{
    // Entries of 5 bytes are no entries at all.
    rig.Context().Messages.Feed(Skills({{1, 1, 0}, {1, 2, 0}, {1, 1, 0}}, 5));
    EXPECT_TRUE(rig.Context().State.Skills.empty());
    // Entries of 6 bytes: the level would lie in the next entry, or past the end.
    rig.Context().Messages.Feed(Skills({{1, 1, 0}, {1, 2, 0}}, 6));
    ASSERT_EQ(rig.Context().State.Skills.size(), 2u);
    EXPECT_EQ(rig.Context().State.Skills[0].Level, 0);
    EXPECT_EQ(rig.Context().State.Skills[1].Level, 0);
}

} // namespace
} // namespace qel
