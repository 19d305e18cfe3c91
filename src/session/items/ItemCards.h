#pragma once

#include "model/Bag.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

class SessionContext;
struct InvItem;
struct ItemInfo;

/// Using a card from the bag: which request goes out, and whether the player is asked first, chooses an option,
/// types a name or picks a target item. The answers come back as result messages (ItemCardResults).
class ItemCards {
public:
    using Choice = std::pair<std::string, int32_t>;

    enum class Mode : int32_t { SendAtOnce = 0, Confirm = 1, Name = 2, Choose = 3, Target = 4 };

    /// One row of the card table.
    struct CardAction {
        int32_t Msg = 0;
        Mode How = Mode::SendAtOnce;
        /// Confirm: the question; Name: the prompt's title; Choose: the list's title; Target: the verb of
        /// "Choose the item to ...".
        std::string Prompt;
        /// Choose only: the options, worked out each time the card is used.
        std::vector<Choice> (*Choices)(const ItemCards&) = nullptr;
        /// The request carries only the chosen value.
        bool SchoolOnly = false;
    };

    /// Said, and nothing sent, when an item that a prompt or the pending card remembered has left its cell.
    static constexpr std::string_view MovedText = "That item is no longer where it was.";
    /// A name card's name field.
    static constexpr size_t NameField = 32;

    explicit ItemCards(SessionContext& session);

    /// The card table, by item kind.
    static const std::map<uint32_t, CardAction>& Cards();
    static const std::vector<Choice>& HairColorChoices();
    static const std::vector<Choice>& SchoolChoices();
    static bool IsToolCard(const ItemInfo* info);
    static bool IsCard(const ItemInfo* info);
    /// The same class of the other gender; an index above 15 stays.
    static int32_t OppositeGenderClassIndex(int32_t classIndex);

    /// Runs the card; false when the item is no card and is used as an ordinary item.
    bool UseCard(const std::shared_ptr<InvItem>& card);
    /// Builds and sends a card's request; `value` -1 for none.
    void SendCard(const CardAction& row, const InvItem& card, const std::optional<std::string>& name, int32_t value);

    /// Makes the card wait for a target item, which the inventory screen then offers to pick.
    void HoldCard(const std::shared_ptr<InvItem>& card, int32_t request, std::string verb);
    void ApplyCard(const std::shared_ptr<InvItem>& target);
    void CancelCard();
    /// The card waiting for a target; null when none.
    const std::shared_ptr<InvItem>& PendingCard() const { return _pendingCard; }

    std::vector<Choice> LookChoices(bool hair) const;
    void BeginGenderChange(const std::shared_ptr<InvItem>& card);
    bool UseScaleCard(const std::shared_ptr<InvItem>& card);
    /// Says that the Q box must be unlocked before its card works.
    void QBoxLockedNotice() const;
    /// The text that forbids a recall at the character's PK level, or none.
    std::optional<std::string> PkRecallBlocked() const;

private:
    /// A Yes/No prompt over a remembered card: on Yes the card is looked up again and `then` runs with it.
    void ConfirmThen(const InvItem& card, std::string title, std::string body,
                     std::function<void(const std::shared_ptr<InvItem>&)> then);
    /// The card's request, after the card has been found again at its cell.
    void SendRefound(Bag::Cell cell, uint32_t id, uint32_t kind, const std::optional<std::string>& name, int32_t value);
    void ApplyRefound(const std::shared_ptr<InvItem>& card, const std::shared_ptr<InvItem>& target, int32_t request);

    SessionContext& _session;
    std::shared_ptr<InvItem> _pendingCard;
    int32_t _pendingCardMsg = 0;
    std::string _pendingCardVerb;
};

} // namespace qel
