/*
 * Reads a talk file into dialogues, cases and answers. Find looks in a cache and otherwise calls
 * Load, which undoes a byte substitution with one table variant after another and hands each
 * attempt to Parse. Parse and its helpers pull fields in file order through one Reader, so a
 * left-out or added read shifts all that follows. A wrong variant shows itself as an exception
 * from a tag, count or length, or as bytes left over.
 */
#include "gamedata/NpcTalk.h"

#include "base/ByteReader.h"
#include "base/CaseBlindMap.h"
#include "base/GameEncoding.h"
#include "base/Log.h"
#include "data/AssetPaths.h"
#include "data/DataFile.h"
#include "data/container/CryptTablesGen.h"
#include "data/container/VariantTrial.h"
#include "gamedata/LazyTable.h"
#include "platform/Files.h"

#include <algorithm>

namespace qel {
namespace {

constexpr int64_t VersionOffset = 132;
constexpr int64_t BodyOffset = 134;
// Counts above these limits are taken as a failed read, so a wrongly deciphered body stops early
// instead of running a huge loop.
constexpr uint32_t MaxDialogues = 10'000;
constexpr uint32_t MaxCases = 1'000;
constexpr uint32_t MaxAnswers = 1'000;
constexpr uint32_t MaxList = 10'000;
constexpr uint32_t MaxString = 65'536;

/// The body's cursor, with the messages of the dialogue format.
class Reader {
public:
    // The position belongs to the caller and must outlive the reader. Load uses its final value to
    // see whether the whole body was read.
    Reader(ByteSpan body, int64_t& position) : _in(body), _position(position) {}

    void Need(int64_t n) const
    {
        // Comparing with the bytes left avoids adding n to the position. Refusing a negative n
        // keeps Skip from moving backwards.
        if (n < 0 || _in.Size() - _position < n)
            throw InvalidData("past end");
    }
    uint8_t Byte() { return Read<uint8_t>(&ByteReader::U8At); }
    uint16_t Word() { return Read<uint16_t>(&ByteReader::U16At); }
    uint32_t UInt() { return Read<uint32_t>(&ByteReader::U32At); }
    int32_t Int() { return Read<int32_t>(&ByteReader::I32At); }
    void Skip(int64_t n)
    {
        Need(n);
        _position += n;
    }
    std::string Str()
    {
        const uint32_t n = UInt();
        if (n > MaxString)
            throw InvalidData("string size {}", n);
        Need(n);
        std::string text = GameEncoding::DecodeToNul(_in.BytesAt(_position, n));
        _position += n;
        return text;
    }
    /// An element count, checked against its limit and against the bytes left.
    uint32_t Count(int64_t elementSize)
    {
        const uint32_t count = UInt();
        if (count > MaxList)
            throw InvalidData("list count {}", count);
        // Checked before the caller reserves memory or loops: 3 elements of 8 bytes need 24 bytes
        // left.
        Need(int64_t{count} * elementSize);
        return count;
    }

private:
    template <class T>
    T Read(T (ByteReader::*at)(int64_t) const)
    {
        Need(sizeof(T));
        const T value = (_in.*at)(_position);
        _position += sizeof(T);
        return value;
    }

    ByteReader _in;
    int64_t& _position;
};

// Each element is an id followed by stride - 4 bytes that are dropped, so a stride of 8 keeps the
// first 4 of each 8. The stride must be at least 4, or Skip throws at the first element.
std::vector<uint32_t> ReadIds(Reader& in, int64_t stride)
{
    const uint32_t count = in.Count(stride);
    std::vector<uint32_t> ids;
    ids.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ids.push_back(in.UInt());
        in.Skip(stride - 4);
    }
    return ids;
}

std::unique_ptr<NpcTalk::Condition> ReadCondition(Reader& in)
{
    const uint16_t version = in.Word();
    if (version < 9 || version > 18)
        throw InvalidData("condition 0x{:04X}", version);
    auto c = std::make_unique<NpcTalk::Condition>();
    in.Skip(1);
    c->SignLevel = in.UInt();
    c->Level = in.Word();
    c->ClassMask = in.UInt();
    c->School = in.Word();
    c->SignElemental = in.UInt();
    c->Elemental = in.Int();
    c->SignActionPoint = in.UInt();
    c->ActionPoint = in.Int();
    in.Skip(12);
    c->Money = in.UInt();
    c->PartyNum = in.UInt();
    c->QuestNid = in.UInt();
    c->QuestStep = in.UInt();
    c->CompleteQuests = ReadIds(in, 4);
    c->HaveItems = ReadIds(in, 8);
    const uint32_t skills = in.Count(8);
    for (uint32_t i = 0; i < skills; ++i) {
        // Braces guarantee that Id is read before Level. With the two skipped bytes this makes 4 +
        // 2 + 2 = 8, the size given to Count.
        NpcTalk::Condition::SkillNeed need{.Id = in.UInt(), .Level = in.Word()};
        in.Skip(2);
        c->Skills.push_back(need);
    }
    c->DisQuests = ReadIds(in, 4);
    c->DisSkills = ReadIds(in, 4);
    // Later versions append fields, and older ones keep the defaults. Of the buffs only their
    // number is kept; the entries are skipped to reach what follows.
    if (version >= 16) {
        c->Buffs = in.Count(8);
        in.Skip(int64_t{c->Buffs} * 8);
    }
    if (version >= 17)
        c->Vip = in.UInt();
    if (version >= 18)
        c->Reborn = in.UInt();
    return c;
}

NpcTalk::Answer ReadAnswer(Reader& in)
{
    const uint16_t version = in.Word();
    if (version != 512 && version != 513)
        throw InvalidData("talk 0x{:04X}", version);
    NpcTalk::Answer a;
    a.Id = in.UInt();
    a.Text = in.Str();
    a.Action = in.Int();
    a.ActionNo = in.UInt();
    a.Param1 = in.UInt();
    a.Param2 = in.UInt();
    // The array sizes in NpcTalk::Answer fix how many bytes these loops consume, so changing one
    // shifts every later field.
    for (uint32_t& id : a.NeedItems) {
        id = in.UInt();
        in.Skip(4);
    }
    for (uint32_t& id : a.ResultItems) {
        id = in.UInt();
        in.Skip(4);
    }
    for (uint32_t& id : a.QuestStart)
        id = in.UInt();
    in.Skip(24);
    a.BusFile = in.Str();
    if (in.UInt() != 0)
        a.Cond = ReadCondition(in);
    // Version 513 has four more bytes at its end. They must be passed, or the next answer would
    // start in the wrong place.
    if (version == 513)
        in.Skip(4);
    // A reward answer names the item it gives in its first result.
    if (a.Action == 2 && a.ActionNo == 5 && a.ResultItems[0] != NpcTalk::None)
        a.Param2 = a.ResultItems[0];
    return a;
}

NpcTalk::Dialogue ReadDialogue(Reader& in)
{
    if (const uint16_t tag = in.Word(); tag != 3)
        throw InvalidData("dialogue 0x{:04X}", tag);
    NpcTalk::Dialogue dialogue{.Id = in.UInt()};
    const uint32_t cases = in.UInt();
    if (cases > MaxCases)
        throw InvalidData("case count {}", cases);
    for (uint32_t i = 0; i < cases; ++i) {
        if (const uint16_t tag = in.Word(); tag != 3)
            throw InvalidData("case 0x{:04X}", tag);
        NpcTalk::Case c{.Text = in.Str()};
        if (in.UInt() != 0)
            c.Cond = ReadCondition(in);
        if (in.UInt() != 0) {
            if (const uint16_t control = in.Word(); control != 1 && control != 2)
                throw InvalidData("talk control 0x{:04X}", control);
            const uint32_t answers = in.UInt();
            if (answers > MaxAnswers)
                throw InvalidData("answer count {}", answers);
            for (uint32_t j = 0; j < answers; ++j) {
                NpcTalk::Answer answer = ReadAnswer(in);
                // An answer with a repeated id is still read in full to move the cursor, then
                // dropped, so the first one stays.
                if (std::ranges::none_of(c.Answers, [&](const auto& a) { return a.Id == answer.Id; }))
                    c.Answers.push_back(std::move(answer));
            }
            std::ranges::stable_sort(c.Answers, {}, &NpcTalk::Answer::Id);
        }
        dialogue.Cases.push_back(std::move(c));
    }
    return dialogue;
}

} // namespace

const NpcTalk::Dialogue* NpcTalk::Root() const
{
    // Dialogue 1 is preferred; without it the container's first one serves, and an empty talk
    // gives null. The pointer leads into Dialogues and is good only as long as that entry lives.
    if (const auto one = Dialogues.find(1); one != Dialogues.end())
        return &one->second;
    return Dialogues.empty() ? nullptr : &Dialogues.begin()->second;
}

NpcTalk NpcTalk::Parse(ByteSpan body, uint16_t version, int64_t& position)
{
    Reader in(body, position);
    NpcTalk talk;
    std::array<uint8_t, 28> flags{};
    // All flag bytes must be read although three are used, since the dialogue count stands right
    // behind them: 28 bytes in 0x210, otherwise 25.
    const int count = version == 0x210 ? 28 : 25;
    for (int i = 0; i < count; ++i)
        flags[static_cast<size_t>(i)] = in.Byte();
    talk.Storage = flags[0] != 0;
    talk.Market = flags[1] != 0;
    talk.BusStation = flags[6] != 0;
    const uint32_t dialogues = in.UInt();
    if (dialogues > MaxDialogues)
        throw InvalidData("dialogue count {}", dialogues);
    for (uint32_t i = 0; i < dialogues; ++i) {
        Dialogue dialogue = ReadDialogue(in);
        talk.Dialogues.try_emplace(dialogue.Id, std::move(dialogue));
    }
    // Numbering runs after repeated answers are gone and the rest are sorted, and goes on across
    // cases and dialogues: two cases with 2 and 3 answers get 0 to 1 and 2 to 4.
    uint32_t glob = 0;
    for (auto& [id, dialogue] : talk.Dialogues)
        for (auto& c : dialogue.Cases)
            for (auto& answer : c.Answers)
                answer.GlobId = glob++;
    return talk;
}

NpcTalk NpcTalk::Load(ByteSpan file)
{
    if (static_cast<int64_t>(file.size()) < MinimumSize)
        throw InvalidData("too short");
    const ByteReader header(file);
    const uint16_t version = header.U16At(VersionOffset);
    if (version != 0x209 && version != 0x210)
        throw InvalidData("version 0x{:04X} not read", version);
    auto outcome = TryVariants([&](CryptTables::Variant variant) -> std::optional<NpcTalk> {
        // Each variant needs its own copy, because the bytes are deciphered in place.
        Bytes body(file.begin() + BodyOffset, file.end());
        if (const auto table = CryptTablesGen::Get2021(Kind2021, variant)) {
            const auto inverse = CryptTables::Invert(*table);
            for (uint8_t& b : body)
                b = inverse[b];
        }
        int64_t position = 0;
        NpcTalk talk = Parse(body, version, position);
        // Parsing could succeed by chance on part of the body, so a variant counts only if it uses
        // up every byte.
        if (position != static_cast<int64_t>(body.size()))
            throw InvalidData("{} bytes left over", static_cast<int64_t>(body.size()) - position);
        return talk;
    });
    if (!outcome.Found)
        throw InvalidData("0x{:04X}: {}", version, outcome.LastError);
    return std::move(*outcome.Found);
}

std::shared_ptr<const NpcTalk> NpcTalk::Find(std::string_view name, const Path& folder)
{
    if (name.empty() || folder.empty())
        return nullptr;
    static CaseBlindMap<std::shared_ptr<const NpcTalk>> cache;
    static uint64_t generation = 0;
    // A change of the installed data empties the cache. Callers keep the talks they hold, as the
    // pointers are shared.
    if (generation != DataGeneration::Current()) {
        cache.clear();
        generation = DataGeneration::Current();
    }
    if (const auto found = cache.find(name); found != cache.end())
        return found->second;
    std::shared_ptr<const NpcTalk> talk;
    try {
        Path path = AssetPaths::FindFile(name, {folder});
        if (path.empty())
            path = AssetPaths::Join(folder, name);
        if (!path.empty() && Files::IsFile(path))
            talk = std::make_shared<const NpcTalk>(Load(DataFile::Read(path)));
    } catch (const std::exception& error) {
        Log::Warning("[TALK] {}: {}", name, error.what());
    }
    // Null is stored too, so a missing or broken file is looked up once per data state and a load
    // error is logged once.
    cache.emplace(std::string(name), talk);
    return talk;
}

} // namespace qel
