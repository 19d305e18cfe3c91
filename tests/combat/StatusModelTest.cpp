/*
 * Drives one StatusModel through blows, buffs and speed bonuses and checks the scales and flags
 * that come out. ApplyBlow and HoldBuff only record an effect with its end time; ApplyBlows then
 * works out MoveScale, AttackScale and the flags from what is held, so the tests call it again
 * after a change and before they look at the results. Time is a plain number of seconds passed in
 * by the caller, which lets the tests step right up to an end.
 */
#include "combat/StatusModel.h"

#include "gamedata/ItemInfo.h"
#include "gamedata/SkillHash.h"
#include "model/PlayerState.h"
#include "model/WornTable.h"
#include "tests/combat/CombatPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

class StatusModelTest : public test::CombatPack {
protected:
    StatusModel::Inputs Inputs(std::span<const ItemInfo* const> worn = {}, SpeedBonuses bonus = {})
    {
        // A RunSpeed of 40 is the divisor for flat move volumes, so an item volume of 20 is worth
        // 0.5.
        return {.Player = _player, .WornItems = worn, .Bonuses = bonus, .RunSpeed = 40};
    }

    PlayerState _player;
    StatusModel _status;
};

TEST_F(StatusModelTest, BlowsShareSlotsByKindAndLastAtLeastATenth)
{
    EXPECT_TRUE(_status.ApplyBlow(StatusModel::BlowNumb, 5, -0.3f, 0.5f, 100));
    EXPECT_TRUE(_status.ApplyBlow(StatusModel::BlowMad, 5, 0, 0, 100));
    // Numb and stone share slot 0 while mad has slot 1. Only the latest blow of a slot counts, so
    // the move scale below is 1 - 0.5, without the -0.3 of numb.
    EXPECT_TRUE(_status.ApplyBlow(StatusModel::BlowStone, 3, -0.5f, 0, 100));
    EXPECT_EQ(_status.Blows[0].Kind, StatusModel::BlowStone) << "stone replaces numb";
    EXPECT_EQ(_status.Blows[1].Kind, StatusModel::BlowMad);
    EXPECT_FALSE(_status.ApplyBlow(0, 5, 0, 0, 100));
    EXPECT_FALSE(_status.ApplyBlow(9, 5, 0, 0, 100));
    _status.ApplyBlows(Inputs());
    EXPECT_FLOAT_EQ(_status.MoveScale, 0.5f);

    // The 0.05 s are raised to a tenth, so the stun ends at 100.1, and a blow is over at its end
    // time, not after it. Stun also takes slot 0 from stone, which is why the move scale returns
    // to 1 and not to 0.5.
    EXPECT_TRUE(_status.ApplyBlow(StatusModel::BlowStun, 0.05f, 0, 0, 100));
    _status.ApplyBlows(Inputs());
    EXPECT_TRUE(_status.Stunned);
    EXPECT_EQ(_status.MoveScale, 0);
    EXPECT_FALSE(_status.Expire(100.09f).Blow);
    EXPECT_TRUE(_status.Expire(100.1f).Blow);
    _status.ApplyBlows(Inputs());
    EXPECT_FALSE(_status.Stunned);
    EXPECT_FLOAT_EQ(_status.MoveScale, 1);

    // The mask has bit kind - 1 for each kind to cure.
    _status.CureBlows(1u << (StatusModel::BlowMad - 1));
    EXPECT_EQ(_status.Blows[1].Kind, 0);
}

TEST_F(StatusModelTest, NonFiniteWireValuesCountAsZero)
{
    // The NaN length becomes 0 and is then raised to the minimum: 10 + 0.1.
    _status.ApplyBlow(StatusModel::BlowFrozen, Nan, Nan, Nan, 10);
    EXPECT_FLOAT_EQ(_status.Blows[0].EndsAt, 10.1f);
    _status.ApplyBlows(Inputs({}, {.QItemMove = Nan, .GmSpeedPct = std::numeric_limits<float>::infinity()}));
    // A NaN that got through would fail here, since it compares equal to nothing.
    EXPECT_FLOAT_EQ(_status.MoveScale, 1);
    EXPECT_FLOAT_EQ(_status.AttackScale, 1);
    EXPECT_FLOAT_EQ(_status.DelayScale(), 1);
    const ItemInfo broken{.VarType = 5, .VolType = 6, .VarValue = Nan, .VolValue = Nan};
    const std::vector<const ItemInfo*> worn{&broken};
    _status.ApplyBlows(Inputs(worn));
    EXPECT_FLOAT_EQ(_status.MoveScale, 1);
    // For a buff, a life of 0 means no end, unlike for a blow.
    EXPECT_TRUE(_status.HoldBuffFor(0, 7, 0, Nan, 10));
    EXPECT_EQ(_status.Buffs[0]->EndsAt, StatusModel::NoEnd);
}

TEST_F(StatusModelTest, SpeedsSumItemsBonusesAndFloors)
{
    const ItemInfo boots{.VarType = 5, .VolType = 5, .VarValue = 0.2f, .VolValue = 20};
    const ItemInfo gloves{.VarType = 6, .VolType = 6, .VarValue = 0.5f, .VolValue = 10};
    // Another kind of rate counts for neither speed.
    const ItemInfo ring{.VarType = 9, .VolType = 9, .VarValue = 3, .VolValue = 30};
    const std::vector<const ItemInfo*> worn{&boots, &gloves, &ring};
    // The first argument is the factor that both sums start from. Type 5 feeds the move speed and
    // type 6 the attack speed; the move sum is 1 + 0.1 + 0.1 + 0.2 + 0.5 = 1.9.
    const auto speeds = _status.SumSpeeds(1, Inputs(worn, {.QItemMove = 0.1f, .GmSpeedPct = 10}));
    EXPECT_FLOAT_EQ(speeds.Move, 1 + 0.1f + 0.1f + 0.2f + 20.0f / 40);
    EXPECT_FLOAT_EQ(speeds.Attack, 1 + 0.5f + 6) << "a volume of 10 adds 6";

    const ItemInfo slow{.VarType = 5, .VolType = 5, .VarValue = -5, .VolValue = -50};
    const ItemInfo clumsy{.VarType = 6, .VarValue = -5};
    const std::vector<const ItemInfo*> bad{&slow, &clumsy};
    // The move sum is 1 - 5 - 50 / 40 = -5.25 and stops at 0; the attack sum is negative too but
    // stops at 0.1.
    const auto floor = _status.SumSpeeds(1, Inputs(bad, {.GmAttackSpeedPct = -300}));
    EXPECT_EQ(floor.Move, 0);
    EXPECT_FLOAT_EQ(floor.Attack, 0.1f);
}

TEST_F(StatusModelTest, SpeedItemsSkipTheVehicleAndTheIdleWeaponSet)
{
    InstallItems({{.Main = 1}, {.Main = 2}, {.Main = 3}});
    WornTable worn;
    worn.Set(static_cast<int>(WornSlot::Weapon), 1, 0, 0, std::nullopt);
    worn.Set(static_cast<int>(WornSlot::WeaponSub), 2, 0, 0, std::nullopt);
    worn.Set(static_cast<int>(WornSlot::Vehicle), 3, 0, 0, std::nullopt);
    worn.Set(static_cast<int>(WornSlot::Boots), 3, 0, 0, std::nullopt);
    auto items = StatusModel::SpeedItems(worn);
    // Vehicle and boots hold the same item, so it is the size of 2 that shows one of them was
    // skipped.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->MainId, 3) << "boots";
    EXPECT_EQ(items[1]->MainId, 1);
    worn.UseArmSub = true;
    items = StatusModel::SpeedItems(worn);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->MainId, 2);
}

TEST_F(StatusModelTest, BuffsLastTheirLevelLifeAndExtendOnlyWithAnEnd)
{
    InstallSkills({{.Main = 3, .Sub = 1}});
    // The main id sits in the low 16 bits and the sub id above them.
    const uint32_t id = 3 | 1 << 16;
    EXPECT_TRUE(_status.HoldBuff(2, id, 0, 50));
    EXPECT_FLOAT_EQ(_status.Buffs[2]->EndsAt, 60) << "the practice data gives every level a life of 10 s";
    EXPECT_TRUE(_status.HoldBuff(3, 0x9999, 0, 50));
    EXPECT_EQ(_status.Buffs[3]->EndsAt, StatusModel::NoEnd) << "no level row: until the server removes it";
    EXPECT_FALSE(_status.HoldBuff(14, id, 0, 50));

    std::array<uint8_t, 14> flags{};
    std::array<float, 14> seconds{};
    flags[2] = flags[3] = 1;
    seconds[2] = seconds[3] = 5;
    // Slot 2 moves from 60 to 65; slot 3 has no end to move.
    _status.ExtendBuffs(flags, seconds);
    EXPECT_FLOAT_EQ(_status.Buffs[2]->EndsAt, 65);
    EXPECT_EQ(_status.Buffs[3]->EndsAt, StatusModel::NoEnd);

    EXPECT_EQ(_status.Expire(64).BuffSlots.size(), 0u);
    EXPECT_EQ(_status.Expire(65).BuffSlots, std::vector<int>{2});
    flags = {};
    flags[3] = flags[5] = 1;
    // Slot 5 is flagged but empty, so only slot 3 is reported.
    EXPECT_EQ(_status.RemoveBuffs(flags), std::vector<int>{3});
    EXPECT_TRUE(_status.HoldBuff(4, id, 0, 50));
    EXPECT_TRUE(_status.HoldBuff(4, StatusModel::RemoveSkill, 0, 50));
    EXPECT_FALSE(_status.Buffs[4]);
}

TEST_F(StatusModelTest, SpecialsOfBuffsAndPassivesSetFlagsDelayAndSpeeds)
{
    InstallSkills({
        {.Main = 1, .Specs = {{StatusModel::SpecProhibitSkill, 1}, {StatusModel::SpecSkillDelay, 0.5f}}},
        {.Main = 2, .Role = 1, .Specs = {{StatusModel::SpecSkillDelay, -0.25f}, {SkillHash::SpecMoveVelo, 0.3f}}},
        {.Main = 4, .Specs = {{StatusModel::SpecStun, 1}, {SkillHash::SpecAttackVelo, 0.4f}}},
    });
    // The lookup needs the skills installed above. Role 1 makes skill 2 a passive, which counts
    // without being held as a buff.
    _player.Skills = {{GameData::FindSkill(2, 0), 0}};
    _status.HoldBuff(0, 1, 0, 0);
    _status.ApplyBlow(StatusModel::BlowNumb, 9, 0, 0.5f, 0);
    _status.ApplyBlows(Inputs());
    EXPECT_TRUE(_status.ProhibitSkill);
    EXPECT_FALSE(_status.ProhibitPotion);
    EXPECT_FALSE(_status.Stunned);
    // The terms are the held buff, the passive and the numb blow: 1.75 in all.
    EXPECT_FLOAT_EQ(_status.DelayScale(), 1 + 0.5f - 0.25f + 0.5f);
    EXPECT_FLOAT_EQ(_status.MoveScale, 1.3f);

    _status.HoldBuff(1, 4, 0, 0);
    _status.ApplyBlows(Inputs());
    EXPECT_TRUE(_status.Stunned) << "the stun special";
    EXPECT_EQ(_status.MoveScale, 0);
    EXPECT_FLOAT_EQ(_status.AttackScale, 0.1f) << "a special stun sums the attack from a move factor of 0";
}

TEST_F(StatusModelTest, ThePeaceGuardHoldsOnlyOnPeacefulMaps)
{
    _status.GuardPeaceUntil(18);
    EXPECT_TRUE(_status.PeaceBuffGuard(true, 17.9f));
    // The end time itself is no longer guarded.
    EXPECT_FALSE(_status.PeaceBuffGuard(true, 18));
    EXPECT_FALSE(_status.PeaceBuffGuard(false, 10));
}

} // namespace
} // namespace qel
