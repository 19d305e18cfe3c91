/*
 * Builds the two lists of the Record screen, activity records and codex, from the session's
 * progress maps and the game data. ListOf serves both: its flag picks the maps and the entry
 * table, and switches on the parts that belong to one list only. The session supplies ids and
 * counts, the data supplies titles, descriptions and rewards, and the two are joined by id.
 */
#include "session/present/RecordsMenuPresenter.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/RecordEntries.h"
#include "session/SessionContext.h"
#include "session/present/RecordsMenuView.h"
#include "session/social/Records.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

// The key packs two numbers, the low 16 bits and the high 16 bits: 0x00020005 looks up 5 and 2. An
// item the data lacks is called "Item".
std::string ItemName(uint32_t key)
{
    const ItemInfo* info = GameData::FindItem(key & 0xFFFF, key >> 16);
    return info ? info->Name() : std::string("Item");
}

RecordsMenuModel::List ListOf(const Records& rec, bool codex)
{
    const Records::RecordMap& prog = codex ? rec.CodexProg : rec.ActivityProg;
    const Records::RecordMap& done = codex ? rec.CodexDone : rec.ActivityDone;
    const RecordEntries::Map& entries = codex ? GameData::Codex() : GameData::Activities();
    RecordsMenuModel::List list{.Count = fmt::format("{} done, {} in progress", done.size(), prog.size())};
    if (!codex && !rec.Badge.empty())
        list.Count += " · title: " + RichText::Escape(rec.Badge);

    const auto add = [&](const Records::RecordProgress& p, bool isDone) {
        const auto found = entries.find(p.Id);
        // Null when the data has no entry for the id. The row is still made, so the later uses of
        // the entry must keep testing it.
        const RecordEntry* e = found != entries.end() ? &found->second : nullptr;
        RecordsMenuModel::Row row{.Id = p.Id, .Done = isDone};
        row.Title = e && !e->Title.empty() ? e->Title : fmt::format("#{}", p.Id);
        if (isDone)
            row.Title += "  <color=#5CCB6E>done</color>";
        row.Description = e ? e->Description : "";
        // Progress past the goal is capped: 45 of 40 reads "40 / 40". A goal of zero gives no
        // line.
        if (!isDone && p.Max != 0)
            row.Progress = fmt::format("{} / {}", FormatGrouped(std::min(p.Now, p.Max)), FormatGrouped(p.Max));
        if (e && e->RewardPoint != 0)
            row.Points = fmt::format("+{} pts", e->RewardPoint);
        // Left unset, the field means there is no title to wear; false means there is one that is
        // not worn.
        if (!codex && isDone && e && e->RewardBadge && !e->Badge.empty())
            row.TitleWorn = rec.Badge == e->Badge;
        if (codex && !isDone)
            for (int k = 0; k < Records::CodexSlots; ++k) {
                // Slots holding 0 or all bits set ask for nothing and are skipped. The need keeps
                // its own slot number, so with slot 1 unused the list holds slots 0 and 2.
                const Records::RecordProgress::Slot& need = p.Items[static_cast<size_t>(k)];
                if (need.ItemId == 0 || need.ItemId == 0xFFFFFFFF)
                    continue;
                std::string name = ItemName(need.ItemId);
                if (need.Grade > 0)
                    name += fmt::format(" +{}", need.Grade);
                if (need.Count >= 2)
                    name += fmt::format(" x{}", need.Count);
                row.Needs.push_back({.Slot = k, .Name = std::move(name), .Registered = need.Value != 0});
            }
        list.Rows.push_back(std::move(row));
    };
    // In progress first, then done; by id within each (the maps are ordered by id).
    for (const auto& [id, p] : prog)
        add(p, false);
    for (const auto& [id, p] : done)
        add(p, true);
    return list;
}

} // namespace

void RecordsMenuPresenter::Present(MenuPort& menu)
{
    RecordsMenuView* view = menu.ScreenView<RecordsMenuView>();
    if (!view)
        return;
    const Records& rec = _session.Get<Records>();
    view->Present({.Live = true, .Activity = ListOf(rec, false), .Codex = ListOf(rec, true)});
}

} // namespace qel
