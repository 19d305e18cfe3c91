/*
 * Shows another player's sheet with the viewer's own values set against it. ShowInspect stores the
 * sheet, the own side and the button callbacks, then builds and opens the panel;
 * RefreshInspectIfOpen swaps only the own side and builds again. Each build throws away the old
 * content and lays out the identity rows, worn slots, comparison table and buttons from the stored
 * state. BuildSlots and BuildTable read the stored sheet unchecked, so they may run only after
 * Build has made sure there is one.
 */
#include "view/hud/InspectWindow.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/InvItem.h"
#include "model/PlayerState.h"
#include "view/hud/HudLayout.h"
#include "view/hud/ModalStack.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"
#include "view/tooltip/ItemTooltip.h"

#include <fmt/format.h>

namespace qel {
namespace {

/// The window lies over the other modal windows.
constexpr int InspectCanvasOrder = 120;
/// The identity rows start below the lowest row of worn slots (204 + 50 + 42).
constexpr float IdentityTop = 302, IdentityStep = 15;
// The table makes 22 rows, so the last starts at 48 + 21 * 16 = 384 and ends at 399, inside the
// box's height of 430. Three more rows would overrun it.
constexpr float TableTop = 48, TableStep = 16;

const Color RowLabel = UiKit::Hex("C9C0AE");
// Seen from the inspected player: Ahead marks a value where they have more than the viewer, Behind
// one where they have less.
const Color Ahead = UiKit::Hex("E5534B");
const Color Behind = UiKit::Hex("C6E05A");

// Gives an empty string for a missing text and escapes the rest, as the labels read rich text.
std::string Plain(const std::optional<std::string>& text)
{
    return text ? RichText::Escape(*text) : std::string();
}

void At(RectTransform& rt, float x, float y, float w, float h)
{
    UiKit::Place(rt, HudLayout::TL, x, y, w, h);
}

/// One row of the comparison table.
struct Row {
    // A view, not a copy, so it must point at text that outlives the row, such as a literal.
    std::string_view Label;
    // The text of the value column. It need not be one number: private stats show dashes and
    // energy defense shows a sum.
    std::string Shown;
    int64_t Theirs = 0;
    int64_t Mine = 0;
    // When false, the difference column shows "---" and both numbers are ignored.
    bool Compared = true;
};

// Adds up the energy defense of the worn items, each at its own defense grade. Empty slots and
// items without an info entry add nothing.
int64_t GearEnergyDefense(const InspectInfo& sheet)
{
    int64_t sum = 0;
    for (const auto& item : sheet.Items)
        if (item)
            if (const ItemInfo* info = item->Info())
                sum += ItemTooltip::EnergyDefense(*info, item->DefenseGrade);
    return sum;
}

} // namespace

// Without a player only the sheet is filled in, and the worn table goes unused.
InspectWindow::Mine InspectWindow::Mine::From(const PlayerState* player, const WornTable* worn,
                                              std::optional<InspectInfo> sheet)
{
    Mine mine;
    mine.Sheet = std::move(sheet);
    if (player) {
        mine.HasPlayer = true;
        mine.Level = player->Level;
        mine.HpMax = player->HpMax;
        mine.MpMax = player->MpMax;
        mine.SpMax = player->SpMax;
        mine.Ratings = CombatRatings::For(*player, worn);
    }
    return mine;
}

bool InspectWindow::Shown() const
{
    return _inspectPanel && _inspectPanel->Object().IsActiveSelf();
}

void InspectWindow::HideInspect()
{
    // The panel is closed, not destroyed, so the next ShowInspect can fill and open it again.
    if (RectTransform* panel = _inspectPanel.Get())
        ModalStack::Close(*panel);
}

void InspectWindow::ShowInspect(const InspectInfo& sheet, Mine mine, Actions actions)
{
    // Copied, because later refreshes build from it long after the caller's sheet may be gone.
    _inspectShown = sheet;
    _mine = std::move(mine);
    _actions = std::move(actions);
    // Made on first use, and again if the panel has been destroyed since.
    if (!_inspectPanel)
        _inspectPanel = _modals.MakePanel("Inspect", {.ShadeAlpha = 0.45f});
    Build(*_inspectPanel);
    _modals.Open(*_inspectPanel);
    // The order goes on the canvas of the stack's root, not on the panel itself.
    if (Canvas* canvas = _modals.Root().Object().Get<Canvas>())
        canvas->SetSortingOrder(InspectCanvasOrder);
}

// Keeps the inspected sheet and the callbacks, so it suits a change on the viewer's side. A closed
// window is left as it is, and the next ShowInspect brings fresh values.
void InspectWindow::RefreshInspectIfOpen(Mine mine)
{
    if (!_inspectShown || !Shown())
        return;
    _mine = std::move(mine);
    Build(*_inspectPanel);
}

// Walks a copy of the child list, since destroying children while walking the live list could
// disturb the loop.
void InspectWindow::Build(RectTransform& panel)
{
    if (!_inspectShown)
        return;
    // Everything but the shade is made afresh, so that the panel keeps its place among the modal windows.
    for (SceneObject* child : std::vector(panel.Object().Children()))
        if (child->Name() != "Shade")
            child->Destroy();
    const InspectInfo& sheet = *_inspectShown;
    RectTransform& box = ModalStack::Box(panel, 860, 430, 0, true);
    if (SceneObject* fill = box.Object().FindChild("Fill"))
        fill->Get<ImageWidget>()->SetColor({0.06f, 0.05f, 0.04f, 0.97f});

    const std::string name = Plain(sheet.Name);
    At(UiKit::Label(box, "Title", name, 15, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif()).Layout(), 16, 8,
       420, 22);
    // Joins the parts that exist: class "Archer", no school, level 30 and reborn 2 give "Archer ·
    // Lv.30 (Reborn 2)". With neither class nor school the line starts at "Lv." without a
    // separator.
    std::string who = Plain(sheet.ClassName);
    if (sheet.School && !sheet.School->empty())
        who += (who.empty() ? "" : " · ") + Plain(sheet.School);
    who += fmt::format("{}Lv.{}", who.empty() ? "" : " · ", sheet.Level);
    if (sheet.Reborn >= 1)
        who += fmt::format(" (Reborn {})", sheet.Reborn);
    At(UiKit::Label(box, "Who", who, 9, UiKit::TextDim, TextAnchor::MiddleLeft).Layout(), 16, 30, 500, 14);
    Button& close = UiKit::GoldButton(box, "Close", "CLOSE", 10);
    At(*close.Object().Get<RectTransform>(), 760, 10, 84, 26);
    close.Clicked.Connect([this] { HideInspect(); });
    At(UiKit::Image(box, "Silhouette", UiKit::Rounded(30), {0.91f, 0.76f, 0.42f, 0.06f}).Layout(), 130, 90, 62, 150);

    struct Identity {
        const char* Key;
        std::optional<std::string> Value;
        Color Tint;
    };
    // Treats an empty text like a missing one. The badge and club rows get their own wording this
    // way, while the other rows fall back to a dash below.
    const auto orNone = [](const std::optional<std::string>& value, const char* none) {
        return value && !value->empty() ? value : std::optional<std::string>(none);
    };
    const std::array<Identity, 5> identity{{{"Title", orNone(sheet.Badge, "No badge"), UiKit::Hex("5AA9F0")},
                                            {"Name", sheet.Name, UiKit::Gold},
                                            {"Class", sheet.ClassName, UiKit::TextMain},
                                            {"School", sheet.School, UiKit::TextMain},
                                            {"Guild", orNone(sheet.Club, "No Guild"), UiKit::TextMain}}};
    for (size_t i = 0; i < identity.size(); ++i) {
        const Identity& row = identity[i];
        // The fifth row starts at 302 + 4 * 15 = 362 and ends at 376, which leaves 20 units above
        // the buttons at 396.
        const float y = IdentityTop + IdentityStep * static_cast<float>(i);
        At(UiKit::Label(box, fmt::format("Ik{}", row.Key), row.Key, 9, UiKit::TextDim).Layout(), 16, y, 52, 14);
        const std::string value = row.Value && !row.Value->empty() ? Plain(row.Value) : std::string("—");
        At(UiKit::Label(box, fmt::format("Iv{}", row.Key), value, 9, row.Tint, TextAnchor::MiddleLeft, true).Layout(),
           70, y, 200, 14);
    }
    BuildSlots(box);
    BuildTable(box);
    BuildButtons(box);
}

void InspectWindow::BuildSlots(RectTransform& box)
{
    const InspectInfo& sheet = *_inspectShown;
    for (const EquipSlot& cell : EquipSlots) {
        if (cell.Label == "Ammo")
            continue;
        RectTransform& slot =
            UiKit::Panel(box, fmt::format("Slot_{}", cell.Label), 6, UiKit::SlotFill, UiKit::GoldLine);
        At(slot, cell.X + 8, cell.Y + 50, 42, 42);
        const auto index = static_cast<size_t>(cell.Slot);
        // Items are indexed by slot number, and a list too short for a slot counts as that slot
        // being empty.
        std::shared_ptr<const InvItem> item = index < sheet.Items.size() ? sheet.Items[index] : nullptr;
        const SpritePtr icon = item ? IconAtlas::ForItem(item->Info()) : nullptr;
        // The slot's name stands in both for an empty slot and for an item without an icon.
        if (icon) {
            ImageWidget& image = UiKit::Image(slot, "I", icon, Color::White);
            image.SetPreserveAspect(true);
            UiKit::Fill(image.Layout(), 4);
        } else {
            UiKit::Fill(UiKit::Label(slot, "L", std::string(cell.Label), 6.5f, UiKit::TextDim, TextAnchor::MiddleCenter)
                            .Layout());
        }
        // Drawn after the icon so that it lies on top; grade 0 shows nothing.
        if (item && item->Grade() > 0)
            UiKit::Fill(UiKit::Label(slot, "G", fmt::format("+{}", item->Grade()), 7.5f, UiKit::Gold,
                                     TextAnchor::UpperLeft, true)
                            .Layout(),
                        2);
        // The handler shares ownership of the item, so it stays valid even if the stored sheet is
        // replaced. The callback itself is looked up at the click and may be unset.
        if (item && item->Info())
            UiKit::Clickable(slot, [this, item] {
                if (_showItem)
                    _showItem(item);
            });
    }
}

void InspectWindow::BuildTable(RectTransform& box)
{
    const InspectInfo& t = *_inspectShown;
    const Mine& me = _mine;
    const InspectInfo* own = me.Sheet ? &*me.Sheet : nullptr;
    const CombatRatings& r = me.Ratings;
    // Picks the viewer's value: from their own sheet if there is one, else the locally computed
    // fallback, else 0 without a player. Taking the field as a member pointer makes both sides
    // read the same field.
    const auto mine = [&](int32_t InspectInfo::*field, int64_t fallback) -> int64_t {
        return own ? own->*field : me.HasPlayer ? fallback : 0;
    };
    const auto number = [](int64_t value) { return FormatGrouped(value); };

    std::vector<Row> rows;
    const auto add = [&](std::string_view label, int32_t InspectInfo::*field, int64_t fallback) {
        rows.push_back({label, number(t.*field), t.*field, mine(field, fallback)});
    };
    add("Level", &InspectInfo::Level, me.Level);
    struct Stat {
        std::string_view Label;
        int32_t InspectInfo::*Field;
        size_t Index;
    };
    // Each entry ties a label to a sheet field and to the matching index in the local ratings,
    // which are ordered differently from the rows. Go by these triples when changing a row: "VIT",
    // for example, reads Str and index 1.
    for (const Stat& stat :
         {Stat{"POW", &InspectInfo::Pow, 0}, Stat{"DEX", &InspectInfo::Dex, 3}, Stat{"INT", &InspectInfo::Spi, 2},
          Stat{"VIT", &InspectInfo::Str, 1}, Stat{"STM", &InspectInfo::Sta, 5}}) {
        if (t.StatsPrivate)
            rows.push_back({stat.Label, "---", 0, 0, false});
        else
            add(stat.Label, stat.Field, r.Stats[stat.Index]);
    }
    add("Min Attack", &InspectInfo::DmgLow, r.AttackMin);
    add("Max Attack", &InspectInfo::DmgHigh, r.AttackMax);
    add("Defense", &InspectInfo::Def, r.Defense);
    add("Melee", &InspectInfo::Pa, r.Pa);
    add("Shooting", &InspectInfo::Sa, r.Sa);
    // Has no local fallback, so it is compared only when the viewer's sheet exists and holds a
    // value of 0 or more.
    rows.push_back({"Energy Attack", number(t.Ma), t.Ma, own ? own->Ma : 0, own && own->Ma >= 0});
    add("Accuracy", &InspectInfo::Hit, r.Hit);
    add("Evasion", &InspectInfo::Avoid, r.Avoid);
    add("HP", &InspectInfo::Hp, me.HpMax);
    add("MP", &InspectInfo::Mp, me.MpMax);
    add("SP", &InspectInfo::Sp, me.SpMax);

    // Entries 0 to 3 follow the order of the element labels below, and entry 4 is the energy base.
    const std::array<int32_t, 5>& ownResist = own ? own->Resist : r.Resist;
    const int64_t base = t.Resist[4], gear = GearEnergyDefense(t);
    const int64_t ownEnergy = ownResist[4] + (me.HasPlayer ? r.EnergyDef : 0);
    // Shows the two parts but compares their total: base 120 and gear 35 read "120 + 35" and count
    // as 155.
    rows.push_back({"Energy Defense", fmt::format("{} + {}", number(base), number(gear)), base + gear, ownEnergy});
    constexpr std::array<std::string_view, 4> Elements{"Fire", "Ice", "Electric", "Poison"};
    for (size_t e = 0; e < Elements.size(); ++e)
        rows.push_back({Elements[e], number(t.Resist[e]), t.Resist[e], ownResist[e]});

    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const float y = TableTop + TableStep * static_cast<float>(i);
        At(UiKit::Label(box, fmt::format("L{}", i), std::string(row.Label), 10, RowLabel, TextAnchor::MiddleLeft, true)
               .Layout(),
           470, y, 130, 15);
        At(UiKit::Label(box, fmt::format("V{}", i), row.Shown, 10, UiKit::TextMain, TextAnchor::MiddleRight, true)
               .Layout(),
           600, y, 64, 15);
        std::string diff = "---";
        Color tint = UiKit::TextDim;
        // The sign is the viewer's: against their 120, an own value of 100 gives "-20" and 150
        // gives "+30". Equal values repeat the value column's text.
        if (row.Compared) {
            if (row.Theirs > row.Mine) {
                diff = "-" + number(row.Theirs - row.Mine);
                tint = Ahead;
            } else if (row.Mine > row.Theirs) {
                diff = "+" + number(row.Mine - row.Theirs);
                tint = Behind;
            } else {
                diff = row.Shown;
                tint = RowLabel;
            }
        }
        At(UiKit::Label(box, fmt::format("D{}", i), diff, 10, tint, TextAnchor::MiddleRight, true).Layout(), 670, y, 64,
           15);
    }
}

void InspectWindow::BuildButtons(RectTransform& box)
{
    if (!_inspectShown)
        return;
    const InspectInfo& sheet = *_inspectShown;
    // The unescaped name, as the callbacks need the real one and not its label form; a missing
    // name becomes empty.
    const std::string name = sheet.Name.value_or("");
    const uint32_t id = sheet.GaeaId;
    // Buttons are 104 wide and placed 110 apart, leaving gaps of 6.
    const auto button = [&](const char* label, float x, std::function<void()> run) {
        Button& b = UiKit::MetalButton(box, label, label, 9);
        At(*b.Object().Get<RectTransform>(), x, 396, 104, 26);
        b.Clicked.Connect(std::move(run));
    };
    // The window closes before the whisper callback runs; the other three buttons leave it open.
    button("Whisper", 8, [this, name] {
        HideInspect();
        if (_whisper)
            _whisper(name);
    });
    // This and the next two handlers hold copies of the callback and its argument from build time,
    // so they do not depend on the stored actions afterwards.
    button("Add Friend", 118, [add = _actions.AddFriend, name] {
        if (add)
            add(name);
    });
    button("Invite Party", 228, [invite = _actions.InviteParty, id] {
        if (invite)
            invite(id);
    });
    button("Refresh", 338, [refresh = _actions.Refresh, id] {
        if (refresh)
            refresh(id);
    });
}

} // namespace qel
