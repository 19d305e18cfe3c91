#include "view/kit/PcMenuIcons.h"

#include "base/CaseBlindMap.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "view/kit/PcSheet.h"

namespace qel {
namespace {

using Cut = PcMenuIcons::Cut;

constexpr std::string_view Main = "Interface_Main.dds";
constexpr std::string_view QIcon = "q_icon.dds";
constexpr std::string_view QText = "question_text.dds";
constexpr std::string_view Character = "outgui_character.dds";
constexpr std::string_view CharacterLga = "outgui_character_lga.dds";

struct Entry {
    std::string_view Name;
    Cut Where;
};

// clang-format off
constexpr Entry Entries[] = {
    {"Inventory", {Main, 18, 278, 24, 24}}, {"Character", {Main, 43, 278, 24, 24}},
    {"Skills", {Main, 68, 278, 24, 24}}, {"Quests", {Main, 143, 278, 24, 24}}, {"Quest", {Main, 143, 278, 24, 24}},
    {"Social", {Main, 202, 339, 24, 24}}, {"World", {Main, 477, 447, 24, 24}},
    {"Item Bank", {Main, 477, 474, 24, 24}}, {"Shop", {Main, 305, 122, 24, 24}}, {"Walk", {Main, 263, 148, 24, 24}},
    {"Run", {Main, 257, 227, 24, 24}}, {"School0", {Main, 182, 474, 16, 11}}, {"School1", {Main, 199, 474, 16, 11}},
    {"School2", {Main, 216, 474, 16, 11}}, {"Settings", {Main, 177, 280, 41, 20}}, {"Gold", {Main, 228, 92, 13, 13}},
    {"Auto", {"gui_auto_potion.dds", 0, 10, 20, 20}},
    {"Mail", {"post_interface.dds", 93, 79, 32, 34}}, {"News", {"post_interface.dds", 1, 79, 15, 14}},
    {"Lots", {"drawlots_ui.dds", 0, 256, 80, 80}},
    {"QBox", {QIcon, 0, 0, 35, 35}}, {"QBoxLock", {QIcon, 35, 0, 35, 35}}, {"QBoxType1", {QIcon, 175, 0, 35, 35}},
    {"QBoxType2", {QIcon, 0, 35, 35, 35}}, {"QBoxType3", {QIcon, 70, 0, 35, 35}},
    {"QBoxType4", {QIcon, 140, 0, 35, 35}}, {"QBoxType5", {QIcon, 140, 0, 35, 35}},
    {"QBoxType6", {QIcon, 70, 35, 35, 35}}, {"QBoxType9", {QIcon, 210, 0, 35, 35}},
    {"QBoxType10", {QIcon, 35, 35, 35, 35}}, {"QBoxType11", {QIcon, 105, 0, 35, 35}},
    {"QText1", {QText, 0, 0, 323, 54}}, {"QText2", {QText, 0, 61, 396, 54}}, {"QText3", {QText, 0, 122, 340, 54}},
    {"QText4", {QText, 0, 184, 312, 54}}, {"QText5", {QText, 0, 245, 256, 54}}, {"QText6", {QText, 0, 307, 198, 64}},
    {"QText7", {QText, 0, 373, 232, 54}}, {"QText8", {QText, 0, 434, 232, 54}}, {"QText9", {QText, 0, 0, 483, 54}},
    {"QText10", {QText, 232, 373, 278, 115}}, {"QText11", {QText, 0, 122, 500, 54}},
    {"QText12", {QText, 271, 245, 227, 54}},
    {"Class0", {Character, 290, 294, 30, 30}}, {"Class1", {Character, 230, 294, 30, 30}},
    {"Class2", {Character, 260, 324, 30, 30}}, {"Class3", {Character, 320, 324, 30, 30}},
    {"Class4", {Character, 200, 294, 30, 30}}, {"Class5", {Character, 200, 324, 30, 30}},
    {"Class6", {Character, 290, 324, 30, 30}}, {"Class7", {Character, 230, 324, 30, 30}},
    {"Class8", {Character, 260, 294, 30, 30}}, {"Class9", {Character, 320, 294, 30, 30}},
    {"Class10", {Character, 350, 294, 30, 30}}, {"Class11", {Character, 350, 324, 30, 30}},
    {"Class12", {CharacterLga, 100, 0, 30, 30}}, {"Class13", {CharacterLga, 100, 30, 30, 30}},
    {"Class14", {CharacterLga, 100, 60, 30, 30}}, {"Class15", {CharacterLga, 100, 90, 30, 30}},
};
// clang-format on

struct Caches {
    CaseBlindMap<const Cut*> Cuts;
    /// Sheets whose every entry was cut when they were decoded; the decoded picture itself is not kept.
    CaseBlindSet CutSheets;
    CaseBlindMap<SpritePtr> Sprites;
    /// Names that could not be made while the data stays as it is; each was warned about once.
    CaseBlindSet Missing;
    uint64_t DataGeneration = 0;
};

Caches& State()
{
    static Caches caches = [] {
        Caches made;
        for (const Entry& entry : Entries)
            made.Cuts.emplace(std::string(entry.Name), &entry.Where);
        return made;
    }();
    return caches;
}

SpritePtr CutFrom(const Image& sheet, const Cut& cut)
{
    const Vec2 design = PcMenuIcons::DesignSize(cut.Sheet);
    const float tw = static_cast<float>(sheet.Width), th = static_cast<float>(sheet.Height);
    const float sx = tw / design.x, sy = th / design.y;
    const float x = sx * static_cast<float>(cut.X);
    const float y = th - sy * static_cast<float>(cut.Y + cut.H);
    const float w = sx * static_cast<float>(cut.W);
    const float h = sy * static_cast<float>(cut.H);
    if (x < 0 || y < 0 || x + w > tw + 0.5f || y + h > th + 0.5f)
        return nullptr;
    return PcSheet::Cut(sheet, x, y, std::min(w, tw - x), std::min(h, th - y));
}

/// Decodes the sheet once and cuts every entry that lies on it, so that no copy of its pixels stays behind. A
/// sheet that cannot be read is looked for again on the next request.
void CutSheet(Caches& caches, std::string_view file)
{
    if (caches.CutSheets.contains(std::string(file)))
        return;
    const std::shared_ptr<const Image> sheet = PcSheet::Load(file);
    if (!sheet)
        return;
    caches.CutSheets.insert(std::string(file));
    for (const Entry& entry : Entries) {
        if (!EqualsIgnoreCase(entry.Where.Sheet, file) || caches.Sprites.contains(std::string(entry.Name)))
            continue;
        if (SpritePtr sprite = CutFrom(*sheet, entry.Where))
            caches.Sprites.emplace(std::string(entry.Name), std::move(sprite));
    }
}

} // namespace

const PcMenuIcons::Cut* PcMenuIcons::Find(std::string_view name)
{
    const auto& cuts = State().Cuts;
    const auto found = cuts.find(std::string(name));
    return found == cuts.end() ? nullptr : found->second;
}

Vec2 PcMenuIcons::DesignSize(std::string_view sheet)
{
    if (EqualsIgnoreCase(sheet, CharacterLga))
        return {256, 256};
    for (std::string_view prefix : {"outgui_character", "Interface_Main", "drawlots", "question_text"}) {
        if (StartsWithIgnoreCase(sheet, prefix))
            return {512, 512};
    }
    if (StartsWithIgnoreCase(sheet, "q_icon"))
        return {256, 128};
    return {128, 128};
}

SpritePtr PcMenuIcons::Get(std::string_view name)
{
    if (name.empty())
        return nullptr;
    const Cut* cut = Find(name);
    if (!cut)
        return nullptr;
    Caches& caches = State();
    const std::string key(name);
    if (auto kept = caches.Sprites.find(key); kept != caches.Sprites.end())
        return kept->second;
    const uint64_t generation = AssetPaths::Generation();
    if (generation != caches.DataGeneration) {
        // New data may hold what was missing; what was cut stays.
        caches.Missing.clear();
        caches.CutSheets.clear();
        caches.DataGeneration = generation;
    }
    if (caches.Missing.contains(key))
        return nullptr;
    // Before the first download there is no data at all: nothing is missing yet, and the data's arrival moves
    // the generation on.
    if (AssetPaths::Root().empty())
        return nullptr;

    CutSheet(caches, cut->Sheet);
    if (auto made = caches.Sprites.find(key); made != caches.Sprites.end())
        return made->second;
    // Warned once: the portrait and the plates ask again every frame while the sheet is missing.
    Log::Warning("[MENUICON] PC icon missing for {} ({})", name, cut->Sheet);
    caches.Missing.insert(key);
    return nullptr;
}

} // namespace qel
