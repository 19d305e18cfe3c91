/*
 * Builds the twelve ranking boards afresh for each request. Serve keeps the fixed players and
 * clubs in its handler, adds the joined character to a copy, and hands both lists to Messages,
 * which makes one message per entry of BoardTable. That table drives the rest: an entry gives the
 * message type, the row size and the value to sort by, and its position is the board number that
 * Messages and CharacterRow test. Nothing is remembered between requests, so a change in the story
 * shows at the next one.
 */
#include "testbed/server/game/Rankings.h"

#include "base/ByteWriter.h"
#include "testbed/server/game/Crowd.h"

#include <algorithm>
#include <array>

namespace qel::testbed {
namespace {

constexpr int32_t Ask = 5781;
/// What a board message carries at its start when its rows follow.
constexpr int32_t BoardReady = 2;

enum class Ranks { Kills, Gold, Resets, Mmr, Level };

// RowSize is the distance in bytes from one row to the next, and the row writers have to stay
// within it. A first class of -1 switches the class filter off.
struct Board {
    int32_t Type;
    int64_t RowSize;
    Ranks By;
    /// The classes (by bit) that a class board takes, the men's and the women's; none for the boards of everyone.
    std::array<int, 2> Classes{-1, -1};
};

// In board order, the club board between the richest and the resets.
constexpr std::array<Board, Rankings::Boards> BoardTable{{{5784, 100, Ranks::Kills},
                                                          {5786, 104, Ranks::Gold},
                                                          {5787, 56, Ranks::Kills},
                                                          {5812, 96, Ranks::Resets},
                                                          {5803, 96, Ranks::Mmr},
                                                          {5789, 100, Ranks::Level, {0, 6}},
                                                          {5791, 100, Ranks::Level, {1, 7}},
                                                          {5793, 100, Ranks::Level, {2, 8}},
                                                          {5795, 100, Ranks::Level, {3, 9}},
                                                          {5797, 100, Ranks::Level, {4, 5}},
                                                          {5799, 100, Ranks::Level, {10, 11}},
                                                          {5801, 100, Ranks::Level, {12, 13}}}};

// Widens every value to one signed type, so that gold and the smaller counts go through the same
// comparison.
int64_t RankedBy(const Rankings::Ranked& player, Ranks by)
{
    switch (by) {
    case Ranks::Kills:
        return player.Kills;
    case Ranks::Gold:
        return player.Gold;
    case Ranks::Resets:
        return player.Resets;
    case Ranks::Mmr:
        return player.Mmr;
    case Ranks::Level:
        break;
    }
    return player.Level;
}

// Writes one row from the writer's present position, with every offset counted from there. The
// rank and name end at 37, the level starts at 38, and the club name runs from 56 to 89. What
// follows depends on `board`, the position in BoardTable and not the message type, so moving a
// table entry means changing the numbers tested here.
void CharacterRow(ByteWriter& w, const Rankings::Ranked& player, uint32_t rank, int board)
{
    const size_t at = w.Size();
    // The class goes out as a single bit, index 10 as 1024, so an index must stay below 32.
    w.U32(rank).CStr(player.Name, 33).At(at + 38).U16(player.Level).U32(1u << player.ClassIndex).U16(player.School);
    w.At(at + 48).I32(player.Online ? 1 : 0).At(at + 56).CStr(player.Club, 33);
    if (board == 1) {
        // Gold takes eight bytes from 96 and ends at 104, which is why the richest board has the
        // longest rows.
        w.At(at + 96).I64(player.Gold);
        return;
    }
    const uint32_t value = board == 3 ? player.Resets : board == 4 ? player.Mmr : player.Kills;
    w.At(at + 92).U32(value);
    // The resets and rating rows end at 96, right after their value. The others have four more
    // bytes, filled by the deaths, and so end at 100; the class boards are among them, ranked by
    // level but telling kills and deaths.
    if (board != 3 && board != 4)
        w.U32(player.Deaths);
}

// Takes its own copy of the players, because it filters, sorts and cuts the list while Messages
// still needs the whole of it for the next board.
Bytes CharacterBoardMessage(const Board& board, int index, std::vector<Rankings::Ranked> players)
{
    // Filtering comes before the cut to MaxRows; the other way round, a class with nobody among
    // the first ten would get an empty board. The board for classes 10 and 11 keeps two of the
    // practice players, levels 27 and 21, as ranks 1 and 2.
    if (board.Classes[0] >= 0)
        std::erase_if(players, [&](const Rankings::Ranked& p) {
            return std::ranges::find(board.Classes, static_cast<int>(p.ClassIndex)) == board.Classes.end();
        });
    // Ties go to the higher level, then to the fewer deaths.
    std::ranges::stable_sort(players, [&](const Rankings::Ranked& a, const Rankings::Ranked& b) {
        // Players equal in all three values keep the order they came in, since the sort is stable;
        // the joined character, added last by Serve, then stands behind its equals.
        const int64_t left = RankedBy(a, board.By), right = RankedBy(b, board.By);
        if (left != right)
            return left > right;
        if (a.Level != b.Level)
            return a.Level > b.Level;
        return a.Deaths < b.Deaths;
    });
    // The fourteen practice players and the joined one make fifteen, so a board of everyone drops
    // the last five.
    if (players.size() > Rankings::MaxRows)
        players.resize(Rankings::MaxRows);
    return wire::Message(board.Type, [&](ByteWriter& w) {
        // No row count is written: the rows run on to the end of the message, RowSize apart, and a
        // board without players is this start alone.
        w.I32(BoardReady).Zeros(4);
        for (size_t i = 0; i < players.size(); ++i) {
            const size_t at = w.Size();
            CharacterRow(w, players[i], static_cast<uint32_t>(i + 1), index);
            // Brings the writer to the start of the next row, whatever length the row just written
            // had.
            w.At(at + static_cast<size_t>(board.RowSize));
        }
    });
}

// Ranks by wins alone, and clubs with equal wins keep their given order. In a row the name ends at
// 35, the level lies at 36, the online mark at 42, and wins and losses end at 52, with the rest
// filled up to 56.
Bytes ClubBoardMessage(const Board& board, std::vector<Rankings::Club> clubs)
{
    std::ranges::stable_sort(clubs, [](const Rankings::Club& a, const Rankings::Club& b) { return a.Wins > b.Wins; });
    if (clubs.size() > Rankings::MaxRows)
        clubs.resize(Rankings::MaxRows);
    return wire::Message(board.Type, [&](ByteWriter& w) {
        w.I32(BoardReady).Zeros(4);
        for (size_t i = 0; i < clubs.size(); ++i) {
            const size_t at = w.Size();
            const Rankings::Club& club = clubs[i];
            w.U16(static_cast<uint16_t>(i + 1)).CStr(club.Name, 33).Zeros(1).U16(club.Level);
            w.At(at + 42).U16(club.Online ? 1 : 0).U32(club.Wins).U32(club.Losses);
            w.At(at + static_cast<size_t>(board.RowSize));
        }
    });
}

} // namespace

std::vector<Rankings::Ranked> Rankings::PracticePlayers()
{
    // On the campus: Corrin, who leads the Lanterns, Tamsin the trader, Odile the duellist and Brannoc.
    const auto campus = Crowd::CharNumOf;
    // The values are given by position, in the order of Ranked's members, so a member put in
    // between would shift them. The last five are gold, kills, deaths, resets and rating. The
    // election's candidates are made from this list too.
    return {{campus(8101), "Corrin", 1, 0, 30, true, Social::ClubName, 21500, 12, 4, 1, 1420},
            {campus(8102), "Tamsin", 0, 1, 12, true, "", 3400, 1, 6, 0, 980},
            {campus(8103), "Odile", 2, 2, 55, true, "", 48200, 9, 2, 3, 1710},
            {campus(8104), "Brannoc", 1, 0, 24, true, "", 2600, 4, 7, 0, 1105},
            // Away.
            {109201, "Mirela", 3, 2, 38, false, "Ravens", 30500, 7, 3, 2, 1530},
            {109202, "Hollis", 10, 1, 27, false, "Ravens", 9800, 5, 5, 1, 1240},
            {109203, "Vesna", 13, 0, 33, false, "Ravens", 15700, 11, 6, 1, 1380},
            {109204, "Tobin", 4, 1, 45, false, "", 26300, 6, 1, 2, 1600},
            {109205, "Rhea", 11, 2, 21, false, "", 4100, 2, 3, 0, 1050},
            {109206, "Aldric", 8, 0, 19, false, "", 3900, 0, 2, 0, 1010},
            {109207, "Pell", 9, 1, 16, false, "", 1900, 0, 1, 0, 960},
            {109208, "Dorran", 12, 1, 14, false, "", 1200, 3, 4, 0, 990},
            {109209, "Maren", 6, 2, 20, false, "", 2900, 1, 2, 0, 1020},
            {109210, "Kestrel", 5, 2, 29, false, "Ravens", 12400, 4, 4, 1, 1290}};
}

std::vector<Rankings::Club> Rankings::PracticeClubs()
{
    return {{Social::ClubName, 3, true, 12, 4}, {"Ravens", 2, false, 7, 9}};
}

std::vector<Bytes> Rankings::Messages(const std::vector<Ranked>& players, const std::vector<Club>& clubs)
{
    std::vector<Bytes> boards;
    boards.reserve(BoardTable.size());
    for (size_t i = 0; i < BoardTable.size(); ++i) {
        const int index = static_cast<int>(i);
        boards.push_back(index == ClubBoard ? ClubBoardMessage(BoardTable[i], clubs)
                                            : CharacterBoardMessage(BoardTable[i], index, players));
    }
    return boards;
}

void Rankings::Serve(StandInServer& agent, std::vector<Ranked> players, std::vector<Club> clubs,
                     std::function<std::optional<Ranked>()> joined)
{
    agent.On(Ask, [players = std::move(players), clubs = std::move(clubs),
                   joined = std::move(joined)](Peer& peer, const wire::Request&) {
        // Copied for each request, so that the joined character is added once to a fresh list and
        // does not pile up in the one kept.
        std::vector<Ranked> everyone = players;
        // `joined` may be left empty, and calling an empty std::function throws, so it is tested
        // first. With no character joined the boards show the fixed players alone.
        if (const std::optional<Ranked> me = joined ? joined() : std::nullopt)
            everyone.push_back(*me);
        for (const Bytes& board : Messages(everyone, clubs))
            peer.Send(board);
    });
}

std::function<std::optional<Rankings::Ranked>()> Rankings::JoinedIn(const PracticeStory& story,
                                                                    std::shared_ptr<const Social::Roll> clubs)
{
    // Holds the story by reference but a share of the roll, so only the story's lifetime is left
    // to the caller. Both are asked anew at each call.
    return [&story, clubs = std::move(clubs)]() -> std::optional<Ranked> {
        const std::optional<PracticeStory::Hero> hero = story.Seated();
        if (!hero)
            return std::nullopt;
        const AgentServer::Character& card = hero->Card;
        return Ranked{.CharNum = card.Id,
                      .Name = card.Name,
                      .ClassIndex = static_cast<uint32_t>(card.ClassIndex),
                      .School = card.School,
                      .Level = card.Level,
                      .Online = true,
                      .Club = clubs ? clubs->ClubOf(card.Name) : std::string(),
                      .Gold = hero->Holdings.Money,
                      .Kills = hero->Kills,
                      .Deaths = hero->Deaths,
                      .Resets = hero->Resets,
                      .Mmr = hero->Mmr};
    };
}

} // namespace qel::testbed
