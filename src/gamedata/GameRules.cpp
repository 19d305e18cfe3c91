/*
 * Reads the text of default.charclass into one rules object and answers refining, duel, class file
 * and experience questions from it. Current gets the object from a lazy table whose loader decodes
 * the file and calls Parse. Parse starts from the built-in values and passes the lines to
 * ReadLine, which tries the known keys through TryConst, ConstWord, ParseFloatList and ParsePkRow;
 * a line that matches no key changes nothing. The query methods then index into the resulting
 * fields. LevelUpExp stands apart, with two lazy tables of its own.
 */
#include "gamedata/GameRules.h"

#include "base/Math.h"
#include "base/Text.h"
#include "gamedata/ClassRules.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace qel {
namespace {

bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// The whole text must be one number: from_chars skips no leading space and the end check rejects
// leftovers, so an empty string, a lone minus sign or 1.2.3 gives nullopt.
std::optional<float> ParseFloat(std::string_view text)
{
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int32_t Truncated(float value)
{
    return ToInt<int32_t>(value);
}

// Thresholds fall from row to row and the last is INT32_MIN, so no point value lies below it.
std::vector<PkStateRow> BuiltInPkStates()
{
    const auto row = [](std::string name, int32_t level, std::array<float, 4> color, int32_t point, float exp,
                        int32_t drops, float dropRate) {
        return PkStateRow{.DisplayLevel = level,
                          .NameColor = color,
                          .PkPoint = point,
                          .Name = std::move(name),
                          .ExpRate = exp,
                          .ItemDropNum = drops,
                          .ItemDropRate = dropRate,
                          .ShopBuyRate = 130,
                          .ShopSaleRate = 90};
    };
    return {row("Normal", 5, {1, 1, 1, 1}, -20, 120, 1, 10), row("Bad", 4, {1, 1, 178.0f / 255, 1}, -80, 140, 1, 20),
            row("Killer", 3, {1, 1, 0.6f, 1}, -160, 180, 2, 30), row("Crazy", 2, {1, 1, 0.4f, 1}, -300, 240, 2, 40),
            row("Mad", 1, {1, 235.0f / 255, 0, 1}, INT32_MIN, 350, 3, 50)};
}

/// Up to this grade a grade adds w; above it, a share of the base as well.
constexpr int32_t GradeNormal = 4;
/// From this grade on the top multipliers apply.
constexpr int32_t GradeHigh = 8;

/// The grade bonus of both kinds, with w per grade, f percent of the base and the top multipliers.
int32_t GradeExtra(int32_t grade, int32_t base, int32_t w, float f, const std::vector<float>& top, int32_t gradeMax)
{
    // Capping comes first: with the default maximum of 9, grade 12 earns the bonus of grade 9.
    grade = std::min(grade, gradeMax);
    if (grade <= GradeNormal)
        return grade * w;
    // Results are kept modulo 65536, as an unsigned 16-bit value would be: 70000 becomes 4464 and
    // -1 becomes 65535.
    const auto wrap = [](int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) % 65536); };
    const auto share = [&](int32_t above) {
        return wrap(Truncated(f * static_cast<float>(base) * static_cast<float>(above) * 0.01f));
    };
    // Four flat steps plus the share of the base, but no less than w per grade, which wins for
    // small bases. With w 6, f 16, base 100 and grade 6: 24 + 32 = 56 against 36, so 56.
    if (grade < GradeHigh)
        return std::max(w * GradeNormal + share(grade - GradeNormal), grade * w);
    if (top.empty())
        return grade * w;
    // Grade 8 takes the first multiplier and grade 14 the seventh; higher grades, or a shorter
    // list, reuse the last one. The empty list has to be ruled out before this, or the index would
    // be -1.
    const auto k = static_cast<size_t>(
        std::min<int64_t>({grade - GradeHigh, GameRules::GradeTopCount - 1, static_cast<int64_t>(top.size()) - 1}));
    // The grade 8 amount is what gets multiplied. With w 6, f 16, base 100, grade 9 and a
    // multiplier of 4: a = 24 + 64 = 88, and 352 beats 4 * 48 = 192.
    const int32_t a = w * GradeNormal + share(GradeHigh - GradeNormal);
    return std::max(wrap(Truncated(top[k] * static_cast<float>(a))),
                    wrap(Truncated(top[k] * static_cast<float>(w * GradeHigh))));
}

} // namespace

GameRules::GameRules() : PkStates(BuiltInPkStates())
{
    for (int i = 0; i < ClassRules::ClassCount; ++i)
        ClassSkins[static_cast<size_t>(i)] = std::string(ClassRules::DefaultSkin(i));
}

std::optional<float> GameRules::TryConst(std::string_view line, std::string_view key)
{
    if (!StartsWithIgnoreCase(line, key))
        return std::nullopt;
    std::string_view rest = TrimStart(line.substr(key.size()), " =");
    // A longer key that starts with this one fails here: for key fDAMAGE_GRADE the line
    // fDAMAGE_GRADE_TOP leaves _TOP, no number characters are found, and the empty run does not
    // parse.
    size_t n = 0;
    while (n < rest.size() && IsNumberChar(rest[n]))
        ++n;
    const auto value = ParseFloat(rest.substr(0, n));
    // Zero and negative values count as absent, so a line cannot set a field to 0 through this
    // path.
    return value && *value > 0 ? value : std::nullopt;
}

// Nullopt means the line is not for this key, while an empty string means the key is there with
// null or no word after it. A space or tab must follow the key, so a longer key does not match.
std::optional<std::string> GameRules::ConstWord(std::string_view line, std::string_view key)
{
    if (!StartsWithIgnoreCase(line, key) || line.size() == key.size() ||
        (line[key.size()] != ' ' && line[key.size()] != '\t'))
        return std::nullopt;
    const auto words = SplitWords(line.substr(key.size()), " \t");
    if (words.empty() || EqualsIgnoreCase(words[0], "null"))
        return std::string();
    return std::string(words[0]);
}

// Takes number runs from anywhere in the text and skips what lies between, so commas, braces and
// the f of 2.2f need no handling. Runs that do not parse, such as a lone minus, are dropped.
std::optional<std::vector<float>> GameRules::ParseFloatList(std::string_view text, size_t count)
{
    std::vector<float> values;
    for (size_t i = 0; i < text.size();) {
        if (!IsNumberChar(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsNumberChar(text[end]))
            ++end;
        if (const auto value = ParseFloat(text.substr(i, end - i)))
            values.push_back(*value);
        i = end;
    }
    if (values.empty())
        return std::nullopt;
    // Gives callers exactly count entries, so they can index without checks: short lists are
    // filled with 1 and extra values are cut.
    values.resize(count, 1.0f);
    return values;
}

std::optional<PkStateRow> GameRules::ParsePkRow(std::string_view line)
{
    const size_t open = line.find('{');
    const size_t close = line.rfind('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char c : line.substr(open + 1, close - open - 1)) {
        // Quotes are dropped and just switch the mode; a comma between them stays in the field, so
        // a quoted name may hold one.
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    if (fields.size() < 12)
        return std::nullopt;
    for (auto& field : fields)
        field = std::string(Trim(field));
    const auto integer = [&](size_t i) { return ParseNumber<int32_t>(fields[i]).value_or(0); };
    const auto real = [&](size_t i) { return ParseFloat(fields[i]).value_or(0); };
    PkStateRow row;
    row.DisplayLevel = integer(0);
    // The row has alpha first on a 0..255 scale, while NameColor wants it last in 0..1: 255, 255,
    // 0, 0 becomes red 1, green 0, blue 0, alpha 1.
    row.NameColor = {real(2) / 255, real(3) / 255, real(4) / 255, real(1) / 255};
    const std::string& point = fields[5];
    // The field may hold a limit macro instead of digits, which integer() would read as 0; these
    // spellings become the lowest threshold.
    if (ContainsIgnoreCase(point, "UINT_MAX") || ContainsIgnoreCase(point, "INT_MIN") ||
        StartsWithIgnoreCase(point, "-UINT_MAX") || StartsWithIgnoreCase(point, "-INT_MAX"))
        row.PkPoint = INT32_MIN;
    else
        row.PkPoint = integer(5);
    row.Name = fields[6].empty() ? "Normal" : fields[6];
    row.ExpRate = real(7);
    row.ItemDropNum = integer(8);
    row.ItemDropRate = real(9);
    row.ShopBuyRate = real(10);
    row.ShopSaleRate = real(11);
    return row;
}

namespace {

/// Applies one line of the file over `rules`; a player-kill row goes to `pkRows` instead.
void ReadLine(GameRules& rules, std::vector<PkStateRow>& pkRows, std::string_view line)
{
    const auto number = [](std::string_view line, std::string_view key, auto&& apply) {
        if (const auto value = GameRules::TryConst(line, key))
            apply(*value);
    };
    // An empty word, which null also yields, is ignored, so a name set through this helper can be
    // replaced but not cleared.
    const auto word = [](std::string_view line, std::string_view key, std::string& field) {
        if (auto value = GameRules::ConstWord(line, key); value && !value->empty())
            field = std::move(*value);
    };
    const auto list = [](std::string_view line, std::string_view key,
                         size_t count) -> std::optional<std::vector<float>> {
        if (!StartsWithIgnoreCase(line, key))
            return std::nullopt;
        return GameRules::ParseFloatList(line.substr(key.size()), count);
    };
    number(line, "fWALKVELO", [&](float v) { rules.CharWalkVelo = v; });
    number(line, "fRUNVELO", [&](float v) { rules.CharRunVelo = v; });
    number(line, "fCONFRONT_ONE_DIST", [&](float v) { rules.ConfrontDist[0] = v; });
    number(line, "fCONFRONT_PY_DIST", [&](float v) { rules.ConfrontDist[1] = v; });
    number(line, "fCONFRONT_CLB_DIST", [&](float v) { rules.ConfrontDist[2] = v; });
    word(line, "strCONFRONT_BOUND", rules.ConfrontBoundEffect);
    word(line, "strMOB_DIE_BLOOD", rules.MobDieBloodEffect);
    word(line, "strERASE_EFFECT", rules.EraseEffect);
    number(line, "dwACCEPT_LOWERSTATS", [&](float v) { rules.AcceptLowerStats = Truncated(v); });
    number(line, "nPK_LIMIT_LEVEL", [&](float v) {
        // TryConst lets 0.5 through, and truncating it would give a limit of 0.
        if (v >= 1)
            rules.PkLimitLevel = Truncated(v);
    });
    number(line, "dwPK_RECALL_ENABLE_LEVEL", [&](float v) { rules.PkRecallEnableLevel = Truncated(v); });
    number(line, "dwPK_DRUG_ENABLE_LEVEL", [&](float v) { rules.PkDrugEnableLevel = Truncated(v); });
    if (const auto color = list(line, "PK_NORMAL_NAME_COLOR", 4))
        rules.PkNormalNameColor = {(*color)[1] / 255, (*color)[2] / 255, (*color)[3] / 255, (*color)[0] / 255};
    if (StartsWithIgnoreCase(line, "SPLAYERKILL"))
        if (auto row = GameRules::ParsePkRow(line))
            pkRows.push_back(std::move(*row));
    number(line, "fLOWSP_MOTION", [&](float v) { rules.LowSpMotion = v; });
    if (auto table = list(line, "fEXP_RATE_TABLE", GameRules::ExpTableRange))
        rules.ExpRateTable = std::move(table);
    // The list helper accepts whatever follows the key, so a longer key beginning with
    // fGRADE_RATE_ would otherwise overwrite this table.
    if (!StartsWithIgnoreCase(line, "fGRADE_RATE_"))
        if (auto rates = list(line, "fGRADE_RATE", GameRules::GradeRateCount))
            rules.GradeRate = std::move(rates);
    if (const auto counts = list(line, "wUSE_GRADE_NUM", GameRules::UseGradeCount)) {
        std::vector<int32_t> stones;
        // A count below 1 becomes 1, so a refining step needs at least one stone.
        for (const float c : *counts)
            stones.push_back(std::max(Truncated(c), 1));
        rules.UseGradeNum = std::move(stones);
    }
    number(line, "wGRADE_MAX", [&](float v) {
        if (v >= 1)
            rules.GradeMax = Truncated(v);
    });
    number(line, "wDAMAGE_GRADE", [&](float v) { rules.WDamageGrade = Truncated(v); });
    number(line, "wDEFENSE_GRADE", [&](float v) { rules.WDefenseGrade = Truncated(v); });
    number(line, "fDAMAGE_GRADE", [&](float v) { rules.FDamageGrade = v; });
    number(line, "fDEFENSE_GRADE", [&](float v) { rules.FDefenseGrade = v; });
    if (auto top = list(line, "fDAMAGE_GRADE_TOP", GameRules::GradeTopCount))
        rules.FDamageGradeTop = std::move(*top);
    if (auto top = list(line, "fDEFENSE_GRADE_TOP", GameRules::GradeTopCount))
        rules.FDefenseGradeTop = std::move(*top);
    constexpr std::array<std::string_view, 5> ResistKeys = {"wRESIST_FIRE_GRADE", "wRESIST_ICE_GRADE",
                                                            "wRESIST_ELEC_GRADE", "wRESIST_POISON_GRADE",
                                                            "wRESIST_SPIRIT_GRADE"};
    for (size_t i = 0; i < ResistKeys.size(); ++i)
        number(line, ResistKeys[i], [&](float v) { rules.ResistGrade[i] = Truncated(v); });
    // Kind 0 has an empty key and is skipped. Unlike the word helper, this stores an empty string
    // for null, which stays distinct from an effect the file does not mention.
    for (size_t kind = 1; kind < GameRules::BlowKeys.size(); ++kind) {
        if (auto effect = GameRules::ConstWord(line, "strBLOW_" + std::string(GameRules::BlowKeys[kind]) + "_EFFECT"))
            rules.BlowEffects[kind] = std::move(effect);
        if (auto effect =
                GameRules::ConstWord(line, "strBLOW_BODY_" + std::string(GameRules::BlowKeys[kind]) + "_EFFECT"))
            rules.BlowBodyEffects[kind] = std::move(effect);
    }
    for (int c = 0; c < ClassRules::ClassCount; ++c) {
        if (!StartsWithIgnoreCase(line, std::string(ClassRules::ClassKey(c)) + ".SKINFILE"))
            continue;
        const size_t first = line.find('"');
        const size_t last = line.rfind('"');
        // A lone quote makes first and last equal and is ignored; an empty pair sets an empty file
        // name.
        if (first != std::string_view::npos && last > first)
            rules.ClassSkins[static_cast<size_t>(c)] = std::string(line.substr(first + 1, last - first - 1));
    }
}

} // namespace

GameRules GameRules::Parse(std::string_view text)
{
    GameRules rules;
    std::vector<PkStateRow> pkRows;
    for (const std::string_view line : Split(text, "\n"))
        ReadLine(rules, pkRows, Trim(line));
    // Rows in the text replace the built-in states as a whole, so the two sets never mix.
    if (!pkRows.empty())
        rules.PkStates = std::move(pkRows);
    return rules;
}

const GameRules& GameRules::Current()
{
    static LazyTable<GameRules> table;
    static const GameRules builtIn;
    const GameRules* rules = table.Get("[DATA] ", "default.charclass", [] {
        return Parse(GameData::DecodeTextFile(GameData::Glogic("default.charclass")));
    });
    return rules ? *rules : builtIn;
}

const std::string& GameRules::ClassSkin(int classIndex) const
{
    return ClassSkins[static_cast<size_t>(classIndex >= 0 && classIndex < ClassRules::ClassCount ? classIndex : 1)];
}

float GameRules::ConfrontDistance(int kind) const
{
    return kind >= 1 && kind <= 3 ? ConfrontDist[static_cast<size_t>(kind - 1)] : 0;
}

int32_t GameRules::GradeDamageExtra(int32_t grade, int32_t rateBase) const
{
    return GradeExtra(grade, rateBase, WDamageGrade, FDamageGrade, FDamageGradeTop, GradeMax);
}

int32_t GameRules::GradeDefenseExtra(int32_t grade, int32_t defense) const
{
    return GradeExtra(grade, defense, WDefenseGrade, FDefenseGrade, FDefenseGradeTop, GradeMax);
}

int32_t GameRules::GradeResistExtra(int32_t element, int32_t grade) const
{
    if (element < 0 || element > 4)
        return 0;
    return std::min(grade, GradeMax) * ResistGrade[static_cast<size_t>(element)];
}

float GameRules::GradeSuccessRate(int32_t grade) const
{
    if (grade < 0 || !GradeRate || GradeRate->empty())
        return 100;
    // Grades past the table use its last entry. Without the sign test above, a negative grade
    // would turn into a huge index and pick that entry too.
    return (*GradeRate)[std::min(static_cast<size_t>(grade), GradeRate->size() - 1)];
}

int32_t GameRules::StonesNeededForGrade(int32_t grade) const
{
    if (grade <= 7 || !UseGradeNum || UseGradeNum->empty())
        return 1;
    // Grade 8 reads entry 0 and grade 14 entry 6; later grades repeat the last.
    return std::max((*UseGradeNum)[std::min(static_cast<size_t>(grade - 8), UseGradeNum->size() - 1)], 1);
}

float GameRules::ExpRate(int32_t attackerLevel, int32_t defenderLevel) const
{
    if (!ExpRateTable || ExpRateTable->size() < static_cast<size_t>(ExpTableRange))
        return 1;
    // Equal levels land on entry 30, the middle; attacker 50 against defender 45 reads entry 25,
    // and gaps over 30 levels stay at the ends. The 64-bit subtraction keeps extreme levels from
    // overflowing before the clamp.
    const int64_t index =
        std::clamp<int64_t>(int64_t{defenderLevel} - attackerLevel + ExpTableBase, 0, ExpTableRange - 1);
    return (*ExpRateTable)[static_cast<size_t>(index)];
}

int64_t LevelUpExp(int32_t level, int32_t classIndex)
{
    static LazyTable<std::vector<int64_t>> first, second;
    const bool secondTable = classIndex == 4 || classIndex == 5;
    const std::string_view file = secondTable ? "exptable_max_2nd.bin" : "exptable_max.bin";
    const auto* table = (secondTable ? second : first).Get("[DATA] ", "exp table", [&] {
        std::vector<int64_t> levels;
        const std::string text = GameData::DecodeTextFile(GameData::Glogic(file));
        // Blank lines take no slot, while a line that is no number is stored as 0, so the levels
        // after it keep their index. The first line with text is level 0.
        for (const std::string_view line : Split(text, "\n"))
            if (const std::string_view trimmed = Trim(line); !trimmed.empty())
                levels.push_back(ParseNumber<int64_t>(trimmed).value_or(0));
        return levels;
    });
    if (!table || level < 0 || static_cast<size_t>(level) >= table->size())
        return 0;
    return (*table)[static_cast<size_t>(level)];
}

} // namespace qel
