#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

/// Values of ItemInfo::Suit that the code names; the data has others, which stay plain numbers.
enum class ItemSuit : uint32_t {
    Headgear = 0,
    Upper = 1,
    Lower = 2,
    Hand = 3,
    Foot = 4,
    Handheld = 5,
    Neck = 6,
    Wrist = 7,
    Finger = 8,
    Belt = 19,
    Wing = 23,
};

/// The rule record of one item kind, from the item table. Records belong to the table and never change.
/// A file for each of the 16 class indices, most of them empty. Items without any keep no room for them: a table
/// holds tens of thousands of items, and most wear nothing.
class ClassFiles {
public:
    static constexpr size_t Count = 16;

    const std::string& operator[](size_t index) const { return index < _files.size() ? _files[index] : Blank()[0]; }
    std::string& operator[](size_t index)
    {
        if (_files.empty())
            _files.resize(Count);
        return _files[index];
    }
    void fill(const std::string& file) { _files.assign(Count, file); }

    const std::string* begin() const { return _files.empty() ? Blank().data() : _files.data(); }
    const std::string* end() const { return begin() + Count; }
    static constexpr size_t size() { return Count; }

private:
    static const std::array<std::string, Count>& Blank()
    {
        static const std::array<std::string, Count> blank;
        return blank;
    }

    std::vector<std::string> _files;
};

struct ItemInfo {
    static constexpr int ClassCount = static_cast<int>(ClassFiles::Count);
    static constexpr uint32_t None = 0xFFFFFFFF;

    struct Addon {
        int32_t Kind = 0;
        int32_t Value = 0;
    };
    struct BoxEntry {
        uint32_t ItemId = 0;
        uint32_t Count = 0;
    };

    uint16_t MainId = 0;
    uint16_t SubId = 0;
    /// 0 wearable gear, 6 grinding stone, 77 a kind that never stacks; the features name the others.
    uint32_t ItemType = 0;
    uint32_t Drug = 0;
    /// Bit n: class index n may use it.
    uint32_t ReqCharClass = None;
    /// Bit 0: may be sold to NPCs; bit 2: can be thrown.
    uint32_t Flags = 0;
    int64_t BuyPrice = 0;
    int64_t SellPrice = 0;
    /// Seconds of play.
    int64_t PlayTimeReq = 0;
    /// Bits 0..2: the schools that may use it.
    uint32_t ReqSchool = None;
    /// Minimum of each stat, in the order of PlayerState::Stats.
    std::array<int32_t, 6> ReqStats{};
    /// Lowest and highest level; 0 is no bound.
    int32_t ReqLevelDw = 0;
    int32_t ReqLevelUp = 0;
    int32_t ReqPa = 0;
    int32_t ReqSa = 0;
    /// 0 light, 1 dark.
    int32_t ReqBright = 0;
    uint32_t ReqActivity = 0;
    uint32_t ReqContribution = 0;
    bool Instance = false;
    int32_t PileNum = 0;
    int32_t CureVolume = 0;
    bool Ratio = false;
    /// The equipment slot kind (ItemSuit); None is not wearable.
    uint32_t Suit = None;
    /// Kinds 7..11 are ranged.
    uint32_t Attack = 0;
    /// Bit 0: two-handed.
    uint32_t HandFlags = 0;
    int32_t DamageLow = 0;
    int32_t DamageHigh = 0;
    int32_t Defense = 0;
    int32_t HitRate = 0;
    int32_t AvoidRate = 0;
    int32_t AttRange = 4;
    std::array<Addon, 4> Addons{};
    int32_t ReModelNum = -1;
    int32_t GrindClass = -1;
    int32_t GrindType = -1;
    int32_t GrindLevel = -1;
    bool GrindNoFail = false;
    int32_t VarType = 0;
    int32_t VolType = 0;
    int32_t ReqSp = 0;
    float VarValue = 0;
    float VolValue = 0;
    /// 0 common, 1 rare, 2 unique, 3 infinity, 4 epic.
    uint32_t Level = 0;
    float ExpMultiple = 1.0f;
    /// Fire, ice, electricity, poison, spirit.
    std::array<int32_t, 5> Resist{};
    int32_t BlowType = 0;
    float BlowRate = 0;
    float BlowLife = 0;
    float BlowVar1 = 0;
    float BlowVar2 = 0;
    /// Seconds a timed item lasts.
    int64_t TimeLimit = 0;
    std::string NameKey;
    std::string FieldFile;
    uint16_t IconX = 0;
    uint16_t IconY = 0;
    std::string IconFile;
    /// Piece files per class index; empty where the data has none.
    ClassFiles WearRight;
    ClassFiles WearLeft;
    std::vector<BoxEntry> BoxItems;
    std::string SelfBodyEffect;
    std::string GenSetOption;
    uint32_t SkillBookId = None;

    uint32_t Id() const { return uint32_t{MainId} | uint32_t{SubId} << 16; }

    /// The string table's name, else the text of the id's own key, else a readable key, else "Item M/S".
    std::string Name() const;
    /// The text of "ID_mmm_sss"; the key itself when there is none.
    std::string Description() const;

    bool IsPile() const { return ItemType != 77 && Instance && PileNum > 1; }
    /// Uses in one item of a consumable kind; 1 for the others.
    int32_t ApplyNum() const;
    /// What the NPC pays for `turnNum` pieces.
    int64_t SellPriceFor(int32_t turnNum) const;
    bool IsSale() const { return (Flags & 1) != 0; }
    bool IsThrowable() const { return (Flags & 4) != 0; }
    bool WearableBy(int32_t classIndex) const { return (ReqCharClass >> (static_cast<uint32_t>(classIndex) & 31)) & 1; }
    /// The grind level, or one guessed from the name for stones that do not carry it; -1 for none.
    int32_t EffectiveGrindLevel() const;
    /// Armour rather than a weapon.
    bool NeedsClothGrindStone() const { return DamageLow == 0 && DamageHigh == 0; }
    bool CanGrindUpgrade() const { return ItemType == 0 && Suit != None && ReModelNum != 0; }
    bool IsCostumeWing() const;
    bool IsCostumeBackpack() const;

    static bool WearFileHasWing(std::string_view file);
    static bool WearFileHasBackpack(std::string_view file);

    /// "IN_mmm_sss", the item table's key form of an id.
    static std::string NameKeyFor(uint32_t mainId, uint32_t subId);
};

} // namespace qel
