/*
 * Draws the party, friends and club screens of the menu and sends their buttons to the session's
 * social services. Each Build reads PlayerState, lays out rows and buttons anew, and gives the
 * handlers copies of ids and names, because the lists may change before a click. Handlers fetch
 * the session again when they run and do nothing if it is gone. Confirm and AskText put a question
 * on the HUD in between. Only the party screen keeps state of its own, a selected member and a
 * scroll offset, and redraws itself through Reshow.
 */
#include "ui/menu/SocialScreens.h"

#include "base/RichText.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "platform/Preferences.h"
#include "session/social/Club.h"
#include "session/social/Friends.h"
#include "session/social/Party.h"
#include "ui/hud/ChatDock.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"
#include "ui/kit/PcMenuIcons.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
const Color Online = UiKit::Hex("6FD68A");
const Color Offline = UiKit::Hex("5A564E");

// A key that was never stored counts as on, so both party options start enabled.
bool PrefOn(std::string_view key)
{
    return Preferences::Shared().GetInt(key, 1) != 0;
}

// Saved at once, so the choice does not depend on a later save.
void SetPref(std::string_view key, bool on)
{
    Preferences::Shared().SetInt(key, on ? 1 : 0);
    Preferences::Shared().Save();
}

/// Names of players and clubs, and club notices, are typed by players: labels show them as they are.
std::string Plain(std::string_view text)
{
    return RichText::Escape(text);
}

// The action runs only on a yes. Without a HUD nothing can be asked, and the action is dropped
// rather than run unconfirmed.
void Confirm(std::string title, std::string body, std::function<void()> yes)
{
    if (GameHud* hud = MenuLive::Hud())
        hud->Ask().ShowConfirm(std::move(title), std::move(body), [yes = std::move(yes)](bool ok) {
            if (ok)
                yes();
        });
}

// The session is looked up when the text arrives, not when the question opens, so a session that
// ended in between means the text is discarded.
void AskText(std::string title, std::string hint, std::function<void(SessionContext&, const std::string&)> then)
{
    if (GameHud* hud = MenuLive::Hud())
        hud->Ask().ShowInput(std::move(title), std::move(hint), false,
                             [then = std::move(then)](const std::string& text) {
                                 if (SessionContext* s = MenuLive::Session())
                                     then(*s, text);
                             });
}

// Puts entries with Devuro set, which these screens count as online, before the others, and sorts
// by name within both groups: an online "Zed" comes before an offline "Amy". Entries equal in both
// keep their incoming order. T needs only Devuro and Name, so friends and club members share it.
template <class T>
void Sorted(std::vector<T>& list)
{
    std::ranges::stable_sort(list, [](const T& a, const T& b) {
        if (a.Devuro != b.Devuro)
            return a.Devuro;
        return a.Name < b.Name;
    });
}

// cy is the vertical centre and not the top edge, so callers pass half their row height: 15 for
// rows of 30, 13 for rows of 26.
void StatusDot(RectTransform& row, bool online, float cy)
{
    UiKit::PlaceCenter(UiKit::Image(row, "Dot", UiKit::Circle(), online ? Online : Offline).Layout(), TL, 14, cy, 7, 7);
}

} // namespace

// ---- Party

void PartyScreen::Reshow()
{
    // The party screen is reached through the Social tab, so that is the tab to show again.
    _menu.Show(GameMenu::Tab::Social);
}

// The click passes on the opposite of the state that was drawn and does not repaint the box; set
// has to bring about a redraw where one is needed. As set is a plain function pointer, its lambdas
// cannot capture and get the screen as an argument instead.
void PartyScreen::CheckBox(RectTransform& content, std::string_view name, std::string_view text, float x, bool on,
                           void (*set)(PartyScreen&, bool))
{
    RectTransform& box = UiKit::Panel(content, std::string(name), 3, on ? UiKit::Gold : UiKit::SlotFill,
                                      on ? UiKit::GoldLine : UiKit::GoldLineFaint);
    UiKit::Place(box, TL, x, 8, 16, 16);
    UiKit::Clickable(box, [this, set, on] { set(*this, !on); });
    UiKit::Place(UiKit::Label(content, fmt::format("{}L", name), std::string(text), 10, UiKit::TextMain).Layout(), TL,
                 x + 20, 6, 70, 22);
}

// Draws the rule buttons and options first, which appear even without a party, then the member
// list, then the buttons that act on the selected member or the party.
void PartyScreen::Build(RectTransform& content)
{
    const PlayerState& state = _menu.State();
    SessionContext* live = MenuLive::Session();
    // False without a session or a party, so code guarded by it can count on both being there.
    const bool leader = live && !state.Party.empty() && state.PartyMasterId == live->Actors.MyGaeaId;
    // -1 marks an option that is unknown for want of a session.
    const int itemOpt = live ? live->Get<Party>().PartyItemOption() : -1;
    const int moneyOpt = live ? live->Get<Party>().PartyMoneyOption() : -1;
    const bool isPrivate = live && live->Get<Party>().PartyIsPrivate();

    UiKit::Place(UiKit::Label(content, "ItemL", "Item", 10, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL,
                 12, 6, 40, 24);
    UiKit::Place(UiKit::Label(content, "GoldL", "Gold", 10, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL,
                 172, 6, 42, 24);
    // Values outside 0 to 3, such as the -1 above, show the last label, so the label arrays need
    // at least four entries.
    const auto label = [](const auto& labels, int value) {
        return std::string(labels[value >= 0 && value < 4 ? static_cast<size_t>(value) : 3]);
    };
    // Each click moves to the next of four options, and 3 wraps round to 0. SetPartyRules takes
    // all three rules together, so the two that stay the same are sent along with the values
    // captured when the button was drawn.
    MenuParts::ActionButton(content, "ItemOpt", label(Party::PartyItemLabels, itemOpt), 52, 6, 110, 24, leader, [=] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Party>().SetPartyRules((itemOpt + 1) % 4, moneyOpt, isPrivate);
    });
    MenuParts::ActionButton(content, "GoldOpt", label(Party::PartyMoneyLabels, moneyOpt), 214, 6, 120, 24, leader, [=] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Party>().SetPartyRules(itemOpt, (moneyOpt + 1) % 4, isPrivate);
    });
    // Buff and Member are stored as preferences on this device and change only how rows are drawn,
    // so anyone may switch them and the screen redraws at once.
    CheckBox(content, "Buff", "Buff", 360, PrefOn(BuffKey), [](PartyScreen& screen, bool on) {
        SetPref(BuffKey, on);
        screen.Reshow();
    });
    CheckBox(content, "Member", "Member", 460, PrefOn(MemberKey), [](PartyScreen& screen, bool on) {
        SetPref(MemberKey, on);
        screen.Reshow();
    });
    // This box can be clicked by members who are not the leader, so the handler checks leadership
    // itself. It also reads the other two rules afresh, since it cannot capture them. There is no
    // Reshow here: the box shows the session's value, not a local one.
    CheckBox(content, "Priv", "Private", 570, isPrivate, [](PartyScreen& screen, bool on) {
        SessionContext* s = MenuLive::Session();
        const PlayerState& st = screen._menu.State();
        if (!s || st.Party.empty() || st.PartyMasterId != s->Actors.MyGaeaId)
            return;
        s->Get<Party>().SetPartyRules(s->Get<Party>().PartyItemOption(), s->Get<Party>().PartyMoneyOption(), on);
    });

    // The code below takes the first member and reads through live, so it must not run without a
    // party or a session.
    if (state.Party.empty() || !live) {
        UiKit::Place(
            UiKit::Label(content, "PartyNone", "No party is joined. Tap a player to invite.", 10, UiKit::TextDim)
                .Layout(),
            TL, 16, 80, 500, 20);
        return;
    }

    // Two passes bring the leader to the top and keep the others in party order. The pointers
    // refer into state.Party and are used only during this call; handlers get ids instead.
    std::vector<const PartyMember*> members;
    for (const PartyMember& m : state.Party)
        if (m.GaeaId == state.PartyMasterId)
            members.push_back(&m);
    for (const PartyMember& m : state.Party)
        if (m.GaeaId != state.PartyMasterId)
            members.push_back(&m);
    // The selected player may have left since the last draw. The selection then falls back to the
    // first row, which is the leader when the leader is in the list.
    if (std::ranges::none_of(members, [&](const PartyMember* m) { return m->GaeaId == _selected; }))
        _selected = members.front()->GaeaId;

    const bool buff = PrefOn(BuffKey);
    const bool detail = PrefOn(MemberKey);
    const uint32_t me = live->Actors.MyGaeaId;
    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 12, 38, 756, 228, &list);
    for (size_t i = 0; i < members.size(); ++i) {
        const PartyMember& m = *members[i];
        const bool picked = m.GaeaId == _selected;
        RectTransform& row = UiKit::Panel(*list, fmt::format("P{}", i), 4, picked ? UiKit::TanFill : UiKit::SlotFill,
                                          picked ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(row, TL, 0, 52.f * static_cast<float>(i), 740, 48);
        // The leader takes row 0 and shows a star, so the row index can serve as the number of the
        // others, starting at 1.
        if (m.GaeaId == state.PartyMasterId)
            UiKit::Place(UiKit::Label(row, "Crown", "★", 14, UiKit::Gold, TextAnchor::MiddleCenter, true).Layout(), TL,
                         4, 4, 22, 18);
        else
            UiKit::Place(UiKit::Label(row, "Num", std::to_string(i), 11, UiKit::TextDim, TextAnchor::MiddleCenter, true)
                             .Layout(),
                         TL, 4, 14, 22, 20);
        RectTransform& face = UiKit::Panel(row, "Face", 4, UiKit::SlotFill, UiKit::GoldLineFaint);
        UiKit::Place(face, TL, 30, 4, 40, 40);
        // A negative class index means there is no class icon to look up, and the frame stays
        // empty.
        if (m.ClassIndex >= 0)
            if (SpritePtr icon = PcMenuIcons::Get(fmt::format("Class{}", m.ClassIndex))) {
                ImageWidget& image = UiKit::Image(face, "I", icon, Color::White);
                image.SetPreserveAspect(true);
                UiKit::Fill(image.Layout(), 2);
            }
        // The bar is 4 high and lies along the lower edge of the face, from 40 to 44, so switching
        // it off moves nothing else.
        if (buff) {
            const UiKit::Bar bar =
                UiKit::MakeBar(row, "HP", {.Fill = {0.35f, 0.85f, 0.35f, 1}, .Back = {0.1f, 0.1f, 0.1f, 0.8f}});
            UiKit::Place(*bar.Root, TL, 30, 40, 40, 4);
            bar.Set(m.Hp);
        }
        if (detail) {
            // A level below 1 counts as unknown. For the player's own row the level in PlayerState
            // fills in; for others the label stays empty.
            std::string level;
            if (m.Level >= 1)
                level = fmt::format("Lv{}", m.Level);
            else if (m.GaeaId == me && state.Level > 0)
                level = fmt::format("Lv{}", state.Level);
            UiKit::Place(UiKit::Label(row, "Lv", level, 11, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL,
                         80, 4, 70, 18);
            UiKit::Place(
                UiKit::Label(row, "Name", Plain(m.Name), 12, GameHud::PartyName, TextAnchor::MiddleLeft, true).Layout(),
                TL, 160, 4, 280, 18);
            // Coordinates and map name are separate, and either may be empty, in which case its
            // label is left out.
            const Party::Place place = live->Get<Party>().PartyPlace(&m);
            if (!place.Coord.empty())
                UiKit::Place(
                    UiKit::Label(row, "Pos", Plain(place.Coord), 10, UiKit::TextDim, TextAnchor::MiddleRight).Layout(),
                    TL, 560, 4, 160, 18);
            if (!place.Map.empty())
                UiKit::Place(UiKit::Label(row, "Map", Plain(place.Map), 10, UiKit::TextDim).Layout(), TL, 80, 24, 500,
                             16);
        } else {
            UiKit::Place(
                UiKit::Label(row, "Name", Plain(m.Name), 12, GameHud::PartyName, TextAnchor::MiddleLeft, true).Layout(),
                TL, 80, 12, 400, 22);
        }
        // Keeps the id rather than the member pointer, which may not outlive a change to the
        // party.
        UiKit::Clickable(row, [this, id = m.GaeaId] {
            _selected = id;
            Reshow();
        });
    }
    // The content is never shorter than the 228 high view: 3 members need 156 and get 228, 5
    // members need 260 and can scroll.
    _scrollY = MenuParts::KeepOffset(view, *list, std::max(52.f * static_cast<float>(members.size()), 228.f), _scrollY,
                                     [this](float at) { _scrollY = at; });

    // The selection was repaired above, so a match is expected; the null checks keep the lines
    // below valid without relying on that.
    const auto found = std::ranges::find_if(members, [&](const PartyMember* m) { return m->GaeaId == _selected; });
    const PartyMember* pick = found != members.end() ? *found : nullptr;
    // Keeps Kick and Delegate disabled while the leader has their own row selected.
    const bool other = pick && pick->GaeaId != me;
    const uint32_t pickId = pick ? pick->GaeaId : 0;
    // A copy, because the Delegate handler needs the name after this call has ended.
    const std::string pickName = pick ? pick->Name : std::string();
    MenuParts::ActionButton(content, "Info", "Info", 470, 276, 90, 28, pick != nullptr, [pickId] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Party>().InspectPartyMember(pickId);
    });
    MenuParts::ActionButton(content, "Leave", "Leave", 568, 276, 90, 28, true, [] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Party>().LeaveParty();
    });
    // Everything after this point is for the leader only, so buttons for ordinary members have to
    // be added above.
    if (!leader)
        return;
    MenuParts::ActionButton(content, "Disband", "Disband", 12, 276, 100, 28, true, [] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Party>().DissolveParty();
    });
    MenuParts::ActionButton(content, "Kick", "Kick", 120, 276, 80, 28, other, [pickId] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Party>().KickParty(pickId);
    });
    // The name goes into the question escaped, but the request itself uses only the id. Leadership
    // passes on after a yes.
    MenuParts::ActionButton(content, "Delegate", "Delegate", 208, 276, 100, 28, other, [pickId, pickName] {
        Confirm("Pass leadership", "Make " + RichText::Escape(pickName) + " the party leader?", [pickId] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<Party>().PassPartyLead(pickId);
        });
    });
}

// ---- Friends

void FriendsScreen::Build(RectTransform& content)
{
    SessionContext* live = MenuLive::Session();
    std::vector<FriendEntry> shown;
    // Blocked entries are left out of the rows and also of both numbers in the title. The rest are
    // copied, since sorting must not reorder the list held in PlayerState.
    for (const FriendEntry& f : _menu.State().Friends)
        if (!f.Blocked)
            shown.push_back(f);
    Sorted(shown);
    const auto online = std::ranges::count_if(shown, &FriendEntry::Devuro);

    UiKit::Place(UiKit::Label(content, "FriendsT", fmt::format("Friends ({} online / {})", online, shown.size()), 12,
                              UiKit::TextMain, TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, 20, 12, 400, 20);
    UiKit::Place(UiKit::Label(content, "Hint", "Tap a name to whisper · Move uses a Buddy Transmission Card", 8.5f,
                              UiKit::TextDim, TextAnchor::MiddleRight)
                     .Layout(),
                 TL, 400, 12, 360, 20);

    RectTransform* list = nullptr;
    UiKit::MakeScroll(content, 16, 40, 756, 230, &list);
    for (size_t i = 0; i < shown.size(); ++i) {
        const FriendEntry& f = shown[i];
        RectTransform& row = UiKit::Panel(*list, fmt::format("F{}", i), 4, UiKit::SlotFill, UiKit::GoldLineFaint);
        UiKit::Place(row, TL, 0, 34.f * static_cast<float>(i), 736, 30);
        StatusDot(row, f.Devuro, 15);
        UiKit::Place(UiKit::Label(row, "N", Plain(f.Name), 10, f.Devuro ? UiKit::TextMain : UiKit::TextDim,
                                  TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 28, 0, 400, 30);
        UiKit::Place(UiKit::Label(row, "S", f.Devuro ? "Devuro" : "Offline", 8.5f, f.Devuro ? Online : UiKit::TextDim,
                                  TextAnchor::MiddleRight)
                         .Layout(),
                     TL, 440, 0, 80, 30);
        // An empty area over the left 430 of the row takes the whisper click. It ends well before
        // the Move button at 638, so the two do not overlap.
        RectTransform& whisper = UiKit::Place(UiKit::Rect("Whisper", row), TL, 0, 0, 430, 30);
        // The name is copied into the handler because shown is a local list that is gone by the
        // time of a click.
        UiKit::Clickable(whisper, [this, name = f.Name] {
            // The chat input sits on the HUD, under the menu: close first, or it opens out of sight.
            _menu.Close();
            if (GameHud* hud = MenuLive::Hud())
                hud->Chat().WhisperTo(name);
        });
        // Needs a session and an online friend. The name is escaped for the question only; the
        // request carries it as it is stored.
        MenuParts::ActionButton(row, "Move", "Move", 638, 3, 90, 24, live && f.Devuro, [name = f.Name] {
            Confirm("Buddy transmission",
                    "Move to " + RichText::Escape(name) +
                        "? This uses a Buddy Transmission Card and takes about 10 seconds. Stay still until it starts.",
                    [name] {
                        if (SessionContext* s = MenuLive::Session())
                            s->Get<Friends>().RequestFriendMove(name);
                    });
        });
    }
    // Sets the height of the scrolling content to fit the rows and keeps its width. 12 friends
    // need 408, more than the 230 of the view, so the list can scroll.
    list->SetSizeDelta({list->SizeDelta().x, 34.f * static_cast<float>(shown.size())});
    if (shown.empty())
        UiKit::Place(UiKit::Label(content, "FriendsNone", "No friends yet. Add one below.", 10, UiKit::TextDim,
                                  TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, 16, 120, 760, 20);
    // Adding and removing both go by a typed character name and not by a selected row. The button
    // is disabled without a session, and AskText checks for one again when the name comes in.
    MenuParts::ActionButton(content, "AddFriend", "Add friend…", 20, 278, 160, 30, live != nullptr, [] {
        AskText("Add friend", "Character name",
                [](SessionContext& s, const std::string& name) { s.Get<Friends>().AddFriend(name); });
    });
    // Depends on the filtered list, so a player whose entries are all blocked does not get this
    // button.
    if (!shown.empty())
        MenuParts::ActionButton(content, "DelFriend", "Remove…", 190, 278, 120, 30, live != nullptr, [] {
            AskText("Remove friend", "Character name",
                    [](SessionContext& s, const std::string& name) { s.Get<Friends>().RemoveFriend(name); });
        });
}

// ---- Club

void ClubScreen::Build(RectTransform& content)
{
    const PlayerState& state = _menu.State();
    // Holding a shared pointer keeps this ClubInfo alive until the screen is built, even if the
    // player's state lets go of it.
    const std::shared_ptr<ClubInfo> club = state.Club;
    // A club record with id 0 counts as no club, just like a null pointer.
    if (!club || club->Id == 0) {
        MenuParts::BuildEmpty(
            content, "Club",
            "You're not in a club. A club master can invite you, or found one at the club NPC with a full party.");
        return;
    }
    SessionContext* live = MenuLive::Session();
    const bool master = live && live->Get<Club>().IsClubMaster();
    // Sorted on a copy, since the ClubInfo is shared and its member order should stay as it is.
    std::vector<ClubMember> members = club->Members;
    Sorted(members);
    const auto online = std::ranges::count_if(members, &ClubMember::Devuro);

    UiKit::Place(
        UiKit::Label(content, "Name", Plain(club->Name), 13, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
            .Layout(),
        TL, 20, 10, 400, 20);
    // Rank is stored from zero, so a stored 0 reads "Rank 1". The whole line is escaped because it
    // contains the master's name.
    UiKit::Place(UiKit::Label(content, "Meta",
                              Plain(fmt::format("Rank {} · Master {} · {}/{} online", club->Rank + 1, club->MasterName,
                                                online, members.size())),
                              8.5f, UiKit::TextDim)
                     .Layout(),
                 TL, 20, 30, 480, 14);
    UiKit::Place(UiKit::Label(content, "NoticeT", "Notice", 10, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(),
                 TL, 520, 30, 200, 16);
    TextLabel& notice = UiKit::Label(content, "Notice", club->Notice.empty() ? "(no notice)" : Plain(club->Notice),
                                     8.5f, UiKit::Hex("C9C0AE"), TextAnchor::UpperLeft);
    notice.SetWrap(true);
    UiKit::Place(notice.Layout(), TL, 520, 50, 245, 150);

    RectTransform* list = nullptr;
    UiKit::MakeScroll(content, 16, 50, 490, 220, &list);
    for (size_t i = 0; i < members.size(); ++i) {
        const ClubMember& m = members[i];
        RectTransform& row = UiKit::Panel(*list, fmt::format("M{}", i), 4, UiKit::SlotFill, UiKit::GoldLineFaint);
        UiKit::Place(row, TL, 0, 30.f * static_cast<float>(i), 480, 26);
        StatusDot(row, m.Devuro, 13);
        // Compared by character id, so the mark does not depend on names.
        const bool isMaster = m.CharId == club->MasterId;
        UiKit::Place(UiKit::Label(row, "N", Plain(m.Name) + (isMaster ? "  (master)" : ""), 9.5f,
                                  m.Devuro ? UiKit::TextMain : UiKit::TextDim, TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 26, 0, 260, 26);
        // Only the master sees row buttons, and not on their own row. Because of this continue,
        // anything meant for every row has to come before it.
        if (!master || isMaster)
            continue;
        MenuParts::ActionButton(row, "Kick", "Remove", 300, 2, 80, 22, true, [id = m.CharId, name = m.Name] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<Club>().KickFromClub(id, name);
        });
        // Leadership can only be offered to a member who is online, while the Remove button next
        // to it also works for offline members.
        MenuParts::ActionButton(row, "Lead", "Make master", 386, 2, 88, 22, m.Devuro, [id = m.CharId, name = m.Name] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<Club>().HandOverClub(id, name);
        });
    }
    // As in the friends list, the content height follows the rows: 10 members give 300 in a view
    // of 220.
    list->SetSizeDelta({list->SizeDelta().x, 30.f * static_cast<float>(members.size())});

    // A master gets the notice and disband buttons where other members get "Leave club".
    if (master) {
        MenuParts::ActionButton(content, "SetNotice", "Edit notice…", 520, 210, 120, 26, true, [] {
            AskText("Club notice", "Notice for your members",
                    [](SessionContext& s, const std::string& text) { s.Get<Club>().SetClubNotice(text); });
        });
        MenuParts::ActionButton(content, "Disband", "Disband", 646, 210, 120, 26, true, [] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<Club>().DisbandClub(false);
        });
        UiKit::Place(
            UiKit::Label(content, "Hint", "Invite: tap a player, then \"Invite to club\".", 8, UiKit::TextDim).Layout(),
            TL, 520, 244, 245, 14);
    } else {
        // Without a session master is false as well, so even the club's master lands here; the
        // button is then disabled.
        MenuParts::ActionButton(content, "Leave", "Leave club", 520, 210, 120, 26, live != nullptr, [] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<Club>().LeaveClub();
        });
    }
}

} // namespace qel
