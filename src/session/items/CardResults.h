#pragma once

#include "base/Bytes.h"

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
    /// reason for the code (or "code N"). Nothing for a message too short for the code, or without a HUD.
    static void CardResultLine(const SessionContext& session, ByteSpan message, int64_t codeOffset, int32_t ok,
                               std::string_view success, std::span<const std::string_view> reasons);

    /// The answer to a recall or a teleport, by card or at an NPC.
    void OnRecallFb(ByteSpan message);
    /// Opens the locker from afar: no keeper, every page asked for again, the menu on its Locker tab.
    void OpenRemoteLocker();

private:
    void OnLookChangeFb(ByteSpan message, bool hair);
    void OnRenameFb(ByteSpan message);
    void OnResetFb(ByteSpan message);
    void OnGenderFb(ByteSpan message);
    void OnInvenLineFb(ByteSpan message);
    void OnStorageOpenFb(ByteSpan message);

    SessionContext& _session;
};

} // namespace qel
