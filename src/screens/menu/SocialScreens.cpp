/*
 * Draws the party, friends and club tabs of the game menu, each from a model that its Present
 * stores before refreshing the menu if that tab is open. Friends and club share one list builder,
 * which makes the rows and lets each screen add its own buttons through a callback. Actions leave
 * as signals, and the screens change once a new model comes back. The party screen also keeps a
 * selected member, a scroll offset and two display options stored in the preferences.
 */
#include "screens/menu/SocialScreens.h"

#include "base/Geometry.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "platform/Preferences.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/hud/GameHud.h"
#include "view/kit/PcMenuIcons.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>
#include <vector>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
// Online also colours a friend's status text. Offline is for the dot alone; texts of absent people
// use UiKit::TextDim.
const Color Online = UiKit::Hex("6FD68A");
const Color Offline = UiKit::Hex("5A564E");

// A key that was never stored reads as 1, so an option counts as on until the player turns it off.
bool PrefOn(std::string_view key)
{
    return Preferences::Shared().GetInt(key, 1) != 0;
}

// Saves at once, so the choice does not depend on a later save elsewhere.
void SetPref(std::string_view key, bool on)
{
    Preferences::Shared().SetInt(key, on ? 1 : 0);
    Preferences::Shared().Save();
}

/// How a list of people lays out: the scroll list's place, and its rows, each `Width` by `Height`, one every
/// `Pitch` points down, named `Prefix` and its index, with the name from `NameX` on, `NameWidth` wide, in type of
/// `NameSize`.
struct PeopleRows {
    Rect List;
    std::string_view Prefix;
    float Pitch;
    float Width;
    float Height;
    float NameX;
    float NameWidth;
    float NameSize;
};

// The list's place; the rows' prefix, pitch, width and height; the name's x, width and type size.
constexpr PeopleRows FriendRows{{16, 40, 756, 230}, "F", 34, 736, 30, 28, 400, 10};
// A member's name ends at 26 + 260 = 286, which leaves the right of the row to the master's two
// buttons at 300 and 386. Widening the name would run it under them.
constexpr PeopleRows MemberRows{{16, 50, 490, 220}, "M", 30, 480, 26, 26, 260, 9.5f};

/// A person's row in `list`: its panel, the online dot at its middle and the shown name, dimmed while offline.
RectTransform& PersonRow(RectTransform& list, const PeopleRows& rows, size_t index, std::string shown, bool online)
{
    RectTransform& row =
        UiKit::Panel(list, fmt::format("{}{}", rows.Prefix, index), 4, UiKit::SlotFill, UiKit::GoldLineFaint);
    UiKit::Place(row, TL, 0, rows.Pitch * static_cast<float>(index), rows.Width, rows.Height);
    // Placed by its centre, so half the row's height puts the dot in the middle for both kinds of
    // list: 15 for friends, 13 for club members.
    UiKit::PlaceCenter(UiKit::Image(row, "Dot", UiKit::Circle(), online ? Online : Offline).Layout(), TL, 14,
                       rows.Height / 2, 7, 7);
    UiKit::Place(UiKit::Label(row, "N", std::move(shown), rows.NameSize, online ? UiKit::TextMain : UiKit::TextDim,
                              TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, rows.NameX, 0, rows.NameWidth, rows.Height);
    return row;
}

/// The scroll list of `people` in `content`, a row each; `more` adds what a row holds beside the dot and the name.
template <class Person, class More>
void PeopleList(RectTransform& content, const PeopleRows& rows, const std::vector<Person>& people, const More& more)
{
    // Works for any person type with Shown and Online. `more` is called during this loop and gets
    // the row just made, so it may capture the caller's locals by reference, but the callbacks it
    // binds to buttons may not.
    RectTransform* list = nullptr;
    UiKit::MakeScroll(content, rows.List.X, rows.List.Y, rows.List.Width, rows.List.Height, &list);
    for (size_t i = 0; i < people.size(); ++i)
        more(PersonRow(*list, rows, i, people[i].Shown, people[i].Online), people[i]);
    // The content height follows the number of rows: six friends make 204 and fit the view of 230,
    // seven make 238 and scroll. An empty list has height 0.
    list->SetSizeDelta({list->SizeDelta().x, rows.Pitch * static_cast<float>(people.size())});
}

} // namespace

// ---- Party

void PartyScreen::Reshow()
{
    // The party screen lives under the Social tab; Present tests for the same one.
    _menu.Show(GameMenu::Tab::Social);
}

void PartyScreen::Present(PartyMenuModel model)
{
    // _selected is left as it is, even if that member is gone from the new model; Build checks it
    // before use.
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Social)
        _menu.Refresh();
}

// A square with its label. `set` is a plain function pointer, so the lambdas passed in cannot
// capture anything and get the screen as an argument.
void PartyScreen::CheckBox(RectTransform& content, std::string_view name, std::string_view text, float x, bool on,
                           void (*set)(PartyScreen&, bool))
{
    RectTransform& box = UiKit::Panel(content, std::string(name), 3, on ? UiKit::Gold : UiKit::SlotFill,
                                      on ? UiKit::GoldLine : UiKit::GoldLineFaint);
    UiKit::Place(box, TL, x, 8, 16, 16);
    // The tap asks for the opposite of the state drawn, and that state is fixed in the callback.
    // The box therefore has to be drawn anew before a second tap can switch it back.
    UiKit::Clickable(box, [this, set, on] { set(*this, !on); });
    UiKit::Place(UiKit::Label(content, fmt::format("{}L", name), std::string(text), 10, UiKit::TextMain).Layout(), TL,
                 x + 20, 6, 70, 22);
}

// The options row is drawn in every case. Then come the member list and its buttons if there is a
// party, and the leader's buttons if the player leads it.
void PartyScreen::Build(RectTransform& content)
{
    const bool leader = _model.Leader;
    UiKit::Place(UiKit::Label(content, "ItemL", "Item", 10, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL,
                 12, 6, 40, 24);
    UiKit::Place(UiKit::Label(content, "GoldL", "Gold", 10, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL,
                 172, 6, 42, 24);
    // Everyone sees the two loot rules, but only the leader can tap them.
    MenuParts::ActionButton(content, "ItemOpt", _model.ItemRule, 52, 6, 110, 24, leader, [this] { ItemRuleTapped(); });
    MenuParts::ActionButton(content, "GoldOpt", _model.GoldRule, 214, 6, 120, 24, leader, [this] { GoldRuleTapped(); });
    // "Buff" and "Member" are the player's own display options: they are stored locally and the
    // tab is shown again at once, with no signal to the presenter.
    CheckBox(content, "Buff", "Buff", 360, PrefOn(BuffKey), [](PartyScreen& screen, bool on) {
        SetPref(BuffKey, on);
        screen.Reshow();
    });
    CheckBox(content, "Member", "Member", 460, PrefOn(MemberKey), [](PartyScreen& screen, bool on) {
        SetPref(MemberKey, on);
        screen.Reshow();
    });
    // This one belongs to the party, so the tap only raises a signal and the box changes with the
    // next model. For anyone but the leader it does nothing, and leadership is read at the time of
    // the tap.
    CheckBox(content, "Priv", "Private", 570, _model.Private, [](PartyScreen& screen, bool on) {
        if (screen._model.Leader)
            screen.PrivateTapped(on);
    });

    if (!_model.InParty) {
        UiKit::Place(
            UiKit::Label(content, "PartyNone", "No party is joined. Tap a player to invite.", 10, UiKit::TextDim)
                .Layout(),
            TL, 16, 80, 500, 20);
        return;
    }

    using Member = PartyMenuModel::Member;
    const std::vector<Member>& members = _model.Members;
    // Falls back to the first member when nobody was selected yet or the selected one has left.
    // This relies on InParty coming with at least one member, as front() needs a list that is not
    // empty.
    if (std::ranges::none_of(members, [&](const Member& m) { return m.GaeaId == _selected; }))
        _selected = members.front().GaeaId;

    const bool buff = PrefOn(BuffKey);
    const bool detail = PrefOn(MemberKey);
    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 12, 38, 756, 228, &list);
    for (size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        const bool picked = m.GaeaId == _selected;
        RectTransform& row = UiKit::Panel(*list, fmt::format("P{}", i), 4, picked ? UiKit::TanFill : UiKit::SlotFill,
                                          picked ? UiKit::TanLine : UiKit::GoldLineFaint);
        // Rows are 48 high with a gap of 4.
        UiKit::Place(row, TL, 0, 52.f * static_cast<float>(i), 740, 48);
        // The leader gets a star, the others their position in the list counted from 0. With the
        // leader first, the rest read 1, 2, 3 and so on.
        if (m.Leader)
            UiKit::Place(UiKit::Label(row, "Crown", "★", 14, UiKit::Gold, TextAnchor::MiddleCenter, true).Layout(), TL,
                         4, 4, 22, 18);
        else
            UiKit::Place(UiKit::Label(row, "Num", std::to_string(i), 11, UiKit::TextDim, TextAnchor::MiddleCenter, true)
                             .Layout(),
                         TL, 4, 14, 22, 20);
        RectTransform& face = UiKit::Panel(row, "Face", 4, UiKit::SlotFill, UiKit::GoldLineFaint);
        UiKit::Place(face, TL, 30, 4, 40, 40);
        // A negative index means that no class is known for the picture, and the framed box stays
        // empty. Index 3 looks up "Class3".
        if (m.ClassIndex >= 0)
            if (SpritePtr icon = PcMenuIcons::Get(fmt::format("Class{}", m.ClassIndex))) {
                ImageWidget& image = UiKit::Image(face, "I", icon, Color::White);
                image.SetPreserveAspect(true);
                UiKit::Fill(image.Layout(), 2);
            }
        // The bar is 4 high at y 40, so it covers the bottom edge of the face box, which also ends
        // at 44.
        if (buff) {
            const UiKit::Bar bar =
                UiKit::MakeBar(row, "HP", {.Fill = {0.35f, 0.85f, 0.35f, 1}, .Back = {0.1f, 0.1f, 0.1f, 0.8f}});
            UiKit::Place(*bar.Root, TL, 30, 40, 40, 4);
            bar.Set(m.Hp);
        }
        // With details on, the name moves right to x 160 to make room for the level at 80, and the
        // map goes on a second line. Otherwise the name stands alone, centred in the row.
        if (detail) {
            UiKit::Place(UiKit::Label(row, "Lv", m.Level, 11, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(),
                         TL, 80, 4, 70, 18);
            UiKit::Place(
                UiKit::Label(row, "Name", m.Name, 12, GameHud::PartyName, TextAnchor::MiddleLeft, true).Layout(), TL,
                160, 4, 280, 18);
            if (!m.Coord.empty())
                UiKit::Place(UiKit::Label(row, "Pos", m.Coord, 10, UiKit::TextDim, TextAnchor::MiddleRight).Layout(),
                             TL, 560, 4, 160, 18);
            if (!m.Map.empty())
                UiKit::Place(UiKit::Label(row, "Map", m.Map, 10, UiKit::TextDim).Layout(), TL, 80, 24, 500, 16);
        } else {
            UiKit::Place(
                UiKit::Label(row, "Name", m.Name, 12, GameHud::PartyName, TextAnchor::MiddleLeft, true).Layout(), TL,
                80, 12, 400, 22);
        }
        UiKit::Clickable(row, [this, id = m.GaeaId] {
            _selected = id;
            Reshow();
        });
    }
    // The offset survives the rebuild through _scrollY. The height never falls below the view's
    // 228: four members need 208 and get 228, five need 260 and scroll.
    _scrollY = MenuParts::KeepOffset(view, *list, std::max(52.f * static_cast<float>(members.size()), 228.f), _scrollY,
                                     [this](float at) { _scrollY = at; });

    const auto found = std::ranges::find(members, _selected, &Member::GaeaId);
    const Member* pick = found != members.end() ? &*found : nullptr;
    // Kick and Delegate are only for someone else, so they stay off while the player's own row is
    // selected. Info needs just a selected member.
    const bool other = pick && !pick->Self;
    const uint32_t pickId = pick ? pick->GaeaId : 0;
    MenuParts::ActionButton(content, "Info", "Info", 470, 276, 90, 28, pick != nullptr,
                            [this, pickId] { InfoTapped(pickId); });
    MenuParts::ActionButton(content, "Leave", "Leave", 568, 276, 90, 28, true, [this] { LeaveTapped(); });
    // Everything below is for the leader alone.
    if (!leader)
        return;
    MenuParts::ActionButton(content, "Disband", "Disband", 12, 276, 100, 28, true, [this] { DisbandTapped(); });
    MenuParts::ActionButton(content, "Kick", "Kick", 120, 276, 80, 28, other, [this, pickId] { KickTapped(pickId); });
    MenuParts::ActionButton(content, "Delegate", "Delegate", 208, 276, 100, 28, other,
                            [this, pickId] { DelegateTapped(pickId); });
}

// ---- Friends

void FriendsScreen::Present(FriendsMenuModel model)
{
    // Nothing else needs resetting: this screen keeps no selection or offset between models.
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Friends)
        _menu.Refresh();
}

void FriendsScreen::Build(RectTransform& content)
{
    const bool live = _model.Live;
    UiKit::Place(
        UiKit::Label(content, "FriendsT", _model.Title, 12, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL,
        20, 12, 400, 20);
    UiKit::Place(UiKit::Label(content, "Hint", "Tap a name to whisper · Move uses a Buddy Transmission Card", 8.5f,
                              UiKit::TextDim, TextAnchor::MiddleRight)
                     .Layout(),
                 TL, 400, 12, 360, 20);

    const auto& shown = _model.Friends;
    // Adds to each row the status text, a tap area for whispering and the "Move" button. `live` is
    // copied into the callback and holds for this drawing only; a new model brings a new Build.
    PeopleList(content, FriendRows, shown, [this, live](RectTransform& row, const FriendsMenuModel::Friend& f) {
        UiKit::Place(UiKit::Label(row, "S", f.Online ? "Devuro" : "Offline", 8.5f, f.Online ? Online : UiKit::TextDim,
                                  TextAnchor::MiddleRight)
                         .Layout(),
                     TL, 440, 0, 80, 30);
        // A bare area over the dot and the name takes the whisper tap. It stops at 430, before the
        // status at 440 and the button at 638, so a tap on "Move" does not start a whisper.
        RectTransform& whisper = UiKit::Place(UiKit::Rect("Whisper", row), TL, 0, 0, 430, 30);
        UiKit::Clickable(whisper, [this, name = f.Name] {
            // The chat input sits on the HUD, under the menu: close first, or it opens out of sight.
            _menu.Close();
            WhisperTapped(name);
        });
        // Moving needs both a live model and a friend who is online, whereas whispering is offered
        // on every row.
        MenuParts::ActionButton(row, "Move", "Move", 638, 3, 90, 24, live && f.Online,
                                [this, name = f.Name] { MoveTapped(name); });
    });
    if (shown.empty())
        UiKit::Place(UiKit::Label(content, "FriendsNone", "No friends yet. Add one below.", 10, UiKit::TextDim,
                                  TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, 16, 120, 760, 20);
    MenuParts::ActionButton(content, "AddFriend", "Add friend…", 20, 278, 160, 30, live, [this] { AddTapped(); });
    // Unlike "Add friend…", this button appears only when there is someone to remove.
    if (!shown.empty())
        MenuParts::ActionButton(content, "DelFriend", "Remove…", 190, 278, 120, 30, live, [this] { RemoveTapped(); });
}

// ---- Club

void ClubScreen::Present(ClubMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Club)
        _menu.Refresh();
}

// Shows a notice for players without a club; otherwise the club's name, notice and members, with
// the controls the player's rank allows.
void ClubScreen::Build(RectTransform& content)
{
    if (!_model.InClub) {
        MenuParts::BuildEmpty(
            content, "Club",
            "You're not in a club. A club master can invite you, or found one at the club NPC with a full party.");
        return;
    }
    // Being master counts only while the model is live. Otherwise a master gets the plain member's
    // view, with no buttons on the rows.
    const bool master = _model.Live && _model.Master;
    UiKit::Place(
        UiKit::Label(content, "Name", _model.Name, 13, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
            .Layout(),
        TL, 20, 10, 400, 20);
    UiKit::Place(UiKit::Label(content, "Meta", _model.Meta, 8.5f, UiKit::TextDim).Layout(), TL, 20, 30, 480, 14);
    UiKit::Place(UiKit::Label(content, "NoticeT", "Notice", 10, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(),
                 TL, 520, 30, 200, 16);
    TextLabel& notice =
        UiKit::Label(content, "Notice", _model.Notice, 8.5f, UiKit::Hex("C9C0AE"), TextAnchor::UpperLeft);
    notice.SetWrap(true);
    // The notice wraps within 150 and ends at y 200, just above the buttons at 210.
    UiKit::Place(notice.Layout(), TL, 520, 50, 245, 150);

    PeopleList(content, MemberRows, _model.Members, [this, master](RectTransform& row, const ClubMenuModel::Member& m) {
        // The row of a master gets no buttons, so a master cannot remove or promote themselves
        // here.
        if (!master || m.Master)
            return;
        // Removing works on absent members too, while "Make master" needs the member online. Both
        // signals carry the name beside the id, copied because the member belongs to the model.
        MenuParts::ActionButton(row, "Kick", "Remove", 300, 2, 80, 22, true,
                                [this, id = m.CharId, name = m.Name] { KickTapped(id, name); });
        MenuParts::ActionButton(row, "Lead", "Make master", 386, 2, 88, 22, m.Online,
                                [this, id = m.CharId, name = m.Name] { LeadTapped(id, name); });
    });

    if (master) {
        MenuParts::ActionButton(content, "SetNotice", "Edit notice…", 520, 210, 120, 26, true,
                                [this] { NoticeTapped(); });
        MenuParts::ActionButton(content, "Disband", "Disband", 646, 210, 120, 26, true, [this] { DisbandTapped(); });
        UiKit::Place(
            UiKit::Label(content, "Hint", "Invite: tap a player, then \"Invite to club\".", 8, UiKit::TextDim).Layout(),
            TL, 520, 244, 245, 14);
    } else {
        // Reached by plain members, and by a master while the model is not live; in that case the
        // button is off, so a master cannot leave by it.
        MenuParts::ActionButton(content, "Leave", "Leave club", 520, 210, 120, 26, _model.Live,
                                [this] { LeaveTapped(); });
    }
}

} // namespace qel
