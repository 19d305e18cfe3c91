#include "gamedata/SkillHash.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "base/Log.h"
#include "data/KeyFile.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"
#include "gamedata/RuleFile.h"
#include "gamedata/SkillDigestText.h"
#include "gamedata/SkillTable.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <openssl/evp.h>

namespace qel {
namespace {

constexpr uint32_t MaxStringLength = 4096;
constexpr int64_t ImpactSize = 76;

/// Bytes of a string inside a block: a u32 length and that many bytes, kept up to the first zero.
ByteSpan CStr(ByteReader& in)
{
    const uint32_t length = in.U32();
    if (length > MaxStringLength)
        throw InvalidData("bad string length {}", length);
    const ByteSpan bytes = in.Take(length);
    const auto zero = std::find(bytes.begin(), bytes.end(), 0);
    return bytes.first(static_cast<size_t>(zero - bytes.begin()));
}

std::array<ByteSpan, 9> Strs(ByteReader& in)
{
    std::array<ByteSpan, 9> strings;
    for (auto& s : strings)
        s = CStr(in);
    return strings;
}

void Files(SkillFx::Slot& slot, const std::array<ByteSpan, 9>& strings, SkillDigestText& text)
{
    for (size_t i = 0; i < strings.size(); ++i) {
        slot.Files[i] = GameEncoding::Decode(strings[i]);
        text.Str(strings[i]);
    }
}

/// A raw block where a read past its end gives a default instead of failing.
struct RawBlock {
    ByteSpan Bytes;
    uint32_t U32(int64_t at) const { return Holds(at, 4) ? ByteReader(Bytes).U32At(at) : 0; }
    int32_t I32(int64_t at) const { return static_cast<int32_t>(U32(at)); }
    uint16_t W(int64_t at) const { return Holds(at, 2) ? ByteReader(Bytes).U16At(at) : 0; }
    /// An id pair as (main, sub); -1 for both past the end.
    std::pair<int64_t, int64_t> Pair(int64_t at) const
    {
        if (!Holds(at, 4))
            return {-1, -1};
        return {W(at), W(at + 2)};
    }
    bool Holds(int64_t at, int64_t n) const { return at >= 0 && at + n <= static_cast<int64_t>(Bytes.size()); }
};

struct Basic {
    uint16_t Main = 0;
    uint16_t Sub = 0;
    uint32_t MaxLevel = 0;
};

void SetF32(Bytes& record, size_t at, float value)
{
    std::memcpy(record.data() + at, &value, 4);
}

int32_t GetI32(const Bytes& record, size_t at)
{
    int32_t value;
    std::memcpy(&value, record.data() + at, 4);
    return value;
}

class RecordReader {
public:
    RecordReader(ByteReader& in, const SkillDigestPatches& patches) : _in(in), _patches(patches) {}

    /// False when a block tag outside 1..5 ends the whole walk.
    bool Read(SkillHash::Tables& tables)
    {
        _in.U32();
        while (true) {
            const uint32_t tag = _in.U32();
            if (tag == SkillHash::EndData)
                break;
            if (tag < 1 || tag > 5)
                return false;
            const uint32_t version = _in.U32();
            const uint32_t size = _in.U32();
            switch (tag) {
            case 1:
                _basic = RawBlock{_in.Take(size)};
                _basicVersion = version;
                break;
            case 2:
                if (version >= 513 && version <= 515)
                    ReadApply(version);
                else
                    Skip(size);
                break;
            case 3:
                _learn = RawBlock{_in.Take(size)};
                break;
            case 4:
                if (version == 512)
                    ReadExtension();
                else
                    Skip(size);
                break;
            case 5:
                if (version == 512)
                    ReadSpecial();
                else
                    Skip(size);
                break;
            }
        }
        Store(tables);
        return true;
    }

private:
    void Skip(uint32_t size)
    {
        _in.Skip(size);
        _usable = false;
    }

    Basic BasicFields() const
    {
        if (!_basic || _basic->Bytes.size() < 44)
            return {};
        return {.Main = _basic->W(0), .Sub = _basic->W(2), .MaxLevel = _basic->U32(40)};
    }

    void ReadApply(uint32_t version)
    {
        const Basic basic = BasicFields();
        SkillDigestText& text = _apply.emplace();
        const int32_t basicType = _in.I32();
        _element = _in.I32();
        if (_patches.ElementSkill.Is(basic.Main, basic.Sub))
            _element = _patches.Element;
        text.I(basicType).I(_element).U32(_in.U32());

        auto& levels = _levels.emplace();
        for (auto& level : levels) {
            const ByteReader r(_in.Take(52));
            level = {.ApplyRange = r.U16At(8),
                     .ApplyNum = r.U16At(10),
                     .ApplyAngle = r.U16At(12),
                     .PierceNum = r.U16At(14),
                     .TarNum = r.U16At(16),
                     .Delay = r.F32At(0),
                     .Life = r.F32At(4),
                     .BasicVar = r.F32At(20),
                     .UseHp = r.U16At(32),
                     .UseMp = r.U16At(34),
                     .UseSp = r.U16At(36),
                     .UseCp = r.U16At(38),
                     .UseArrow = r.U16At(24),
                     .UseCharm = r.U16At(26),
                     .UseBullet = r.U16At(28)};
            text.F(r.F32At(0)).F(r.F32At(4));
            for (const int at : {8, 10, 12, 14, 16})
                text.U16(r.U16At(at));
            text.F(r.F32At(20));
            for (const int at : {24, 26, 28, 30, 32, 34, 36, 38})
                text.U16(r.U16At(at));
            text.U32(r.U32At(40));
            for (const int at : {44, 46, 48})
                text.U16(r.U16At(at));
        }
        text.I(_in.I32());
        for (int i = 0; i < 27; ++i)
            text.F(_in.F32());

        ReadImpacts(basic, text);
        ReadSpecs(basic, version, text);
        text.U32(version >= 514 ? _in.U32() : 0);
    }

    void ReadImpacts(const Basic& basic, SkillDigestText& text)
    {
        const uint32_t count = _in.U32();
        _in.CheckCount(count, ImpactSize);
        auto& impacts = _impacts.emplace();
        std::array<std::array<float, 9>, SkillHash::MaxImpact> rates;
        for (auto& r : rates)
            r.fill(1.0f);
        for (uint32_t i = 0; i < count; ++i) {
            const int32_t kind = _in.I32();
            std::array<float, 9> values, rate;
            for (float& v : values)
                v = _in.F32();
            for (float& v : rate)
                v = _in.F32();
            if (i < SkillHash::MaxImpact) {
                impacts[i] = {.EmAddon = kind, .Var = values};
                rates[i] = rate;
            }
        }
        PatchImpacts(basic, impacts);
        for (size_t i = 0; i < impacts.size(); ++i) {
            text.I(impacts[i].EmAddon);
            for (const float v : impacts[i].Var)
                text.F(v);
            for (const float v : rates[i])
                text.F(v);
        }
    }

    void PatchImpacts(const Basic& basic, std::array<SkillImpact, SkillHash::MaxImpact>& impacts) const
    {
        if (basic.MaxLevel < 1 || basic.MaxLevel > 9)
            return;
        const size_t top = basic.MaxLevel - 1;
        if (_patches.DamageSkill.Is(basic.Main, basic.Sub)) {
            for (auto& impact : impacts)
                if (impact.EmAddon == SkillHash::ImpactDamage) {
                    impact.Var[top] = _patches.DamageValue;
                    return;
                }
            return;
        }
        for (size_t s = 0; s < _patches.DefenseSkills.size(); ++s) {
            if (!_patches.DefenseSkills[s].Is(basic.Main, basic.Sub))
                continue;
            const float value = _patches.DefenseValues[s];
            for (auto& impact : impacts) {
                if (impact.EmAddon == SkillHash::ImpactDefense) {
                    impact.Var[top] = value;
                    return;
                }
                if (impact.EmAddon == SkillHash::ImpactDefenseRate) {
                    const float divisor = impact.Var[top] > 0 ? impact.Var[top] : _patches.FallbackDivisor;
                    for (size_t i = 0; i <= top; ++i)
                        impact.Var[i] = impact.Var[i] / divisor * value;
                    impact.Var[top] = value;
                    impact.EmAddon = SkillHash::ImpactDefense;
                    return;
                }
            }
            return;
        }
    }

    void ReadSpecs(const Basic& basic, uint32_t version, SkillDigestText& text)
    {
        const int64_t entrySize = version >= 515 ? 28 : 24;
        const int64_t recordSize = 4 + 9 * entrySize;
        const uint32_t count = _in.U32();
        _in.CheckCount(count, recordSize);
        std::array<std::optional<Bytes>, SkillHash::MaxSpec> records;
        for (uint32_t i = 0; i < count; ++i) {
            const ByteSpan record = _in.Take(recordSize);
            if (i < SkillHash::MaxSpec)
                records[i] = ToBytes(record);
        }
        PatchSpecs(basic, entrySize, records);

        auto& specs = _specs.emplace();
        for (size_t i = 0; i < records.size(); ++i) {
            const std::optional<Bytes>& record = records[i];
            if (!record) {
                text.I(0);
                for (int level = 0; level < 9; ++level)
                    text.F(0).F(0).F(1).F(1).U32(0).U16(65535).U16(65535).U16(65535).U16(65535);
                continue;
            }
            const Bytes& r = *record;
            const ByteReader at(r);
            specs[i].EmSpec = GetI32(r, 0);
            text.I(specs[i].EmSpec);
            for (size_t level = 0; level < 9; ++level) {
                const int64_t e = 4 + static_cast<int64_t>(level) * entrySize;
                specs[i].Var1[level] = at.F32At(e);
                specs[i].Flag[level] = at.U32At(e + 16);
                text.F(at.F32At(e)).F(at.F32At(e + 4)).F(at.F32At(e + 8)).F(at.F32At(e + 12)).U32(at.U32At(e + 16));
                text.U16(at.U16At(e + 20)).U16(at.U16At(e + 22));
                if (entrySize == 28)
                    text.U16(at.U16At(e + 24)).U16(at.U16At(e + 26));
                else
                    text.U16(65535).U16(65535);
            }
        }
    }

    void PatchSpecs(const Basic& basic, int64_t entrySize,
                    std::array<std::optional<Bytes>, SkillHash::MaxSpec>& records) const
    {
        if (std::ranges::none_of(_patches.CrushingBlowSkills,
                                 [&](const auto& t) { return t.Is(basic.Main, basic.Sub); }))
            return;
        auto chosen = std::ranges::find_if(
            records, [](const auto& r) { return r && GetI32(*r, 0) == SkillHash::SpecCrushingBlow; });
        if (chosen == records.end())
            chosen =
                std::ranges::find_if(records, [](const auto& r) { return !r || GetI32(*r, 0) == SkillHash::SpecNull; });
        if (chosen == records.end())
            return;
        if (!*chosen) {
            Bytes record(static_cast<size_t>(4 + 9 * entrySize), 0);
            for (int64_t level = 0; level < 9; ++level) {
                const auto e = static_cast<size_t>(4 + level * entrySize);
                SetF32(record, e + 8, 1.0f);
                SetF32(record, e + 12, 1.0f);
                std::fill(record.begin() + static_cast<ptrdiff_t>(e) + 20,
                          record.begin() + static_cast<ptrdiff_t>(e + static_cast<size_t>(entrySize)), 0xFF);
            }
            *chosen = std::move(record);
        }
        Bytes& record = **chosen;
        const int32_t kind = SkillHash::SpecCrushingBlow;
        std::memcpy(record.data(), &kind, 4);
        const uint32_t levels = std::min<uint32_t>(basic.MaxLevel, 9);
        for (uint32_t level = 0; level < levels; ++level) {
            const auto e = static_cast<size_t>(4 + level * entrySize);
            SetF32(record, e, _patches.CrushingVar0);
            SetF32(record, e + 4, _patches.CrushingVar1);
        }
    }

    void ReadExtension()
    {
        SkillFx& fx = _fx.emplace();
        SkillDigestText& text = _extension.emplace();
        const int32_t a = _in.I32();
        const int32_t b = _in.I32();
        const uint32_t c = _in.U32();
        const ByteSpan s1 = CStr(_in);
        const ByteSpan s2 = CStr(_in);
        fx.Targ.Time = _in.I32();
        fx.Targ.Pos = _in.I32();
        fx.Targ.PosB = _in.I32();
        fx.Delay4Damage = _in.F32();
        const ByteSpan holdout = CStr(_in);
        fx.Holdout = GameEncoding::Decode(holdout);
        text.I(a).I(b).F(fx.Delay4Damage).I(fx.Targ.Time).I(fx.Targ.Pos).I(fx.Targ.PosB);

        std::array<std::array<ByteSpan, 9>, 3> selfZones;
        for (size_t z = 0; z < 3; ++z) {
            fx.SelfZone[z].Time = _in.I32();
            fx.SelfZone[z].Pos = _in.I32();
            selfZones[z] = Strs(_in);
        }
        text.B(_in.U8());
        Files(fx.Targ, Strs(_in), text);
        for (size_t z = 0; z < 3; ++z) {
            text.I(fx.SelfZone[z].Time).I(fx.SelfZone[z].Pos);
            Files(fx.SelfZone[z], selfZones[z], text);
        }
        for (auto& zone : fx.TargZone) {
            zone.Time = _in.I32();
            zone.Pos = _in.I32();
            text.I(zone.Time).I(zone.Pos);
            Files(zone, Strs(_in), text);
        }
        SkillDigestText body1, body2, self;
        fx.TargBody1.Time = _in.I32();
        Files(fx.TargBody1, Strs(_in), body1.I(fx.TargBody1.Time));
        fx.TargBody2.Time = _in.I32();
        Files(fx.TargBody2, Strs(_in), body2.I(fx.TargBody2.Time));
        fx.SelfBody.Time = _in.I32();
        Files(fx.SelfBody, Strs(_in), self.I(fx.SelfBody.Time));
        text.Append(self).Append(body1).Append(body2).Str(holdout);
        text.U16(c & 0xFFFF).U16(c >> 16).Str(s1).Str(s2);
        const uint32_t d = _in.U32();
        const int32_t e = _in.I32();
        const uint32_t f = _in.U32();
        const uint32_t g = _in.U32();
        text.U16(d & 0xFFFF).U16(d >> 16).I(e).U32(f).U32(g);
    }

    void ReadSpecial()
    {
        SkillDigestText& text = _special.emplace();
        text.U32(_in.U32()).Str(CStr(_in)).U32(_in.U32());
        std::array<ByteSpan, 8> first, second;
        for (size_t i = 0; i < 8; ++i) {
            first[i] = CStr(_in);
            second[i] = CStr(_in);
        }
        for (const ByteSpan s : first)
            text.Str(s);
        for (const ByteSpan s : second)
            text.Str(s);
        for (int i = 0; i < 9; ++i) {
            const uint32_t word = _in.U32();
            const float v1 = _in.F32();
            const float v2 = _in.F32();
            const uint32_t w2 = _in.U32();
            const uint16_t h = _in.U16();
            const uint32_t w3 = _in.U32();
            const uint8_t b = _in.U8();
            text.U16(word & 0xFFFF).U16(word >> 16).F(v1).F(v2).U32(w2).U16(h).U32(w3).B(b);
        }
    }

    SkillDigestText BasicText(const RawBlock& b) const
    {
        SkillDigestText text;
        const ByteSpan name = b.Bytes.subspan(7, 32);
        const auto zero = std::find(name.begin(), name.end(), 0);
        text.U16(b.W(0)).U16(b.W(2)).Str(name.first(static_cast<size_t>(zero - name.begin())));
        text.U32(b.U32(44)).U32(b.U32(40)).I(b.I32(52)).I(b.I32(48)).I(b.I32(56)).I(b.I32(68)).I(b.I32(72));
        text.I(b.I32(64)).U16(b.W(60)).I(b.I32(76)).I(b.I32(80));
        text.B(b.Bytes[4]).B(b.Bytes[5]).B(b.Bytes[6]).U32(b.U32(84));
        text.U32(_basicVersion == 513 && b.Bytes.size() >= 92 ? b.U32(88) : 0);
        return text;
    }

    SkillDigestText LearnText(const RawBlock& l, uint16_t main) const
    {
        SkillDigestText text;
        const auto [low, high] = l.Pair(8);
        text.I(l.I32(4)).U32(_patches.ClassFor(main)).U16(low).U16(high);
        for (int64_t j = 0; j < 9; ++j) {
            const int64_t b = 24 * j;
            text.U32(l.U32(28 + b)).U32(l.U32(12 + b));
            for (int64_t k = 0; k < 6; ++k)
                text.U16(l.W(16 + b + 2 * k));
            text.U32(l.U32(32 + b));
        }
        const auto [low2, high2] = l.Pair(232);
        text.U32(l.U32(228)).U16(low2).U16(high2).U32(l.U32(236)).I(l.I32(240)).U32(l.U32(244));
        return text;
    }

    static SkillDigestText AbsentSpecial()
    {
        SkillDigestText text;
        text.U32(0).Str({}).U32(0);
        for (int i = 0; i < 16; ++i)
            text.Str({});
        for (int i = 0; i < 9; ++i)
            text.U16(65535).U16(65535).F(0).F(0).U32(0).U16(0).U32(0).B(0);
        return text;
    }

    void Store(SkillHash::Tables& tables)
    {
        if (!_basic || _basic->Bytes.size() < 88 || (_basicVersion != 512 && _basicVersion != 513)) {
            ++tables.Skipped;
            return;
        }
        const uint16_t main = _basic->W(0);
        const uint32_t id = main | uint32_t{_basic->W(2)} << 16;
        if (_fx)
            tables.Effects[id] = std::move(*_fx);
        if (_apply) {
            // The three come with the apply block; one missing is the same fault as reading it unchecked.
            if (!_levels || !_specs || !_impacts)
                throw std::bad_optional_access();
            tables.Levels[id] = *_levels;
            tables.Specs[id] = *_specs;
            tables.Impacts[id] = *_impacts;
        }
        tables.Elements[id] = _apply ? _element : 0;
        if (!_usable || !_apply || !_learn || !_extension) {
            ++tables.Skipped;
            return;
        }
        SkillDigestText text = BasicText(*_basic);
        text.Append(*_apply)
            .Append(LearnText(*_learn, main))
            .Append(*_extension)
            .Append(_special ? *_special : AbsentSpecial());
        tables.Hashes[id] = Digest(text.ToArray());
    }

    static std::string Digest(const Bytes& text)
    {
        // Looked up once: given the legacy handle, every digest would look the algorithm up afresh, which cost
        // as much as the hashing.
        static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md5(EVP_MD_fetch(nullptr, "MD5", nullptr),
                                                                         &EVP_MD_free);
        std::array<uint8_t, EVP_MAX_MD_SIZE> digest{};
        unsigned length = 0;
        if (!md5 || EVP_Digest(text.data(), text.size(), digest.data(), &length, md5.get(), nullptr) != 1)
            throw InvalidData("digest failed");
        constexpr std::string_view Hex = "0123456789ABCDEF";
        std::string hex(2 * size_t{length}, '0');
        for (unsigned i = 0; i < length; ++i) {
            hex[2 * i] = Hex[digest[i] >> 4];
            hex[2 * i + 1] = Hex[digest[i] & 15];
        }
        return hex;
    }

    ByteReader& _in;
    const SkillDigestPatches& _patches;
    std::optional<RawBlock> _basic;
    uint32_t _basicVersion = 0;
    std::optional<RawBlock> _learn;
    std::optional<SkillDigestText> _apply, _extension, _special;
    std::optional<SkillFx> _fx;
    std::optional<std::array<SkillLevel, SkillHash::MaxLevel>> _levels;
    std::optional<std::array<SkillSpec, SkillHash::MaxSpec>> _specs;
    std::optional<std::array<SkillImpact, SkillHash::MaxImpact>> _impacts;
    int32_t _element = 0;
    bool _usable = true;
};

const SkillHash::Tables* loaded = nullptr;

SkillDigestPatches::Target TargetAt(ByteSpan bytes, size_t at)
{
    const ByteReader in(bytes);
    return {.Main = in.U16At(static_cast<int64_t>(at)), .Sub = in.U16At(static_cast<int64_t>(at) + 2)};
}

} // namespace

std::optional<std::string> SkillFx::Slot::File(int element) const
{
    if (element >= 0 && element < static_cast<int>(Files.size()) && !Files[static_cast<size_t>(element)].empty())
        return Files[static_cast<size_t>(element)];
    for (const auto& file : Files)
        if (!file.empty())
            return file;
    return std::nullopt;
}

uint32_t SkillDigestPatches::ClassFor(uint32_t mainId) const
{
    for (const auto& range : Classes)
        if (range.FirstMain != 0xFFFFFFFF && mainId >= range.FirstMain && mainId < range.FirstMain + 4)
            return range.Mask;
    return 0;
}

SkillDigestPatches SkillDigestPatches::FromKeyFile()
{
    const KeyFile& file = KeyFile::Current();
    SkillDigestPatches patches;
    const ByteSpan element = file.Get("SkillDigestElement", 8);
    patches.ElementSkill = TargetAt(element, 0);
    patches.Element = ByteReader(element).I32At(4);
    const ByteSpan damage = file.Get("SkillDigestDamage", 8);
    patches.DamageSkill = TargetAt(damage, 0);
    patches.DamageValue = ByteReader(damage).F32At(4);
    const ByteSpan defense = file.Get("SkillDigestDefense", 16);
    for (size_t i = 0; i < 2; ++i) {
        patches.DefenseSkills[i] = TargetAt(defense, 8 * i);
        patches.DefenseValues[i] = ByteReader(defense).F32At(static_cast<int64_t>(8 * i + 4));
    }
    patches.FallbackDivisor = ByteReader(file.Get("SkillDigestDivisor", 4)).F32At(0);
    const ByteSpan crushing = file.Get("SkillDigestCrushingBlow", 48);
    for (size_t i = 0; i < 10; ++i)
        patches.CrushingBlowSkills[i] = TargetAt(crushing, 4 * i);
    patches.CrushingVar0 = ByteReader(crushing).F32At(40);
    patches.CrushingVar1 = ByteReader(crushing).F32At(44);
    const ByteSpan classes = file.Get("SkillDigestClasses", 64);
    for (size_t i = 0; i < 8; ++i)
        patches.Classes[i] = {.FirstMain = ByteReader(classes).U32At(static_cast<int64_t>(8 * i)),
                              .Mask = ByteReader(classes).U32At(static_cast<int64_t>(8 * i + 4))};
    return patches;
}

std::optional<SkillHash::Tables> SkillHash::Parse(ByteSpan body, const SkillDigestPatches& patches)
{
    ByteReader in(body);
    if (in.Size() < 4)
        return std::nullopt;
    const uint32_t count = in.U32();
    if (count < 1 || count > 100'000)
        return std::nullopt;
    Tables tables;
    for (uint32_t i = 0; i < count && !in.AtEnd(); ++i) {
        try {
            RecordReader record(in, patches);
            if (!record.Read(tables))
                break;
        } catch (const InvalidData& error) {
            Log::Warning("[SKILL] hash walk stopped at record {}: {}", i, error.what());
            break;
        }
    }
    if (tables.Skipped > 0)
        Log::Info("[SKILL] {} skills use block versions the hash port doesn't read", tables.Skipped);
    if (tables.Hashes.empty())
        return std::nullopt;
    return tables;
}

SkillHash::Tables SkillHash::LoadSkillHashes()
{
    const SkillDigestPatches patches = SkillDigestPatches::FromKeyFile();
    return RuleFile::Decode(GameData::Glogic(SkillTable::FileName), SkillTable::LegacyTable, SkillTable::Kind2021,
                            SkillTable::Version2021, [&](ByteSpan body) { return Parse(body, patches); });
}

const SkillHash::Tables* SkillHash::Current()
{
    static LazyTable<Tables> table;
    loaded = table.Get("[SKILL] ", "hash table", LoadSkillHashes);
    return loaded;
}

const std::string* SkillHash::For(uint32_t id)
{
    const Tables* tables = Current();
    if (!tables)
        return nullptr;
    const auto found = tables->Hashes.find(id);
    return found == tables->Hashes.end() ? nullptr : &found->second;
}

std::optional<SkillLevel> SkillHash::LevelFor(uint32_t id, int level)
{
    const Tables* tables = Current();
    if (!tables)
        return std::nullopt;
    const auto found = tables->Levels.find(id);
    if (found == tables->Levels.end())
        return std::nullopt;
    return found->second[static_cast<size_t>(std::clamp(level, 0, MaxLevel - 1))];
}

int32_t SkillHash::ElementFor(uint32_t id)
{
    const Tables* tables = Current();
    if (!tables)
        return 0;
    const auto found = tables->Elements.find(id);
    return found == tables->Elements.end() ? 0 : found->second;
}

std::span<const SkillImpact> SkillHash::ImpactsFor(uint32_t id)
{
    const Tables* tables = Current();
    if (!tables)
        return {};
    const auto found = tables->Impacts.find(id);
    return found == tables->Impacts.end() ? std::span<const SkillImpact>()
                                          : std::span<const SkillImpact>(found->second);
}

float SkillHash::SpecSum(uint32_t id, int level, int32_t spec, std::optional<uint32_t> flag)
{
    const Tables* tables = Current();
    if (!tables)
        return 0;
    const auto found = tables->Specs.find(id);
    if (found == tables->Specs.end())
        return 0;
    const auto i = static_cast<size_t>(std::clamp(level, 0, 8));
    float sum = 0;
    for (const SkillSpec& s : found->second)
        if (s.EmSpec == spec && (!flag || s.Flag[i] == *flag))
            sum += s.Var1[i];
    return sum;
}

bool SkillHash::HasSpec(uint32_t id, int /*level*/, int32_t spec)
{
    const Tables* tables = Current();
    if (!tables)
        return false;
    const auto found = tables->Specs.find(id);
    return found != tables->Specs.end() &&
           std::ranges::any_of(found->second, [&](const SkillSpec& s) { return s.EmSpec == spec; });
}

const SkillFx* SkillHash::FxFor(uint32_t id)
{
    const Tables* tables = Current();
    if (!tables)
        return nullptr;
    const auto found = tables->Effects.find(id);
    return found == tables->Effects.end() ? nullptr : &found->second;
}

size_t SkillHash::Count()
{
    return loaded ? loaded->Hashes.size() : 0;
}

} // namespace qel
