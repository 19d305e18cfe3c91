/*
 * Plays the practice world through the client and checks that a character's belongings, place and
 * social ties outlast server restarts, dropped links and changes of character. The world tests
 * enter as Wanderer, act through session objects or taps, and wait by frames until the client's
 * state shows the servers' answer; a restart is Stop followed by Start over the same play folder.
 * Session objects belong to one stay in the world and must be fetched again after a re-entry. The
 * PracticeRecords tests work without a client on the text of the records, including older and
 * damaged ones.
 */
#include "tests/screens/frontend/FrontEndRig.h"
#include "tests/screens/frontend/PracticeData.h"

#include "model/PlayerRecords.h"
#include "model/ShopCurrency.h"
#include "platform/Files.h"
#include "session/combat/AutoPotion.h"
#include "session/combat/CombatTopics.h"
#include "session/core/LinkWatch.h"
#include "session/items/Attendance.h"
#include "session/items/ItemBank.h"
#include "session/items/PinLock.h"
#include "session/items/SkillShop.h"
#include "session/social/Chat.h"
#include "session/social/EventRegistry.h"
#include "session/social/Friends.h"
#include "session/social/Party.h"
#include "session/social/Quests.h"
#include "session/social/Records.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/server/game/PracticeServers.h"
#include "testbed/server/game/PracticeStory.h"
#include "testbed/server/game/QuestDesk.h"
#include "testbed/server/game/Wallet.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace qel::testing_frontend {
namespace {

using testbed::PracticeServers;
using testbed::PracticeStory;

/// The practice world's servers as scripts/play runs them, keeping their records in a play folder, and the
/// client signed in to them as the practice account.
class PracticePlay : public FrontEndRig {
public:
    // By now the base rig has started its own servers and _pack has written the pack. Start then
    // turns the front end's settings to the practice servers, so it has to run before Boot reads
    // them.
    PracticePlay() { Start(); }

    /// Starts the servers over the play folder, on the login port they had before when they ran.
    void Start()
    {
        // On the first call port is 0, which lets the system choose a free one; later calls ask
        // for the port that was chosen then.
        servers.emplace(Secrets(),
                        PracticeServers::Options{.LoginPort = port,
                                                 .Folder = play.Path(),
                                                 .Say = [this](const std::string& line) { said.push_back(line); }});
        // Remembered for the next Start: a client that is already running goes on trying the port
        // it was given.
        port = servers->Login().Port();
        settings.Port = port;
        NetSettings net = testing_net::PracticeSettings();
        net.DefaultLoginPort = port;
        NetConstants::Configure(net);
    }
    /// Stops them all at once, as a stopped program does.
    void Stop() { servers.reset(); }

    // Null unless exactly one session exists and its world is ready. Inactive sessions are counted
    // too, so an old one that is still in the scene beside its successor reads as not being in the
    // world.
    LiveSession* InTheWorld() const
    {
        const auto sessions = Scene::Current().FindAll<LiveSession>(Inactive::Include);
        return sessions.size() == 1 && sessions[0]->IsWorldReady() ? sessions[0] : nullptr;
    }
    // May be called only while InTheWorld gives a session. The reference belongs to that session,
    // so it must not be kept across a restart or a change of character.
    PlayerState& State() const { return InTheWorld()->Context().State; }
    // Signs in as the practice account and enters with its first character. It is done when the
    // session is ready, the front end's canvas is hidden and the news book has been closed; the
    // book is looked for last because it opens only on entering the world.
    bool EnterAsWanderer()
    {
        Boot();
        LogIn("practice", "practice");
        Front().Accounts().SelectCharacter(0);
        Front().Entry().OnEnterWorld();
        return FramesUntil([this] { return InTheWorld() != nullptr && !Front().GetCanvas().IsEnabled(); }, 3000,
                           0.05f) &&
               CloseNews();
    }
    int Tonics() const
    {
        // Adds up the counts of every tonic pile, as the bag may hold more than one.
        int count = 0;
        for (const auto& item : State().Inventory)
            count += item->Id == testbed::PracticeIds::Tonic ? item->Count : 0;
        return count;
    }
    /// Whether a HUD label shows the text, the chat's lines among them.
    bool Says(std::string_view text)
    {
        // FindText throws when no label matches; turning that into false lets FramesUntil poll for
        // a line that has not appeared yet.
        try {
            driver.FindText(text);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    Vec3 Standing() const { return InTheWorld()->Context().Actors.Avatar->Position(); }

    // Declared before the servers, so that the folder and the list that Say writes to are
    // destroyed after them.
    testbed::TempFolder play;
    uint16_t port = 0;
    std::vector<std::string> said;
    std::optional<PracticeServers> servers;

private:
    // Written into the base rig's data folder, the same one that settings.DevDataFolder names, so
    // the client reads this pack.
    PracticePackInUse _pack{data.Path()};
};

TEST_F(PracticePlay, ACharacterComesBackAsItWasAfterTheServersStartAgainUnderIt)
{
    ASSERT_TRUE(EnterAsWanderer());
    ASSERT_EQ(State().Level, 10);
    // Distances are taken on the ground, from x and z; the height in element 1 is left out.
    const Vec2 start{PracticeStory::Start[0], PracticeStory::Start[2]};

    // The stick walks Wanderer away from where every join begins.
    const Vec2 stick = driver.CentreOf(driver.Find("JoystickBG"));
    driver.Press(stick);
    driver.MoveTo(stick + Vec2(60, 0));
    driver.Frames(60);
    // Released at the point it was dragged to; the frames after it let the walk come to rest
    // before the place is noted.
    driver.Release(stick + Vec2(60, 0));
    driver.Frames(20);
    const Vec3 walked = Standing();
    // More than 10 units from the start, so that the check after the restart, within 2 units of
    // this place, cannot be met by a character put back at the start.
    ASSERT_GT(glm::distance(Vec2(walked.x, walked.z), start), 10.f);

    // A tonic from the first item slot, and the item shop sells a maul for points into the item bank.
    const int tonics = Tonics();
    // Needs at least two, so that a tonic is left for the quick slot after one has been drunk.
    ASSERT_GT(tonics, 1);
    driver.Tap(driver.Find("Item0"));
    ASSERT_TRUE(FramesUntil([&] { return Tonics() == tonics - 1; }));
    CombatTopics& combat = InTheWorld()->Context().Get<CombatTopics>();
    // Only a skill whose Info was found can be named and looked up by its id after the restart.
    const auto learned = std::ranges::find_if(State().Skills, [](const LearnedSkill& s) { return s.Info != nullptr; });
    ASSERT_NE(learned, State().Skills.end());
    const uint32_t skill = learned->Info->Id();
    const int32_t points = State().SkillPoints;
    combat.Progress.UpgradeSkill(*learned);
    ASSERT_TRUE(FramesUntil([&] { return State().SkillPoints == points - 1; }));
    // Noted after the point is spent, as the value that must come back. The chat counts one higher
    // than this field: a stored 1 is announced as level 2.
    const uint16_t level = learned->Level;
    ASSERT_GT(level, 0);
    // The chat names the skill in the pack's words.
    const std::string name = learned->Info->Name();
    EXPECT_FALSE(name.starts_with("SN_")) << name;
    EXPECT_TRUE(FramesUntil([&] { return Says(fmt::format("{} is now level {}.", name, level + 1)); }));
    ItemBank& bank = InTheWorld()->Context().Get<ItemBank>();
    bank.OpenItemShop(true, false);
    // The balance is negative until it has arrived, and it is compared below, so the offers alone
    // are not enough to go on.
    ASSERT_TRUE(FramesUntil([&] { return State().ItemShopLoaded && State().PremiumPoints >= 0; }));
    const int64_t premium = State().PremiumPoints;
    const int64_t vote = State().VotePoints;
    const size_t waiting = State().ItemBank.size();
    const auto maul = std::ranges::find(State().ItemShop, "PRACTICE_MAUL", &ShopOffer::PurKey);
    ASSERT_NE(maul, State().ItemShop.end());
    // Copied out, because the offer belongs to a session that is gone when the stock is compared
    // after the restart.
    const int32_t stock = maul->Stock;
    bank.BuyFromItemShop(&*maul);
    // Buying opens a question first; the purchase goes ahead on Yes.
    driver.Tap(driver.Find("Yes"));
    ASSERT_TRUE(FramesUntil([&] { return State().ItemBank.size() == waiting + 1; }));
    // The price leaves the premium balance alone: with 1000 points it would leave 600, and the
    // vote points stay as they were.
    ASSERT_EQ(State().PremiumPoints, premium - 400) << "the maul is priced in E-Points";
    EXPECT_EQ(State().VotePoints, vote);
    // Corrin, who leads a club, invites Wanderer into it when asked in a whisper.
    InTheWorld()->Context().Get<Chat>().SendChat(4, "Corrin", "club?");
    ASSERT_TRUE(FramesUntil([&] { return Says("Corrin"); }));
    ASSERT_TRUE(FramesUntil(
        [&] {
            // The invitation comes some frames after the whisper, and Find throws while there is
            // no such button, so the error counts as not yet.
            try {
                return driver.Find("Yes").IsActive();
            } catch (const std::runtime_error&) {
                return false;
            }
        },
        600, 0.05f));
    driver.Tap(driver.Find("Yes"));
    ASSERT_TRUE(FramesUntil([&] { return State().Club != nullptr; }, 600, 0.05f));
    Shot("practice-restart-before");

    // The servers stop and start again over the same folder; the client finds them on its own and puts the same
    // character back.
    Stop();
    Start();
    // The client has to be seen leaving the world first; otherwise the next wait could be met at
    // once by the old session, before anything was restored.
    ASSERT_TRUE(FramesUntil([this] { return InTheWorld() == nullptr; }, 600, 0.05f));
    ASSERT_TRUE(
        FramesUntil([this] { return InTheWorld() != nullptr && !Front().GetCanvas().IsEnabled(); }, 3000, 0.05f));
    ASSERT_TRUE(CloseNews()) << "every entry opens the news book";
    driver.Frames(5);
    Shot("practice-restart-after");
    EXPECT_EQ(State().Level, 10);
    EXPECT_EQ(Tonics(), tonics - 1);
    // One tonic was drunk and the rest remain, so the quick slot still points at them.
    EXPECT_EQ(State().ActionQuick[0], testbed::PracticeIds::Tonic);
    EXPECT_EQ(State().SkillPoints, points - 1);
    // Searched again by id, since the iterator from before belongs to the old session's list.
    const auto risen =
        std::ranges::find_if(State().Skills, [&](const LearnedSkill& s) { return s.Info && s.Info->Id() == skill; });
    ASSERT_NE(risen, State().Skills.end());
    EXPECT_EQ(risen->Level, level);
    EXPECT_EQ(State().ItemBank.size(), waiting + 1) << "the maul still waits in the item bank";
    ASSERT_TRUE(FramesUntil([&] { return State().Club != nullptr; }, 600, 0.05f)) << "still in Corrin's club";
    EXPECT_EQ(State().Club->Name, "Lanterns");
    EXPECT_LT(glm::distance(Vec2(Standing().x, Standing().z), Vec2(walked.x, walked.z)), 2.f) << "where it walked to";
    // The bank object is fetched anew from the new session, and the shop is opened again to get
    // the balance and the stock from the restarted servers.
    InTheWorld()->Context().Get<ItemBank>().OpenItemShop(true, true);
    ASSERT_TRUE(FramesUntil([&] { return State().ItemShopLoaded && State().PremiumPoints == premium - 400; }));
    const auto again = std::ranges::find(State().ItemShop, "PRACTICE_MAUL", &ShopOffer::PurKey);
    ASSERT_NE(again, State().ItemShop.end());
    EXPECT_EQ(again->Stock, stock - 1);
    // The test fails if the servers had anything to say about their records, on the first start or
    // on the second.
    EXPECT_FALSE(
        std::ranges::any_of(said, [](const std::string& line) { return line.find("records") != std::string::npos; }));
}

TEST_F(PracticePlay, AnItemShopOfRecordsFromBeforeTheCurrencyCodesAsksAndTakesThePointsItDidThen)
{
    ASSERT_TRUE(EnterAsWanderer());
    ItemBank& bank = InTheWorld()->Context().Get<ItemBank>();
    bank.OpenItemShop(true, false);
    ASSERT_TRUE(FramesUntil([&] { return State().ItemShopLoaded && State().PremiumPoints >= 0; }));
    // Stopped before the file is edited, so that running servers cannot write their own records
    // over the change.
    Stop();
    // The records as the practice world wrote them before the codes were ruled: every offer, the item shop's and the
    // item banks', in premium points under code 1.
    const Path file = play.Path() / std::string(PracticeServers::RecordsFile);
    ASSERT_TRUE(Files::IsFile(file));
    nlohmann::json older = nlohmann::json::parse(Files::ReadText(file));
    // The layout number tells the reader which meaning the currency codes below have; the codes
    // alone would be read by today's rules.
    older["layout"] = 1;
    const auto inPremium = [](nlohmann::json& offers) {
        for (nlohmann::json& offer : offers)
            offer["currency"] = 1;
    };
    inPremium(older["desk"]["catalogue"]);
    inPremium(older["desk"]["bank"]);
    // Each character in this list has an item bank of its own beside the one under desk, and its
    // offers carry codes as well.
    for (nlohmann::json& own : older["owned"])
        inPremium(own["bank"]);
    const std::string text = older.dump(1);
    Files::Write(file, ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    Start();
    // As after any restart, the loss of the old session is awaited before the return to the world.
    ASSERT_TRUE(FramesUntil([this] { return InTheWorld() == nullptr; }, 600, 0.05f));
    ASSERT_TRUE(
        FramesUntil([this] { return InTheWorld() != nullptr && !Front().GetCanvas().IsEnabled(); }, 3000, 0.05f));
    ASSERT_TRUE(CloseNews());

    InTheWorld()->Context().Get<ItemBank>().OpenItemShop(true, false);
    ASSERT_TRUE(FramesUntil([&] { return State().ItemShopLoaded && State().PremiumPoints >= 0; }));
    const auto offer = [&](std::string_view key) {
        return std::ranges::find(State().ItemShop, key, &ShopOffer::PurKey);
    };
    ASSERT_NE(offer("PRACTICE_TONIC_10"), State().ItemShop.end());
    // Code 1 in the old layout has to arrive at the client as premium points, for the tonics as
    // well as for the maul.
    EXPECT_EQ(offer("PRACTICE_TONIC_10")->Currency, ShopCurrency::PremiumPoints);
    const auto maul = offer("PRACTICE_MAUL");
    ASSERT_NE(maul, State().ItemShop.end());
    EXPECT_EQ(maul->Currency, ShopCurrency::PremiumPoints);
    const int64_t premium = State().PremiumPoints, vote = State().VotePoints;
    const size_t waiting = State().ItemBank.size();
    InTheWorld()->Context().Get<ItemBank>().BuyFromItemShop(&*maul);
    // The question names the price and the currency before anything is paid, so a wrongly read
    // code would already show here as another unit.
    ASSERT_TRUE(FramesUntil([&] { return Says("Buy Stone Maul for 400 EP?"); }));
    driver.Tap(driver.Find("Yes"));
    ASSERT_TRUE(FramesUntil([&] { return State().ItemBank.size() == waiting + 1; }));
    EXPECT_EQ(State().PremiumPoints, premium - 400);
    EXPECT_EQ(State().VotePoints, vote);
    EXPECT_FALSE(
        std::ranges::any_of(said, [](const std::string& line) { return line.find("records") != std::string::npos; }));
}

TEST_F(PracticePlay, EachCharacterKeepsItsOwnPointsAndItemBankAndALostLinkFindsItAsItWas)
{
    ASSERT_TRUE(EnterAsWanderer());
    // Goes back to the character list and enters with the character at this index. Whatever was
    // taken from the earlier session is invalid afterwards.
    const auto enter = [&](int index) {
        InTheWorld()->Context().Get<LinkWatch>().RequestCharacterSelect();
        driver.Tap(driver.Find("Yes"));
        // The list can be used only when the session is gone, the screen is up and no flow runs; a
        // choice made earlier could be ignored.
        EXPECT_TRUE(FramesUntil([&] { return InTheWorld() == nullptr && Showing("Characters") && !Front().Busy; }));
        Front().Accounts().SelectCharacter(index);
        Front().Entry().OnEnterWorld();
        return FramesUntil([this] { return InTheWorld() != nullptr && !Front().GetCanvas().IsEnabled(); }, 3000,
                           0.05f) &&
               CloseNews();
    };
    // Opens the shop to have the balance sent and returns it. It also leaves ItemShop loaded,
    // which the search for the maul relies on.
    const auto points = [&] {
        InTheWorld()->Context().Get<ItemBank>().OpenItemShop(true, true);
        EXPECT_TRUE(FramesUntil([&] { return State().ItemShopLoaded && State().PremiumPoints >= 0; }));
        return State().PremiumPoints;
    };
    // Wanderer buys a maul for points; it waits in the item bank.
    const int64_t premium = points();
    const size_t waiting = State().ItemBank.size();
    const auto maul = std::ranges::find(State().ItemShop, "PRACTICE_MAUL", &ShopOffer::PurKey);
    ASSERT_NE(maul, State().ItemShop.end());
    InTheWorld()->Context().Get<ItemBank>().BuyFromItemShop(&*maul);
    driver.Tap(driver.Find("Yes"));
    ASSERT_TRUE(FramesUntil([&] { return State().ItemBank.size() == waiting + 1; }));

    // The second character has paid nothing and its bank holds what it held at first.
    ASSERT_TRUE(enter(1));
    // Equal to Wanderer's balance before the purchase, as both begin with the same points: a
    // shared purse would show 400 less.
    EXPECT_EQ(points(), premium);
    EXPECT_EQ(State().ItemBank.size(), waiting);
    // Wanderer again: its points spent and its maul waiting.
    ASSERT_TRUE(enter(0));
    EXPECT_EQ(points(), premium - 400);
    EXPECT_EQ(State().ItemBank.size(), waiting + 1);

    // The links drop while Wanderer is in the world; the client comes back to the same character as it was.
    const int tonics = Tonics();
    const uint16_t level = State().Level;
    const Vec3 stood = Standing();
    // Only the links are cut; the servers keep running, so this return does not depend on reading
    // the records file.
    servers->Field().DropAll();
    servers->Agent().DropAll();
    // Waits for the drop to be noticed, so that the next wait is met by a new session and not by
    // the old one.
    ASSERT_TRUE(FramesUntil([this] { return InTheWorld() == nullptr; }, 600, 0.05f));
    ASSERT_TRUE(
        FramesUntil([this] { return InTheWorld() != nullptr && !Front().GetCanvas().IsEnabled(); }, 3000, 0.05f));
    ASSERT_TRUE(CloseNews());
    EXPECT_EQ(State().Level, level);
    EXPECT_EQ(Tonics(), tonics);
    EXPECT_EQ(State().ItemBank.size(), waiting + 1);
    EXPECT_EQ(points(), premium - 400);
    EXPECT_LT(glm::distance(Vec2(Standing().x, Standing().z), Vec2(stood.x, stood.z)), 2.f);
}

TEST_F(PracticePlay, TheFirstJoinOfADayAddsToTheStreakAndEachDayOfItGivesItsPrizeOnce)
{
    ASSERT_TRUE(EnterAsWanderer());
    // Looks the object up on each call, because every re-entry replaces the session that owns it.
    const auto records = [this] { return &InTheWorld()->Context().Get<Records>(); };
    // Leaves the world, moves the clock on by this many seconds and enters again with the first
    // character.
    const auto reenter = [&](double laterSeconds) {
        InTheWorld()->Context().Get<LinkWatch>().RequestCharacterSelect();
        driver.Tap(driver.Find("Yes"));
        EXPECT_TRUE(FramesUntil([&] { return InTheWorld() == nullptr && Showing("Characters") && !Front().Busy; }));
        // Moved while no character is in the world, so that the next join is the first thing to
        // happen at the later time.
        driver.Clock().Advance(static_cast<float>(laterSeconds));
        Front().Accounts().SelectCharacter(0);
        Front().Entry().OnEnterWorld();
        return FramesUntil([this] { return InTheWorld() != nullptr && !Front().GetCanvas().IsEnabled(); }, 3000,
                           0.05f) &&
               CloseNews();
    };
    ASSERT_TRUE(FramesUntil([&] { return records()->DailyStreak == 1; })) << "a first join is the streak's first day";

    // The first day's prize, three tonics, joins the pile in the bag; a second claim of it and a claim of a day
    // not reached yet are refused.
    const int tonics = Tonics();
    records()->ClaimDailyReward(1);
    // Waits for the pile to grow by exactly three before the refusals are tried; the count is
    // compared once more after both of them.
    ASSERT_TRUE(FramesUntil([&] { return Tonics() == tonics + 3; }));
    EXPECT_TRUE(FramesUntil([&] { return Says("Daily reward: Ember Tonic received."); }));
    records()->ClaimDailyReward(1);
    EXPECT_TRUE(FramesUntil([&] { return Says("Daily reward: already claimed."); }));
    records()->ClaimDailyReward(2);
    EXPECT_TRUE(FramesUntil([&] { return Says("Daily reward: that day isn't reached yet."); }));
    EXPECT_EQ(Tonics(), tonics + 3);

    // Later the same day the streak stays; the next day it grows and that day's prize may be taken; after a day
    // missed it starts again.
    ASSERT_TRUE(reenter(60));
    EXPECT_TRUE(FramesUntil([&] { return records()->DailyStreak == 1; }));
    // 24 * 60 * 60 = 86,400 seconds is one day on, so the streak goes from 1 to 2 and day 2 can be
    // claimed.
    ASSERT_TRUE(reenter(24 * 60 * 60));
    EXPECT_TRUE(FramesUntil([&] { return records()->DailyStreak == 2; }));
    records()->ClaimDailyReward(2);
    EXPECT_TRUE(FramesUntil([&] { return Says("Daily reward: Moth Biscuit received."); }));
    // Three days on leaves days without a join, so the streak falls back to 1 and does not become
    // 3.
    ASSERT_TRUE(reenter(3 * 24 * 60 * 60));
    EXPECT_TRUE(FramesUntil([&] { return records()->DailyStreak == 1; }));
    // Day 1 was claimed in the earlier streak; the new streak gives its prize again.
    records()->ClaimDailyReward(1);
    EXPECT_TRUE(FramesUntil([&] { return Says("Daily reward: Ember Tonic received."); }));
}

TEST_F(PracticePlay, FriendsAPartyAQuestAndTheAutoPotionAreAnsweredAsTheirControlsAsk)
{
    ASSERT_TRUE(EnterAsWanderer());
    // Can be held for the whole test, because Wanderer never leaves the world here.
    SessionContext& context = InTheWorld()->Context();
    const auto friendNamed = [&](std::string_view name) {
        return std::ranges::find(State().Friends, name, &FriendEntry::Name) != State().Friends.end();
    };
    // Odile is in the world and takes the request; nobody is there to take one for a name no one has.
    context.Get<Friends>().AddFriend("Odile");
    // Both the message and the list are awaited, as either may be the first to change.
    ASSERT_TRUE(FramesUntil([&] { return Says("Friend added.") && friendNamed("Odile"); }));
    context.Get<Friends>().AddFriend("Nobody");
    EXPECT_TRUE(FramesUntil([&] { return Says("They're offline."); }));
    EXPECT_FALSE(friendNamed("Nobody"));
    context.Get<Friends>().RemoveFriend("Odile");
    EXPECT_TRUE(FramesUntil([&] { return Says("Friend removed.") && !friendNamed("Odile"); }));

    // Tamsin joins the party Wanderer leads and is removed; she joins again and is made its leader.
    constexpr uint32_t Tamsin = 8102;
    const auto member = [&](uint32_t id) {
        return std::ranges::find(State().Party, id, &PartyMember::GaeaId) != State().Party.end();
    };
    context.Get<Party>().InviteParty(Tamsin);
    driver.Frames(2);
    // The first invitation asks before the party is made, and INVITE confirms it. Later
    // invitations in this test and the next go out without that tap.
    driver.Tap(driver.FindText("INVITE"));
    ASSERT_TRUE(FramesUntil([&] { return member(Tamsin); }));
    context.Get<Party>().KickParty(Tamsin);
    // Tamsin must be seen to leave before she is asked again, or the next wait would be met by her
    // old place in the party.
    EXPECT_TRUE(FramesUntil([&] { return !member(Tamsin); }));
    context.Get<Party>().InviteParty(Tamsin);
    ASSERT_TRUE(FramesUntil([&] { return member(Tamsin); }));
    context.Get<Party>().PassPartyLead(Tamsin);
    EXPECT_TRUE(FramesUntil([&] { return State().PartyMasterId == Tamsin; }));

    // The harbor quest, taken and given up, is gone from the list.
    context.Get<Quests>().StartQuests(0, 0, std::vector<uint32_t>{testbed::QuestDesk::QuestId});
    ASSERT_TRUE(FramesUntil([&] { return !State().Quests.empty(); }));
    context.Get<Quests>().GiveUpQuest(testbed::QuestDesk::QuestId);
    driver.Frames(2);
    // Giving up a quest is confirmed with Yes, which needs a couple of frames to appear.
    driver.Tap(driver.Find("Yes"));
    EXPECT_TRUE(FramesUntil([&] { return State().Quests.empty(); }));

    // The auto-potion thresholds are taken.
    context.Get<AutoPotion>().SetAutoPotion(40, 30, 20);
    EXPECT_TRUE(FramesUntil([&] { return Says("Auto-potion set: HP 40%, MP 30%, SP 20%."); }));
}

TEST_F(PracticePlay, APartyFriendsAVoteAPinCheckInsAndDepositsOutlastARestartEachCharactersOwn)
{
    ASSERT_TRUE(EnterAsWanderer());
    // A function and not a stored reference, since the test goes through a restart and a change of
    // character, both of which replace the session.
    const auto context = [this]() -> SessionContext& { return InTheWorld()->Context(); };
    constexpr uint32_t Tamsin = 8102, Odile = 8103;
    const auto member = [&](uint32_t id) {
        return std::ranges::find(State().Party, id, &PartyMember::GaeaId) != State().Party.end();
    };
    const auto friendNamed = [&](std::string_view name) {
        return std::ranges::find(State().Friends, name, &FriendEntry::Name) != State().Friends.end();
    };
    // Types into the field that has the focus and confirms with Ok. The frames before it give the
    // dialog time to open.
    const auto type = [&](std::string_view text) {
        driver.Frames(2);
        driver.Type(text);
        driver.Tap(driver.Find("Ok"));
    };
    // Asks for the election anew and returns the answer. The old one is dropped first, so the wait
    // cannot be met by it; the shared pointer keeps an earlier answer alive for comparison after
    // the next call.
    const auto election = [&] {
        State().DuzoVote.reset();
        context().Get<Attendance>().RequestDuzoVote();
        EXPECT_TRUE(FramesUntil([&] { return State().DuzoVote != nullptr; }));
        return State().DuzoVote;
    };

    // Wanderer makes a party of Tamsin and Odile and hands Odile the lead.
    context().Get<Party>().InviteParty(Tamsin);
    driver.Frames(2);
    driver.Tap(driver.FindText("INVITE"));
    ASSERT_TRUE(FramesUntil([&] { return member(Tamsin); }));
    context().Get<Party>().InviteParty(Odile);
    ASSERT_TRUE(FramesUntil([&] { return member(Odile); }));
    context().Get<Party>().PassPartyLead(Odile);
    ASSERT_TRUE(FramesUntil([&] { return State().PartyMasterId == Odile; }));
    // Odile becomes a friend and Mirela is let go.
    context().Get<Friends>().AddFriend("Odile");
    ASSERT_TRUE(FramesUntil([&] { return friendNamed("Odile"); }));
    context().Get<Friends>().RemoveFriend("Mirela");
    ASSERT_TRUE(FramesUntil([&] { return !friendNamed("Mirela"); }));
    // A check-in, a vote for the school's first candidate, a bag PIN and 200 points deposited.
    context().Get<Attendance>().CheckIn();
    ASSERT_TRUE(FramesUntil([&] { return State().AttendDays.size() == 1; }));
    const std::shared_ptr<DuzoVoteInfo> before = election();
    // CanVote is needed for the vote below, and the list must not be empty because its first
    // candidate is taken.
    ASSERT_TRUE(before && !before->Candidates.empty() && before->CanVote);
    // The pointer leads into the answer held by before, which stays alive until the end of the
    // test.
    context().Get<Attendance>().VoteDuzo(&before->Candidates.front());
    ASSERT_TRUE(FramesUntil([&] { return Says("Your DUZO vote was recorded."); }));
    const std::shared_ptr<DuzoVoteInfo> voted = election();
    ASSERT_TRUE(voted && voted->HasVoted);
    context().Get<PinLock>().CreatePin(PinLock::BagLock);
    // The PIN is asked for twice, once to choose it and once to repeat it.
    type("4411");
    type("4411");
    ASSERT_TRUE(FramesUntil([&] { return context().Get<PinLock>().IsClosed(PinLock::BagLock); }));
    // 200 of the day's 500 are used here, which leaves 300 for the deposit tried after the
    // restart.
    context().Get<GatherBar>().DepositVumPoints(200);
    ASSERT_TRUE(FramesUntil([&] { return Says("VumPoints today: 200 / 500."); }));

    // Ten minutes later, with School Wars' round running, the servers stop and start again; the client comes back
    // on its own.
    for (int i = 0; i < 60; ++i) {
        driver.Clock().Advance(10);
        driver.Frames(1);
    }
    // Gives -1 when there is no round or it is not in the Register state, so a value of 0 or more
    // tells that a countdown is there to read.
    const auto warsLeft = [&] {
        const EventRegistry::PvpEvent* wars = context().Get<EventRegistry>().SchoolWars();
        return wars && wars->State == EventRegistry::EventState::Register ? wars->SecondsLeft() : -1.f;
    };
    ASSERT_TRUE(FramesUntil([&] { return warsLeft() >= 0; }));
    const float left = warsLeft();
    Stop();
    Start();
    ASSERT_TRUE(FramesUntil([this] { return InTheWorld() == nullptr; }, 600, 0.05f));
    ASSERT_TRUE(
        FramesUntil([this] { return InTheWorld() != nullptr && !Front().GetCanvas().IsEnabled(); }, 3000, 0.05f));
    ASSERT_TRUE(CloseNews());
    EXPECT_TRUE(FramesUntil([&] { return warsLeft() >= 0; }));
    // The client counted the round down by its frames, which the clock's jump did not move; the servers' round
    // ran on with the clock.
    EXPECT_NEAR(warsLeft(), left - 10 * 60, 60) << "the round goes on where it was";
    EXPECT_TRUE(FramesUntil([&] { return member(Tamsin) && member(Odile) && State().PartyMasterId == Odile; }))
        << "the party as it was, Odile leading";
    // The list is asked for again so that the answer comes from the restarted servers. Odile was
    // added, Mirela removed, and Corrin was there from the start.
    context().Get<Friends>().RequestFriends();
    EXPECT_TRUE(FramesUntil([&] { return friendNamed("Odile") && friendNamed("Corrin"); }));
    EXPECT_FALSE(friendNamed("Mirela"));
    context().Get<Attendance>().RequestAttendance();
    EXPECT_TRUE(FramesUntil([&] { return State().AttendDays.size() == 1; }));
    // Still the same day, so a kept check-in shows itself in the refusal.
    context().Get<Attendance>().CheckIn();
    EXPECT_TRUE(FramesUntil([&] { return Says("You've already checked in today."); }));
    const std::shared_ptr<DuzoVoteInfo> after = election();
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->HasVoted);
    ASSERT_EQ(after->Candidates.size(), voted->Candidates.size());
    // Compared by position, which is why the sizes are asserted first: the order of the candidates
    // has to be kept along with their votes.
    for (size_t i = 0; i < after->Candidates.size(); ++i)
        EXPECT_EQ(after->Candidates[i].Votes, voted->Candidates[i].Votes) << after->Candidates[i].Name;
    EXPECT_TRUE(FramesUntil([&] { return context().Get<PinLock>().IsClosed(PinLock::BagLock); }))
        << "the bag is locked again at the join";
    // 200 + 400 = 600 would go over 500. The deposit is refused as a whole and not cut to 300, so
    // the line with 200 / 500 still stands.
    context().Get<GatherBar>().DepositVumPoints(400);
    EXPECT_TRUE(FramesUntil([&] { return Says("Daily VumPoints limit reached."); }));
    EXPECT_TRUE(Says("VumPoints today: 200 / 500."));
    const std::string kept = Files::ReadText(play.Path() / std::string(PracticeServers::RecordsFile));
    // Searched with its quotes, so that the same four digits inside a digest or a number do not
    // count as a find.
    EXPECT_EQ(kept.find("\"4411\""), std::string::npos) << "the PIN is kept only as a digest";

    // The second character has none of it: no party, the first friends, no check-in, an open bag.
    context().Get<LinkWatch>().RequestCharacterSelect();
    driver.Tap(driver.Find("Yes"));
    ASSERT_TRUE(FramesUntil([&] { return InTheWorld() == nullptr && Showing("Characters") && !Front().Busy; }));
    Front().Accounts().SelectCharacter(1);
    Front().Entry().OnEnterWorld();
    ASSERT_TRUE(
        FramesUntil([this] { return InTheWorld() != nullptr && !Front().GetCanvas().IsEnabled(); }, 3000, 0.05f));
    ASSERT_TRUE(CloseNews());
    context().Get<Friends>().RequestFriends();
    EXPECT_TRUE(FramesUntil([&] { return friendNamed("Mirela"); }));
    EXPECT_FALSE(friendNamed("Odile"));
    context().Get<Attendance>().RequestAttendance();
    // An empty answer changes nothing that could be waited for, so a fixed number of frames gives
    // it time to arrive.
    driver.Frames(20);
    EXPECT_TRUE(State().AttendDays.empty());
    EXPECT_TRUE(State().Party.empty());
    EXPECT_FALSE(context().Get<PinLock>().IsClosed(PinLock::BagLock));
}

/// Records with something in every field that they keep.
testbed::PlayRecords Filled()
{
    namespace ids = testbed::PracticeIds;
    // Neighbouring fields get different values, such as Hair 3 and Face 4, so that two fields
    // swapped in writing or reading make the records unequal.
    testbed::AgentServer::Account account{.User = "newcomer",
                                          .Password = testbed::AgentServer::Digest("secret"),
                                          .Pin = testbed::AgentServer::Digest("1234"),
                                          .Characters = {{.Id = 501,
                                                          .Name = "Fennick",
                                                          .ClassIndex = 5,
                                                          .School = 2,
                                                          .Hair = 3,
                                                          .Face = 4,
                                                          .Sex = 1,
                                                          .HairColor = 0x1234,
                                                          .Level = 7,
                                                          .SaveMap = 0x00030000}},
                                          .Digested = true,
                                          .Email = "fennick@example.org",
                                          .UsedCodes = {"CODE-1"}};
    // Worn is optional and has to be created before it is filled. Slot 5 then holds the blade and
    // the others keep the filler value.
    account.Characters[0].Worn.emplace();
    account.Characters[0].Worn->fill(0xFFFFFFFF);
    (*account.Characters[0].Worn)[5] = ids::Blade;
    account.Characters[0].Disguise[2] = 77;
    // The character's clothes and disguise are set before this, because AtLevel is handed the
    // character as it stands now.
    PracticeStory::Hero hero = PracticeStory::AtLevel(account.Characters[0], 1234, 56, {1, 2, 3, 4, 5, 6});
    hero.StatPoints = 4;
    hero.SkillPoints = 11;
    hero.SkillLevels = {{ids::Item(2, 1), 2}};
    hero.SkillQuick.emplace();
    hero.SkillQuick->fill(0xFFFFFFFF);
    (*hero.SkillQuick)[3] = ids::Item(2, 1);
    hero.Hp = 10;
    hero.Holdings.Bag = {{{2, 1}, {.Id = ids::Tonic, .Count = 9, .DamageGrade = 1, .DefenseGrade = 2}}};
    hero.Holdings.Worn = {{5, {.Id = ids::Blade, .DamageGrade = 3}}};
    hero.Holdings.Quick = std::map<int, uint32_t>{{2, ids::Tonic}};
    hero.Kills = 1;
    hero.Deaths = 2;
    hero.Resets = 3;
    hero.Mmr = 4;
    hero.At = PracticeStory::Place{.Mid = 3, .Pos = {12.5f, 1, -40.25f}};
    // Filled and empty cases stand side by side: one offer has a Stock of 2 and the next has none,
    // and the middle one of the three locks is left without a PIN. Character 502 has belongings of
    // its own, apart from those at the top level.
    return {
        .Accounts = {account},
        .Heroes = {hero},
        .Desk = {.Locker = {{0, {{{1, 2}, {.Id = ids::Coat}}}}},
                 .Club = {{1, {{{0, 0}, {.Id = ids::Maul}}}}},
                 .LockerMoney = 99,
                 .Catalogue = {{.Key = "K", .ItemId = ids::Maul, .Price = 400, .Stock = 2},
                               {.Key = "L", .ItemId = ids::Boots, .Stock = std::nullopt, .Currency = 2}},
                 .Bank = {{.Key = "B", .ItemId = ids::Tonic}},
                 .Purchases = 3},
        .Points = {800, 40},
        .Quest = {.Taken = true, .Kills = 2},
        .PassClaimed = {1, 2, 3},
        .Daily = {{501, {.Days = 4, .LastDay = 20500, .Claimed = {1, 3}}}},
        .Services = {.Friends = {{.Name = "Corrin"}, {.Name = "Mirela", .Online = false, .Blocked = true}},
                     .Days = {1767052800},
                     .Voted = {101},
                     .Votes = {{101, 4}, {102, 0}},
                     .DepositDay = 1767052800,
                     .Deposited = 300},
        .Owned = {{502,
                   {.Desk = {.Locker = {{0, {{{0, 1}, {.Id = ids::Boots}}}}},
                             .LockerMoney = 5,
                             .Bank = {{.Key = "C", .ItemId = ids::Maul}}},
                    .Points = {7, 8},
                    .Quest = {.Taken = true, .Done = true, .Kills = 6},
                    .PassClaimed = {4},
                    .Services = {.Friends = {{.Name = "Odile", .Online = false}},
                                 .Days = {1767139200},
                                 .DepositDay = 1767139200,
                                 .Deposited = 50},
                    .Party = {.Members = {8102, 8103}, .Leader = 8103, .ItemRule = 2, .GoldRule = 3, .Private = 1}}}},
        .Clubs = {{"Fennick", "Lanterns"}},
        .Pins =
            {{501,
              {{{.Pin = testbed::AgentServer::Digest("4411")}, {}, {.Pin = testbed::AgentServer::Digest("9031")}}}}},
        .RoundsSince = 1234.5};
}

TEST(PracticeRecords, EveryFieldComesBackAsItWasWrittenAndTheSecretsOnlyAsDigests)
{
    const testbed::PlayRecords records = Filled();
    const std::string text = records.Text();
    // Compares whole records, so a field lost in the text makes the two sides differ as long as
    // its value here is not the default.
    EXPECT_EQ(testbed::PlayRecords::Parse(text), records);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    // The closing quote is part of the search, because the number 1234 also stands in the records
    // as a plain value.
    EXPECT_EQ(text.find("1234\""), std::string::npos);
    const testbed::AgentServer::Account& kept = records.Accounts[0];
    EXPECT_TRUE(testbed::AgentServer::Matches(kept.Password, true, "secret"));
    EXPECT_FALSE(testbed::AgentServer::Matches(kept.Password, true, "Secret"));
    EXPECT_TRUE(testbed::AgentServer::Matches(kept.Pin, true, "1234"));
    // The digest itself, given as if it had been typed, must not match: the input is digested
    // before it is compared.
    EXPECT_FALSE(testbed::AgentServer::Matches(kept.Pin, true, kept.Pin));
    // A lock's PIN too is kept only as its digest, and records that would hold one as typed are not written.
    EXPECT_EQ(text.find("\"4411\""), std::string::npos);
    EXPECT_TRUE(testbed::AgentServer::Matches(records.Pins.at(501)[2].Pin, true, "9031"));
    testbed::PlayRecords clear = records;
    // Puts a PIN as typed into the lock that was empty, on a copy, so that the records checked
    // above stay as they are.
    clear.Pins[501][1].Pin = "1234";
    EXPECT_THROW((void)clear.Text(), std::logic_error);
}

TEST(PracticeRecords, OffersOfTheFirstLayoutCostWhatTheyCostWhenTheFileWasWritten)
{
    const testbed::PlayRecords filled = Filled();
    nlohmann::json older = nlohmann::json::parse(filled.Text());
    older["layout"] = 1;
    // The places of the four offers in Filled: two in the catalogue, one in the desk's bank and
    // one in the bank of the first entry under owned.
    const std::vector<nlohmann::json::json_pointer> offers{
        "/desk/catalogue/0/currency"_json_pointer, "/desk/catalogue/1/currency"_json_pointer,
        "/desk/bank/0/currency"_json_pointer, "/owned/0/bank/0/currency"_json_pointer};
    // Layout 1 written after the item shop's codes were ruled holds them already, the gear's 2 among them.
    nlohmann::json ruled = older;
    ruled[offers[0]] = testbed::Wallet::VotePoints;
    // Before the ruling every offer was in premium points, under code 1.
    for (const auto& at : offers)
        older[at] = 1;
    const testbed::PlayRecords read = testbed::PlayRecords::Parse(older.dump(1));
    const nlohmann::json fromOlder = nlohmann::json::parse(read.Text());
    const nlohmann::json fromRuled = nlohmann::json::parse(testbed::PlayRecords::Parse(ruled.dump(1)).Text());
    // In the older text each code 1 becomes today's code for premium points, while the ruled text
    // must come through with its codes untouched.
    for (const auto& at : offers) {
        EXPECT_EQ(fromOlder[at], testbed::Wallet::PremiumPoints) << at.to_string();
        EXPECT_EQ(fromRuled[at], ruled[at]) << at.to_string();
    }
    EXPECT_EQ(read.Points, filled.Points) << "the balances kept their order";
    // Written again, the file has today's layout and reads as it was written.
    EXPECT_GT(fromOlder["layout"].get<int>(), 1);
    // A second pass must change nothing: codes that were converted once are not converted again.
    EXPECT_EQ(testbed::PlayRecords::Parse(read.Text()), read);
}

TEST(PracticeRecords, ADamagedFileIsKeptAsideAndTheWorldStartsFresh)
{
    const std::string whole = Filled().Text();
    const std::string later = [&] {
        nlohmann::json text = nlohmann::json::parse(whole);
        // One above the current layout, as a newer program would write it; the file is sound but
        // must not be read by guesswork.
        text["layout"] = text["layout"].get<int>() + 1;
        return text.dump(1);
    }();
    // Four kinds of damage: text that is not JSON, JSON without any records, a file cut off
    // halfway and a layout that is too new.
    for (const std::string& damaged :
         {std::string("not records"), std::string("{}"), whole.substr(0, whole.size() / 2), later}) {
        // A new folder for each kind, so that a file set aside by the previous round is not found
        // here.
        testbed::TempFolder play;
        const Path file = play.Path() / std::string(PracticeServers::RecordsFile);
        Files::Write(file, ByteSpan(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size()));
        std::vector<std::string> said;
        {
            // Lives in a scope of its own, so the servers have stopped before their messages and
            // the file set aside are checked.
            PracticeServers servers(
                Secrets(), {.Folder = play.Path(), .Say = [&](const std::string& line) { said.push_back(line); }});
            // The two characters come from the fresh world; newcomer exists only in the damaged
            // text, so finding that account would mean part of it had been read.
            EXPECT_EQ(servers.Agent().CharactersOf("practice").size(), 2u) << damaged;
            EXPECT_TRUE(servers.Agent().CharactersOf("newcomer").empty()) << damaged;
        }
        ASSERT_EQ(said.size(), 1u) << damaged;
        EXPECT_NE(said[0].find("kept as practice-world.json.bad"), std::string::npos) << said[0];
        // The suffix is added to a copy of the path. The kept file must match the damaged text
        // exactly, so nothing of the player's records is lost.
        EXPECT_EQ(Files::ReadText(Path(file) += ".bad"), damaged);
    }
}

} // namespace
} // namespace qel::testing_frontend
