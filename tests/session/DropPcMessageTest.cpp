#include "session/world/DropPcMessage.h"
#include "base/ByteWriter.h"
#include "gamedata/ItemInfo.h"
#include "session/world/PcLooks.h"
#include "testbed/server/game/Crowd.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace qel {
namespace {

using testbed::Crowd;

/// Wears four items that no table knows: enough for the list to be recognised without one.
Crowd::Player Wearer(bool packed)
{
    Crowd::Player player{.GaeaId = 8101,
                         .Name = "Corrin",
                         .ClassIndex = 3,
                         .School = 2,
                         .Level = 30,
                         .Pos = {108, 2, -48},
                         .Packed = packed};
    player.Worn[1] = 0x00070011;
    player.Worn[2] = 0x00070012;
    player.Worn[3] = 0x00070013;
    player.Worn[5] = 0x00080021;
    player.Hair = 4;
    player.HairColor = 0x7C00;
    player.Face = 2;
    return player;
}

/// The message with the u32 at `offset` replaced.
Bytes With(Bytes message, size_t offset, uint32_t value)
{
    std::memcpy(message.data() + offset, &value, sizeof value);
    return message;
}

TEST(DropPcMessage, ReadsBothLayoutsOfTheServer)
{
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed);
        // The blade in slot 5 wears the looks of another item.
        const int32_t list = packed ? 231 : 244;
        const Bytes message = With(Crowd::DropPc(Wearer(packed)), static_cast<size_t>(list) + 5 * 28 + 4, 0x00090031);
        const DropLayout* layout = DropPcMessage::LayoutOf(message);
        ASSERT_EQ(layout, packed ? &DropPcMessage::Packed : &DropPcMessage::Aligned);
        const DropPcMessage drop = DropPcMessage::Read(message, *layout);
        EXPECT_EQ(drop.IsPacked, packed);
        EXPECT_EQ(drop.Pc.Name, "Corrin");
        EXPECT_EQ(drop.Pc.GaeaId, 8101u);
        EXPECT_EQ(drop.Pc.ClassIndex, 3);
        EXPECT_EQ(drop.Pc.Level, 30);
        EXPECT_EQ(drop.Pc.Pos, Vec3(108, 2, -48));
        EXPECT_EQ(drop.Pc.Hair, 4);
        EXPECT_EQ(drop.Pc.HairColor, 0x7C00);
        EXPECT_EQ(drop.Pc.Face, 2);
        EXPECT_EQ(drop.Allegiance.CharId, 108101u);
        EXPECT_EQ(drop.Allegiance.School, 2);
        EXPECT_EQ(drop.PutOnAt, list);
        ASSERT_EQ(drop.Pc.Worn.size(), 4u);
        EXPECT_EQ(drop.Pc.Worn.at(5).Id, 0x00080021u);
        EXPECT_EQ(drop.Pc.Worn.at(5).Disguise, 0x00090031u);
        EXPECT_EQ(drop.Pc.Worn.at(1).Disguise, 0u);
        EXPECT_EQ(drop.Pc.Worn.at(5).Grade, 4);
        EXPECT_FALSE(drop.Pc.UseArmSub);
        EXPECT_FALSE(drop.Pc.Vehicle);
    }
}

TEST(DropPcMessage, PlausibilityPicksTheLayout)
{
    // The packed structure read as the aligned one gives no plausible class.
    EXPECT_FALSE(DropPcMessage::PlausibleDrop(Crowd::DropPc(Wearer(true)), DropPcMessage::Aligned));

    const Bytes aligned = Crowd::DropPc(Wearer(false));
    struct Case {
        size_t Offset;
        uint32_t Value;
        bool Plausible;
    };
    for (const Case c : {Case{48, 1u << 3, true}, Case{48, 0x10000, false}, Case{48, 0, false}, Case{48, 3, false},
                         Case{48, 0x8000, true}, Case{72, 0, false}, Case{72, 1001, false}, Case{72, 1000, true},
                         Case{192, 0x48435000 /* 200,000 */, false}, Case{192, 0x7FC00000 /* NaN */, false},
                         Case{196, 0x7FC00000 /* the height is not tested */, true}})
        EXPECT_EQ(DropPcMessage::PlausibleDrop(With(aligned, c.Offset, c.Value), DropPcMessage::Aligned), c.Plausible)
            << c.Offset << " " << c.Value;
    EXPECT_EQ(DropPcMessage::LayoutOf(With(aligned, 48, 0)), nullptr);
}

TEST(DropPcMessage, PositionsThatAreNoPointsAreRefused)
{
    Bytes message = Crowd::DropPc(Wearer(false));
    EXPECT_THROW(DropPcMessage::Read(With(message, 196, 0x7FC00000), DropPcMessage::Aligned), InvalidData);
    // A walking player's target too; a standing one's is not used.
    const Bytes walking = With(message, 216, 1);
    EXPECT_THROW(DropPcMessage::Read(With(walking, 228, 0x7F800000), DropPcMessage::Aligned), InvalidData);
    EXPECT_NO_THROW(DropPcMessage::Read(With(message, 228, 0x7F800000), DropPcMessage::Aligned));
    // A direction that is not finite counts as none.
    const auto drop = DropPcMessage::Read(With(message, 204, 0x7FC00000), DropPcMessage::Aligned);
    EXPECT_EQ(drop.Pc.Dir, Vec3(0));
}

TEST(DropPcMessage, ThePutOnListIsFoundByItsScoreAndItsTailIsRead)
{
    Crowd::Player player = Wearer(false);
    Bytes message = Crowd::DropPc(player);
    const int32_t list = 244;
    EXPECT_TRUE(DropPcMessage::LooksLikePutOn(message, list));
    EXPECT_FALSE(DropPcMessage::LooksLikePutOn(message, list + 4));
    EXPECT_FALSE(DropPcMessage::LooksLikePutOn(message, -4));
    EXPECT_FALSE(DropPcMessage::LooksLikePutOn(message, static_cast<int32_t>(message.size()) - 500));
    // Unknown items: 2 for each of the three body slots, 1 for the weapon.
    EXPECT_EQ(DropPcMessage::PutOnScore(message, list), 7);

    // Riding, with the second weapon set, behind a value that is neither 0 nor 1. (A riding flag that reads
    // as an item id would lend a list shifted by one entry a better score while no item is known.)
    message = With(message, list + 560, 0x10000);
    message = With(message, list + 568, 1);
    auto drop = DropPcMessage::Read(message, DropPcMessage::Aligned);
    EXPECT_TRUE(drop.Pc.Vehicle);
    EXPECT_TRUE(drop.Pc.UseArmSub);

    // Three unknown items are not a list.
    player.Worn[3] = 0xFFFFFFFF;
    drop = DropPcMessage::Read(Crowd::DropPc(player), DropPcMessage::Aligned);
    EXPECT_EQ(drop.PutOnAt, -1);
    EXPECT_TRUE(drop.Pc.Worn.empty());
}

TEST(DropPcMessage, ThePremiumTierComesFromAPlausibleBlockAtTheEnd)
{
    const Bytes message = Crowd::DropPc(Wearer(false));
    const size_t block = message.size() - 25;
    const auto tier = [&](uint8_t t, uint8_t flag, uint16_t value) {
        Bytes changed = message;
        changed[block] = t;
        changed[block + 1] = flag;
        std::memcpy(changed.data() + changed.size() - 2, &value, sizeof value);
        return DropPcMessage::ReadDropPremiumTier(changed, 244 + 560);
    };
    EXPECT_EQ(tier(2, 1, 5000), 2);
    EXPECT_EQ(tier(1, 0, 0), 1);
    EXPECT_EQ(tier(3, 0, 0), 0);
    EXPECT_EQ(tier(2, 2, 0), 0);
    EXPECT_EQ(tier(2, 0, 5001), 0);
    EXPECT_EQ(DropPcMessage::ReadDropPremiumTier(message, static_cast<int64_t>(message.size()) - 24), 0);
}

TEST(PcLooks, WeaponSetsBoardsAndSameWorn)
{
    const PcLooks::Worn worn{{5, {.Id = 1}}, {6, {.Id = 2}}, {11, {.Id = 3}}, {1, {.Id = 9}}};
    const PcLooks::Worn swapped = PcLooks::WithArmSub(worn);
    EXPECT_EQ(swapped.at(5).Id, 3u);
    EXPECT_FALSE(swapped.contains(6));
    EXPECT_EQ(swapped.at(11).Id, 3u);
    EXPECT_EQ(swapped.at(1).Id, 9u);

    EXPECT_TRUE(PcLooks::SameWorn(worn, worn));
    PcLooks::Worn graded = worn;
    graded[1].Grade = 4;
    EXPECT_FALSE(PcLooks::SameWorn(worn, graded));
    EXPECT_FALSE(PcLooks::SameWorn(worn, swapped));

    ItemInfo board;
    board.WearRight[0] = "";
    board.WearRight[1] = "ride_board.CPS";
    board.WearRight[2] = "ride_car.vcf";
    ItemInfo car;
    car.WearRight[4] = "ride_car.VCF";
    EXPECT_TRUE(PcLooks::IsBoardVehicle(&board, -1));
    EXPECT_FALSE(PcLooks::IsBoardVehicle(&car, -1));
    EXPECT_TRUE(PcLooks::IsBoardVehicle(nullptr, -1));
    EXPECT_TRUE(PcLooks::IsBoardVehicle(&car, 0));
    EXPECT_FALSE(PcLooks::IsBoardVehicle(&board, 2));
}

} // namespace
} // namespace qel
