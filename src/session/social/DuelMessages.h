#pragma once

#include "base/Utf8.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// The 16 bytes of a duel's rules, the same in the challenge, the question, the answer and the start.
struct DuelRules {
    static constexpr int64_t Size = 16;

    /// The duel area is bounded.
    bool RangeLimit = true;
    /// Recovery items each side may use; 65535 is no limit.
    uint16_t Recover = 65535;
    float ChallengerHp = 1;
    float ChallengedHp = 1;

    void Read(const ByteReader& r, int64_t at)
    {
        RangeLimit = r.U8At(at + 1) != 0;
        Recover = r.U16At(at + 2);
        ChallengerHp = r.F32At(at + 4);
        ChallengedHp = r.F32At(at + 8);
    }
    void Write(ByteWriter& w) const
    {
        w.U8(0).U8(RangeLimit ? 1 : 0).U16(Recover).F32(ChallengerHp).F32(ChallengedHp).Zeros(4);
    }
};

/// 3520: a challenge of a player, or of his party.
struct ConfrontMsg {
    static constexpr int32_t Type = NetConstants::GctrlConfront;
    static constexpr Channel Link = Channel::Agent;

    int32_t Kind = 1;
    uint32_t Target = 0;
    DuelRules Rules;

    void Write(ByteWriter& w) const
    {
        w.I32(Kind).U32(Target);
        Rules.Write(w);
    }
};

/// 3521: another player challenges us.
struct ConfrontTarMsg {
    static constexpr int32_t Type = NetConstants::GctrlConfrontTar;
    static constexpr size_t MinSize = 32;

    int32_t Kind = 0;
    uint32_t Challenger = 0;
    DuelRules Rules;
    /// The rule block as it came, for the answer.
    std::array<uint8_t, DuelRules::Size> RawRules{};

    void Read(ByteReader& r)
    {
        Kind = r.I32At(8);
        Challenger = r.U32At(12);
        Rules.Read(r, 16);
        const ByteSpan raw = r.BytesAt(16, DuelRules::Size);
        std::copy(raw.begin(), raw.end(), RawRules.begin());
    }
};

/// 3522: the answer to a challenge, with the rules as they came.
struct ConfrontAnsMsg {
    static constexpr int32_t Type = NetConstants::GctrlConfrontAns;
    static constexpr Channel Link = Channel::Agent;

    int32_t Kind = 0;
    uint32_t Challenger = 0;
    bool Yes = false;
    std::array<uint8_t, DuelRules::Size> RawRules{};

    void Write(ByteWriter& w) const { w.I32(Kind).U32(Challenger).I32(Yes ? 1 : 2).Raw(RawRules); }
};

/// 3523: the server's reply to our challenge.
struct ConfrontFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlConfrontFb;
    static constexpr size_t MinSize = 20;

    int32_t Result = 0;
    /// How long to wait, when the reply says.
    float Seconds = 0;

    void Read(ByteReader& r)
    {
        Result = r.I32At(16);
        Seconds = r.Holds(20, 4) ? r.F32At(20) : 0.f;
    }
};

/// What every duel start says. A short start keeps the defaults: no opponents, no name, no limit, no ring.
struct DuelStart {
    static constexpr size_t MinSize = 8;

    std::string Name;
    /// The opponents' ids, as they came (the zero and all-ones ids included).
    std::vector<uint32_t> Foes;
    std::optional<uint16_t> RecoverLimit;
    /// The centre of the bounded duel area; none when the area is unbounded or the message ends before it.
    std::optional<Vec3> RingCentre;

    /// The rule block at `at`, with the centre in the 12 bytes before it.
    void ReadRules(const ByteReader& r, int64_t at)
    {
        if (r.Holds(at, 4))
            RecoverLimit = r.U16At(at + 2);
        if (r.Holds(at + 1, 1) && r.U8At(at + 1) != 0)
            RingCentre = r.V3At(at - 12);
    }
    /// The opponent's name: UTF-8, cut at its first NUL, invalid bytes replaced.
    void ReadName(const ByteReader& r)
    {
        if (r.Size() <= 41)
            return;
        const ByteSpan field = r.BytesAt(8, 34);
        const std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
        Name = Utf8::Repair(text.substr(0, text.find('\0')));
    }
};

/// 3525: a one-to-one duel starts.
struct ConfrontStart2CltMsg : DuelStart {
    static constexpr int32_t Type = NetConstants::GctrlConfrontStart2Clt;

    void Read(ByteReader& r)
    {
        if (r.Holds(12, 4))
            Foes.push_back(r.U32At(12));
        ReadRules(r, 28);
    }
};

/// 3535: a party duel starts.
struct ConfrontPtyStart2CltMsg : DuelStart {
    static constexpr int32_t Type = NetConstants::GctrlConfrontPtyStart2Clt;

    void Read(ByteReader& r)
    {
        ReadName(r);
        if (r.Holds(78, 32))
            for (int64_t at = 78; at <= 106; at += 4)
                Foes.push_back(r.U32At(at));
        ReadRules(r, 122);
    }
};

/// 3541: a club duel starts.
struct ConfrontClbStart2CltMsg : DuelStart {
    static constexpr int32_t Type = NetConstants::GctrlConfrontClbStart2Clt;
    static constexpr int32_t MaxFoes = 100;

    void Read(ByteReader& r)
    {
        ReadName(r);
        if (r.Size() > 453) {
            const int32_t count = std::min(r.I32At(450), MaxFoes);
            for (int64_t at = 454; at < 454 + 4 * int64_t{std::max(count, 0)} && r.Holds(at, 4); at += 4)
                Foes.push_back(r.U32At(at));
        }
        ReadRules(r, 866);
    }
};

/// 3526: the countdown is over.
struct ConfrontFight2CltMsg {
    static constexpr int32_t Type = NetConstants::GctrlConfrontFight2Clt;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// How every duel end is laid out: the reason, when the message has it.
struct DuelEnd {
    static constexpr size_t MinSize = 8;

    int32_t Reason = 0;

    void Read(ByteReader& r) { Reason = r.Holds(8, 4) ? r.I32At(8) : 0; }
};

/// 3528: a one-to-one duel ends.
struct ConfrontEnd2CltMsg : DuelEnd {
    static constexpr int32_t Type = NetConstants::GctrlConfrontEnd2Clt;
};

/// 3537: a party duel ends.
struct ConfrontPtyEnd2CltMsg : DuelEnd {
    static constexpr int32_t Type = NetConstants::GctrlConfrontPtyEnd2Clt;
};

/// 3543: a club duel ends.
struct ConfrontClbEnd2CltMsg : DuelEnd {
    static constexpr int32_t Type = NetConstants::GctrlConfrontClbEnd2Clt;
};

/// 3532: how many recovery items we have used in this duel. The count is read from 10 bytes on.
struct ConfrontRecoveMsg {
    static constexpr int32_t Type = NetConstants::GctrlConfrontRecove;
    static constexpr size_t MinSize = 10;

    uint16_t Used = 0;

    void Read(ByteReader& r) { Used = r.U16At(8); }
};

} // namespace qel
