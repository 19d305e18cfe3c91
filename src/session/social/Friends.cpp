#include "session/social/Friends.h"
#include "session/social/FriendsMessages.h"
#include "session/social/Guarded.h"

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
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"
#include "ui/hud/TimedPanels.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

/// Names on the wire: code page 1252, at most 33 bytes and a NUL.
constexpr size_t NameWidth = 34;

constexpr int32_t MoveCountdown = 13;

std::string NameAt(ByteSpan msg, size_t offset)
{
    if (msg.size() <= offset)
        return {};
    return GameEncoding::DecodeToNul(msg.subspan(offset, std::min(NameWidth, msg.size() - offset)));
}

} // namespace

Friends::Friends(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(NetConstants::GctrlFriendAddLure, this, &Friends::OnFriendLure);
    table.On(NetConstants::GctrlFriendAddFb, this, &Friends::OnFriendAddFb);
    table.On(NetConstants::GctrlFriendDelFb, this, &Friends::OnFriendDelFb);
    table.On(NetConstants::GctrlFriendInfo, this, &Friends::OnFriendInfo);
    table.On(NetConstants::GctrlFriendState, this, &Friends::OnFriendState);
    table.On(NetConstants::Gctrl2FriendFb, this, &Friends::On2FriendFb);
}

void Friends::RequestFriends()
{
    if (_requested)
        return;
    _requested = SendAgent(NetConstants::GctrlFriendList, {});
}

void Friends::AddFriend(std::string_view typed)
{
    const std::string_view name = Trim(typed);
    if (name.empty())
        return;
    ByteWriter body;
    body.CStr(name, NameWidth);
    // Only a request that left says so.
    if (SendAgent(NetConstants::GctrlFriendAdd, body.Data()))
        System("Friend request sent to " + RichText::Escape(name) + ".");
}

void Friends::RemoveFriend(std::string_view name)
{
    ByteWriter body;
    body.CStr(name, NameWidth);
    SendAgent(NetConstants::GctrlFriendDel, body.Data());
}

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
    if (_session.IsWorldReady && _session.State.HpNow <= 0) {
        System("You can't use that while fallen.");
        return;
    }
    const std::shared_ptr<InvItem> card = FriendCard();
    if (!card) {
        System(FriendMoveFb(2));
        return;
    }
    const MapInfo* map = GameData::FindMap(_session.Map.Mid, _session.Map.Sid);
    if (map && map->BlockFriendCard) {
        System("Buddy transmission isn't allowed on this map.");
        return;
    }
    if (_moveWaiting) {
        System("A buddy transmission is already in progress.");
        return;
    }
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
    _moveWaiting = false;
    HideCountdown();
    SendAgent(NetConstants::Gctrl2FriendReqCancel, {});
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
    if (result >= 0 && result < static_cast<int32_t>(Texts.size()) && result != MoveCountdown)
        return std::string(Texts[result]);
    return fmt::format("Buddy transmission refused ({}).", result);
}

void Friends::OnFriendLure(ByteSpan msg)
{
    const std::string name = NameAt(msg, 8);
    GameHud* hud = _session.Hud.Get();
    if (name.empty() || !hud)
        return;
    hud->Ask().ShowConfirm("Friend request", RichText::Escape(name) + " wants to add you as a friend.",
                           Guarded(_session, [this, name](bool yes) {
                               ByteWriter body;
                               body.U8(yes ? 1 : 0).CStr(name, NameWidth);
                               SendAgent(NetConstants::GctrlFriendAddAns, body.Data());
                           }));
}

void Friends::OnFriendAddFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    switch (ByteReader(msg).I32At(8)) {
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

void Friends::OnFriendDelFb(ByteSpan msg)
{
    const bool removed = msg.size() >= 12 && ByteReader(msg).I32At(8) == 1;
    System(removed ? "Friend removed." : "Could not remove that friend.");
}

void Friends::OnFriendInfo(ByteSpan msg)
{
    if (msg.size() < 50)
        return;
    const std::string name = NameAt(msg, 16);
    if (name.empty())
        return;
    const int32_t state = ByteReader(msg).I32At(12);
    auto& friends = _session.State.Friends;
    std::erase_if(friends, [&](const FriendEntry& entry) { return entry.Name == name; });
    if (state != 0)
        friends.push_back({.Name = name, .Devuro = msg.size() > 64 && msg[64] != 0, .Blocked = state < 0});
    _session.SocialChanged();
}

void Friends::OnFriendState(ByteSpan msg)
{
    if (msg.size() < 47)
        return;
    const std::string name = NameAt(msg, 8);
    auto& friends = _session.State.Friends;
    const auto entry = std::ranges::find(friends, name, &FriendEntry::Name);
    if (entry == friends.end())
        return;
    const bool online = msg[46] != 0;
    if (online && !entry->Devuro)
        System(RichText::Escape(name) + " is online.");
    entry->Devuro = online;
    _session.SocialChanged();
}

void Friends::On2FriendFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    const int32_t result = ByteReader(msg).I32At(8);
    if (result == MoveCountdown) {
        _moveWaiting = true;
        _moveSince = Time::Game();
        System("Buddy transmission: starting in 10 seconds. Stand still, moving cancels it.");
        if (GameHud* hud = _session.Hud.Get())
            hud->Timed().ShowCountdown("Buddy Transmission", MoveWaitSeconds, Guarded(_session, [this] {
                                           CancelFriendMove("Buddy transmission cancelled.");
                                       }));
        return;
    }
    _moveWaiting = false;
    HideCountdown();
    System(FriendMoveFb(result));
}

void Friends::HideCountdown() const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->Timed().HideCountdown();
}

bool Friends::SendAgent(int32_t type, ByteSpan body) const
{
    LoginClient* login = _session.Login();
    if (!login || !login->AgentConnected())
        return false;
    login->SendAgent(PacketIO::WithHeader(type, body));
    return true;
}

void Friends::System(std::string_view text) const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->AddSystem(text);
}

} // namespace qel
