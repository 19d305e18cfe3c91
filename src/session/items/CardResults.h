#pragma once

#include "base/Bytes.h"
#include "session/items/CardResultMessages.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qel {

class SessionContext;

/// The server's answers to the cards: state changes (looks, name, bag rows, stat points, the remote locker) and
/// one result line each.
class CardResults {
public:
    /// The texts of a recall's refusal codes 0..7; 0 is not shown.
    static const std::array<std::string_view, 8> RecallFbText;

    explicit CardResults(SessionContext& session);

    /// The result line of a card or tool answer: the success text for `ok`, else "Couldn't do that: " and the
    /// reason for the code (or "code N"). Nothing without a code (the message was too short for it) or a HUD.
    static void CardResultLine(const SessionContext& session, std::optional<int32_t> code, int32_t ok,
                               std::string_view success, std::span<const std::string_view> reasons);

    /// Opens the locker from afar: no keeper, every page asked for again, the menu on its Locker tab.
    void OpenRemoteLocker();

private:
    /// A card answer that is only its result line.
    template <int32_t Type>
    void OnLine(const CardCodeMsg<Type>& msg)
    {
        Line(Type, msg.Code);
    }
    void Line(int32_t type, std::optional<int32_t> code) const;
    /// The answer to a recall or a teleport, by card or at an NPC.
    template <int32_t Type>
    void OnRecallFb(const MoveFbMsg<Type>& msg)
    {
        MoveFb(Type, msg.Code, msg.Mid, msg.Sid, msg.Pos);
    }
    void MoveFb(int32_t type, int32_t code, uint16_t mid, uint16_t sid, Vec3 pos);
    template <int32_t Type>
    void OnLookChangeFb(const LookFbMsg<Type>& msg)
    {
        LookChange(msg.Code, msg.Index, Type == NetConstants::GctrlInvenHairChangeFb);
    }
    void LookChange(int32_t code, uint32_t index, bool hair);
    void OnRenameFb(const RenameFbMsg& msg);
    void OnResetFb(const ResetSkstFbMsg& msg);
    void OnGenderFb(const GenderChangeFbMsg& msg);
    void OnInvenLineFb(const InvenLineFbMsg& msg);
    void OnStorageOpenFb(const StorageOpenFbMsg& msg);

    SessionContext& _session;
};

} // namespace qel
