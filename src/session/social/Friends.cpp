/*
 * Keeps the friend list in step with the server and carries out buddy transmissions, the card-paid
 * move to a friend. Requests change nothing in the list themselves; only the info and state
 * messages do, while the add and remove answers merely produce a text. A transmission starts with
 * a request, is waiting once the server answers with the countdown code, and ends with another
 * result or a cancel. The waiting flag guards both a second request and a needless cancel.
 */
#include "session/social/Friends.h"
#include "base/Bounded.h"
#include "session/social/FriendsMessages.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/MapInfo.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

// The one move result that begins a wait instead of ending it; its place in the text table is left
// empty.
constexpr int32_t MoveCountdown = 13;

} // namespace

Friends::Friends(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(this, &Friends::OnFriendLure);
    table.On(this, &Friends::OnFriendAddFb);
    table.On(this, &Friends::OnFriendDelFb);
    table.On(this, &Friends::OnFriendInfo);
    table.On(this, &Friends::OnFriendState);
    table.On(this, &Friends::On2FriendFb);
}

void Friends::RequestFriends()
{
    if (_requested)
        return;
    // Remembered only when the request left, so a failed send is tried again on the next call.
    _requested = _session.Send(FriendListMsg{});
}

void Friends::AddFriend(std::string_view typed)
{
    const std::string_view name = Trim(typed);
    // Input of blanks alone is dropped without a message.
    if (name.empty())
        return;
    // Only a request that left says so.
    if (_session.Send(FriendAddMsg{.Name = std::string(name)}))
        System("Friend request sent to " + RichText::Escape(name) + ".");
}

void Friends::RemoveFriend(std::string_view name)
{
    _session.Send(FriendDelMsg{.Name = std::string(name)});
}

// Returns the first card in inventory order, or null when there is none; empty slots are skipped.
std::shared_ptr<InvItem> Friends::FriendCard() const
{
    for (const auto& item : _session.State.Inventory) {
        const ItemInfo* info = item ? item->Info() : nullptr;
        if (info && info->ItemType == CardType)
            return item;
    }
    return nullptr;
}

void Friends::RequestFriendMove(std::string_view name)
{
    if (Trim(name).empty() || !_session.Login())
        return;
    // Health counts only once the world is ready; before that, 0 does not mean fallen.
    if (_session.IsWorldReady && _session.State.HpNow <= 0) {
        System("You can't use that while fallen.");
        return;
    }
    const std::shared_ptr<InvItem> card = FriendCard();
    if (!card) {
        // Borrows the server's text for result 2, so a missing card reads the same whether it is
        // noticed here or there.
        System(FriendMoveFb(2));
        return;
    }
    const MapInfo* map = GameData::FindMap(_session.Map.Mid, _session.Map.Sid);
    // A map without data does not block the request.
    if (map && map->BlockFriendCard) {
        System("Buddy transmission isn't allowed on this map.");
        return;
    }
    // The flag is set by the countdown answer, not by sending, so it covers the time from that
    // answer on.
    if (_moveWaiting) {
        System("A buddy transmission is already in progress.");
        return;
    }
    // The card is named by its bag position, read at this moment.
    _session.Send(FriendMoveReqMsg{.Name = std::string(Trim(name)),
                                   .CardX = static_cast<int16_t>(card->X),
                                   .CardY = static_cast<int16_t>(card->Y)});
    if (_session.Menu)
        _session.Menu->Close();
}

void Friends::CancelFriendMove(std::optional<std::string_view> why)
{
    if (!_moveWaiting)
        return;
    // Cleared before the rest, so a repeated call returns early and the server gets one cancel per
    // wait. Without a reason the cancel is silent.
    _moveWaiting = false;
    MarkMove();
    _session.Send(FriendMoveCancelMsg{});
    if (why)
        System(*why);
}

std::string Friends::FriendMoveFb(int32_t result)
{
    static constexpr std::array<std::string_view, 15> Texts = {
        "Buddy transmission failed.",
        "Moving to your friend…",
        "You have no Buddy Transmission Card.",
        "Your friend can't be reached right now.",
        "You can't use it in your current state.",
        "Your PK level is too high to teleport.",
        "You can't move to that map.",
        "Your friend is on a different channel.",
        "Moving to a friend isn't possible right now.",
        "Your friend has blocked you.",
        "Your friend is offline.",
        "You can't leave a party-restricted map.",
        "You can't enter that map yet.",
        "",
        "Buddy transmission cancelled.",
    };
    // The range test must precede the lookup. 10 gives "Your friend is offline."; -1, 15 and the
    // countdown code fall through to the numbered text.
    if (result >= 0 && result < static_cast<int32_t>(Texts.size()) && result != MoveCountdown)
        return std::string(Texts[result]);
    return fmt::format("Buddy transmission refused ({}).", result);
}

void Friends::OnFriendLure(const FriendAddLureMsg& msg)
{
    const std::string& name = msg.Name;
    if (name.empty())
        return;
    // The name is copied into the callback, because the answer comes after the message is gone. It
    // is escaped for display only; the reply carries it unchanged, for a refusal too.
    _session.Ask().ShowConfirm("Friend request", RichText::Escape(name) + " wants to add you as a friend.",
                               [this, name](bool yes) { _session.Send(FriendAddAnsMsg{.Accept = yes, .Name = name}); });
}

void Friends::OnFriendAddFb(const FriendAddFbMsg& msg)
{
    switch (msg.Result) {
    case 1:
        System("Friend added.");
        break;
    case 2:
        System("They refused.");
        break;
    case 3:
        System("They're offline.");
        break;
    default:
        System("Could not add that friend.");
        break;
    }
}

void Friends::OnFriendDelFb(const FriendDelFbMsg& msg)
{
    const bool removed = msg.Result == 1;
    System(removed ? "Friend removed." : "Could not remove that friend.");
}

void Friends::OnFriendInfo(const FriendInfoMsg& msg)
{
    const std::string& name = msg.Name;
    if (name.empty())
        return;
    const int32_t state = msg.State;
    auto& friends = _session.State.Friends;
    // Dropping the old entry first avoids duplicates and moves an updated friend to the end. State
    // 0 stops there and so removes the friend; a negative state adds the entry as blocked, a
    // positive one as a normal friend.
    std::erase_if(friends, [&](const FriendEntry& entry) { return entry.Name == name; });
    if (state != 0)
        AppendBounded(friends, MaxFriends, FriendEntry{.Name = name, .Devuro = msg.Online, .Blocked = state < 0});
    _session.SocialChanged();
}

void Friends::OnFriendState(const FriendStateMsg& msg)
{
    const std::string& name = msg.Name;
    auto& friends = _session.State.Friends;
    const auto entry = std::ranges::find(friends, name, &FriendEntry::Name);
    // A state for a name not in the list is ignored; it never adds an entry.
    if (entry == friends.end())
        return;
    const bool online = msg.Online;
    // Tested before the entry is overwritten, so only the change from offline to online is
    // announced; repeats and going offline stay silent.
    if (online && !entry->Devuro)
        System(RichText::Escape(name) + " is online.");
    entry->Devuro = online;
    _session.SocialChanged();
}

void Friends::On2FriendFb(const FriendMoveFbMsg& msg)
{
    const int32_t result = msg.Result;
    if (result == MoveCountdown) {
        _moveWaiting = true;
        // Game time of the start, from which the elapsed part of the countdown can be told.
        _moveSince = Time::Game();
        System("Buddy transmission: starting in 10 seconds. Stand still, moving cancels it.");
        _session.Mark(View::FriendMove);
        return;
    }
    // Each other result ends the wait, success (1) as well as refusal, and the view is marked even
    // if no wait was running.
    _moveWaiting = false;
    MarkMove();
    System(FriendMoveFb(result));
}

void Friends::MarkMove() const
{
    _session.Mark(View::FriendMove);
}

void Friends::System(std::string_view text) const
{
    _session.Say(text);
}

} // namespace qel
