/*
 * Tests what cards, stones and remodel tools send to the server and how their answers change the
 * client. An item desk plays the server's bag, hand and worn slots, and the fixture puts items
 * into both bags so that the two sides start out equal. A use goes from the item through prompts,
 * which the tests tap, to a request whose body is compared byte by byte. Answers are either
 * prepared at the desk beforehand or fed to the client directly. Multi-step jobs such as refining
 * are checked at the end by comparing the client's bag with the desk's and by making sure nothing
 * is left in the hand.
 */
#include "session/items/ItemCards.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/core/CharacterJoin.h"
#include "session/items/CardResults.h"
#include "session/items/Costumes.h"
#include "session/items/ItemMoves.h"
#include "session/items/ItemTools.h"
#include "session/items/ItemUse.h"
#include "session/items/Lockers.h"
#include "session/items/Refining.h"
#include "session/items/Remodel.h"
#include "session/items/WornSync.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/ItemsRig.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ranges>

namespace qel {
namespace {

using testbed::ItemDesk;
namespace wire = testbed::wire;
namespace N = NetConstants;

// Item ids are packed like the card ids below: the kind in the low half and the variant in the
// high half, so 0x00010001 is main 1, sub 1.
constexpr uint32_t Blade = 0x00010001;
constexpr uint32_t Coat = 0x00010002;
constexpr uint32_t Stone = 0x0001001C;
constexpr uint32_t Guard = 0x0001001D;
constexpr uint32_t Necklace = 0x0001001E;
constexpr uint32_t Costume = 0x00010012;
constexpr int NecklaceSlot = 7;
constexpr int ArmorSlot = 1;

// Builds the id of a card's first variant: Card(13) is 13 | 0x10000 = 0x0001000D. Costume is the
// same as Card(18).
constexpr uint32_t Card(uint16_t main)
{
    return main | 1u << 16;
}

class CardsTest : public testing_session::ItemsRig {
protected:
    /// Puts an item into both bags, the server's and the client's, as the join would.
    void Own(ItemDesk::Cell cell, ItemDesk::Item item)
    {
        // The desk is filled first and the client is then told by the message a real insert would
        // bring. Doing only one of the two would make the later bag comparisons fail.
        desk.Put(cell, item);
        Feed(wire::Message(N::GctrlInvenInsert, [&](ByteWriter& w) { w.Raw(ItemDesk::Entry(cell, item)); }));
    }
    /// The client alone loses the item at a cell and gets another there, as when the bag changes under a prompt.
    void Replace(ItemDesk::Cell cell, ItemDesk::Item item)
    {
        // The delete goes to the client alone; the Own that follows overwrites the cell at the
        // desk, so both sides hold the new item afterwards.
        Feed(wire::Message(N::GctrlInvenDelete, [&](ByteWriter& w) { w.U16(cell.first).U16(cell.second); }));
        Own(cell, item);
    }
    // Looks the item up afresh in the client's state and gives null for an empty cell, so waiting
    // on it shows when a message has taken effect.
    std::shared_ptr<InvItem> At(int32_t x, int32_t y) const { return Bag::BagItemAt(session->Context().State, x, y); }
    // Needs an open prompt. Buttons are found here by object name, whereas Choose finds them by
    // the text they show.
    void Answer(bool yes) { driver.Tap(driver.Find(yes ? "Yes" : "No")); }
    void Choose(std::string_view label) { driver.Tap(driver.FindText(label)); }
    void Type(std::string_view text)
    {
        // One text event carries at most 31 bytes.
        for (size_t at = 0; at < text.size(); at += 16)
            driver.Type(text.substr(at, 16));
        driver.Tap(driver.Find("Ok"));
    }
    /// The requests of one type, in order.
    std::vector<Bytes> Sent(int32_t type) const
    {
        // Copies the bodies out of the recorded requests without their headers, which is the form
        // Body builds for comparison.
        std::vector<Bytes> bodies;
        for (const wire::Request& request : field.Requests())
            if (request.Type == type)
                bodies.push_back(request.Body);
        return bodies;
    }
    /// Lets the server's answers arrive: frames until nothing new comes for a while.
    void Settle() { Pass(0.2f); }
    ItemCards& Cards() { return Context().Get<ItemCards>(); }
    /// Keeps a picture of the screen when QEL_SCREENSHOTS names a folder.
    void Shot(std::string_view name)
    {
        if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
            driver.Screenshot(std::filesystem::path(folder) / fmt::format("{}.png", name));
    }
    void Locks(bool equipment, bool bag)
    {
        // The equipment flag comes first, then the writer jumps to position 16 for the bag flag
        // and to 24 for two zero bytes.
        Feed(wire::Message(N::LobbyCharInfoPersonalLock,
                           [&](ByteWriter& w) { w.U8(equipment).At(16).U8(bag).At(24).U8(0).U8(0); }));
    }
};

// Builds the expected body of a request: the writer starts empty, so there is no message header in
// the result.
Bytes Body(std::function<void(ByteWriter&)> write)
{
    ByteWriter w;
    write(w);
    return w.Take();
}

// One table row per card. The loop gives the player the card at cell (1, 0), uses it, plays the
// prompts, and compares the request, the spoken line and the effect on the state.
TEST_F(CardsTest, EachCardSendsItsRequestAndItsAnswerTakesEffect)
{
    Own({0, 0}, {Coat, 1});
    struct Case {
        std::string_view Name;
        uint16_t Main;
        /// After the card is used: what the player does in its prompts.
        std::function<void()> Drive;
        // Each row has a request type of its own. That is why the loop can wait for a count of
        // exactly one without clearing what earlier rows sent.
        int32_t Request;
        Bytes Expected;
        // Left empty when the desk's usual handling of the request is enough; the loop then
        // prepares no answer.
        Bytes Reply;
        // Empty where the row expects no line.
        std::string Line;
        // Null where the request and the line are all there is to check.
        std::function<bool()> Effect;
    };
    std::string name32(32, 'n');
    const Case cases[] = {
        {"teleport asks, and a refusal code names itself", 10, [&] { Answer(true); }, N::GctrlReqTeleport,
         Body([](ByteWriter& w) { w.U16(1).U16(0); }),
         wire::Message(N::GctrlReqTeleportFb, [](ByteWriter& w) { w.I32(9).Zeros(16); }), "The move was refused (9).",
         nullptr},
        {"recall asks, and its answer says why it failed", 23, [&] { Answer(true); }, N::GctrlReqRecall,
         Body([](ByteWriter& w) { w.U16(1).U16(0); }),
         wire::Message(N::GctrlReqRecallFb, [](ByteWriter& w) { w.I32(4).Zeros(16); }),
         "No previous position is saved.", nullptr},
        {"rename takes 32 characters, the zero after the field", 11, [&] { Type(name32); }, N::GctrlInvenRename,
         Body([&](ByteWriter& w) { w.Raw(name32).U8(0).U16(1).U16(0); }),
         wire::Message(N::GctrlInvenRenameFb, [](ByteWriter& w) { w.I32(1).CStr("Mira", 33); }), "You are now Mira.",
         nullptr},
        {"the school card sends only the school", 12, [&] { Choose("Phoenix"); }, N::GctrlInvenChangeSchool,
         Body([](ByteWriter& w) { w.I16(2); }),
         wire::Message(N::GctrlInvenChangeSchoolFb, [](ByteWriter& w) { w.I32(4); }),
         "Couldn't do that: leave your club first.", nullptr},
        {"a hair colour goes packed after the cell",
         22,
         [&] { Choose("Blonde"); },
         N::GctrlInvenHairColorChange,
         Body([](ByteWriter& w) { w.U16(1).U16(0).I16(30476); }),
         {},
         "",
         nullptr},
        {"a bag row sets the rows before its line", 13, [&] { Answer(true); }, N::GctrlInvenInvenLine,
         Body([](ByteWriter& w) { w.U16(1).U16(0); }),
         wire::Message(N::GctrlInvenInvenLineFb, [](ByteWriter& w) { w.U16(3).U16(1).U16(0); }),
         "Your bag gained a row.", [&] { return Context().State.InvenLines == 3; }},
        {"a reset gives the free points back", 16, [&] { Answer(true); }, N::GctrlInvenResetSkst,
         Body([](ByteWriter& w) { w.U16(1).U16(0); }),
         wire::Message(N::GctrlInvenResetSkstFb, [](ByteWriter& w) { w.U16(0).U16(12).I32(4); }),
         "Skills and stats were reset.", [&] { return Context().State.StatPoints == 12; }},
        {"the remote locker opens with no keeper and asks for every page", 17, nullptr, N::GctrlInvenStorageOpen,
         Body([](ByteWriter& w) { w.U16(1).U16(0); }),
         wire::Message(N::GctrlInvenStorageOpenFb, [](ByteWriter& w) { w.I32(1); }), "Remote locker opened.",
         [&] {
             // Opening without a keeper has to set the remote mark and leave the NPC unset, and at
             // least one request per locker page must go out.
             const Lockers& locker = Context().Get<Lockers>();
             return locker.LockerRemote && !locker.LockerNpcSet() &&
                    field.Count(N::GctrlReqGetStorage) >= PlayerState::LockerPages;
         }},
        {"a target card goes through the hand onto the target", 14, [&] { Cards().ApplyCard(At(0, 0)); },
         N::GctrlInvenNonDropCard, Body([](ByteWriter& w) { w.U16(0).U16(0); }),
         wire::Message(N::GctrlInvenNonDropCardFb, [](ByteWriter& w) { w.I32(4); }), "The item can no longer drop.",
         [&] {
             // The card was carried in the hand to its target, so the row ends only when it is
             // back in its own cell and the hand is empty.
             return !Cards().PendingCard() && FramesUntil([&] { return desk.Bag().contains({1, 0}) && !desk.Hand(); });
         }},
        {"the wrapper is picked up, asks, and goes back after the request", 15,
         [&] {
             // Counted beforehand because the row before also picked a card up; what matters is
             // one pick-up more.
             const int holds = field.Count(N::GctrlReqInvenToHold);
             Cards().ApplyCard(At(0, 0));
             Frames(3);
             EXPECT_EQ(field.Count(N::GctrlReqInvenToHold), holds + 1);
             EXPECT_EQ(field.Count(N::GctrlInvenWrap), 0) << "nothing is wrapped before the answer";
             Answer(true);
         },
         N::GctrlInvenWrap, Body([](ByteWriter& w) { w.U16(0).U16(0); }),
         wire::Message(N::GctrlInvenWrapFb, [](ByteWriter& w) { w.I32(1); }),
         "Couldn't do that: that can't be wrapped.",
         [&] { return FramesUntil([&] {
                   return desk.Bag().contains({1, 0}) && !desk.Hand();
               }); }},
        {"the trash card names its own cell at once",
         20,
         nullptr,
         N::GctrlInvenGarbageOpen,
         Body([](ByteWriter& w) { w.U16(1).U16(0); }),
         {},
         "",
         nullptr},
        {"the NPC recall card asks, then names its own cell",
         36,
         [&] { Answer(true); },
         N::GctrlNpcRecall,
         Body([](ByteWriter& w) { w.U16(1).U16(0); }),
         {},
         "",
         nullptr},
        {"a gacha coupon asks, then draws with the coupon's id",
         33,
         [&] { Answer(true); },
         N::OpenGacha,
         Body([](ByteWriter& w) { w.U32(Card(33)); }),
         {},
         "",
         nullptr},
        {"gender: a face, a hairstyle, then the question", 24,
         [&] {
             // The first face and the first hairstyle go out as 0 and 0 behind the cell, so the
             // labels count from 1 and the wire from 0.
             Choose("Face 1");
             Frames();
             Choose("Hairstyle 1");
             Frames();
             Answer(true);
         },
         N::GctrlInvenGenderChange, Body([](ByteWriter& w) { w.U16(1).U16(0).U16(0).U16(0); }),
         wire::Message(N::GctrlInvenGenderChangeFb,
                       [](ByteWriter& w) { w.I32(1).U16(2).U16(3).U16(4).U32(1u << 6).Zeros(2); }),
         "Your gender changed.",
         [&] { return Context().State.ClassIndex == 6 && Context().Get<CharacterJoin>().Face() == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Desk and client both get the card anew, since the row before may have used it up on one
        // side and removed it on the other.
        desk.Put({1, 0}, {Card(c.Main), 1});
        Feed(wire::Message(N::GctrlInvenInsert, [&](ByteWriter& w) {
            w.Raw(ItemDesk::Entry({1, 0}, {Card(c.Main), 1}));
        }));
        // Prepared before the card is used, because the request may go out as soon as the use
        // starts.
        if (c.Reply.size())
            desk.AnswerWith(c.Request, c.Reply);
        Context().Get<ItemUse>().UseItem(At(1, 0));
        Frames();
        if (c.Drive)
            c.Drive();
        ASSERT_TRUE(FramesUntil([&] { return field.Count(c.Request) == 1; }));
        // The whole body is compared, so an extra field or a swapped cell fails as well as a wrong
        // value.
        EXPECT_EQ(Sent(c.Request).front(), c.Expected);
        if (!c.Line.empty())
            EXPECT_TRUE(FramesUntil([&] { return Says(c.Line); }, 60));
        if (c.Effect)
            EXPECT_TRUE(c.Effect());
        // Late answers have to arrive before the card is deleted; otherwise they could fall into
        // the next row.
        Settle();
        Feed(wire::Message(N::GctrlInvenDelete, [](ByteWriter& w) { w.U16(1).U16(0); }));
    }
}

// A wrapper is already in the hand when its question appears, so No has work to do: it must put
// the card back.
TEST_F(CardsTest, AWrapperAnsweredNoGoesBackToItsCellAndWrapsNothing)
{
    Own({0, 0}, {Blade, 1});
    Own({1, 0}, {Card(15), 1});
    Context().Get<ItemUse>().UseItem(At(1, 0));
    Frames();
    Cards().ApplyCard(At(0, 0));
    // Waiting for the desk's hand makes sure that the pick-up really happened before the answer is
    // given.
    ASSERT_TRUE(FramesUntil([&] { return desk.Hand() == ItemDesk::Item{Card(15), 1}; }));
    Answer(false);
    EXPECT_TRUE(FramesUntil([&] { return desk.Bag().contains({1, 0}) && !desk.Hand(); }));
    Settle();
    // One put and no second: the way back is taken once and is not repeated when its answer
    // arrives.
    EXPECT_EQ(field.Count(N::GctrlReqHoldToInven), 1);
    EXPECT_EQ(field.Count(N::GctrlInvenWrap), 0);
}

// The messages are fed without any request before them, so each line must follow from the answer
// alone.
TEST_F(CardsTest, ResultLinesNameTheirReasonOrTheCode)
{
    struct Case {
        Bytes Message;
        std::string Line;
    };
    const Case cases[] = {
        {wire::Message(N::GctrlInvenDisguiseFb, [](ByteWriter& w) { w.I32(7); }), "Couldn't do that: code 7."},
        {wire::Message(N::GctrlInvenItemSortFb, [](ByteWriter& w) { w.I32(2); }), "Bag sorted."},
        {wire::Message(N::GctrlInvenItemSortFb, [](ByteWriter& w) { w.I32(3); }),
         "Couldn't do that: sorting is off on this server."},
        {wire::Message(N::GctrlInvenItemTransferFb, [](ByteWriter& w) { w.I32(11); }), "Transfer done."},
        {wire::Message(N::GctrlInvenStorageCardFb, [](ByteWriter& w) { w.I32(1).U16(1); }), "Locker 2 rented."},
        {wire::Message(N::GctrlCardRebornBFb, [](ByteWriter& w) { w.I32(1).U16(3); }), "Reborn! (3)"},
        {wire::Message(N::GctrlInvenRenameFb, [](ByteWriter& w) { w.I32(5).Zeros(28); }), "You are now ."},
        // The new name is shown as typed, never read as markup.
        {wire::Message(N::GctrlInvenRenameFb, [](ByteWriter& w) { w.I32(1).CStr("<b>Mira</b>", 33); }),
         "You are now <b>Mira</b>."},
        {wire::Message(N::GctrlInvenHairChangeFb, [](ByteWriter& w) { w.I32(5).U32(0); }),
         "Couldn't change your look: still cooling down."},
        // The last of the recall answers' reasons.
        {wire::Message(N::GctrlReqRecallFb, [](ByteWriter& w) { w.I32(7).Zeros(16); }), "That area can't be entered."},
    };
    // The line is checked right after Feed, with no frame between: results are spoken while the
    // message is handled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Feed(c.Message);
        EXPECT_TRUE(Says(c.Line));
    }
    // Two bits of class are no class: the look changes, the class stays.
    Context().State.ClassIndex = 3;
    // 0x30 sets bits 4 and 5. The face, 1, and the hair, 2, are still taken over, but the class
    // index keeps the 3 set above.
    Feed(wire::Message(N::GctrlInvenGenderChangeFb,
                       [](ByteWriter& w) { w.I32(1).U16(1).U16(2).U16(0).U32(0x30).Zeros(2); }));
    EXPECT_EQ(Context().State.ClassIndex, 3);
    EXPECT_EQ(Context().Get<CharacterJoin>().Hair(), 2);
    // A bag row answer too short for the code still sets the rows, silently.
    Feed(wire::Message(N::GctrlInvenInvenLineFb, [](ByteWriter& w) { w.U16(5).U16(1); }));
    EXPECT_EQ(Context().State.InvenLines, 5);
}

// Each row opens a prompt about one cell, changes that cell and then confirms. The client must
// notice that the item is another one and send neither the request nor a pick-up.
TEST_F(CardsTest, WhenTheBagChangesUnderAnOpenPromptNothingIsConsumedByMistake)
{
    Own({0, 0}, {Coat, 1});
    Own({2, 0}, {Stone, 5});
    struct Case {
        std::string_view Name;
        // The cell whose item is exchanged: the card's own in the first row, the target's or the
        // pick's in the others.
        ItemDesk::Cell Cell;
        std::function<void()> Open;
        /// Gets what the cell held when the prompt opened.
        std::function<void(const std::shared_ptr<InvItem>&)> Confirm;
        int32_t Request;
    };
    const Case cases[] = {
        {"a confirmed card",
         {1, 0},
         [&] { Context().Get<ItemUse>().UseItem(At(1, 0)); },
         [&](const auto&) { Answer(true); },
         N::GctrlInvenInvenLine},
        {"a pending card's target",
         {0, 0},
         [&] { Context().Get<ItemUse>().UseItem(At(1, 0)); },
         [&](const auto& stale) { Cards().ApplyCard(stale); },
         N::GctrlInvenNonDropCard},
        {"the trash can's pick",
         {2, 0},
         [&] {
             Context().Get<ItemTools>().OpenInventoryTrash();
             Frames();
             Answer(true);
             Frames();
             // The only item the trash can takes: the list's first button.
             driver.Tap(driver.Find("A0"));
         },
         [&](const auto&) { Answer(true); },
         N::GctrlGarbageResult},
        {"a costume's target",
         {0, 0},
         [&] { Context().Get<ItemUse>().UseItem(At(1, 0)); },
         [&](const auto&) {
             Choose("In bag");
             Frames();
             Answer(true);
         },
         N::GctrlInvenDisguise},
    };
    const uint16_t cards[] = {13, 14, 13, 18};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Name);
        // The costume row ignores its entry in the list and names the constant; both give the same
        // id.
        Own({1, 0}, {i == 3 ? Costume : Card(cards[i]), 1});
        c.Open();
        Frames();
        if (i == 3)
            Shot("costume-chooser");
        // What the prompt is about leaves its cell, and something else takes it.
        const auto before = At(c.Cell.first, c.Cell.second);
        Replace(c.Cell, {Blade, 1});
        c.Confirm(before);
        Settle();
        EXPECT_TRUE(Says(ItemCards::MovedText));
        EXPECT_EQ(field.Count(c.Request), 0);
        // Cards that work through the hand start with a pick-up, so a count of zero shows that
        // they stopped before the first step.
        EXPECT_EQ(field.Count(N::GctrlReqInvenToHold), 0);
        // Puts the earlier item back with its id and count, so the rows after this one find the
        // coat and the stones where they expect them.
        Replace(c.Cell, {before->Id, static_cast<uint16_t>(before->Count)});
        Feed(wire::Message(N::GctrlInvenDelete, [](ByteWriter& w) { w.U16(1).U16(0); }));
    }
}

// Both locks are on. Three ways in are tried, and each must ask about the lock that guards its
// target: the bag for a bag item, the equipment for a worn one.
TEST_F(CardsTest, CostumesAndDetergentsAskForThePinFirst)
{
    Own({0, 0}, {Coat, 1});
    Own({1, 0}, {Costume, 1});
    Own({2, 0}, {Card(19), 1});
    Context().Get<WornSync>().SetWorn(ArmorSlot, Coat, Costume, 0, ItemDesk::Record({Coat, 1}));
    Locks(true, true);
    Costumes& costumes = Context().Get<Costumes>();
    costumes.CostumeOnBagItem({1, 0}, Costume, {0, 0}, Coat);
    EXPECT_TRUE(Says("Your bag is PIN-locked. Unlock it?"));
    // Refused each time, so the lock stays on and the next call has to ask again.
    Answer(false);
    costumes.CostumeOnWorn({1, 0}, Costume, ArmorSlot);
    EXPECT_TRUE(Says("Your equipment is PIN-locked. Unlock it?"));
    Answer(false);
    costumes.DetergentOnWorn({2, 0}, Card(19), ArmorSlot, false);
    EXPECT_TRUE(Says("Your equipment is PIN-locked. Unlock it?"));
    Answer(false);
    Settle();
    // Nothing was lifted, neither from the bag nor from a worn slot, which would have been the
    // first step of the work.
    EXPECT_EQ(field.Count(N::GctrlReqInvenToHold), 0);
    EXPECT_EQ(field.Count(N::GctrlReqSlotToHold), 0);
}

// Worn armour can't be cleansed in place, so one tap sets off a chain: the coat comes off into a
// bag cell, the cleanser goes onto that cell, and the coat is worn again.
TEST_F(CardsTest, ACleanserOnWornArmourTakesItOffCleansItAndWearsItAgain)
{
    Own({2, 0}, {Card(19), 1});
    // The desk and the client each keep their own record of worn items, so the coat is set on
    // both. Only the client's carries the costume that the cleanser takes away.
    desk.Wear(ArmorSlot, {Coat, 1});
    Context().Get<WornSync>().SetWorn(ArmorSlot, Coat, Costume, 0, ItemDesk::Record({Coat, 1}));
    Context().Get<ItemUse>().UseItem(At(2, 0));
    Choose("Worn");
    ASSERT_TRUE(FramesUntil([&] { return field.Count(N::GctrlInvenCleanser) == 1; }));
    // The request alone isn't the end of the chain; the coat must be back on and the hand empty
    // before the cells are compared.
    ASSERT_TRUE(FramesUntil([&] { return desk.WornAt(ArmorSlot).has_value() && !desk.Hand(); }));
    // The cleanser went on the cell the coat was taken off into, and came back to its own.
    const auto cell = Context().Get<ItemMoves>().TakeOffCell();
    ASSERT_TRUE(cell);
    EXPECT_EQ(Sent(N::GctrlInvenCleanser).front(),
              Body([&](ByteWriter& w) { w.U16(static_cast<uint16_t>(cell->X)).U16(static_cast<uint16_t>(cell->Y)); }));
    EXPECT_EQ(desk.Bag().at({2, 0}).Id, Card(19));
    // Left set, this mark would make the client take the chain for one still running.
    EXPECT_FALSE(Context().Get<ItemMoves>().UnequipBusy);
}

// Starts with a blade, five stones and a guard in the bag and the ordinary necklace worn on both
// sides, so a refine with the guard has to swap the necklaces and swap them back.
class RefineTest : public CardsTest {
protected:
    RefineTest()
    {
        Own({0, 0}, {Blade, 1});
        Own({1, 0}, {Stone, 5});
        Own({2, 0}, {Guard, 1});
        desk.Wear(NecklaceSlot, {Necklace, 1});
        Context().Get<WornSync>().SetWorn(NecklaceSlot, Necklace, 0, 0, ItemDesk::Record({Necklace, 1}));
    }
    // Looks the three items up at the moment of the call, so a blade put back between two refines
    // is found again.
    void Refine() { Context().Get<Refining>().RequestGrindUpgrade(At(0, 0), At(1, 0), At(2, 0)); }
};

// The rows run on one bag, so each starts with what the row before left. All must end alike: hand
// empty, old necklace worn, guard in its cell, and both bags equal.
TEST_F(RefineTest, WithANecklaceOnASlowLinkEveryEndingLeavesAnEmptyHandAndTheOldNecklaceWorn)
{
    // Slow answers keep the steps apart in time, so a step that didn't wait for the one before
    // would show up here.
    desk.Delay(0.3f);
    struct Case {
        ItemDesk::Refine Outcome;
        std::string Line;
        /// Stones back in the bag afterwards.
        uint16_t Stones;
        bool GearStays;
    };
    const Case cases[] = {
        {ItemDesk::Refine::Success, "Upgrade successful! — Upgraded to +1.", 4, true},
        {ItemDesk::Refine::Saved, "Protected necklace protect to disappear this item.", 3, true},
        {ItemDesk::Refine::Destroyed, "The item was destroyed.", 2, false},
        {ItemDesk::Refine::Silent, "Upgrade didn't apply — Stone returned.", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // Only needed after the row that destroys the blade; otherwise the refined blade is used
        // on.
        if (!At(0, 0))
            Own({0, 0}, {Blade, 1});
        desk.RefineOutcome(c.Outcome);
        Refine();
        // Less than the delay of 0.3, so not even the first answer can have come and the job must
        // still report itself busy.
        Pass(0.2f);
        EXPECT_TRUE(Context().Get<Refining>().IsGrindBusy());
        EXPECT_TRUE(FramesUntil([&] { return !Context().Get<Refining>().IsGrindBusy(); }));
        if (c.Outcome == ItemDesk::Refine::Success)
            Shot("refine-success");
        // More than two delays, which gives answers still on their way time to arrive and to
        // disturb the state if they could.
        Pass(0.7f);
        EXPECT_FALSE(Context().Get<Refining>().IsGrindBusy());
        EXPECT_TRUE(Says(c.Line));
        EXPECT_FALSE(desk.Hand());
        EXPECT_FALSE(Context().Get<WornSync>().HoldActive());
        ASSERT_TRUE(desk.WornAt(NecklaceSlot));
        EXPECT_EQ(desk.WornAt(NecklaceSlot)->Id, Necklace);
        // The desk's slot was checked above; this is the client's own table, which has to agree
        // with it.
        EXPECT_EQ(Context().Worn.At(NecklaceSlot)->Id, Necklace);
        const auto bag = desk.Bag();
        EXPECT_EQ(bag.at({2, 0}).Id, Guard);
        EXPECT_EQ(bag.at({1, 0}), (ItemDesk::Item{Stone, c.Stones}));
        EXPECT_EQ(bag.contains({0, 0}), c.GearStays);
        // Compares whole bags, so a stone or necklace left in a wrong cell on either side fails
        // even if the single checks above pass.
        EXPECT_EQ(ClientBag(), bag);
        if (c.Outcome == ItemDesk::Refine::Success)
            EXPECT_EQ(At(0, 0)->Grade(), 1) << "the server's new record reaches the bag";
    }
}

// Starts with the two sides in disagreement about the hand. Picking up the stones with a full hand
// would mix the two items, so the refine has to empty the hand first.
TEST_F(RefineTest, AHandTheClientNeverHeardOfIsPutBackBeforeTheStonesAreTaken)
{
    // The server's hand holds a coat, and nothing told the client.
    desk.Edit([](auto&, std::optional<ItemDesk::Item>& hand, int64_t&) { hand = ItemDesk::Item{Coat, 1}; });
    // No guard is given, so the necklaces stay out of it and only the stones and the unknown coat
    // pass through the hand.
    Context().Get<Refining>().RequestGrindUpgrade(At(0, 0), At(1, 0), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return !Context().Get<Refining>().IsGrindBusy(); }));
    EXPECT_TRUE(Says("Upgrade successful! — Upgraded to +1."));
    EXPECT_FALSE(desk.Hand());
    const auto bag = desk.Bag();
    EXPECT_EQ(bag.at({1, 0}), (ItemDesk::Item{Stone, 4}));
    // Exactly one coat, in whatever cell it was put: it was neither lost nor doubled.
    EXPECT_EQ(std::ranges::count(bag | std::views::values, ItemDesk::Item{Coat, 1}), 1) << "the coat is in the bag";
    EXPECT_EQ(ClientBag(), bag);
}

// The way back is blocked on purpose: the cell that should hold the old necklace is emptied while
// the refine runs. The guard must still come off, even though nothing can take its place.
TEST_F(RefineTest, ANecklaceMovedAwayDuringTheRefineLeavesTheGuardTakenOffIntoAFreeCell)
{
    desk.Delay(0.3f);
    Refine();
    // The guard is worn and the old necklace swapped into its cell; then the server moves that necklace on.
    ASSERT_TRUE(FramesUntil([&] { return At(2, 0) && At(2, 0)->Id == Necklace; }));
    // The desk is edited silently, so the two messages below tell the client of the same move;
    // without them the final bag comparison could not hold.
    desk.Edit([](auto& bag, auto&, int64_t&) {
        bag.erase({2, 0});
        bag[{4, 3}] = ItemDesk::Item{Necklace, 1};
    });
    Feed(wire::Message(N::GctrlInvenDelete, [](ByteWriter& w) { w.U16(2).U16(0); }));
    Feed(wire::Message(N::GctrlInvenInsert, [](ByteWriter& w) { w.Raw(ItemDesk::Entry({4, 3}, {Necklace, 1})); }));
    ASSERT_TRUE(FramesUntil([&] { return !Context().Get<Refining>().IsGrindBusy(); }));
    Pass(0.7f);
    EXPECT_TRUE(Says("Couldn't restore previous necklace — unequipping Anti-destroy protect."));
    // The slot stays empty. The old necklace remains in cell (4, 3), where it was moved, and is
    // not searched for and put on.
    EXPECT_FALSE(desk.WornAt(NecklaceSlot)) << "the guard came off";
    EXPECT_FALSE(desk.Hand());
    const auto bag = desk.Bag();
    // The guard's new cell is up to the client, so it is counted over the whole bag instead of
    // being looked up.
    EXPECT_EQ(std::ranges::count(bag | std::views::values, ItemDesk::Item{Guard, 1}), 1);
    EXPECT_EQ(bag.at({4, 3}), (ItemDesk::Item{Necklace, 1}));
    EXPECT_EQ(ClientBag(), bag);
}

// The stones leave their cell while in use. Filling that cell and all other free ones takes away
// every place the leftovers could go back to.
TEST_F(RefineTest, ABagThatFillsDuringTheRefineKeepsTheLeftoverStonesInTheHand)
{
    desk.Delay(0.3f);
    Context().Get<Refining>().RequestGrindUpgrade(At(0, 0), At(1, 0), nullptr);
    // The bag must not be filled sooner: with the stones still in their cell, that cell would
    // count as taken and they could return to it.
    ASSERT_TRUE(FramesUntil([&] { return !At(1, 0); })) << "the stones are in the hand";
    // Loot lands in every free cell, the stones' own among them.
    for (uint16_t y = 0; y < Bag::BagDefRows; ++y)
        for (uint16_t x = 0; x < Bag::BagColumns; ++x)
            if (!At(x, y))
                Own({x, y}, {Coat, 1});
    ASSERT_TRUE(FramesUntil([&] { return !Context().Get<Refining>().IsGrindBusy(); }));
    Pass(0.7f);
    EXPECT_TRUE(Says("Bag full — refine leftovers are still held; free a cell and try again."));
    // One of the five stones was used and four are left. They stay in the hand, where the player
    // can still put them down.
    EXPECT_EQ(desk.Hand(), (ItemDesk::Item{Stone, 4}));
    EXPECT_EQ(field.Count(N::GctrlReqHoldToInven), 1) << "only the empty hand's put before the pick-up";
}

// The guard has to be worn before a stone is spent. If the server refuses it, going on would risk
// the blade without the protection asked for.
TEST_F(RefineTest, ARefusedNecklaceStopsTheRefineBeforeAnyStoneMoves)
{
    desk.RefuseWear(true);
    Refine();
    // Passes a fixed, long time instead of waiting for the busy mark, so requests sent late would
    // still be counted below.
    Pass(2.5f);
    EXPECT_TRUE(Says("Couldn't use the Anti-destroy necklace. Try again."));
    EXPECT_EQ(field.Count(N::GctrlInvenGrinding), 0);
    EXPECT_FALSE(desk.Hand());
    // All five stones are in their cell and none is in the hand, so the job stopped before it
    // touched them.
    EXPECT_EQ(desk.Bag().at({1, 0}), (ItemDesk::Item{Stone, 5}));
    EXPECT_EQ(desk.WornAt(NecklaceSlot)->Id, Necklace);
}

// Uses the same stone twice through the card path, first on something it can't raise and then on
// the blade, to show that the refusal leaves the stone fit for use.
TEST_F(RefineTest, ARefineStoneUsedAsACardIsPutBackWhenRefusedAndSaysTheGradeItReaches)
{
    Context().Get<ItemUse>().UseItem(At(1, 0));
    // The necklace is no gear a stone raises: the stone is picked up, refused, and put back.
    Cards().ApplyCard(At(2, 0));
    EXPECT_TRUE(Says("Only weapons and armor can be upgraded here."));
    // Waits for the put and the empty hand together, since the request alone doesn't mean that the
    // desk has carried it out.
    ASSERT_TRUE(FramesUntil([&] { return field.Count(N::GctrlReqHoldToInven) == 1 && !desk.Hand(); }));
    EXPECT_EQ(field.Count(N::GctrlReqInvenToHold), 1);
    EXPECT_EQ(field.Count(N::GctrlInvenGrinding), 0);
    // The client learns of the return later than the desk, and the second use reads the stone from
    // the client's bag.
    ASSERT_TRUE(FramesUntil([&] { return At(1, 0) && At(1, 0)->Id == Stone; }));
    EXPECT_EQ(desk.Bag().at({1, 0}), (ItemDesk::Item{Stone, 5}));
    Context().Get<ItemUse>().UseItem(At(1, 0));
    Cards().ApplyCard(At(0, 0));
    ASSERT_TRUE(FramesUntil([&] { return Says("Upgrade successful! — Upgraded to +1."); }));
    // The success line comes before the leftovers are back, so the bag is read only after the hand
    // is empty and the job is over.
    ASSERT_TRUE(FramesUntil([&] { return !desk.Hand() && !Context().Get<Refining>().IsGrindBusy(); }));
    EXPECT_EQ(desk.Bag().at({1, 0}), (ItemDesk::Item{Stone, 4}));
}

// Checks the grade limits through the static check alone; no refine is started and nothing is
// sent.
TEST_F(CardsTest, AStonesLevelMustReachTheGradeOfWeaponOrArmour)
{
    constexpr uint32_t Sword = 0x00010003;
    // The three stones share the low half, 0x1C, and differ in the high half: 2 for the basic one,
    // 1 for Stone and 3 for the luxury one.
    constexpr uint32_t BasicStone = 0x0002001C;
    constexpr uint32_t LuxuryStone = 0x0003001C;
    constexpr std::string_view Luxury = "From +8 you need a Luxury / top-tier refine (this stone is too low).";
    constexpr std::string_view BasicBurr = "Basic Burr only upgrades up to +4. From +4 use Fine Burr / Luxury.";
    constexpr std::string_view BasicPotion =
        "Basic Protection Potion only upgrades up to +4. From +4 use Fine/Luxury Protection Potion.";
    Own({0, 1}, {BasicStone, 1});
    Own({1, 1}, {Stone, 1});
    Own({2, 1}, {LuxuryStone, 1});
    struct Case {
        bool Armour;
        uint8_t Grade;
        // The stone's column in row 1 of the bag: 0 is the basic stone, 1 is Stone and 2 is the
        // luxury stone.
        uint16_t StoneCell;
        // Empty when the stone is accepted; otherwise the exact text the player gets.
        std::optional<std::string_view> Refusal;
    };
    // The rows sit on both sides of each limit. At +3 the basic stone passes and at +4 it fails;
    // Stone passes at +7 and fails at +8. Armour at +8 with a basic stone gets the luxury text, so
    // the higher limit is tested first.
    const Case cases[] = {
        {false, 3, 0, std::nullopt}, {false, 4, 0, BasicBurr},  {false, 4, 1, std::nullopt},
        {false, 7, 1, std::nullopt}, {false, 8, 1, Luxury},     {false, 8, 2, std::nullopt},
        {true, 3, 0, std::nullopt},  {true, 4, 0, BasicPotion}, {true, 8, 0, Luxury},
        {true, 8, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} +{} stone {}", c.Armour ? "armour" : "weapon", c.Grade, c.StoneCell));
        // The grade goes into the field that fits the gear: the third for a weapon and the fourth
        // for armour.
        const ItemDesk::Item gear =
            c.Armour ? ItemDesk::Item{Coat, 1, 0, c.Grade} : ItemDesk::Item{Sword, 1, c.Grade, 0};
        Own({0, 0}, gear);
        ASSERT_TRUE(At(0, 0) && At(c.StoneCell, 1));
        EXPECT_EQ(Refining::TryValidateGrindStone(At(0, 0).get(), At(c.StoneCell, 1).get()), c.Refusal);
        Feed(wire::Message(N::GctrlInvenDelete, [](ByteWriter& w) { w.U16(0).U16(0); }));
    }
}

// No refine is under way, so whatever the player sees comes from the answer itself.
TEST_F(CardsTest, TheGrindAnswerIsConsumedAndShortOnesChangeNothing)
{
    // This body has 1 + 1 + 4 = 6 bytes, while the complete one below has a second number and 10.
    // The short one must say nothing.
    Feed(wire::Message(N::GctrlInvenGrindingFb, [](ByteWriter& w) { w.U8(0).U8(1).I32(0); }));
    Frames();
    EXPECT_FALSE(Says("Upgrade failed!"));
    Feed(wire::Message(N::GctrlInvenGrindingFb, [](ByteWriter& w) { w.U8(1).U8(0).I32(0).I32(0); }));
    EXPECT_TRUE(Says("Upgrade failed! — The level and stats of the item reverted to 0."));
}

// Goes through three tool cards on one bag. The list buttons are named A0, A1 and so on in the
// order offered, so the taps depend on the items laid out at the start.
TEST_F(CardsTest, ToolCardsPickWhatTheyWorkOnAndSendItsCells)
{
    Own({0, 0}, {Blade, 1});
    Own({1, 0}, {Coat, 1});
    Own({2, 0}, {Card(21), 1});
    // The locker card offers lockers 2 to 4 and names them 1 to 3 on the wire.
    Own({3, 0}, {Card(25), 1});
    Context().Get<ItemUse>().UseItem(At(3, 0));
    Frames();
    Choose("Locker 4");
    ASSERT_TRUE(FramesUntil([&] { return field.Count(N::GctrlInvenStorageCard) == 1; }));
    // The body holds the card's cell (3, 0) and then the locker: the label says 4 and the wire
    // says 3.
    EXPECT_EQ(Sent(N::GctrlInvenStorageCard).front(), Body([](ByteWriter& w) { w.U16(3).U16(0).U16(3); }));
    // A rebuild without a stamp in the bag goes at once, with no stamp and nothing kept.
    Own({4, 0}, {Card(26), 1});
    Context().Get<ItemUse>().UseItem(At(4, 0));
    Frames();
    // The second entry is the coat, and its cell (1, 0) leads the body checked below.
    driver.Tap(driver.Find("A1"));
    ASSERT_TRUE(FramesUntil([&] { return field.Count(N::GctrlInvenItemRandomOptionRebuild) == 1; }));
    EXPECT_EQ(Sent(N::GctrlInvenItemRandomOptionRebuild).front(),
              Body([](ByteWriter& w) { w.U16(1).U16(0).U16(0xFFFF).U16(0xFFFF).I32(0).I32(0).I32(0).I32(0); }));
    // A transfer goes from one piece onto another of the same suit: the blade has none to go to.
    Context().Get<ItemUse>().UseItem(At(2, 0));
    Frames();
    // Picks the blade as the piece to transfer from; with no second blade in the bag, the chain
    // ends here with a notice.
    driver.Tap(driver.Find("A0"));
    EXPECT_TRUE(Says("You have nothing in your bag that can be used for that."));
    EXPECT_EQ(field.Count(N::GctrlInvenItemTransfer), 0);
    // With a second blade it asks which, then whether, and sends the first blade's cell and then the second's.
    Own({0, 1}, {Blade, 1});
    Context().Get<ItemUse>().UseItem(At(2, 0));
    Frames();
    // The same button name is tapped twice on different lists. The second list leaves out the
    // blade already picked, so its first entry is the one at (0, 1).
    driver.Tap(driver.Find("A0"));
    Frames();
    driver.Tap(driver.Find("A0"));
    Frames();
    Shot("item-transfer-ask");
    Answer(true);
    ASSERT_TRUE(FramesUntil([&] { return field.Count(N::GctrlInvenItemTransfer) == 1; }));
    EXPECT_EQ(Sent(N::GctrlInvenItemTransfer).front(), Body([](ByteWriter& w) { w.U16(0).U16(0).U16(0).U16(1); }));
}

// Runs three remodel sessions at NPC 77: too little gold, a reroll that succeeds, and a refusal by
// the server. The list of steps sent shows how each of them ended.
TEST_F(CardsTest, TheRemodelAtAnNpcAsksThePriceAndClosesAfterItsResult)
{
    Own({0, 0}, {Blade, 1});
    Remodel& remodel = Context().Get<Remodel>();
    const auto price = [](int64_t gold) {
        return wire::Message(N::RebuildCostMoney, [&](ByteWriter& w) { w.I64(gold); });
    };
    // Reads the number behind the four-byte NPC id of each sent body. The order is kept, so the
    // sessions can be told apart in one list.
    const auto steps = [&] {
        std::vector<int32_t> sent;
        for (const Bytes& body : Sent(N::RebuildResult))
            sent.push_back(ByteReader(body).I32At(4));
        return sent;
    };
    // Too little gold: closed at once, without a question and without accepting the price.
    Context().State.Money = 100;
    remodel.OpenRebuild(77);
    Frames();
    driver.Tap(driver.Find("A0"));
    Feed(price(2500));
    EXPECT_TRUE(Says("Remodeling costs 2,500 gold; you don't have enough."));
    EXPECT_FALSE(remodel.Active());
    EXPECT_EQ(field.Count(N::RebuildInputMoney), 0);
    // Enough gold: the price is accepted, the question asked; a reroll ends the NPC's session.
    Context().State.Money = 5000;
    // Brings a session up to the accepted price. It is used twice, once for each result the server
    // gives afterwards.
    const auto acceptThePrice = [&] {
        remodel.OpenRebuild(77);
        Frames();
        driver.Tap(driver.Find("A0"));
        Feed(price(2500));
        Frames();
        Answer(true);
    };
    acceptThePrice();
    Feed(wire::Message(N::RebuildResult, [](ByteWriter& w) { w.U32(77).I32(2); }));
    EXPECT_TRUE(Says("Options rerolled."));
    EXPECT_FALSE(remodel.Active());
    Settle();
    // The list reads as two sessions: 1, 5 for the one closed for lack of gold, and 1, 2, 5 for
    // the one that was confirmed and then closed after its result.
    EXPECT_EQ(steps(), (std::vector<int32_t>{1, 5, 1, 2, 5}));
    // The item was laid in once per session, also in the one that failed on the price, while the
    // gold was accepted only in the second.
    EXPECT_EQ(field.Count(N::RebuildMoveItem), 2);
    EXPECT_EQ(field.Count(N::RebuildInputMoney), 1);
    // The server finds the gold short after all: the session stays open for another try.
    acceptThePrice();
    Feed(wire::Message(N::RebuildResult, [](ByteWriter& w) { w.U32(77).I32(4); }));
    EXPECT_TRUE(Says("Not enough gold."));
    EXPECT_TRUE(remodel.Active());
    Settle();
    // The third session adds 1 and 2 but no 5: the refusal didn't close it.
    EXPECT_EQ(steps(), (std::vector<int32_t>{1, 5, 1, 2, 5, 1, 2}));
}

// A remodel price from the server reads from none to the most gold counts: one past the purse is refused as short,
// and a negative one is asked as free, never as a debt.
TEST_F(CardsTest, ARemodelPriceReadsNoneToTheMostGold)
{
    using Int = std::numeric_limits<int64_t>;
    Own({0, 0}, {Blade, 1});
    Remodel& remodel = Context().Get<Remodel>();
    Context().State.Money = 5000;
    // FindText throws when no widget shows the text, and the helper turns that into false so that
    // absence can be expected too. A frame runs first to let the prompt be drawn.
    const auto shows = [&](std::string_view text) {
        Frames();
        try {
            driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    };
    // The rows hold both ends of the number range and the first values past the allowed ones.
    // Prices above MaxGold are shown as MaxGold, and those below zero as 0.
    const struct {
        int64_t Price;
        const char* Line;
    } rows[] = {
        {Int::max(), "Remodeling costs 999,999,999,999 gold; you don't have enough."},
        {MaxGold + 1, "Remodeling costs 999,999,999,999 gold; you don't have enough."},
        {Int::min(), " for 0 gold?"},
        {-1, " for 0 gold?"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Price);
        remodel.OpenRebuild(77);
        Frames();
        driver.Tap(driver.Find("A0"));
        Feed(wire::Message(N::RebuildCostMoney, [&](ByteWriter& w) { w.I64(row.Price); }));
        Frames();
        EXPECT_TRUE(shows(row.Line));
        // The smallest 64-bit number begins with -9,223 when written out, so this catches a price
        // shown without being limited.
        EXPECT_FALSE(shows("-9,223"));
        // Ends the session whichever way the price was taken, so the next row opens a new one.
        remodel.CloseRebuild();
    }
}

// The randomizer is asked for a commit before the server has opened the window or named a price,
// so the wish has to be remembered until both have come.
TEST_F(CardsTest, TheRandomizerCommitsOnceThePriceIsKnownAndStaysOpenForAnotherTry)
{
    Own({0, 0}, {Blade, 1});
    Own({1, 0}, {Card(27), 1});
    Context().State.Money = 5000;
    Remodel& remodel = Context().Get<Remodel>();
    // Asks first; the two answers that the commit depends on are fed only afterwards, the opening
    // before the price.
    remodel.RequestRandomize(At(1, 0), At(0, 0));
    Feed(wire::Message(N::InvenRemodelOpenFb, [](ByteWriter& w) { w.I32(1); }));
    Feed(wire::Message(N::RebuildCostMoney, [](ByteWriter& w) { w.I64(300); }));
    // Asked before the price was known, the commit goes as soon as it is.
    Settle();
    EXPECT_EQ(field.Count(N::RebuildInputMoney), 1);
    // The NPC id is 0 because a card opened this session and no NPC did.
    Feed(wire::Message(N::RebuildResult, [](ByteWriter& w) { w.U32(0).I32(5); }));
    EXPECT_TRUE(remodel.RandomizeReady());
    // Again on the same gear: straight to the commit, the item stays on the slot.
    remodel.RequestRandomize(At(1, 0), At(0, 0));
    Settle();
    EXPECT_EQ(field.Count(N::RebuildInputMoney), 2);
    // Both counts stay at 1 from the first round; only the commit was sent a second time.
    EXPECT_EQ(field.Count(N::RebuildMoveItem), 1);
    EXPECT_EQ(field.Count(N::InvenRemodelOpen), 1);
    remodel.CloseRebuild();
    EXPECT_FALSE(remodel.Active());
}

} // namespace
} // namespace qel
