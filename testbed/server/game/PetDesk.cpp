/*
 * Answers the pet requests of a field server from a small shared state: where the pet comes out,
 * the loot it may fetch, how full it is and which skill is active. The constructor installs the
 * handlers, and the public setters change what later answers will say. Handlers copy what they
 * need under the one mutex, then build and send the reply after letting it go. Feeding also goes
 * through the item desk, which takes the food from the hand.
 */
#include "testbed/server/game/PetDesk.h"

#include "base/ByteWriter.h"

#include <algorithm>

namespace qel::testbed {
namespace {

// The pet family as the field server numbers it.
constexpr int32_t UseCard = 4041, UseCardFb = 4042, UnuseCard = 4043, UnuseCardFb = 4044;
constexpr int32_t GiveFood = 4067, GiveFoodFb = 4068;
constexpr int32_t RightsA = 4162, RightsAFb = 4163;
constexpr int32_t SkillChangeA = 4152, SkillChangeAFb = 4153;
constexpr size_t RightsEntries = 30;
/// A summon reply long enough to carry the pet's place and facing.
constexpr size_t SummonBytes = 355;

} // namespace

PetDesk::PetDesk(StandInServer& field, ItemDesk& items) : _field(field), _items(items)
{
    _answers.On(_field, UseCard, [this](Peer& peer, const wire::Request&) {
        std::array<float, 3> at;
        uint32_t skillA = 0;
        {
            std::scoped_lock lock(_mutex);
            at = _spawn;
            skillA = _skillA;
        }
        // The reply is built outside the lock because Full() takes the same mutex, which is not
        // recursive.
        Bytes reply = wire::Message(UseCardFb, [&](ByteWriter& w) {
            w.CStr("Pip", 13).I32(3).U32(Guid).U32(CrowId).U32(skillA).U32(NoSkill).I32(0);
            w.U32(FetchSkill).U16(1).U16(0).Zeros(10 * 8);
            w.At(141).F32(0).F32(0).I32(Full());
            w.At(323).F32(at[0]).F32(at[1]).F32(at[2]).F32(0).F32(0).F32(1);
            // SummonBytes - 8 is 347, so these two four-byte fields end the message at byte 355.
            w.At(SummonBytes - 8).I32(0).U32(DbId);
        });
        peer.Send(reply);
    });
    // Touches no state, so fullness and the active skill carry over to the next summon.
    _answers.On(_field, UnuseCard, [](Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(UnuseCardFb, [](ByteWriter& w) { w.Zeros(4).U8(0); }));
    });
    _answers.On(_field, RightsA, [this](Peer& peer, const wire::Request&) {
        std::vector<Granted> granted;
        {
            std::scoped_lock lock(_mutex);
            // The swap empties the list, so a grant is told in one answer only.
            granted.swap(_granted);
        }
        peer.Send(wire::Message(RightsAFb, [&](ByteWriter& w) {
            const size_t count = std::min(granted.size(), RightsEntries);
            w.U16(static_cast<uint16_t>(count));
            // All 30 rows of 20 bytes are written whatever the count: two grants fill two rows and
            // leave 28 zeroed.
            for (size_t i = 0; i < RightsEntries; ++i) {
                if (i < count)
                    w.I32(3).U32(granted[i].Id).F32(granted[i].At[0]).F32(granted[i].At[1]).F32(granted[i].At[2]);
                else
                    w.Zeros(20);
            }
            w.I32(0);
        }));
    });
    // A learned skill, or none, becomes the active one; any other leaves the active skill as it was, and the
    // answer says which it is.
    _answers.On(_field, SkillChangeA, [this](Peer& peer, const wire::Request& request) {
        uint32_t active = 0;
        {
            std::scoped_lock lock(_mutex);
            // The size is tested first, so a body under four bytes is never read and changes
            // nothing.
            if (request.Body.size() >= 4 && (request.U32(0) == FetchSkill || request.U32(0) == NoSkill))
                _skillA = request.U32(0);
            active = _skillA;
        }
        peer.Send(wire::Message(SkillChangeAFb, [&](ByteWriter& w) { w.U32(active); }));
    });
    _answers.On(_field, GiveFood, [this](Peer& peer, const wire::Request&) {
        bool refuse = false;
        {
            std::scoped_lock lock(_mutex);
            refuse = _refuseFood;
        }
        // When refused, the item desk is not asked at all. The call is made between the two locked
        // sections, not inside one.
        const auto eaten = refuse ? std::nullopt : _items.EatFromHand(FoodId);
        int32_t full = 0;
        {
            std::scoped_lock lock(_mutex);
            // Fullness stops at 1000: from the starting 500, five foods fill it and a sixth adds
            // nothing.
            if (eaten)
                _full = std::min(1000, _full + FoodFull);
            full = _full;
        }
        if (eaten)
            for (const Bytes& message : *eaten)
                peer.Send(message);
        peer.Send(wire::Message(GiveFoodFb, [&](ByteWriter& w) { w.U32(DbId).Zeros(4).I32(full).I32(eaten ? 0 : 1); }));
    });
}

void PetDesk::SpawnAt(std::array<float, 3> at)
{
    std::scoped_lock lock(_mutex);
    _spawn = at;
}

void PetDesk::Grant(uint32_t globalId, std::array<float, 3> at)
{
    std::scoped_lock lock(_mutex);
    _granted.push_back({globalId, at});
}

void PetDesk::RefuseFood(bool refuse)
{
    std::scoped_lock lock(_mutex);
    _refuseFood = refuse;
}

uint32_t PetDesk::SkillA() const
{
    std::scoped_lock lock(_mutex);
    return _skillA;
}

int32_t PetDesk::Full() const
{
    std::scoped_lock lock(_mutex);
    return _full;
}

} // namespace qel::testbed
