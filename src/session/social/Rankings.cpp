/*
 * Turns ranking requests and the server's replies into state that a screen can read. A request
 * empties all the slots, then each reply fills its own slot, while a refusal starts a timed wait
 * instead. Changed is raised after each accepted reply and again when the wait ends.
 */
#include "session/social/Rankings.h"

#include "base/Math.h"
#include "base/Time.h"
#include "session/SessionContext.h"
#include "session/View.h"

#include <fmt/format.h>

namespace qel {

Rankings::Rankings(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &Rankings::OnWait);
    OwnBoards<GlobalRankingKillMsg, GlobalRankingRichMsg, GlobalRankingGuildMsg, GlobalRankingResuMsg,
              GlobalRankingMmrMsg, GlobalRankingBrMsg, GlobalRankingSwMsg, GlobalRankingArMsg, GlobalRankingShMsg,
              GlobalRankingExMsg, GlobalRankingScMsg, GlobalRankingAsMsg>();
}

template <class... Ms>
void Rankings::OwnBoards()
{
    // A board type left out of the list in the constructor stops the build here.
    static_assert(sizeof...(Ms) == Boards);
    (_session.Messages.On(this, &Rankings::OnBoard<Ms>), ...);
}

void Rankings::RequestRankings()
{
    Board.fill(std::nullopt);
    _session.Send(ReqGlobalRankingMsg{});
}

void Rankings::OnWait(const ReqGlobalRankingFbMsg& msg)
{
    if (msg.Result != ReqGlobalRankingFbMsg::Wait)
        return;
    const float seconds = Clamp(msg.Seconds, 0, MaxWaitSeconds);
    RankingWaitUntil = Time::Game() + seconds;
    _session.Say(fmt::format("Rankings can be checked again in {} seconds.", CeilToInt<int64_t>(seconds)));
    _session.Mark(View::MenuRankings);
    Changed();
    // A second refusal moves RankingWaitUntil, so the earlier task is stopped first and one
    // refresh is pending at most.
    _waitEnd.Stop();
    if (seconds > 0)
        _waitEnd = _session.StartTask(RefreshAfterWait());
}

Task<> Rankings::RefreshAfterWait()
{
    co_await WaitUntil([this] { return Time::Game() >= RankingWaitUntil; });
    _session.Mark(View::MenuRankings);
    Changed();
}

template <class M>
void Rankings::OnBoard(const M& msg)
{
    // A count below 2 leaves the slot as it was, so after a request it stays nullopt.
    if (msg.Count < 2)
        return;
    Board[static_cast<size_t>(M::Board)] = msg.Rows;
    _session.Mark(View::MenuRankings);
    Changed();
}

} // namespace qel
