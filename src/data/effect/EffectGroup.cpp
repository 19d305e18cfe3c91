/*
 * Turns effect group files into node trees and keeps the decoded groups for later requests. Find
 * resolves a name to a path and answers from its cache while the file's stamp is unchanged;
 * otherwise Load picks a substitution table by version and Parse decodes the body. The body is one
 * forward stream, so a wrong property length would shift everything after it; SettleLength
 * therefore probes for a believable tail before ReadNode takes the block. Broken structure throws
 * up to Find, which logs it and returns null, while a bad property block costs just that node its
 * Prop.
 */
#include "data/effect/EffectGroup.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "data/DataFile.h"
#include "data/container/CryptTablesGen.h"
#include "data/container/VariantTrial.h"
#include "data/effect/EffectProps.h"
#include "platform/Files.h"

namespace qel {

namespace {

// The last four of these bytes hold the version, which Load reads at offset 132. The header is not
// part of the enciphered body.
constexpr int64_t HeaderSize = 136;
constexpr int MaxDepth = 64;
/// Each drawing node becomes a scene object with a mesh of its own; no shipped group comes near this.
constexpr int MaxNodes = 2048;
constexpr uint32_t MaxPropertySize = 1'000'000;
constexpr uint32_t MaxSoundName = 1024;
constexpr uint16_t FixedSoundName = 100;
/// The first version whose body is enciphered; later ones differ by build.
constexpr uint32_t EncipheredFrom = 512;

/// Whether a node's tail (sound part, then the sibling and child flags) plausibly starts at `at`.
bool TailLooksValid(const ByteReader& body, int64_t at)
{
    if (at < 0 || !body.Holds(at, 12))
        return false;
    int64_t length = 0;
    if (body.U16At(at + 2) == FixedSoundName) {
        // Mirrors what ReadNode consumes: 12 bytes up to the name, 256 of name, 2 skipped and 4
        // more skipped make 274. Change both together.
        length = 274;
    } else {
        if (!body.Holds(at + 12, 4))
            return false;
        const uint32_t nameLength = body.U32At(at + 12);
        if (nameLength > 260)
            return false;
        // The 20 bytes are 12 before the length word, the word itself and the 4 skipped after the
        // name.
        length = int64_t{nameLength} + 20;
    }
    int64_t flagAt = at + length;
    for (int flag = 0; flag < 2; ++flag) {
        if (!body.Holds(flagAt, 4))
            return false;
        const uint32_t value = body.U32At(flagAt);
        if (value > 1)
            return false;
        // A set flag is followed by that node's type and whole body, so the position of a second
        // flag is unknown and the type's range settles the answer. A zero sibling flag is followed
        // directly by the child flag.
        if (value == 1) {
            if (!body.Holds(flagAt + 4, 4))
                return false;
            const uint32_t nextType = body.U32At(flagAt + 4);
            return nextType >= 2 && nextType <= 48;
        }
        flagAt += 4;
    }
    return true;
}

/// The length that a node's property block really has: stored sizes are often off by a few words.
int64_t SettleLength(const ByteReader& body, int64_t start, uint32_t stored, EffType type, uint32_t version)
{
    const int64_t s = stored;
    const int64_t expected = EffectProps::ExpectedSize(type, version);
    // The size known for the type and version wins over the stored one, but only within 36 bytes
    // of it and with a plausible tail. With 100 stored and 104 expected, 104 is probed first.
    if (expected > 0 && std::abs(expected - s) <= 36 && TailLooksValid(body, start + expected))
        return expected;
    // Ordered by distance, so the stored size itself comes first and the smallest correction that
    // fits is taken.
    static constexpr std::array<int64_t, 13> Deltas{0, -4, 4, -8, 8, -12, 12, -16, 16, -32, 32, -36, 36};
    for (const int64_t delta : Deltas)
        if (TailLooksValid(body, start + s + delta))
            return std::max<int64_t>(s + delta, 0);
    // Nothing fitted: the stored size stands, and the checks in ReadNode decide whether reading
    // can go on.
    return s;
}

std::unique_ptr<EffectNode> ReadNode(ByteReader& in, EffType type, int depth, int& nodes)
{
    if (depth > MaxDepth)
        throw InvalidData("property tree too deep");
    // The counter is shared by the whole recursion, so it limits the tree and not one branch. Node
    // 2048 passes, the next throws.
    if (++nodes > MaxNodes)
        throw InvalidData("more than {} nodes", MaxNodes);
    auto node = std::make_unique<EffectNode>();
    node->Type = type;
    node->Version = in.U32();
    const uint32_t stored = in.U32();
    if (stored > MaxPropertySize)
        throw InvalidData("property size {}", stored);
    const int64_t length = SettleLength(in, in.Position(), stored, type, node->Version);
    node->Data = ToBytes(in.Take(length));

    const uint16_t move = in.U16();
    const uint16_t form = in.U16();
    in.Skip(8);
    if (form == FixedSoundName) {
        node->Sound = in.CStr(256);
        in.Skip(2);
    } else {
        const uint32_t nameLength = in.U32();
        if (nameLength > MaxSoundName)
            throw InvalidData("sound name length {} (mov 0x{:X} snd 0x{:X} after {} 0x{:X})",
                              static_cast<int32_t>(nameLength), move, form, EffTypeName(type), node->Version);
        if (nameLength != 0)
            node->Sound = in.CStr(nameLength);
    }
    in.Skip(4);

    // The stream is already past the property block, so a failed parse leaves Prop unset and the
    // siblings and children are still read.
    try {
        node->Prop = EffectProps::Parse(type, node->Version, node->Data);
    } catch (const std::exception& error) {
        Log::Warning("[EFF] {} 0x{:X}: {}", EffTypeName(type), node->Version, error.what());
    }

    // Siblings nest as deep as children do, so a long chain of them is bounded like a deep tree.
    if (in.U32() != 0) {
        const auto siblingType = static_cast<EffType>(in.I32());
        // The sibling's entire subtree lies before this node's child flag, so the two reads cannot
        // be swapped.
        node->Sibling = ReadNode(in, siblingType, depth + 1, nodes);
    }
    if (in.U32() != 0) {
        const auto childType = static_cast<EffType>(in.I32());
        node->Child = ReadNode(in, childType, depth + 1, nodes);
    }
    return node;
}

} // namespace

std::vector<const EffectNode*> EffectGroup::Nodes() const
{
    std::vector<const EffectNode*> nodes;
    std::vector<const EffectNode*> stack;
    if (Root)
        stack.push_back(Root.get());
    while (!stack.empty()) {
        const EffectNode* node = stack.back();
        stack.pop_back();
        nodes.push_back(node);
        // Pushed before the child so that the child is popped first: a root with child B and
        // sibling C gives root, B and B's descendants, then C. The pointers stay owned by the
        // group.
        if (node->Sibling)
            stack.push_back(node->Sibling.get());
        if (node->Child)
            stack.push_back(node->Child.get());
    }
    return nodes;
}

EffectGroup EffectGroup::Parse(ByteSpan file, uint32_t version, std::optional<CryptTables::Table> table)
{
    if (static_cast<int64_t>(file.size()) < HeaderSize)
        throw InvalidData("too short");
    Bytes body(file.begin() + HeaderSize, file.end());
    if (table) {
        // The table maps plain to stored bytes, so it is inverted once and then applied to each
        // byte.
        const CryptTables::Inverse inverse = CryptTables::Invert(*table);
        for (uint8_t& byte : body)
            byte = inverse[byte];
    }

    ByteReader in(body);
    EffectGroup group;
    group.Version = version;
    group.Flags = in.U32();
    // Older bodies store Max before Min, and have Local, after both, only from version 258 on.
    if (version < 262) {
        group.Max = in.V3();
        group.Min = in.V3();
        if (version >= 258)
            group.Local = in.V3();
    } else {
        group.Local = in.V3();
        group.Min = in.V3();
        group.Max = in.V3();
    }
    if (version == 256) {
        // The first version kept one lifetime option where later ones keep separate bits.
        const uint32_t old = group.Flags;
        // The first match wins and all other bits are dropped: FlagNone together with
        // FlagTargetPos becomes FlagNeverDie.
        group.Flags = old & FlagNone        ? FlagNeverDie
                      : old & FlagTargetPos ? FlagTargetPos
                      : old & FlagTargetId  ? FlagTargetId
                                            : FlagNone;
    } else if (version == 257 && (group.Flags & FlagMove)) {
        group.Flags = (group.Flags & ~FlagMove) | FlagTargetId;
    }
    // A zero here leaves Root null, and Nodes then returns an empty list.
    if (in.U32() != 0) {
        const auto rootType = static_cast<EffType>(in.I32());
        int nodes = 0;
        group.Root = ReadNode(in, rootType, 0, nodes);
    }
    return group;
}

EffectGroup EffectGroup::Load(const Path& path)
{
    const Bytes bytes = DataFile::Read(path);
    if (static_cast<int64_t>(bytes.size()) < HeaderSize)
        throw InvalidData("too short");
    const uint32_t version = ByteReader(bytes).U32At(HeaderSize - 4);
    if (version < EncipheredFrom)
        return Parse(bytes, version, std::nullopt);
    if (version == EncipheredFrom)
        return Parse(bytes, version, CryptTablesGen::Table("EFFECT_EGP_VER_1"));
    // The version alone does not settle the table here, so a variant is judged by whether Parse
    // gets through. Loosening the limits in ReadNode would also weaken this test.
    auto outcome = TryVariants([&](CryptTables::Variant variant) {
        return std::optional(Parse(bytes, version, CryptTablesGen::Get2021("2021_EFFECT_GROUP_V1", variant)));
    });
    if (!outcome.Found)
        throw InvalidData("no build variant decoded: {}", outcome.LastError);
    return std::move(*outcome.Found);
}

Path EffectGroup::ResolveEffectPath(std::string_view file)
{
    if (Path found = AssetPaths::FindFile(file, {AssetPaths::Effect()}); !found.empty())
        return found;
    const Path shipped = Folders::Assets() / "VEVOZI" / "Data" / "effect";
    return Files::IsFolder(shipped) ? AssetPaths::FindFile(file, {shipped}) : Path();
}

std::shared_ptr<const EffectGroup> EffectGroup::Find(std::string_view file)
{
    const std::string name(Trim(file));
    if (name.empty())
        return nullptr;
    Path path = ResolveEffectPath(name);
    // The shortened name is a fallback for the path alone; the cache key and the group's Name keep
    // the name asked for.
    if (path.empty())
        if (const auto alternative = StripLeadingA(name))
            path = ResolveEffectPath(*alternative);
    if (path.empty())
        return nullptr;

    // The path is compared too, so a file that starts to resolve to another folder is loaded
    // afresh.
    struct Stamp {
        Path Where;
        std::filesystem::file_time_type Written;
        uint64_t Length = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        std::shared_ptr<const EffectGroup> Group;
        Stamp Stamp;
    };
    static CaseBlindMap<Entry> cache;
    // A damaged file is read again on every play, but said once until it is written anew.
    static CaseBlindMap<Stamp> warned;

    std::error_code error;
    Stamp now{path, std::filesystem::last_write_time(path, error), Files::SizeOf(path).value_or(0)};
    // Gives a failed time query one fixed value, so that stamps still compare equal between calls.
    if (error)
        now.Written = {};
    if (const auto found = cache.find(name); found != cache.end()) {
        if (found->second.Stamp == now)
            return found->second.Group;
        // Dropped before loading, so a failed reload returns null and not the outdated group.
        // Callers holding the old pointer keep their group alive.
        cache.erase(found);
    }
    try {
        auto group = std::make_shared<EffectGroup>(Load(path));
        group->Name = name;
        cache.insert_or_assign(name, Entry{group, now});
        return group;
    } catch (const std::exception& failure) {
        if (const auto said = warned.find(name); said == warned.end() || !(said->second == now)) {
            Log::Warning("[EFF] {}: {}", name, failure.what());
            warned.insert_or_assign(name, now);
        }
        return nullptr;
    }
}

// Drops a leading A or a when one of B, C, F, K or S follows in either case: "aBlast.egp" gives
// "Blast.egp", while "AD1.egp" and names under six characters give nothing. The remaining letters
// keep their case.
std::optional<std::string> EffectGroup::StripLeadingA(std::string_view file)
{
    const std::string_view name = FileName(file);
    if (name.size() < 6 || (name[0] != 'A' && name[0] != 'a') || name[1] == 'A' || name[1] == 'a')
        return std::nullopt;
    const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
    if (std::string_view("BCFKS").find(second) == std::string_view::npos)
        return std::nullopt;
    return std::string(name.substr(1));
}

} // namespace qel
