#pragma once

#include "base/Bytes.h"
#include "base/Handle.h"
#include "session/social/FriendsMessages.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

class SessionContext;
struct InvItem;

/// The player's friend list from the server's friend messages, friend requests both ways, removals, and the
/// buddy transmission: a move to a friend's side that takes a transmission card and ten seconds of standing
/// still. Changes raise SessionContext::SocialChanged.
class Friends : public Tracked {
public:
    /// The buddy transmission card's item type.
    static constexpr uint32_t CardType = 28;
    /// How long the server makes the player stand still, in seconds.
    static constexpr float MoveWaitSeconds = 10;
    /// Friends and blocked names that the list keeps; a server that sends more adds no more.
    static constexpr size_t MaxFriends = 200;

    explicit Friends(SessionContext& session);

    /// Asks for the friend list, once a session.
    void RequestFriends();
    void AddFriend(std::string_view name);
    void RemoveFriend(std::string_view name);
    void RequestFriendMove(std::string_view name);
    /// Cancels a waiting buddy transmission, telling `why` when given.
    void CancelFriendMove(std::optional<std::string_view> why);
    /// The first transmission card in the bag; none without one.
    std::shared_ptr<InvItem> FriendCard() const;
    bool FriendMoveWaiting() const { return _moveWaiting; }
    /// Scaled game time when the countdown began.
    float FriendMoveSince() const { return _moveSince; }

    /// The text of a buddy transmission result.
    static std::string FriendMoveFb(int32_t result);

private:
    void OnFriendLure(const FriendAddLureMsg& msg);
    void OnFriendAddFb(const FriendAddFbMsg& msg);
    void OnFriendDelFb(const FriendDelFbMsg& msg);
    void OnFriendInfo(const FriendInfoMsg& msg);
    void OnFriendState(const FriendStateMsg& msg);
    void On2FriendFb(const FriendMoveFbMsg& msg);

    /// The countdown box follows the waiting transmission.
    void MarkMove() const;
    void System(std::string_view text) const;

    SessionContext& _session;
    bool _requested = false;
    bool _moveWaiting = false;
    float _moveSince = 0;
};

} // namespace qel
