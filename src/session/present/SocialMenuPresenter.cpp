/*
 * Builds the models of the party, friends and club screens from the session's state. Each Present
 * asks the menu port for its own kind of view and returns if there is none, then gathers and
 * orders its rows and moves the finished model into the view. Sorting and leader-first ordering
 * work on copies or pointers, so the session's own lists keep their order. Text typed by players
 * passes through Plain before it reaches a label, while friend and club rows carry the raw name
 * beside the escaped one.
 */
#include "session/present/SocialMenuPresenter.h"

#include "base/RichText.h"
#include "model/PlayerRecords.h"
#include "model/PlayerState.h"
#include "session/SessionContext.h"
#include "session/social/Club.h"
#include "session/social/Party.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

/// Names of players and clubs, and club notices, are typed by players: labels show them as they are.
std::string Plain(std::string_view text)
{
    return RichText::Escape(text);
}

/// Those on first, then by name.
template <class T>
void Sorted(std::vector<T>& list)
{
    // Rows equal in both Devuro and Name keep the order they came in, so they don't swap places
    // between two builds of the same list.
    std::ranges::stable_sort(list, [](const T& a, const T& b) {
        if (a.Devuro != b.Devuro)
            return a.Devuro;
        return a.Name < b.Name;
    });
}

std::string RuleLabel(const auto& labels, int value)
{
    // The range is tested before the cast, since a negative value would turn into a huge index. 2
    // picks labels[2], while -1 and 7 both fall back to labels[3], so the table needs at least
    // four entries.
    return std::string(labels[value >= 0 && value < 4 ? static_cast<size_t>(value) : 3]);
}

} // namespace

void PartyMenuPresenter::Present(MenuPort& menu)
{
    PartyMenuView* view = menu.ScreenView<PartyMenuView>();
    if (!view)
        return;
    const PlayerState& state = _session.State;
    const Party& party = _session.Get<Party>();
    const uint32_t me = _session.Actors.MyGaeaId;
    // Leader also asks for a non-empty party: without one, two ids that happen to be equal, such
    // as 0 and 0, would make the player a leader.
    PartyMenuModel model{.InParty = !state.Party.empty(),
                         .Leader = !state.Party.empty() && state.PartyMasterId == me,
                         .ItemRule = RuleLabel(Party::PartyItemLabels, party.PartyItemOption()),
                         .GoldRule = RuleLabel(Party::PartyMoneyLabels, party.PartyMoneyOption()),
                         .Private = party.PartyIsPrivate()};
    // Two passes put the leader in front and keep the others in their order. If nobody has the
    // master's id, the first pass adds nothing and the second takes them all. The pointers lead
    // into state.Party, which must not change until the rows are built.
    std::vector<const PartyMember*> members;
    for (const PartyMember& m : state.Party)
        if (m.GaeaId == state.PartyMasterId)
            members.push_back(&m);
    for (const PartyMember& m : state.Party)
        if (m.GaeaId != state.PartyMasterId)
            members.push_back(&m);
    for (const PartyMember* m : members) {
        std::string level;
        // A member's own level wins. Below 1, only the player's own row can fall back to the
        // state's level: 0 with state.Level 37 gives "Lv37", while another member with 0 keeps an
        // empty text.
        if (m->Level >= 1)
            level = fmt::format("Lv{}", m->Level);
        else if (m->GaeaId == me && state.Level > 0)
            level = fmt::format("Lv{}", state.Level);
        const Party::Place place = party.PartyPlace(m);
        model.Members.push_back({.GaeaId = m->GaeaId,
                                 .Leader = m->GaeaId == state.PartyMasterId,
                                 .Self = m->GaeaId == me,
                                 .ClassIndex = m->ClassIndex,
                                 .Hp = m->Hp,
                                 .Level = std::move(level),
                                 .Name = Plain(m->Name),
                                 .Map = Plain(place.Map),
                                 .Coord = Plain(place.Coord)});
    }
    view->Present(std::move(model));
}

void FriendsMenuPresenter::Present(MenuPort& menu)
{
    FriendsMenuView* view = menu.ScreenView<FriendsMenuView>();
    if (!view)
        return;
    // Blocked friends drop out before the counting, so the title leaves them out too: six entries
    // with one blocked and two on give "Friends (2 online / 5)".
    std::vector<FriendEntry> shown;
    for (const FriendEntry& f : _session.State.Friends)
        if (!f.Blocked)
            shown.push_back(f);
    Sorted(shown);
    const auto online = std::ranges::count_if(shown, &FriendEntry::Devuro);
    FriendsMenuModel model{.Title = fmt::format("Friends ({} online / {})", online, shown.size()), .Live = true};
    for (const FriendEntry& f : shown)
        model.Friends.push_back({.Name = f.Name, .Shown = Plain(f.Name), .Online = f.Devuro});
    view->Present(std::move(model));
}

void ClubMenuPresenter::Present(MenuPort& menu)
{
    ClubMenuView* view = menu.ScreenView<ClubMenuView>();
    if (!view)
        return;
    ClubMenuModel model{.Live = true};
    const std::shared_ptr<ClubInfo> club = _session.State.Club;
    // A club with id 0 counts as none. The view still gets a model, with InClub false, so a club
    // shown before doesn't stay on the screen.
    if (!club || club->Id == 0) {
        view->Present(std::move(model));
        return;
    }
    std::vector<ClubMember> members = club->Members;
    Sorted(members);
    const auto online = std::ranges::count_if(members, &ClubMember::Devuro);
    model.InClub = true;
    model.Name = Plain(club->Name);
    // Rank counts from zero, so a stored 1 reads "Rank 2". The line is escaped after formatting,
    // which covers the master's name inside it.
    model.Meta = Plain(
        fmt::format("Rank {} · Master {} · {}/{} online", club->Rank + 1, club->MasterName, online, members.size()));
    model.Notice = club->Notice.empty() ? "(no notice)" : Plain(club->Notice);
    model.Master = _session.Get<Club>().IsClubMaster();
    for (const ClubMember& m : members) {
        const bool isMaster = m.CharId == club->MasterId;
        model.Members.push_back({.CharId = m.CharId,
                                 .Name = m.Name,
                                 .Shown = Plain(m.Name) + (isMaster ? "  (master)" : ""),
                                 .Online = m.Devuro,
                                 .Master = isMaster});
    }
    view->Present(std::move(model));
}

} // namespace qel
