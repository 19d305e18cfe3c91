/*
 * Builds the practice pack's tables in memory and writes them under Data/glogic and Data/gui.
 * WritePracticeTables drives it all: the binary tables are laid out field by field and wrapped by
 * PcContainer under a key table, the game's text files go through Text, and the gui files are
 * written as plain XML. Nothing is kept between calls. What ties the outputs together is repeated
 * ids, names and file names: a crow names its talk file, an item its string key, a quest list its
 * quest. Change one of these and its partner in another table has to follow.
 */
#include "testbed/pack/tables/PracticeTables.h"

#include "testbed/pack/hud/NewsPages.h"

#include "base/ByteWriter.h"
#include "platform/Files.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/TextFileWriter.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/hud/NewsPages.h"
#include "testbed/pack/tables/CrowWriter.h"
#include "testbed/pack/tables/ItemWriter.h"
#include "testbed/pack/tables/PracticeClasses.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/pack/tables/QuestWriter.h"
#include "testbed/pack/tables/SkillWriter.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "testbed/pack/tables/TalkWriter.h"

#include <array>
#include <fmt/format.h>
#include <string>
#include <utility>

namespace qel::testbed {
namespace {

// Joins the two parts into the full table name, so kind "1913_RYOZP_H4" with variant "X" looks up
// "V2021_1913_RYOZP_H4_X". Callers pass the address of the result to PcContainer, hence the
// reference.
const PackKeys::Table& Table2021(const PackKeys& keys, std::string_view kind, std::string_view variant)
{
    return keys.GetTable(fmt::format("V2021_{}_{}", kind, variant));
}

// The version belongs to the file being written: each caller below passes the number for its own
// file, so a text moved to another file takes that file's number, not its old one.
Bytes Text(std::string_view text, int version)
{
    return EncipherText(text, TextKeySet::Practice(), version);
}

// Builds the item list by hand, adds one weapon for each remaining class group, then fills in
// flags, icons and worn pieces in passes over the whole list. Those passes go by position, so new
// items belong at the end of the hand-written list, and even there they shift the icons of the
// group weapons.
Bytes Items(const PackKeys& keys, std::string_view variant)
{
    // What the weapons and armour add to a fight comes from one list, which the servers count by too.
    const auto gear = [](PracticeItem item) {
        // The result is dereferenced without a test, so an item may go through here only if GearOf
        // knows its id. New weapons and armour need their entry in PracticeClasses first.
        const PracticeClasses::Gear numbers = *PracticeClasses::GearOf(PracticeIds::Item(item.Main, item.Sub));
        item.DamageLow = numbers.DamageLow;
        item.DamageHigh = numbers.DamageHigh;
        item.Defense = numbers.Defense;
        return item;
    };
    // Main and Sub repeat PracticeIds::Blade by hand. The name key is built from the same two
    // numbers, and ItemStrTable.txt has to hold that key.
    PracticeItem blade = gear({.Main = 1, .Sub = 1, .NameKey = "IN_001_001", .Sell = 120, .Suit = 5, .Attack = 1});
    PracticeItem coat = gear({.Main = 2, .Sub = 1, .NameKey = "IN_002_001", .Sell = 90, .Suit = 1});
    // The same spelling as the name Sets writes into both of its files.
    coat.GenSet = "Lantern Set";
    // A recovery item (kind 2): its drug block makes it an HP potion that piles up to 30.
    PracticeItem tonic{.Main = 3, .Sub = 1, .Type = 2, .NameKey = "IN_003_001", .Buy = 25, .Sell = 5};
    // The practice pet: its card and its food.
    PracticeItem petCard{.Main = 7, .Sub = 1, .Type = 35, .NameKey = "IN_007_001"};
    // No gear call here: pets' things, tickets and potions add nothing to a fight, so their damage
    // and defence stay at PracticeItem's defaults.
    PracticeItem petFood{.Main = 8, .Sub = 1, .Type = 36, .NameKey = "IN_008_001", .Buy = 10, .Sell = 2};
    // The bus takes these as its fare.
    PracticeItem ticket{.Main = 31, .Sub = 1, .Type = 8, .NameKey = "IN_031_001", .Buy = 10};
    // What the golems drop and the keeper sells: a heavier weapon and a pair of boots.
    PracticeItem maul = gear({.Main = 1, .Sub = 2, .NameKey = "IN_001_002", .Sell = 160, .Suit = 5, .Attack = 1});
    PracticeItem boots = gear({.Main = 2, .Sub = 2, .NameKey = "IN_002_002", .Buy = 120, .Sell = 40, .Suit = 4});
    // The draw lots' grand prize: a necklace (suit 6) that spares gear a failed refine, one charge a piece.
    PracticeItem necklace{.Main = 4, .Sub = 1, .Type = 43, .NameKey = "IN_004_001", .Sell = 200, .Suit = 6};
    // Each item has its own picture on the icon sheet, in the order of this list fourteen to a row, and a pouch on
    // the ground; worn gear is drawn with the cast's pieces of the class's sex.
    std::vector<PracticeItem> items{blade, coat, tonic, petCard, petFood, ticket, maul, boots, necklace};
    // The weapon of each other group of classes, for its classes alone; the blade stays for anyone.
    for (const PracticeIds::ClassSkills& group : PracticeIds::ClassSkillGroups) {
        // Index is the group's place in GroupWeapons, so the two arrays must keep the same order:
        // index 2, the archers, gives the Bow.
        const PracticeIds::GroupWeapon& weapon = PracticeIds::GroupWeapons[static_cast<size_t>(group.Index)];
        // The blade already stands first in the list, and a second record would repeat its id.
        // Seven of the eight groups get past this, which makes sixteen items in all.
        if (weapon.Id == PracticeIds::Blade)
            continue;
        // Undoes PracticeIds::Item. The Bow is 0x00040001: the low half gives main 1, the high
        // half sub 4, and the name key becomes IN_001_004.
        const auto main = static_cast<uint16_t>(weapon.Id & 0xFFFF), sub = static_cast<uint16_t>(weapon.Id >> 16);
        PracticeItem item = gear({.Main = main,
                                  .Sub = sub,
                                  .NameKey = fmt::format("IN_{:03}_{:03}", main, sub),
                                  .Sell = 100,
                                  .Suit = 5,
                                  .Attack = weapon.Attack});
        // One bit for each class index: the bow's group holds classes 2 and 8, so its mask is 4 +
        // 256 = 260.
        item.ClassMask = group.Classes;
        // Every class slot gets the same piece, since a group's weapon looks alike on both sexes;
        // the mask above is what limits who may use it.
        item.WearRight.fill(std::string(PracticeCast::GroupWeaponPiece(group.Index)));
        items.push_back(std::move(item));
    }
    // Everything may be sold to a merchant, traded, dropped, thrown away and kept in either locker.
    constexpr uint32_t Sale = 1u << 0, Trade = 1u << 1, Drop = 1u << 2, Trash = 1u << 7, Locker = 1u << 11,
                       ClubLocker = 1u << 16;
    // Has to come after the group weapons are added, or they would go without these flags.
    for (PracticeItem& item : items)
        item.Flags = Sale | Trade | Drop | Trash | Locker | ClubLocker;
    // Column and row follow from the position alone. Items 0 to 13 fill the first row; the dagger,
    // item 14, lands at column 0 of row 1 and the cards, item 15, at column 1. Reordering the list
    // gives items each other's pictures.
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].IconFile = std::string(PracticeCast::ItemIcons);
        items[i].IconX = static_cast<uint16_t>(i % 14);
        items[i].IconY = static_cast<uint16_t>(i / 14);
        items[i].FieldFile = std::string(PracticeCast::GroundItem);
    }
    // The fixed positions are those of the list above: 0 the blade, 1 the coat, 6 the maul, 7 the
    // boots. The blade and the maul share one sword piece, while coat and boots pick the file for
    // the sex of each class.
    for (int c = 0; c < 16; ++c) {
        const std::string sex = PracticeCast::IsFemaleClass(c) ? "w" : "m";
        const auto slot = static_cast<size_t>(c);
        items[0].WearRight[slot] = items[6].WearRight[slot] = std::string(PracticeCast::Sword);
        items[1].WearRight[slot] = "cast_" + sex + "_armour.cps";
        items[7].WearRight[slot] = "cast_" + sex + "_boots.cps";
    }
    TaggedBody body;
    // HP (drug 1), piling, no time limit, TonicPile to a stack, 150 HP.
    ByteWriter drug;
    drug.U32(1).I32(1).I64(0).I32(0).U16(PracticeIds::TonicPile).U16(150);
    for (const auto& item : items) {
        body.Record().Block(1, 545, ItemBasicBlock(item)).Block(2, 513, ItemSuitBlock(item));
        // The drug block is built once before the loop and added just to kind 2 items; other
        // records end after block 2. Giving another item kind 2 would make it the same 150 HP
        // potion.
        if (item.Type == 2)
            body.Block(3, 258, drug.Data());
        body.EndRecord();
    }
    return PcContainer("ITEM", 515, body.Build(), &Table2021(keys, "6390_NLDY_Q2", variant));
}

/// The Lantern Set: the coat and the blade worn together, its two stages a little more attack and defence.
std::pair<Bytes, Bytes> Sets(const PackKeys& keys, std::string_view variant)
{
    // Frames one record: the number 256, the length of the data in bytes, then the data. A body of
    // 20 bytes comes out as 28. Both files below open with a 1 and hold a single such record.
    const auto record = [](const ByteWriter& data) {
        return ByteWriter().U32(256).U32(static_cast<uint32_t>(data.Size())).Raw(data.Data()).Take();
    };
    ByteWriter set;
    set.U16(1);
    GameString(set, "Lantern Set");
    // Thirteen flag bytes, one for each suit number. The coat has suit 1 and the blade suit 5 in
    // Items, so those two are set; moving either item to another suit means changing this test.
    for (int slot = 0; slot < 13; ++slot)
        set.U8(slot == 1 || slot == 5 ? 1 : 0);
    set.I32(1).F32(5).I32(2).F32(5);
    ByteWriter gen;
    // The name links this entry to the set above and to the coat's GenSet, so it must be spelled
    // the same in all three.
    GameString(gen, "Lantern Set").U32(0).U32(1).U16(1).U32(0);
    const auto& table = Table2021(keys, "0300_UJS_HKSHNF_E0", variant);
    return {PcContainer("SET", 256, ByteWriter().U32(1).Raw(record(set)).Take(), &table),
            PcContainer("SET", 256, ByteWriter().U32(1).Raw(record(gen)).Take(), &table)};
}

// Writes one record of two blocks for each crow, both made from the same PracticeCrow. The main
// ids match the constants in PracticeIds, and the name keys are looked up in CrowStrTable.txt.
Bytes Crows(const PackKeys& keys, std::string_view variant)
{
    TaggedBody body(true);
    // The talk, sale and shop files named here are written by WritePracticeTables, the talk under
    // npctalk and the other two straight under glogic. Rename them in both places.
    const PracticeCrow keeper{.Main = 1,
                              .Sub = 1,
                              .NameKey = "CN_001_001",
                              .Skin = std::string(PracticeCast::Npc),
                              .Talk = "keeper.ntk",
                              .Sales = {"keeper_sale.txt", "", ""},
                              .Shop = "keeper_shop.ini"};
    // A crow to fight: it has a level and HP, and its talk, sales and shop are set to empty
    // outright instead of being left to PracticeCrow's defaults.
    const PracticeCrow moth{.Main = 2,
                            .Sub = 1,
                            .Kind = 2,
                            .NameKey = "CN_002_001",
                            .Level = 3,
                            .MaxHp = 240,
                            .Skin = std::string(PracticeCast::Moth),
                            .Talk = "",
                            .Sales = {"", "", ""},
                            .Shop = ""};
    // The harbor's locker keeper and its bus stop.
    const PracticeCrow warden{.Main = 3,
                              .Sub = 1,
                              .NameKey = "CN_003_001",
                              .Skin = std::string(PracticeCast::NpcWarden),
                              .Talk = "warden.ntk",
                              .Sales = {"", "", ""},
                              .Shop = ""};
    const PracticeCrow driver{.Main = 4,
                              .Sub = 1,
                              .NameKey = "CN_004_001",
                              .Skin = std::string(PracticeCast::NpcFerry),
                              .Talk = "busstop.ntk",
                              .Sales = {"", "", ""},
                              .Shop = ""};
    // The field's stone golems, slower and tougher than the moths.
    const PracticeCrow golem{.Main = 5,
                             .Sub = 1,
                             .Kind = 2,
                             .NameKey = "CN_005_001",
                             .Level = 6,
                             .MaxHp = 480,
                             .Skin = std::string(PracticeCast::Golem),
                             .Talk = "",
                             .Sales = {"", "", ""},
                             .Shop = ""};
    for (const auto& crow : {keeper, moth, warden, driver, golem})
        body.Record().Block(1, 1, CrowBasicBlock(crow)).Block(2, 1, CrowActionBlock(crow)).EndRecord();
    return PcContainer("CROW", 515, body.Build(), &Table2021(keys, "0437_GJMY_C2", variant));
}

} // namespace

// Gives the pack's whole skill list: the five of the older set, then four for each class group
// less one, 36 in all. Both the skill table and the skill names are made from it, so a skill added
// here reaches both.
std::vector<PracticeSkill> PracticeSkills()
{
    // A cut, a passive, a bolt that flies from the hand and a veil that lasts while it is held.
    std::vector<PracticeSkill> skills = {{.Main = 1, .Sub = 1, .Name = "Ember Cut"},
                                         {.Main = 1, .Sub = 2, .Name = "Moth Ward", .Role = 1},
                                         {.Main = 1,
                                          .Sub = 3,
                                          .Name = "Spark Bolt",
                                          .TarRange = 80,
                                          .ImpactTar = 1,
                                          .TargetFile = "practice_projectile.egp",
                                          .HitFile = "practice_hit.egp",
                                          .CastFile = ""},
                                         {.Main = 1,
                                          .Sub = 4,
                                          .Name = "Lantern Veil",
                                          .ImpactSide = 0,
                                          .ImpactTar = 0,
                                          .TargetFile = "",
                                          .HitFile = "",
                                          .CastFile = "",
                                          .LastingFile = "practice_buff.egp"},
                                         // The practice pet's: it fetches items.
                                         {.Main = 1, .Sub = 5, .Name = "Fetch", .BasicType = 19}};
    // A strike takes SP, a bolt and a veil MP; nothing takes HP, and a passive is never used.
    constexpr std::array<std::array<uint16_t, 2>, 4> TabCosts{{{0, 5}, {14, 0}, {20, 0}, {0, 0}}};
    // The tab decides the price: tab 1, a bolt, costs 14 MP and no SP. A tab past 3 throws from
    // at() instead of reading beyond the array.
    const auto cost = [&](PracticeSkill& skill, size_t tab) {
        skill.UseHp = 0;
        skill.UseMp = TabCosts.at(tab)[0];
        skill.UseSp = TabCosts.at(tab)[1];
    };
    // By sub id of the older set: the cut, the ward, the bolt, the veil, the pet's fetch.
    constexpr std::array<size_t, 5> OlderTabs{0, 3, 1, 2, 3};
    // OlderTabs runs in step with the list above, so a sixth skill there needs a sixth entry or
    // at() throws. The bolt at position 2 maps to tab 1 and costs 14 MP; the fetch maps to tab 3
    // and is free.
    for (size_t i = 0; i < skills.size(); ++i) {
        cost(skills[i], OlderTabs.at(i));
        skills[i].UseBullet = 0;
        skills[i].IconFile = std::string(PracticeCast::SkillIcons);
        skills[i].IconX = static_cast<uint16_t>(i);
        // Row 5 is kept for the older set, one column for each skill; the class groups below use
        // rows 0 to 3.
        skills[i].IconY = 5;
        // Skills that still carry one of these fx_ names get the practice hit effect, or no effect
        // for target and cast. Files chosen in the list above pass through unchanged, such as the
        // bolt's projectile.
        skills[i].HitFile = skills[i].HitFile == "fx_hit.egp" ? "practice_hit.egp" : skills[i].HitFile;
        skills[i].TargetFile = skills[i].TargetFile == "fx_fire.egp" ? "" : skills[i].TargetFile;
        skills[i].CastFile = skills[i].CastFile == "fx_cast.egp" ? "" : skills[i].CastFile;
    }
    for (const PracticeIds::ClassSkills& group : PracticeIds::ClassSkillGroups) {
        for (int tab = 0; tab < 4; ++tab) {
            const auto main = static_cast<uint16_t>(group.FirstMain + tab);
            // Main id 1 falls on the first group's second tab, whose name is empty. The older set
            // already holds 1/1, so adding it here would put the same id in the table twice.
            if (main == 1)
                continue;
            PracticeSkill skill{.Main = main, .Sub = 1, .Name = std::string(group.Names[static_cast<size_t>(tab)])};
            // The same class bits that limit the group's weapon in Items.
            skill.LearnClass = group.Classes;
            skill.UseBullet = 0;
            skill.LearnLevel = 1;
            cost(skill, static_cast<size_t>(tab));
            // Starting values for a strike; the branches below change them for the other tabs. Tab
            // 0 keeps them as they are, along with PracticeSkill's default range and impact.
            skill.HitFile = "practice_hit.egp";
            skill.TargetFile = "";
            skill.CastFile = "";
            // A bolt needs a reach and something that flies, so it takes the same range, impact
            // and projectile as the older Spark Bolt.
            if (tab == 1) {
                skill.TarRange = 80;
                skill.ImpactTar = 1;
                skill.TargetFile = "practice_projectile.egp";
            } else if (tab == 2) {
                // A veil hits nobody: both impacts go to 0 and the hit effect set above is
                // cleared, leaving the effect that lasts.
                skill.ImpactSide = 0;
                skill.ImpactTar = 0;
                skill.HitFile = "";
                skill.LastingFile = "practice_buff.egp";
            } else if (tab == 3) {
                // Role 1 marks a passive, as it does for Moth Ward in the older set.
                skill.Role = 1;
            }
            skill.IconFile = std::string(PracticeCast::SkillIcons);
            // Groups 0 to 3 take the left four columns and 4 to 7 the right four, one row for each
            // group. Group 6, tab 2 gives column 2 + 4 * 1 = 6 and row 6 % 4 = 2.
            skill.IconX = static_cast<uint16_t>(tab + 4 * (group.Index / 4));
            skill.IconY = static_cast<uint16_t>(group.Index % 4);
            skills.push_back(std::move(skill));
        }
    }
    return skills;
}

namespace {

// Shares its list with SkillStrTable.txt through PracticeSkills, so each record written here has a
// name there.
Bytes Skills(const PackKeys& keys, std::string_view variant)
{
    const std::vector<PracticeSkill> skills = PracticeSkills();
    return PcContainer("SKILL", 515, SkillBody(skills), &Table2021(keys, "1913_RYOZP_H4", variant));
}

Bytes MapsList(const PackKeys& keys, std::string_view variant)
{
    ByteWriter out;
    // The length counts the closing zero byte: "lanterns.lev" has 12 letters, so 13 goes before it
    // and U8(0) after. Change the name and the number must change too. The file itself is written
    // by WritePracticeTables under glogic/level.
    out.U32(1).U32(300).U8(1).I32(13).Raw("lanterns.lev").U8(0).U16(1).U16(0).Zeros(4).U8(1).Zeros(10);
    // Counted the same way: 14 characters and the zero make 15.
    out.I32(15).Raw("Lantern Harbor").U8(0).Zeros(16);
    return PcContainer("MAPS", 514, out.Data(), &Table2021(keys, "4196_COXD_RDGL_W5", variant));
}

Bytes Level(const PackKeys& keys, std::string_view variant)
{
    ByteWriter out;
    // Eight zero bytes come before the world's file name, which is again counted with its closing
    // zero, 12 + 1 = 13.
    out.Zeros(8).I32(13).Raw("lanterns.wld").U8(0).Zeros(16);
    return PcContainer("LEVEL", 515, out.Data(), &Table2021(keys, "8890_QWBZW_L2", variant));
}

// The body carries no tags or field names, so the order and width of the writes are the format. A
// field added, dropped or moved shifts everything after it.
Bytes ClassFile(const PackKeys& keys, std::string_view variant, int classIndex)
{
    ByteWriter out;
    const PracticeClasses::Rules r = PracticeClasses::For(classIndex);
    // Nineteen floats, 76 bytes, in exactly this order.
    for (const float f : {r.WalkVelo, r.RunVelo, r.HpStr, r.MpSpi, r.SpSta, r.HitDex, r.AvoidDex, r.DefenseDex, r.PaPow,
                          r.PaDex, r.SaPow, r.SaDex, r.MaDex, r.MaSpi, r.MaInt, r.ConvAp, r.ConvDp, r.ConvPa, r.ConvSa})
        out.F32(f);
    out.U16(r.BeginAp).U16(r.BeginDp).U16(r.BeginPa).U16(r.BeginSa);
    out.F32(r.LvlUpAp).F32(r.LvlUpDp).F32(r.LvlUpPa).F32(r.LvlUpSa);
    for (const uint16_t stat : r.BeginStats)
        out.U16(stat);
    // The rules hold a single growth number for all stats, but the file has one for each, so it is
    // repeated as often as there are starting stats.
    for (size_t i = 0; i < r.BeginStats.size(); ++i)
        out.F32(r.LvlUpStats);
    // The looks: every face and hair style of the cast figure of the class's sex.
    const bool female = PracticeCast::IsFemaleClass(classIndex);
    // Twenty names follow whatever the count; places past FaceCount are filled with empty strings,
    // so the hair part comes after the same number of entries. FaceCount and HairCount must stay
    // at 20 or below, because later files would be counted here yet not named.
    out.U32(PracticeCast::FaceCount).U32(PracticeCast::FaceCount);
    for (int i = 0; i < 20; ++i)
        GameString(out, i < PracticeCast::FaceCount ? PracticeCast::FaceFile(female, i) : "");
    out.U32(PracticeCast::HairCount).U32(PracticeCast::HairCount);
    for (int i = 0; i < 20; ++i)
        GameString(out, i < PracticeCast::HairCount ? PracticeCast::HairFile(female, i) : "");
    return PcContainer("CLASS", 257, out.Data(), &Table2021(keys, "4785_PRSQA_NZDCU_E5", variant));
}

/// The extended texts of the creation wizard: each school's direction and story, each class's description.
std::string PracticeExTexts()
{
    // The lines go into the XML as they stand, without escaping, so they must not contain an
    // ampersand or an angle bracket.
    const auto sentence = [](std::string_view id, std::initializer_list<std::string_view> lines) {
        std::string out = fmt::format(R"(<SENTENSE Id="{}">)", id);
        for (std::string_view line : lines)
            out += fmt::format("<VALUE>{}</VALUE>", line);
        return out + "</SENTENSE>\n";
    };
    // Schools are numbered from 0 but classes from 1: CLASS_DEC3, the bow, describes the group
    // with index 2 in ClassSkillGroups.
    std::string text = "<TEXTS>\n";
    text += sentence("NEW_CHAR_SELECT_SCHOOL_DEC0",
                     {"Direction: West of the harbour", "Keepers of the old gate, sworn to guard the lamps."});
    text += sentence("NEW_CHAR_SELECT_SCHOOL_DEC1",
                     {"Direction: North, above the mist", "Scholars of the peak, who read the winds and stars."});
    text += sentence("NEW_CHAR_SELECT_SCHOOL_DEC2",
                     {"Direction: South, by the ember fields", "Children of the flame, quick to rise again."});
    text += sentence("NEW_CHAR_SELECT_CLASS_DEC1", {"Fights bare-handed, close in.", "Strong and hard to fell."});
    text += sentence("NEW_CHAR_SELECT_CLASS_DEC2", {"A blade and a steady guard.", "Holds the line for others."});
    text += sentence("NEW_CHAR_SELECT_CLASS_DEC3", {"Strikes from afar with the bow.", "Light and swift on foot."});
    text += sentence("NEW_CHAR_SELECT_CLASS_DEC4", {"Calls on the spirits to heal and harm.", "Frail, but wise."});
    return text + "</TEXTS>\n";
}

} // namespace

// Writes every file from scratch out of the builders above. The keys must hold the V2021 tables
// for the given variant and also the one named "OLD". The files don't depend on each other while
// being written, so their order here is free.
void WritePracticeTables(const Path& root, const PackKeys& keys, std::string_view variant)
{
    const Path glogic = root / "Data" / "glogic";
    const Path gui = root / "Data" / "gui";
    Files::Write(glogic / "item.isf", Items(keys, variant));
    Files::Write(glogic / "crow.mnsf", Crows(keys, variant));
    const auto [sets, gens] = Sets(keys, variant);
    Files::Write(glogic / "SetOptionData.sdsf", sets);
    Files::Write(glogic / "SetOptionGen.sgsf", gens);
    Files::Write(glogic / "skill.ssf", Skills(keys, variant));
    Files::Write(glogic / "mapslist.mst", MapsList(keys, variant));
    Files::Write(glogic / "level" / "lanterns.lev", Level(keys, variant));
    // The class index is one hexadecimal digit in the file name: class 10 becomes
    // classA.classconst.
    for (int c = 0; c < 16; ++c)
        Files::Write(glogic / fmt::format("class{:X}.classconst", c), ClassFile(keys, variant, c));
    // A new character of any school starts with its class's weapon in the right hand.
    for (int school = 0; school < 3; ++school)
        for (int c = 0; c < 16; ++c) {
            // Takes the weapon id apart again for the text. Class 8 belongs to the bow's group, so
            // its line reads "PutOnItems RHAND 1 4". The school changes just the file name, as in
            // class28.charset for school 2, which makes 48 files.
            const uint32_t weapon = PracticeIds::ClassWeapon(c);
            Files::Write(glogic / fmt::format("class{}{:X}.charset", school, c),
                         Text(fmt::format("PutOnItems RHAND {} {}\n", weapon & 0xFFFF, weapon >> 16), 4));
        }
    // The IN_ keys must match the NameKey of each item in Items, including those formatted there
    // for the group weapons; the blade alone also has an ID_ line with a description.
    Files::Write(glogic / "ItemStrTable.txt",
                 Text("IN_001_001\tHarbor Blade\nID_001_001\tA blade forged from lantern iron.\n"
                      "IN_002_001\tWick Coat\nIN_003_001\tEmber Tonic\nIN_007_001\tPip's Card\n"
                      "IN_008_001\tMoth Biscuit\nIN_031_001\tHarbor Bus Ticket\nIN_001_002\tStone Maul\n"
                      "IN_002_002\tMoth-silk Boots\nIN_004_001\tWard Necklace\nIN_001_003\tIron Gauntlets\n"
                      "IN_001_004\tHarbor Bow\nIN_001_005\tLantern Staff\nIN_001_006\tEmber Glove\n"
                      "IN_001_007\tTwin Pistols\nIN_001_008\tDusk Dagger\nIN_001_009\tStar Cards\n",
                      9));
    Files::Write(glogic / "CrowStrTable.txt",
                 Text("CN_001_001\tLamp Keeper Ilse\nCN_002_001\tDusk Moth\n"
                      "CN_003_001\tWarden Bram\nCN_004_001\tFerry Pell\nCN_005_001\tStone Golem\n",
                      3));
    // Every skill of the table is called by its name, the pet's among them.
    std::string skillNames;
    // Main and sub are padded to three digits, so Spark Bolt, 1/3, becomes SN_001_003.
    for (const PracticeSkill& skill : PracticeSkills())
        skillNames += fmt::format("SN_{:03}_{:03}\t{}\n", skill.Main, skill.Sub, skill.Name);
    Files::Write(glogic / "SkillStrTable.txt", Text(skillNames, 2));
    Files::Write(glogic / "default.charclass",
                 Text("fRUNVELO = 38\ndwACCEPT_LOWERSTATS 4\n"
                      "SPLAYERKILL { 5, 255, 255, 255, 255, -20, \"Calm\", 120, 1, 10, 130, 90 }\n",
                      10));
    // Class indexes 0 and 4 stand in for the two kinds of class that ExpNeed tells apart.
    for (const auto& [file, classIndex] : {std::pair{"exptable_max.bin", 0}, std::pair{"exptable_max_2nd.bin", 4}}) {
        std::string needs;
        // Starts at level 0, for which ExpNeed gives 0, so that a line's place counted from zero
        // equals its level. The file has 151 lines; the one for level 10 reads 4000 in the first
        // table and 4500 in the second.
        for (int level = 0; level <= PracticeIds::TopLevel; ++level)
            needs += fmt::format("{}\n", PracticeIds::ExpNeed(level, classIndex));
        Files::Write(glogic / file, Text(needs, 5));
    }
    Files::Write(glogic / "Quest" / "quest.lst", Text("QUEST 1 lanterns01.qst // Light the Harbor\n", 1));
    // This container uses the "OLD" table, so unlike the others it doesn't vary with the variant.
    // The second step gives no MobNeed, as it just sends the player back to Ilse.
    Files::Write(
        glogic / "quest" / "lanterns01.qst",
        PcContainer("QUEST", 1,
                    QuestFileBody("Light the Harbor",
                                  "Since the fog came in, dusk moths swarm the campus lamps and put them out. Ilse "
                                  "the lamp keeper asks for someone to drive them off.",
                                  {{.Title = "Moths at the lamps",
                                    .Comment = "Drive off three moths by the lamps on the campus.",
                                    .Objective = "Drive off the moths",
                                    .MobNeed = 3},
                                   {.Title = "Report to Ilse",
                                    .Comment = "Go back to Ilse and tell her the lamps are safe.",
                                    .Objective = "Tell Ilse the lamps are safe"}}),
                    &keys.GetTable("OLD")));
    Files::Write(glogic / "moblogic1.bin", Text("[CHAR]\ngloomrot\n", 7));
    // Each line starts with an item's main and sub id and ends with its price, which repeats the
    // item's Buy in Items: 25 for the tonic, 10 for the ticket, 120 for the boots. Keep the two in
    // step.
    Files::Write(glogic / "keeper_sale.txt",
                 Text("cInventory 3 1 20 0 0 0 0 0 0 0 25\ncInventory 31 1 1 0 0 0 0 0 0 0 10\n"
                      "cInventory 2 2 1 0 0 0 0 0 0 0 120\n",
                      4));
    // The veil's ward can be bought from a trainer once learned elsewhere; the rest are taught at the join.
    std::string onSale = "[SKILL_LIST]\n";
    // Gives "SKILL = 1, 2, 300" for Moth Ward and "SKILL = 1, 5, 150" for Fetch.
    for (const PracticeIds::SkillOnSale& skill : PracticeIds::SkillsOnSale)
        onSale += fmt::format("SKILL = {}, {}, {}\n", skill.Main, skill.Sub, skill.Gold);
    Files::Write(glogic / "skill_purchase.ini", Text(onSale, 6));
    Files::Write(glogic / "keeper_shop.ini",
                 Text("SHOP_TITLE = Keeper's Wares\nSHOP_TYPE = 0, Tonics\nSHOP_ITEM = 0, 3, 1\n", 6));
    // Quest 1 here, in QuestStart and in the last answer's parameter, is the number quest.lst
    // gives to lanterns01.qst.
    const std::vector<TalkDialogue> talk = {
        {.Id = 1,
         .Cases = {{.Text = "The lamps are low tonight.",
                    .Answers = {{.Id = 1, .Text = "Show me your wares", .Action = 1},
                                {.Id = 2, .Text = "Can I help with the lamps?", .Action = 3, .QuestStart = {1}},
                                // The report that finishes the harbor quest, once its moths are driven off.
                                {.Id = 3, .Text = "The lamps are safe now", .Action = 4, .Param1 = 1, .Param2 = 1}}}}}};
    // The body and the file around it must be given the same version, 0x210. Each of the three
    // talks turns on a different one of TalkBody's flags.
    Files::Write(glogic / "npctalk" / "keeper.ntk",
                 TalkFile(0x210, TalkBody(0x210, talk, false, true), &Table2021(keys, "6884_DKR_QGOU_G2", variant)));
    const std::vector<TalkDialogue> warden = {
        {.Id = 1,
         .Cases = {{.Text = "Your things are safe with me.",
                    .Answers = {{.Id = 1, .Text = "Open my locker", .Action = 2, .ActionNo = 0}}}}}};
    Files::Write(glogic / "npctalk" / "warden.ntk",
                 TalkFile(0x210, TalkBody(0x210, warden, true), &Table2021(keys, "6884_DKR_QGOU_G2", variant)));
    // Shares action 2 with the warden's answer; ActionNo tells them apart, 0 for the locker and 6
    // for the bus. BusFile names the harbor.bus written below.
    const std::vector<TalkDialogue> stop = {
        {.Id = 1,
         .Cases = {
             {.Text = "The ferry bus leaves on the hour.",
              .Answers = {{.Id = 1, .Text = "Ride the bus", .Action = 2, .ActionNo = 6, .BusFile = "harbor.bus"}}}}}};
    Files::Write(glogic / "npctalk" / "busstop.ntk", TalkFile(0x210, TalkBody(0x210, stop, false, false, true),
                                                              &Table2021(keys, "6884_DKR_QGOU_G2", variant)));
    Files::Write(glogic / "harbor.bus", Text("Statin_Info = [1, 0, 0, 1201, Lantern Harbor, North Pier]\n"
                                             "Statin_Info = [1, 0, 0, 1202, Lantern Harbor, Lighthouse]\n",
                                             8));
    // The gui files go through AsBytes and skip Text, so no key or version applies.
    // NewsPages::Words() lands inside the WORDS element and so has to supply whole entries.
    Files::Write(gui / "gameword.xml", AsBytes(R"(<WORDS><WORD Id="MENU_BAG"><VALUE>Satchel</VALUE></WORD>)" +
                                               NewsPages::Words() + "</WORDS>"));
    Files::Write(gui / "gameextext.xml", AsBytes(PracticeExTexts()));
    // The %d is written out as it stands, since this is a plain literal and not a format call.
    Files::Write(gui / "gameintext.xml",
                 AsBytes(R"(<TEXTS><SENTENSE Id="GOLD_GAINED"><VALUE>You found %d gold.</VALUE></SENTENSE></TEXTS>)"));
}

} // namespace qel::testbed
