#pragma once

#include "base/Math.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

/// Pet names on the wire: code page 1252, at most 12 bytes and a NUL.
constexpr int64_t PetNameWidth = 13;

/// A bag cell, as pet requests name the card or item they use.
struct PetCell {
    uint16_t X = 0;
    uint16_t Y = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y); }
};

/// A message that carries nothing but its type.
template <int32_t MessageType>
struct PetSignalMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};
/// 4045: the server put the own pet away.
using PetReqDisappearMsg = PetSignalMsg<NetConstants::PetReqDisappear>;
/// 4081: the bag is full, so the pet stops picking up.
using PetNotEnoughInvenMsg = PetSignalMsg<NetConstants::PetNotEnoughInven>;
/// 4091: another pet's colour changed; nothing to do.
using PetReqChangeColorBrdMsg = PetSignalMsg<NetConstants::PetReqChangeColorBrd>;
/// 4111, 4149, 4150: a pet's accessories changed.
using PetReqSlotExHoldBrdMsg = PetSignalMsg<NetConstants::PetReqSlotExHoldBrd>;
using PetAccessoryDeleteMsg = PetSignalMsg<NetConstants::PetAccessoryDelete>;
using PetAccessoryDeleteBrdMsg = PetSignalMsg<NetConstants::PetAccessoryDeleteBrd>;
/// 4156, 4161: the own pet lost the active skill of slot A or B.
using PetRemoveSkillFactAMsg = PetSignalMsg<NetConstants::PetRemoveSkillFactA>;
using PetRemoveSkillFactBMsg = PetSignalMsg<NetConstants::PetRemoveSkillFactB>;

/// 4039, 4040: a pet comes into view. Byte 280 picks which of two crow ids is its body.
template <int32_t MessageType>
struct PetDropMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 284;

    uint32_t Guid = 0;
    uint32_t CrowId = 0;
    /// Main id | sub id << 16 of the map it stands on.
    uint32_t MapId = 0;
    Vec3 Position{};
    Vec3 Direction{};

    void Read(ByteReader& r)
    {
        Guid = r.U32At(28);
        MapId = r.U32At(216);
        Position = r.V3At(224);
        Direction = r.V3At(236);
        CrowId = r.U8At(280) == 0 ? r.U32At(32) : r.U32At(268);
    }
};
using PetDropPetMsg = PetDropMsg<NetConstants::PetDropPet>;
using PetCreateAnyMsg = PetDropMsg<NetConstants::PetCreateAny>;

/// 4042: the summon reply. Its result and the pet's database id close the message, whatever its length; a
/// reply of 140 bytes or less holds neither.
struct PetReqUseCardFbMsg {
    static constexpr int32_t Type = NetConstants::PetReqUseCardFb;
    static constexpr size_t MinSize = 8;
    static constexpr int LearnedSlots = 11;
    static constexpr uint32_t NoSkill = 0xFFFFFFFF;

    /// False for a reply of 140 bytes or less.
    bool HasResult = false;
    int32_t Result = 0;
    /// A success that reaches past the fields of the pet (153 bytes).
    bool Whole = false;
    std::string Name;
    int32_t PetType = 0;
    uint32_t Guid = 0;
    uint32_t CrowId = 0;
    uint32_t SkillA = NoSkill;
    uint32_t SkillB = NoSkill;
    bool Dual = false;
    /// Learned skills: key and level; empty slots left out.
    std::vector<std::pair<uint32_t, int32_t>> Skills;
    float Walk = 0;
    float Run = 0;
    int32_t Full = 0;
    Vec3 Position{};
    Vec3 Direction{0, 0, 1};
    uint32_t DbId = 0;

    void Read(ByteReader& r)
    {
        const int64_t length = r.Size();
        if (length <= 140)
            return;
        HasResult = true;
        Result = r.I32At(length - 8);
        DbId = r.U32At(length - 4);
        Whole = length >= 153;
        if (Result != 0 || !Whole)
            return;
        Name = r.CStrAt(8, PetNameWidth);
        PetType = r.I32At(21);
        Guid = r.U32At(25);
        CrowId = r.U32At(29);
        SkillA = r.U32At(33);
        SkillB = r.U32At(37);
        Dual = r.I32At(41) != 0;
        for (int i = 0; i < LearnedSlots; ++i) {
            const int64_t at = 45 + 8 * i;
            if (const uint32_t key = r.U32At(at); key != 0 && key != NoSkill)
                Skills.emplace_back(key, r.U16At(at + 4));
        }
        Walk = r.F32At(141);
        Run = r.F32At(145);
        Full = r.I32At(149);
        if (length >= 335)
            Position = r.V3At(323);
        if (length >= 347)
            Direction = r.V3At(335);
        if (length > 360 && r.U8At(359) != 0)
            CrowId = r.U32At(347);
    }
};

/// 4044: the own pet went back into its card; byte 12 set means it is to come out again after the map change.
struct PetReqUnuseCardFbMsg {
    static constexpr int32_t Type = NetConstants::PetReqUnuseCardFb;
    static constexpr size_t MinSize = 8;

    bool ComesBack = false;

    void Read(ByteReader& r) { ComesBack = r.Size() >= 13 && r.U8At(12) != 0; }
};

/// 4065: another pet walks; bit 4 of the flags means it runs.
struct PetGotoBrdMsg {
    static constexpr int32_t Type = NetConstants::PetGotoBrd;
    static constexpr size_t MinSize = 40;

    uint32_t Guid = 0;
    Vec3 From{};
    Vec3 To{};
    uint32_t Flags = 0;

    bool Running() const { return (Flags & 0x10) != 0; }
    void Read(ByteReader& r)
    {
        Guid = r.U32At(8);
        From = r.V3At(12);
        To = r.V3At(24);
        Flags = r.U32At(36);
    }
};

/// 4066: another pet stands still.
struct PetStopBrdMsg {
    static constexpr int32_t Type = NetConstants::PetStopBrd;
    static constexpr size_t MinSize = 24;

    uint32_t Guid = 0;
    Vec3 Position{};

    void Read(ByteReader& r)
    {
        Guid = r.U32At(8);
        Position = r.V3At(12);
    }
};

/// 4071: the dual-skill card's result.
struct PetReqEnableDualSkillFbMsg {
    static constexpr int32_t Type = NetConstants::PetReqEnableDualSkillFb;
    static constexpr size_t MinSize = 24;

    uint32_t DbId = 0;
    bool Dual = false;
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        DbId = r.U32At(8);
        Dual = r.I32At(16) != 0;
        Result = r.I32At(20);
    }
};

/// 4085: the rename card's result; a success longer than 24 bytes carries the new name.
struct PetReqRenameFbMsg {
    static constexpr int32_t Type = NetConstants::PetReqRenameFb;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;
    std::optional<std::string> Name;

    void Read(ByteReader& r)
    {
        Result = r.I32At(8);
        if (r.Size() > 24)
            Name = r.CStrAt(12, PetNameWidth);
    }
};

/// 4086: a pet's new name.
struct PetReqRenameBrdMsg {
    static constexpr int32_t Type = NetConstants::PetReqRenameBrd;
    static constexpr size_t MinSize = 45;

    uint32_t Guid = 0;
    std::string Name;

    void Read(ByteReader& r)
    {
        Guid = r.U32At(8);
        Name = r.CStrAt(12, PetNameWidth);
    }
};

/// A pet request's result code.
template <int32_t MessageType>
struct PetResultMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.I32At(8); }
};
/// 4090, 4095: the colour and style cards; 0 is success.
using PetReqChangeColorFbMsg = PetResultMsg<NetConstants::PetReqChangeColorFb>;
using PetReqChangeStyleFbMsg = PetResultMsg<NetConstants::PetReqChangeStyleFb>;
/// 4110, 4113, 4115: accessory moves; 0 is success.
using PetReqSlotExHoldFbMsg = PetResultMsg<NetConstants::PetReqSlotExHoldFb>;
using PetReqHoldToSlotFbMsg = PetResultMsg<NetConstants::PetReqHoldToSlotFb>;
using PetReqSlotToHoldFbMsg = PetResultMsg<NetConstants::PetReqSlotToHoldFb>;
/// 4507: the skin pack's result: 2 applied, 3 worn off, 1 not on a card.
using PetSkinPackOpenFbMsg = PetResultMsg<NetConstants::PetSkinPackOpenFb>;

/// 4096: a pet's new body.
struct PetReqChangeStyleBrdMsg {
    static constexpr int32_t Type = NetConstants::PetReqChangeStyleBrd;
    static constexpr size_t MinSize = 16;

    uint32_t Guid = 0;
    uint32_t CrowId = 0;

    void Read(ByteReader& r)
    {
        Guid = r.U32At(8);
        CrowId = r.U32At(12);
    }
};

/// 4099: the own pet's fullness, in tenths of a per cent.
struct PetUpdateClientFullMsg {
    static constexpr int32_t Type = NetConstants::PetUpdateClientFull;
    static constexpr size_t MinSize = 12;

    int32_t Full = 0;

    void Read(ByteReader& r) { Full = r.I32At(8); }
};

/// 4120: the skill book's result, 1 for success, with the book's bag cell in a message of 16 bytes or more.
struct PetReqLearnSkillFbMsg {
    static constexpr int32_t Type = NetConstants::PetReqLearnSkillFb;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;
    std::optional<PetCell> Book;

    void Read(ByteReader& r)
    {
        Result = r.I32At(8);
        if (r.Size() >= 16)
            Book = PetCell{r.U16At(12), r.U16At(14)};
    }
};

/// 4134, 4135: a pet swings at a target.
template <int32_t MessageType>
struct PetAttackMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 20;

    uint32_t Guid = 0;
    int32_t TargetKind = 0;
    uint32_t TargetId = 0;

    void Read(ByteReader& r)
    {
        Guid = r.U32At(8);
        TargetKind = r.I32At(12);
        TargetId = r.U32At(16);
    }
};
using PetAttackOwnMsg = PetAttackMsg<NetConstants::PetAttack>;
using PetAttackBrdMsg = PetAttackMsg<NetConstants::PetAttackBrd>;

/// 4136: the own pet is sad (hungry) or not; a message without byte 8 means not.
struct PetSadMsg {
    static constexpr int32_t Type = NetConstants::PetSad;
    static constexpr size_t MinSize = 8;

    bool Sad = false;

    void Read(ByteReader& r) { Sad = r.Size() > 8 && r.U8At(8) != 0; }
};

/// 4137: a pet is sad or not; without its guid it is nobody's, without byte 12 it is not sad.
struct PetSadBrdMsg {
    static constexpr int32_t Type = NetConstants::PetSadBrd;
    static constexpr size_t MinSize = 8;

    uint32_t Guid = 0;
    bool Sad = false;

    void Read(ByteReader& r)
    {
        if (r.Size() >= 12)
            Guid = r.U32At(8);
        Sad = r.Size() > 12 && r.U8At(12) != 0;
    }
};

/// 4143: the dead pets that a revive card may bring back: at most 20 entries of 28 bytes, the count at 568.
struct PetReqPetReviveInfoFbMsg {
    static constexpr int32_t Type = NetConstants::PetReqPetReviveInfoFb;
    static constexpr size_t MinSize = 570;
    static constexpr int MaxPets = 20;
    static constexpr int64_t EntrySize = 28;

    std::vector<std::pair<uint32_t, std::string>> Pets;

    void Read(ByteReader& r)
    {
        const int count = std::min<int>(MaxPets, r.U16At(568));
        for (int i = 0; i < count; ++i) {
            const int64_t at = 8 + EntrySize * i;
            Pets.emplace_back(r.U32At(at), r.CStrAt(at + 4, PetNameWidth));
        }
    }
};

/// 4145: the revive's result, 1 for success.
struct PetReqReviveFbMsg {
    static constexpr int32_t Type = NetConstants::PetReqReviveFb;
    static constexpr size_t MinSize = 16;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.I32At(12); }
};

/// 4153, 4155 slot A, 4158, 4160 slot B: the own pet's active skill.
template <int32_t MessageType>
struct PetSkillSetMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    uint32_t Skill = 0;

    void Read(ByteReader& r) { Skill = r.U32At(8); }
};
using PetReqSkillChangeAFbMsg = PetSkillSetMsg<NetConstants::PetReqSkillChangeAFb>;
using PetAddSkillFactAMsg = PetSkillSetMsg<NetConstants::PetAddSkillFactA>;
using PetReqSkillChangeBFbMsg = PetSkillSetMsg<NetConstants::PetReqSkillChangeBFb>;
using PetAddSkillFactBMsg = PetSkillSetMsg<NetConstants::PetAddSkillFactB>;

/// 4041: summons the pet of the card in the cell; `Manual` when the player used the card, clear when the pet
/// comes back by itself after a map change.
struct PetReqUseCardMsg {
    static constexpr int32_t Type = NetConstants::PetReqUseCard;
    static constexpr Channel Link = Channel::Field;

    PetCell Card;
    bool Manual = true;

    void Write(ByteWriter& w) const
    {
        Card.Write(w);
        w.I32(Manual ? 1 : 0);
    }
};

/// 4043: puts the own pet back into its card.
struct PetReqUnuseCardMsg {
    static constexpr int32_t Type = NetConstants::PetReqUnuseCard;
    static constexpr Channel Link = Channel::Field;

    uint32_t Guid = 0;
    uint32_t DbId = 0;

    void Write(ByteWriter& w) const { w.U32(Guid).U32(DbId); }
};

/// 4084: renames the own pet with the rename card in the cell.
struct PetReqRenameMsg {
    static constexpr int32_t Type = NetConstants::PetReqRename;
    static constexpr Channel Link = Channel::Field;

    std::string Name;
    PetCell Card;

    void Write(ByteWriter& w) const
    {
        w.CStr(Name, PetNameWidth);
        Card.Write(w);
    }
};

/// 4119: teaches the own pet the skill book in the cell.
struct PetReqLearnSkillMsg {
    static constexpr int32_t Type = NetConstants::PetReqLearnSkill;
    static constexpr Channel Link = Channel::Field;

    PetCell Book;

    void Write(ByteWriter& w) const
    {
        Book.Write(w);
        w.Zeros(5);
    }
};

/// 4142: asks for the dead pets of the character.
struct PetReqPetReviveInfoMsg {
    static constexpr int32_t Type = NetConstants::PetReqPetReviveInfo;
    static constexpr Channel Link = Channel::Field;

    uint32_t CharId = 0;

    void Write(ByteWriter& w) const { w.U32(CharId); }
};

/// 4144: revives a dead pet with the revive card in the cell.
struct PetReqReviveMsg {
    static constexpr int32_t Type = NetConstants::PetReqRevive;
    static constexpr Channel Link = Channel::Field;

    uint32_t DbId = 0;
    PetCell Card;

    void Write(ByteWriter& w) const
    {
        w.U32(DbId);
        Card.Write(w);
    }
};

/// 4152 slot A, 4157 slot B: makes a skill the pet's active one; `Chosen` is set when the player picked it,
/// clear when a summon sends the kept skills again.
template <int32_t MessageType>
struct PetReqSkillChangeMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = Channel::Field;

    uint32_t Skill = 0;
    bool Chosen = false;

    void Write(ByteWriter& w) const { w.U32(Skill).I32(Chosen ? 1 : 0); }
};
using PetReqSkillChangeAMsg = PetReqSkillChangeMsg<NetConstants::PetReqSkillChangeA>;
using PetReqSkillChangeBMsg = PetReqSkillChangeMsg<NetConstants::PetReqSkillChangeB>;

/// 4506: opens a skin pack onto the pet card in the cell.
struct PetSkinPackOpenMsg {
    static constexpr int32_t Type = NetConstants::PetSkinPackOpen;
    static constexpr Channel Link = Channel::Field;

    PetCell Card;
    uint32_t PackId = 0;

    void Write(ByteWriter& w) const
    {
        Card.Write(w);
        w.U32(PackId);
    }
};

} // namespace qel
