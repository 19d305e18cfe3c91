/*
 * Turns the server's card answers into state changes and chat lines. The constructor subscribes
 * every handler; answers that need nothing but text share one template, which looks up its wording
 * in a table by message type. The other handlers first update session state, looks, the locker or
 * the map, then speak for themselves or through the shared line builder. Success codes differ
 * between messages, so a code has meaning only together with its type.
 */
#include "session/items/CardResults.h"

#include "base/Log.h"
#include "base/RichText.h"
#include "model/MenuTab.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/CharacterJoin.h"
#include "session/core/MapTravel.h"
#include "session/items/Lockers.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>
#include <vector>

namespace qel {
namespace {

namespace N = NetConstants;
using Reasons = std::vector<std::string_view>;

/// A result decoded by the one line: its success code and texts.
struct LineResult {
    int32_t Type;
    // The one code that counts as success for this message; it is not the same number in every
    // row.
    int32_t Ok;
    std::string_view Success;
    // Refusal texts indexed directly by code, so the position of an entry matters and blanks hold
    // a place.
    Reasons Why;
};

// In each row the success code is either a blank entry in the reasons or one past their end. The
// bag sort succeeds with 2, which is blank in its list; the reroll succeeds with 7 and lists
// reasons 0 to 6. A new row also needs its type in LineTypes, or no handler is registered for it.
const std::vector<LineResult>& LineResults()
{
    static const std::vector<LineResult> results = {
        {N::GctrlInvenDisguiseFb,
         1,
         "Costume applied.",
         {"failed", "", "that isn't a costume", "doesn't fit that item", "wrong kind of item",
          "it already has a costume"}},
        {N::GctrlInvenCleanserFb, 1, "Cleaned.", {"failed", "", "that isn't a cleanser", "nothing to clean"}},
        {N::GctrlInvenCharCardFb, 1, "A character slot was added.", {"failed"}},
        {N::GctrlInvenDisjunctionFb,
         1,
         "The costume came off.",
         {"failed", "", "your bag is full", "nothing to split off"}},
        {N::GctrlInvenConsumeFoodFb,
         1,
         "Ate it.",
         {"failed", "", "no free food slot", "not here", "still cooling down", "no food data"}},
        {N::GctrlInvenUnlockFoodFb, 1, "A food slot was unlocked.", {"failed", "", "already unlocked"}},
        {N::GctrlInvenRandomOptionChangeFb,
         7,
         "Option rerolled.",
         {"invalid card", "invalid item", "it isn't equipment", "wrong kind of item", "it has no such option",
          "already set", "option not free"}},
        {N::GctrlInvenNonDropCardFb,
         4,
         "The item can no longer drop.",
         {"invalid card", "invalid item", "it isn't equipment", "already non-drop"}},
        {N::GctrlInvenWrapFb,
         5,
         "Wrapped.",
         {"failed", "that can't be wrapped", "remove its costume first", "invalid wrapper", "that isn't a wrapper"}},
        {N::GctrlInvenUnwrapFb, 2, "Unwrapped.", {"failed", "nothing to unwrap"}},
        {N::GctrlInvenChangeSchoolFb,
         7,
         "You changed school. Relog to see it everywhere.",
         {"failed", "no card", "no school chosen", "finish your school quests first", "leave your club first",
          "your level is too high", "that's already your school"}},
        {N::GctrlInvenItemSortFb,
         2,
         "Bag sorted.",
         {"failed", "wait a moment before sorting again", "", "sorting is off on this server"}},
        {N::GctrlInvenSetOptionInsertFb,
         6,
         "Set option added.",
         {"failed", "invalid item", "invalid card", "it isn't equipment", "it has no set option",
          "it already has one"}},
        {N::GctrlInvenSetOptionRerollFb,
         5,
         "Set option rerolled.",
         {"failed", "invalid item", "invalid card", "it isn't equipment", "it has no set option"}},
    };
    return results;
}

/// The reason of a code in a list, or "code N".
std::string Reason(std::span<const std::string_view> reasons, int32_t code)
{
    // The sign is tested before the cast, since a negative code would turn into a huge index. With
    // two reasons, code 1 gives the second text and code 2 gives "code 2".
    if (code >= 0 && static_cast<size_t>(code) < reasons.size())
        return std::string(reasons[static_cast<size_t>(code)]);
    return fmt::format("code {}", code);
}

/// The types of LineResults, in its order.
using LineTypes =
    std::integer_sequence<int32_t, N::GctrlInvenDisguiseFb, N::GctrlInvenCleanserFb, N::GctrlInvenCharCardFb,
                          N::GctrlInvenDisjunctionFb, N::GctrlInvenConsumeFoodFb, N::GctrlInvenUnlockFoodFb,
                          N::GctrlInvenRandomOptionChangeFb, N::GctrlInvenNonDropCardFb, N::GctrlInvenWrapFb,
                          N::GctrlInvenUnwrapFb, N::GctrlInvenChangeSchoolFb, N::GctrlInvenItemSortFb,
                          N::GctrlInvenSetOptionInsertFb, N::GctrlInvenSetOptionRerollFb>;

} // namespace

// Indexed by the server's code as it stands. The blank at 0 keeps the refusals aligned with their
// numbers, because 0 is the successful move.
const std::array<std::string_view, 8> CardResults::RecallFbText = {"",
                                                                   "The move failed.",
                                                                   "You don't have the item needed.",
                                                                   "You can't move right now.",
                                                                   "No previous position is saved.",
                                                                   "Your PK level is too low.",
                                                                   "You don't meet that map's entry requirements.",
                                                                   "That area can't be entered."};

CardResults::CardResults(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    // Unpacks the type list at compile time and registers one OnLine instance per type. The
    // message type is a template argument, so a plain loop over the table could not do this.
    [&]<int32_t... Types>(std::integer_sequence<int32_t, Types...>) {
        (table.On(this, &CardResults::OnLine<Types>), ...);
    }(LineTypes{});
    table.On(this, &CardResults::OnInvenLineFb);
    table.On(this, &CardResults::OnStorageOpenFb);
    table.On(this, &CardResults::OnResetFb);
    // Hair and face answers have the same layout; the template argument is what later tells
    // LookChange which of the two was changed.
    table.On(this, &CardResults::OnLookChangeFb<N::GctrlInvenHairChangeFb>);
    table.On(this, &CardResults::OnLookChangeFb<N::GctrlInvenFaceChangeFb>);
    table.On(this, &CardResults::OnRenameFb);
    table.On(this, &CardResults::OnGenderFb);
    table.On(this, &CardResults::OnRecallFb<N::GctrlReqTeleportFb>);
    // The recall card's answer; a recall asked for at an NPC is answered the same way.
    table.On(this, &CardResults::OnRecallFb<N::GctrlReqRecallFb>);
}

void CardResults::Line(int32_t type, std::optional<int32_t> code) const
{
    const auto& results = LineResults();
    // A type without a row is passed over silently, so a type added to LineTypes alone would
    // produce no text.
    const auto result = std::ranges::find(results, type, &LineResult::Type);
    if (result != results.end())
        CardResultLine(_session, code, result->Ok, result->Success, result->Why);
}

void CardResults::CardResultLine(const SessionContext& session, std::optional<int32_t> found, int32_t ok,
                                 std::string_view success, std::span<const std::string_view> reasons)
{
    if (!found)
        return;
    const int32_t code = *found;
    // Success is tested first, so the blank that holds the success code's place in a reason list
    // is not printed.
    if (code == ok)
        session.Say(success);
    else
        session.Say("Couldn't do that: " + Reason(reasons, code) + ".");
}

void CardResults::OnInvenLineFb(const InvenLineFbMsg& msg)
{
    // The row count and the result code are read independently. A 12-byte message can bring new
    // rows but is too short for the four-byte code at 10, so the bag is updated even when no line
    // follows.
    if (msg.Lines) {
        _session.State.InvenLines = *msg.Lines;
        // The bag's open rows.
        _session.Mark(View::MenuBag);
    }
    static const Reasons why = {"failed", "", "your bag is already at its largest"};
    CardResultLine(_session, msg.Code, 1, "Your bag gained a row.", why);
}

void CardResults::OnStorageOpenFb(const StorageOpenFbMsg& msg)
{
    if (msg.Code == 1) {
        OpenRemoteLocker();
        return;
    }
    static const Reasons why = {"failed"};
    // No code means success here: only code 1 opens, and it never reaches the line.
    CardResultLine(_session, msg.Code, 1, "", why);
}

// The keeper is forgotten and the flags are set before the pages are requested and the menu opens,
// so both start from the remote, non-club state. Dropping the cached pages keeps contents from an
// earlier visit from being shown as current.
void CardResults::OpenRemoteLocker()
{
    Lockers& locker = _session.Get<Lockers>();
    locker.ForgetKeeper();
    locker.LockerIsClub = false;
    locker.LockerRemote = true;
    // Every page counts as not loaded until the server sends it again.
    for (auto& page : _session.State.Storage)
        page.reset();
    locker.RequestAllLockerChannels(0);
    // The menu may be absent; the pages are still requested and the line is still said.
    if (_session.Menu)
        _session.Menu->Open(MenuTab::Locker);
    _session.Say("Remote locker opened.");
}

// Shared end of the recall and teleport answers. Each answer is noted with its code and target
// before it is acted on, refusals included.
void CardResults::MoveFb(int32_t type, int32_t code, uint16_t mid, uint16_t sid, Vec3 pos)
{
    _session.Notes.Write(type, "[LIVE] RECALL_FB fb={} map={}/{} pos=({}, {}, {})", code, mid, sid, pos.x, pos.y,
                         pos.z);
    // Here 0 is success, unlike the look, rename and gender cards, where 1 is. Code 5 prints the
    // PK text, and code 9 falls past the table and prints "The move was refused (9)."
    if (code == 0)
        _session.Get<MapTravel>().MoveToMap({.Mid = mid, .Sid = sid, .Pos = pos});
    else if (code >= 1 && code <= 7)
        _session.Say(RecallFbText[static_cast<size_t>(code)]);
    else
        _session.Say(fmt::format("The move was refused ({0}).", code));
}

// The new style is applied only on code 1; on other codes the index is ignored and the current
// look stays.
void CardResults::LookChange(int32_t code, uint32_t styleIndex, bool hair)
{
    if (code == 1) {
        const auto index = static_cast<int32_t>(styleIndex);
        if (hair)
            _session.Get<CharacterJoin>().SetHair(index);
        else
            _session.Get<CharacterJoin>().SetFace(index);
        _session.EquipDirty = true;
        _session.Say(hair ? "New hairstyle!" : "New face!");
        return;
    }
    _session.Say(std::string("Couldn't change your look") + (code == 4   ? ": wrong class for that card."
                                                             : code == 5 ? ": still cooling down."
                                                                         : "."));
}

void CardResults::OnRenameFb(const RenameFbMsg& msg)
{
    const int32_t code = msg.Code;
    // Two codes count as success, which is why entries 1 and 5 in the reasons below are blank.
    if (code == 1 || code == 5) {
        // The name comes from the server as the player typed it.
        _session.Say("You are now " + RichText::Escape(msg.Name) + ".");
        return;
    }
    static const Reasons why = {"failed",
                                "",
                                "you don't have the card",
                                "that isn't a rename card",
                                "the name is too long or too short",
                                "",
                                "that name is taken",
                                "that name isn't allowed",
                                "invalid letters",
                                "invalid letters",
                                "close your shop first",
                                "close your shop first"};
    _session.Say("Couldn't rename: " + Reason(why, code) + ".");
}

void CardResults::OnResetFb(const ResetSkstFbMsg& msg)
{
    const int32_t code = msg.Code;
    // Codes 1 and 4 both carry the new point total. On any other code the points in the message
    // are not stored.
    if (code == 1 || code == 4) {
        _session.State.StatPoints = msg.StatPoints;
        _session.Say("Skills and stats were reset. Spend your points from the Character and Skills tabs.");
        // Both tabs show data touched by the reset, so both are marked before the menu is
        // refreshed.
        _session.Mark(View::MenuStats);
        _session.Mark(View::MenuSkills);
        _session.RefreshMenu();
    } else {
        _session.Say(code == 3 ? "Make room in your bag first." : "Couldn't reset.");
    }
}

void CardResults::OnGenderFb(const GenderChangeFbMsg& msg)
{
    const int32_t code = msg.Code;
    if (code != 1) {
        static const Reasons why = {
            "failed", "", "you don't have the card", "that isn't a gender card", "wrong class", "invalid face or hair"};
        _session.Say("Couldn't change gender: " + Reason(why, code) + ".");
        return;
    }
    // The server sends the complete new look, so face, hair and hair colour are replaced together
    // and not only the part that differs.
    CharacterJoin& join = _session.Get<CharacterJoin>();
    join.SetFace(msg.Face);
    join.SetHair(msg.Hair);
    join.SetHairColor(msg.HairColor);
    const uint32_t mask = msg.ClassMask;
    // Converts the one-bit class mask to its index: mask 8 is 1 << 3, so the class becomes 3. A
    // mask of zero, with several bits, or with a bit above 15 matches nothing and leaves the class
    // as it was.
    for (int32_t i = 0; i < 16; ++i)
        if ((1u << i) == mask) {
            _session.State.ClassIndex = i;
            break;
        }
    _session.EquipDirty = true;
    _session.Say("Your gender changed. Hair colour follows the chosen style (use a Hair Color Card to change it).");
}

} // namespace qel
