#include "tests/screens/frontend/FrontEndRig.h"
#include "tests/screens/frontend/PracticeData.h"

#include "session/core/LinkWatch.h"
#include "session/social/Chat.h"
#include "session/social/Club.h"
#include "session/social/Inspect.h"
#include "session/social/Rankings.h"
#include "testbed/server/game/Events.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/PracticeCombat.h"
#include "testbed/server/game/PracticeStory.h"
#include "testbed/server/game/Rankings.h"
#include "testbed/server/game/Social.h"

#include <algorithm>

namespace qel::testing_frontend {
namespace {

using testbed::PracticeStory;

/// The practice world's others as the stand-in servers run them: Corrin's club and the ranking boards, which tell
/// of the joined character as the story seats it.
class WorldTells : public FrontEndRig {
public:
    WorldTells()
    {
        const auto cards = Accounts()[0].Characters;
        story.emplace(agent, items, combat,
                      std::vector{PracticeStory::AtLevel(cards[0], 100, 0), PracticeStory::AtLevel(cards[1], 10, 0)});
        // Corrin of the Lanterns answers in the chat and runs his club.
        clubs = testbed::Social::Serve(agent, field, "Corrin", testbed::AgentServer::FieldAddress{}.GaeaId, "",
                                       testbed::Social::JoinedIn(*story));
        // The joined character's own sheet is the story's, naming the club it is in now.
        story->AnswerOwnSheet(agent, testbed::AgentServer::FieldAddress{}.GaeaId,
                              [this](const std::string& name) { return clubs->ClubOf(name); });
        testbed::Rankings::Serve(agent, testbed::Rankings::PracticePlayers(), testbed::Rankings::PracticeClubs(),
                                 testbed::Rankings::JoinedIn(*story, clubs));
        // Whoever joins hears of the club the character is in, as the practice world's servers tell it.
        story->Joined = [this](testbed::Peer& peer) {
            if (const std::optional<PracticeStory::Hero> hero = story->Seated())
                testbed::Social::TellClub(peer, *clubs, "Corrin", hero->Card.Name);
        };
        story->Populate(field, {});
    }

    LiveSession& Session() const { return *Scene::Current().FindAll<LiveSession>(Inactive::Include).at(0); }
    bool Enter(int character)
    {
        Front().Accounts().SelectCharacter(character);
        Front().Entry().OnEnterWorld();
        return FramesUntil(
                   [this] {
                       const auto sessions = Scene::Current().FindAll<LiveSession>(Inactive::Include);
                       return sessions.size() == 1 && sessions[0]->IsWorldReady() && !Front().GetCanvas().IsEnabled();
                   },
                   3000, 0.05f) &&
               CloseNews();
    }
    /// The joined character's row of each character board, as the boards now stand.
    std::vector<RankRow> OwnRows()
    {
        qel::Rankings& rankings = Session().Context().Get<qel::Rankings>();
        rankings.RequestRankings();
        EXPECT_TRUE(FramesUntil([&] { return rankings.Board[11].has_value(); }, 600, 0.05f));
        std::vector<RankRow> own;
        for (size_t board = 0; board < rankings.Board.size(); ++board) {
            if (board == testbed::Rankings::ClubBoard || !rankings.Board[board])
                continue;
            const auto row = std::ranges::find(*rankings.Board[board], Name(), &RankRow::Name);
            if (row != rankings.Board[board]->end())
                own.push_back(*row);
        }
        return own;
    }
    std::string Name() const { return Session().Context().State.Name; }
    /// The club the server's own sheet of the joined character names, once a fresh one is in.
    std::optional<std::string> SheetClub()
    {
        const Inspect& inspect = Session().Context().Get<Inspect>();
        if (!FramesUntil([&] { return inspect.SelfStats() && !inspect.SelfStatsStale(); }, 3000, 0.05f))
            return std::nullopt;
        return inspect.SelfStats()->Club.value_or("");
    }
    /// Taps the answer box's Yes once it shows.
    bool Confirm()
    {
        const auto shown = [this] {
            try {
                return driver.Find("Yes").IsActive();
            } catch (const std::runtime_error&) {
                return false;
            }
        };
        if (!FramesUntil(shown, 600, 0.05f))
            return false;
        driver.Tap(driver.Find("Yes"));
        return true;
    }

    testbed::ItemDesk items{field};
    testbed::PracticeCombat combat{field, testbed::AgentServer::FieldAddress{}.GaeaId};
    std::optional<PracticeStory> story;
    std::shared_ptr<const testbed::Social::Roll> clubs;

private:
    PracticePackInUse _pack{data.Path()};
};

TEST_F(WorldTells, TheClubThePlayerJoinsShowsOnItsOwnRankingRowsUntilItLeaves)
{
    Boot();
    LogIn();
    ASSERT_TRUE(Enter(0));
    SessionContext& context = Session().Context();
    // Before joining: on the boards, in no club.
    std::vector<RankRow> own = OwnRows();
    ASSERT_FALSE(own.empty());
    for (const RankRow& row : own)
        EXPECT_EQ(row.Guild, "");
    EXPECT_EQ(SheetClub(), "");

    context.Get<Chat>().SendChat(4, "Corrin", "club?");
    ASSERT_TRUE(Confirm());
    ASSERT_TRUE(FramesUntil([&] { return context.State.Club != nullptr; }, 600, 0.05f));
    own = OwnRows();
    ASSERT_FALSE(own.empty());
    for (const RankRow& row : own)
        EXPECT_EQ(row.Guild, "Lanterns") << "one account of the player: the club it is in";

    // Back from character select, she is still in it; the second character never was.
    const auto rejoin = [&](int character) {
        Session().Context().Get<LinkWatch>().RequestCharacterSelect();
        driver.Tap(driver.Find("Yes"));
        return FramesUntil([&] { return Showing("Characters") && !Front().Busy; }) && Enter(character);
    };
    ASSERT_TRUE(rejoin(1));
    FramesUntil([] { return false; }, 20, 0.05f);
    EXPECT_EQ(Session().Context().State.Club, nullptr);
    for (const RankRow& row : OwnRows())
        EXPECT_EQ(row.Guild, "") << row.Name;
    ASSERT_TRUE(rejoin(0));
    ASSERT_TRUE(FramesUntil([&] { return Session().Context().State.Club != nullptr; }, 600, 0.05f));
    EXPECT_EQ(Session().Context().State.Club->Name, "Lanterns");
    EXPECT_EQ(Session().Context().State.ClubId, testbed::Social::ClubId);
    EXPECT_EQ(SheetClub(), "Lanterns") << "the own sheet names the club too";

    Session().Context().Get<Club>().LeaveClub();
    ASSERT_TRUE(Confirm());
    ASSERT_TRUE(FramesUntil([&] { return Session().Context().State.Club == nullptr; }, 600, 0.05f));
    for (const RankRow& row : OwnRows())
        EXPECT_EQ(row.Guild, "");
}

} // namespace
} // namespace qel::testing_frontend
