#pragma once

#include "base/Color.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

struct InvItem;
struct ItemInfo;
struct PlayerState;

/// The description of one item: lines joined with "\n", each carrying its own colour tags. The HUD's item window
/// and every screen that describes an item show this text. It is built afresh on each call from the item's rule
/// record, the instance when there is one (grades, random options, times and set option live in its record), the
/// player's state (unmet requirements turn red) and the UI words, with English wherever a word is missing.
///
/// Every text that came from the data files or from the server is disarmed before it enters the description, so
/// none of them can open a tag of ours. Main thread only.
class ItemTooltip {
public:
    /// The four random options of an instance, from record bytes 44..55 of a record longer than 55 bytes.
    struct Opts {
        std::array<int32_t, 4> Type{};
        std::array<int16_t, 4> Val{};

        static Opts Read(const InvItem* item);
        bool Any() const;
        /// The scaled value of the first slot of that type; 0 when no slot has it. A second slot of the same type
        /// is not added.
        float Get(int type) const;
    };

    /// Colours, as six upper-case hex digits.
    static constexpr std::string_view Normal = "F2EEE2";
    static constexpr std::string_view Refused = "FF5A5A";
    static constexpr std::string_view CostumeGreen = "87DE87";
    static constexpr std::string_view Expiring = "F79646";
    static constexpr std::string_view SetPink = "FF69B4";
    static constexpr std::string_view OptionCyan = "00E6E6";
    static constexpr std::string_view GradeYellow = "FFE600";
    static constexpr std::string_view ValueGreen = "2FDB2F";

    static constexpr std::string_view MissingRecord = "This item isn't in the client's item table.";

    /// The whole description. `item` and `player` may be null: without an item the record's own rights and no
    /// instance values are shown, without a player nothing is red.
    static std::string Format(const ItemInfo* info, const InvItem* item, const PlayerState* player);

    /// Entry `index` of the UI words `key`, or `fallback` when the entry is missing or empty. Looked-up keys are
    /// remembered until the installed data changes.
    static std::string W(std::string_view key, int index, std::string_view fallback);
    /// "<color=#" hex ">" text "</color>".
    static std::string Col(std::string_view hex, std::string_view text);
    /// Two decimals: "2.50".
    static std::string F2(float value);
    /// "(+5)", "(-5)", or "" for 0.
    static std::string Sign(int64_t value);
    /// "+5", "+0", "-5".
    static std::string SignEx(int64_t value);

    /// "Common", "Rare", "Unique", "Infinity" or "Epic"; "" for a null record or a level of 5 or more.
    static std::string LevelName(const ItemInfo* info);
    /// The colour of the item's level; white for a null record or a level of 5 or more.
    static Color LevelColor(const ItemInfo* info);
    /// The English name of a weapon kind; "Weapon N" for a kind outside the table.
    static std::string CommentSkillAttack(int kind);
    /// The costume bound to the item, or null for no item, a costume id of 0 or 0xFFFFFFFF, or an unknown costume.
    static const ItemInfo* DisguiseInfo(const InvItem* item);
    /// Local date and time as "yy/MM/dd HH:mm".
    static std::string ExpireText(int64_t unixSeconds);
    /// Whether a stored time lies between 1971-01-02 00:00:01 and 2099-12-31 23:59:59 UTC.
    static bool ValidTime(int64_t unixSeconds);
    /// The text shown as the description: a skill book's skill text when it has one, else the item's own.
    static std::string ResolveDescription(const ItemInfo* info);
    /// The name of an add-on kind 1..17; "" for any other.
    static std::string AddonName(int type);

    /// A random option's value, the raw value taken as a signed 16-bit number; 0 for unknown types.
    static float ScaleOpt(int type, int raw);
    /// What the option lines print after a value: "%" or "".
    static std::string_view OptSuffix(int type);
    /// The equipment values of a wearable item.
    static void AppendSuit(std::vector<std::string>& lines, const ItemInfo& info, const InvItem* item,
                           const Opts& opts);
    /// The one-line summary of upgrade cards; "" for a null record or an item that is not wearable.
    static std::string CardStats(const ItemInfo* info, const InvItem* item);
    /// The energy defence that a refining grade gives the item.
    static int32_t EnergyDefense(const ItemInfo& info, int32_t grade);
    /// Fills "%%", "%N%" and "%N$.Mf" placeholders of a data text with `args` (N counts from 1); a placeholder
    /// without its argument vanishes.
    static std::string BoostFormat(std::string_view text, std::span<const float> args);

    /// Display scales of the two blow variables, by blow type 0..8.
    static constexpr std::array<float, 9> BlowScale1 = {1, 100, 1, 100, 1, 100, 1, 1, 1};
    static constexpr std::array<float, 9> BlowScale2 = {1, 100, 1, 1, 1, 100, 1, 1, 1};

private:
    static void AppendRequirements(std::vector<std::string>& lines, const ItemInfo& info, const PlayerState* player);
    static void AppendSetOption(std::vector<std::string>& lines, const InvItem* item);
    static void AppendSkillBook(std::vector<std::string>& lines, const ItemInfo& info, const PlayerState* player);
    static void AppendFlags(std::vector<std::string>& lines, const ItemInfo& info, const InvItem* item, bool described);
    static void AppendExpiry(std::vector<std::string>& lines, const ItemInfo& info, const InvItem* item);

    static std::string Single(std::string_view label, int64_t base, int64_t total, int64_t extra);
    static std::string Range(std::string_view label, int64_t baseMin, int64_t baseMax, int64_t totalMin,
                             int64_t totalMax, int64_t extra);
    static void AppendAddValues(std::vector<std::string>& lines, const ItemInfo& info, const Opts& opts);
    static void AppendSpecial(std::vector<std::string>& lines, const ItemInfo& info, const Opts& opts);
    static void AppendResist(std::vector<std::string>& lines, const ItemInfo& info, const InvItem* item,
                             const Opts& opts);
    static void AppendBlow(std::vector<std::string>& lines, const ItemInfo& info);
    static void AppendCostumeValues(std::vector<std::string>& lines, const ItemInfo& info, const ItemInfo& costume);
    static float VarInc(const ItemInfo& info, const Opts& opts, int kind);
    static int64_t SumAddon(const ItemInfo& info, int type);
    static std::string RateWord(int kind);
    static std::string AmountWord(int kind);
    /// Six significant digits at most, without trailing zeros.
    static std::string G6(double value);
};

} // namespace qel
