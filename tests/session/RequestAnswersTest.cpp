/*
 * Checks that each request found in the client's wire headers is either answered by a practice
 * server or excused by name. The headers are read as text, not compiled in: Numbers maps message
 * names to values, Structs cuts out struct and alias declarations, and Requests joins the two into
 * a list of what can be sent. The test then asks the servers which types they answer, without
 * sending anything. The scan relies on how the headers are laid out, so a change of their
 * formatting can hide a request from it.
 */
#include "platform/Files.h"
#include "testbed/server/game/PracticeServers.h"
#include "tests/net/NetTestSettings.h"

#include <charconv>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qel {
namespace {

/// A request the client can send: a struct of the session's wire headers with a link, and its type when it is
/// fixed (a request whose type a table row picks has none).
struct Request {
    // The name under which Unanswered lists the request: the struct's own, or the alias's for a
    // named use of a template.
    std::string Struct;
    std::string File;
    // True for the field server's link, false for the agent server's.
    bool Field = true;
    std::optional<int32_t> Type;
    // The type as the source spells it, kept for failure messages only.
    std::string TypeName;
};

// The source tree comes in as a macro at build time, and the test reads it at run time, so the
// sources must still be there when it runs.
const std::filesystem::path Root{QEL_SOURCE_ROOT};

/// The message numbers by name, as the network layer declares them.
std::map<std::string, int32_t, std::less<>> Numbers()
{
    std::map<std::string, int32_t, std::less<>> numbers;
    const std::string text = Files::ReadText(Root / "src/net/NetConstants.h");
    // The trailing space puts the end of the match right at the constant's name.
    constexpr std::string_view Lead = "constexpr int32_t ";
    for (size_t at = text.find(Lead); at != std::string::npos; at = text.find(Lead, at + 1)) {
        const size_t name = at + Lead.size();
        const size_t equals = text.find(" = ", name);
        const size_t end = text.find(';', name);
        // A declaration without a value would otherwise borrow the " = " of a later one; an equals
        // sign past the semicolon gives that away.
        if (equals == std::string::npos || end == std::string::npos || equals > end)
            continue;
        int32_t value = 0;
        const char* first = text.data() + equals + 3;
        // Counts only if the number runs right up to the semicolon. "= 2455;" is taken, while "=
        // Base + 1;" and "= 0x10;" stop short of it and are left out. A request that names such a
        // constant then has no known number.
        if (std::from_chars(first, text.data() + end, value).ptr == text.data() + end)
            numbers[text.substr(name, equals - name)] = value;
    }
    return numbers;
}

/// A struct of the session's wire headers: its name, the one it derives from, and its body.
struct Declared {
    // Base is empty for a struct that derives from nothing, and Body is the raw text from the
    // opening brace up to the closing one. File is relative to the root, for failure messages.
    std::string Name, Base, Body, File;
};
/// A name given to a template of them with its first argument: `using Name = Template<Argument, ...>;`.
struct Alias {
    std::string Name, Template, Argument;
};

// Gathers from all headers below src/session in one pass. Structs are returned and aliases
// appended to the caller's list, since a template and its alias may stand in different headers and
// can be matched only after the whole scan.
std::vector<Declared> Structs(std::vector<Alias>& aliases)
{
    std::vector<Declared> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Root / "src/session")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h")
            continue;
        const std::string text = Files::ReadText(entry.path());
        // The newline in the pattern limits the search to declarations at the very start of a
        // line, so indented ones inside a struct or function are passed over.
        for (size_t at = text.find("\nusing "); at != std::string::npos; at = text.find("\nusing ", at + 1)) {
            // The template may stand on the line after the name's.
            const size_t name = at + 7, equals = text.find(" =", name), open = text.find('<', name),
                         end = text.find(';', name);
            // Takes only the form name, equals sign, angle bracket, semicolon, in that order. A
            // plain `using A = B;` has no bracket before its semicolon and is skipped.
            if (equals == std::string::npos || open == std::string::npos || end == std::string::npos || open > end ||
                equals > open)
                continue;
            // Skips the space or the line break after the equals sign. From `using Foo =
            // Bar<NetConstants::X, 3>;` come the name Foo, the template Bar and the argument
            // NetConstants::X.
            const size_t first = text.find_first_not_of(" \n", equals + 2);
            // The first argument ends at the first comma or closing bracket, so it has to be a
            // plain name or number and not a template itself.
            const size_t close = text.find_first_of(",>", open);
            aliases.push_back({.Name = text.substr(name, equals - name),
                               .Template = text.substr(first, open - first),
                               .Argument = text.substr(open + 1, close - open - 1)});
        }
        for (size_t at = text.find("\nstruct "); at != std::string::npos; at = text.find("\nstruct ", at + 1)) {
            // 8 is the length of the pattern, its newline included.
            const size_t name = at + 8;
            const size_t brace = text.find(" {\n", name);
            // Only a closing brace at the start of a line ends the body; that of an indented inner
            // struct does not.
            const size_t end = text.find("\n};", name);
            if (brace == std::string::npos || end == std::string::npos || brace > end)
                continue;
            const std::string head = text.substr(name, brace - name);
            // For "Foo : Bar" the colon is found at 3 and the base starts at 6. All that follows
            // the colon is taken as one name, so only a single base written without an access word
            // can be found again by name.
            const size_t colon = head.find(" : ");
            found.push_back({.Name = head.substr(0, head.find(' ')),
                             .Base = colon == std::string::npos ? "" : head.substr(colon + 3),
                             .Body = text.substr(brace, end - brace),
                             .File = std::filesystem::relative(entry.path(), Root).string()});
        }
    }
    return found;
}

/// The types that a template of requests carries where the session sends it without naming it.
const std::map<std::string_view, std::vector<std::string_view>> Carried{
    {"NpcServiceMsg",
     {"GctrlRegenGate", "GctrlCharReset", "GctrlClubRank", "GctrlClubCdCertify", "GctrlGetExpRecoveryNpc",
      "GctrlRecoveryNpc"}},
    {"NpcAnswerServiceMsg", {"GctrlCure", "GctrlSelfBuffBaOnly", "GctrlSelfBuffFull", "GctrlSelfBuffFullNoBa"}},
    {"EventRegisterReqMsg", {"4647", "4757", "4797", "6211", "5018", "GctrlPbgRegisterReq"}},
    {"ClubPactAnsMsg",
     {"GctrlClubAllianceReqAns", "GctrlClubBattleReqAns", "GctrlAllianceBattleAns", "GctrlClubBattleArmisticeAns",
      "GctrlAllianceBattleArmisticeAns"}},
};

/// Every struct of the session's wire headers that names a link, itself or through the one it derives from:
/// what the client can send.
std::vector<Request> Requests()
{
    const auto numbers = Numbers();
    std::vector<Alias> aliases;
    // This call fills `aliases` too, so it must come before the loop that reads them.
    const std::vector<Declared> structs = Structs(aliases);
    // Points into `structs`, which is const from here on, so the pointers hold until the function
    // returns.
    std::map<std::string, const Declared*, std::less<>> byName;
    for (const Declared& declared : structs)
        byName[declared.Name] = &declared;
    // The line that declares `what`, in the struct or the one it derives from.
    const auto find = [&](const Declared& declared, std::string_view what) -> std::optional<std::string> {
        // Climbs from the struct to its base and on, and the first hit wins, so a struct's own
        // declaration hides an inherited one as it does in C++. The climb ends at a base that the
        // headers don't declare, the empty name included.
        for (const Declared* at = &declared; at;) {
            if (const size_t line = at->Body.find(what); line != std::string::npos) {
                const size_t from = line + what.size();
                // The text between the pattern and the semicolon: "Channel Link = Channel::Field;"
                // gives "Field".
                return at->Body.substr(from, at->Body.find(';', from) - from);
            }
            const auto base = byName.find(at->Base);
            at = base == byName.end() ? nullptr : base->second;
        }
        return std::nullopt;
    };
    // A type by name or number; none for a name that is no message's.
    const auto number = [&](std::string value) -> std::optional<int32_t> {
        // Constants are kept under their bare names, so the qualifier's 14 characters go first.
        if (value.starts_with("NetConstants::"))
            value = value.substr(14);
        if (const auto known = numbers.find(value); known != numbers.end())
            return known->second;
        // Not a known name, so it must be a number from end to end: "4647" passes, while a
        // template parameter's name gives none. That empty result is how the loop below recognises
        // a template.
        if (int32_t n = 0;
            std::from_chars(value.data(), value.data() + value.size(), n).ptr == value.data() + value.size())
            return n;
        return std::nullopt;
    };
    // The names that others derive from. The empty base gets in as well, which does no harm
    // because no struct has an empty name.
    std::set<std::string, std::less<>> bases;
    for (const Declared& declared : structs)
        bases.insert(declared.Base);
    std::vector<Request> found;
    for (const Declared& declared : structs) {
        // The link marks a request, and it may be inherited; a struct without one, such as an
        // answer from the server, is left out.
        const std::optional<std::string> link = find(declared, "Channel Link = Channel::");
        // A base of requests without a type of its own is sent only as one of them.
        if (!link || (bases.contains(declared.Name) && declared.Body.find(" Type = ") == std::string::npos))
            continue;
        // What all requests made from this struct share. The branches below copy it and add a type
        // where there is one.
        const Request request{.Struct = declared.Name, .File = declared.File, .Field = *link == "Field"};
        const std::optional<std::string> value = find(declared, "static constexpr int32_t Type = ");
        // Without a type there is no server to ask about, so the request goes on bare and the test
        // insists on a listed reason.
        if (!value) {
            found.push_back(request);
            continue;
        }
        if (const std::optional<int32_t> type = number(*value)) {
            Request fixed = request;
            fixed.Type = type;
            fixed.TypeName = *value;
            found.push_back(std::move(fixed));
            continue;
        }
        // A template's parameter: each name given to the template is a request of its own; a template used
        // without a name carries the types that Carried lists.
        if (const auto carried = Carried.find(declared.Name); carried != Carried.end()) {
            // Each listed type becomes a request of its own under the template's one name, so they
            // share one entry in Unanswered: either all of them are answered or none is. Aliases
            // of such a template are not looked at.
            for (const std::string_view name : carried->second) {
                Request each = request;
                each.TypeName = name;
                each.Type = number(std::string(name));
                // Records the failure and goes on, so one run reports all the bad names.
                if (!each.Type)
                    ADD_FAILURE() << declared.Name << ": a type that is no message's: " << name;
                found.push_back(std::move(each));
            }
            continue;
        }
        bool named = false;
        for (const Alias& alias : aliases) {
            if (alias.Template != declared.Name)
                continue;
            named = true;
            Request each = request;
            // Here the alias's name replaces the template's, so each alias needs its own answer or
            // its own entry in Unanswered.
            each.Struct = alias.Name;
            each.TypeName = alias.Argument;
            each.Type = number(alias.Argument);
            if (!each.Type)
                ADD_FAILURE() << alias.Name << ": a type that is no message's: " << alias.Argument;
            found.push_back(std::move(each));
        }
        // Neither listed in Carried nor named by an alias: the types it carries can't be known,
        // and passing over it in silence would leave a request unchecked.
        if (!named)
            ADD_FAILURE() << declared.Name << ": a type that is no message's: " << *value;
    }
    return found;
}

/// The requests of the practice world that no stand-in answers, each with the reason: those that need no answer,
/// those that nothing of the practice world lets the player send, and those still to be answered.
const std::map<std::string_view, std::string_view> Unanswered{
    {"HeartbeatAnswerMsg", "no answer needed: the client's answer to the field server's heartbeat"},
    {"AgentHeartbeatAnswerMsg", "no answer needed: the client's answer to the agent server's heartbeat"},
    {"ReqLandinMsg", "no answer needed: the landing on a map; the ready that follows it is answered"},
    {"ReviveLandinMsg", "no answer needed: the landing after a revive; the ready that follows it is answered"},
    {"ActStateMsg", "no answer needed: peace or battle, walking or running, which only the others in view hear of"},
    {"AttackCancelMsg", "no answer needed: the swing stops; nothing comes back"},
    {"PrivateStatsReqMsg", "no answer needed: the stat-privacy setting, which the server keeps"},
    {"InvenStorageCloseMsg", "no answer needed: ends a remote locker session"},
    {"PetReqGotoMsg", "no answer needed: the pet's own walk, which the others in view hear of"},
    {"PetReqStopMsg", "no answer needed: the pet's own stop, which the others in view hear of"},
    {"ReqSlotChangeMsg", "no answer needed: no control sends it: nothing in the client calls the weapon-set swap"},
    {"CaptchaInputMsg",
     "not in the practice world: the answer to a security check, which the practice servers never ask"},
    {"TradeTarAnsMsg",
     "not in the practice world: the answer to another's trade request; no practice player asks (Tamsin only accepts)"},
    {"ConfrontAnsMsg",
     "not in the practice world: the answer to another's duel challenge; no practice player challenges"},
    {"FriendAddAnsMsg", "not in the practice world: the answer to another's friend request; no practice player asks"},
    {"SuryonEventAnsMsg",
     "not in the practice world: the answer to an event question, which the practice servers never ask"},
    {"PartyFinderReplyMsg",
     "not in the practice world: the answer to a party finder's request, which no practice player makes"},
    {"ClubAuthorityReqAnsMsg",
     "not in the practice world: the answer to a club master's hand-over; no practice club hands over"},
    {"ClubPactAnsMsg",
     "not in the practice world: the answer to an alliance, battle or armistice question; no practice club asks"},
    {"ClubAuthorityReqMsg",
     "not in the practice world: only a club's master sends it; the player masters no practice club"},
    {"ClubDissolutionMsg",
     "not in the practice world: only a club's master sends it; the player masters no practice club"},
    {"ClubMemberDelMsg",
     "not in the practice world: only a club's master sends it; the player masters no practice club"},
    {"ClubMemberReqMsg",
     "not in the practice world: only a club's master sends it; the player masters no practice club"},
    {"ClubStorageSaveMoneyMsg", "not in the practice world: the club locker's gold, which only a club's master moves"},
    {"ClubStorageDrawMoneyMsg", "not in the practice world: the club locker's gold, which only a club's master moves"},
    {"ClubNewMsg", "not in the practice world: no practice NPC's talk founds a club"},
    {"ClubCommissionMsg", "not in the practice world: no practice NPC's talk sets a club's commission"},
    {"NpcServiceMsg", "not in the practice world: no practice NPC's talk offers the gate, reset, club rank, certify or "
                      "recovery services"},
    {"NpcAnswerServiceMsg", "not in the practice world: no practice NPC's talk offers the cure or the buffs"},
    {"NpcItemTradeMsg", "not in the practice world: no practice NPC's talk trades items"},
    {"NpcShopPurchaseMsg",
     "not in the practice world: the practice keepers sell from their sale grid (3359), not from a money shop"},
    {"CurrencyPurchaseMsg", "not in the practice world: no practice NPC keeps a currency shop"},
    {"ContributionPurchaseMsg", "not in the practice world: no practice NPC keeps a contribution shop"},
    {"ItemExchangeMsg", "not in the practice world: no practice NPC keeps an exchange"},
    {"ItemMixMsg", "not in the practice world: no practice NPC mixes items"},
    {"ChaosMachineMsg", "not in the practice world: no practice NPC runs the chaos machine"},
    {"OddEvenMsg", "not in the practice world: no practice NPC runs the odd-or-even game"},
    {"OpenGachaMsg", "not in the practice world: no practice NPC runs the gacha"},
    {"RemodelOpenMsg", "not in the practice world: no practice NPC offers the remodel"},
    {"RebuildStepMsg", "not in the practice world: no practice NPC offers the remodel"},
    {"RebuildMoveItemMsg", "not in the practice world: no practice NPC offers the remodel"},
    {"RebuildInputMoneyMsg", "not in the practice world: no practice NPC offers the remodel"},
    {"CellRequestMsg", "not in the practice world: its type is the used card's row (look, hair, face, wrap, costume "
                       "and tool cards); the pack holds none"},
    {"CardValueMsg",
     "not in the practice world: its type is the used card's row; the pack holds no card that asks a value"},
    {"CardNameMsg", "not in the practice world: its type is the used card's row; the pack holds no rename card"},
    {"InvenGenderChangeMsg", "not in the practice world: the pack holds no gender card"},
    {"GarbageResultMsg", "not in the practice world: the pack holds no garbage card"},
    {"InvenItemRandomOptionRebuildMsg", "not in the practice world: the pack holds no option-rebuild stone"},
    {"InvenItemTransferMsg", "not in the practice world: the pack holds no transfer card"},
    {"InvenReqOpenItemBoxSpecificMsg", "not in the practice world: the pack holds no chosen-prize box"},
    {"InvenScaleChangeMsg", "not in the practice world: the pack holds no scale card"},
    {"InvenStorageCardMsg", "not in the practice world: the pack holds no remote-locker card"},
    {"BoxOpenMsg", "not in the practice world: the pack holds no item box"},
    {"RandomBoxOpenMsg", "not in the practice world: the pack holds no random box"},
    {"PremiumSetMsg", "not in the practice world: the pack holds no premium item"},
    {"PetSkinPackOpenMsg", "not in the practice world: the pack holds no pet skin pack"},
    {"PetReqLearnSkillMsg", "not in the practice world: the pack holds no pet skill card"},
    {"PetReqEnableDualSkillMsg", "not in the practice world: the pack holds no dual-skill card"},
    {"FriendMoveReqMsg",
     "not in the practice world: moving to a friend takes a friend-move card, which the pack lacks"},
    {"FriendMoveCancelMsg",
     "not in the practice world: moving to a friend takes a friend-move card, which the pack lacks"},
    {"ReqTaxiMsg", "not in the practice world: the practice maps have no taxi stations"},
    {"CdmRankListReqMsg",
     "not in the practice world: asked on a club death match map only; the practice world has none"},
    {"TyrannyLateJoinReqMsg",
     "not in the practice world: asked while a Tyranny battle runs; the practice world's never starts"},
    {"QBoxOptionReqAgMsg",
     "not in the practice world: the Q-box option of a party's leader; no practice monster drops a Q-box"},
    {"PetGetRightOfItemBMsg",
     "not in the practice world: the pet's second skill takes a dual-skill card, which the pack lacks"},
    {"PetReqRenameMsg", "not in the practice world: the pack holds no pet rename card"},
    {"PetReqPetReviveInfoMsg", "not in the practice world: the pack holds no pet revive card"},
    {"PetReqReviveMsg", "not in the practice world: the pack holds no pet revive card"},
    {"PetReqSkillChangeBMsg",
     "not in the practice world: the pet's second skill takes a dual-skill card, which the pack lacks"},
};

TEST(RequestAnswers, EveryRequestTheClientCanSendIsAnsweredByAPracticeServerOrListedWithItsReason)
{
    const std::vector<Request> requests = Requests();
    // Stops at once if the scan came back nearly empty, from a wrong root or a changed layout.
    // Otherwise the test would go on and blame each listed name as unknown to the client, which
    // hides the real cause.
    ASSERT_GT(requests.size(), 100u) << "the wire headers were not found under " << Root;
    const NetSettings settings = testing_net::PracticeSettings();
    testbed::PracticeServers servers({settings.DefaultTeaKey, settings.GarbageData, settings.VersionKey}, {});
    // Views into `requests`, which is const and lives to the end of the test.
    std::set<std::string_view> seen;
    for (const Request& request : requests) {
        SCOPED_TRACE(request.File + ": " + request.Struct);
        seen.insert(request.Struct);
        const auto listed = Unanswered.find(request.Struct);
        // The list is the only way through for these, and leaving the round here is what lets the
        // code below read the type without a check.
        if (!request.Type) {
            EXPECT_NE(listed, Unanswered.end())
                << "its type comes from a row; list the rows' types and who answers them";
            continue;
        }
        // The cast to the common base gives both arms of the conditional one type to yield.
        testbed::StandInServer& server =
            request.Field ? static_cast<testbed::StandInServer&>(servers.Field()) : servers.Agent();
        // The login server's answers count for either link, though the failure text names only the
        // link's own server.
        const bool answered = server.Answers(*request.Type) || servers.Login().Answers(*request.Type);
        // The list must match the servers exactly. A type that is answered and still listed fails
        // just as one that is neither does, so an entry has to go as soon as a practice server
        // learns its answer.
        if (answered)
            EXPECT_EQ(listed, Unanswered.end())
                << request.TypeName << " " << *request.Type << " is answered now; take it off the list";
        else
            EXPECT_NE(listed, Unanswered.end()) << request.TypeName << " " << *request.Type << " on the "
                                                << (request.Field ? "field" : "agent") << " link: nobody answers it";
    }
    // The other direction: an entry whose struct was renamed or removed fails here, so it can't
    // linger. The reasons are for the reader, as the test looks only at the names.
    for (const auto& [name, why] : Unanswered)
        EXPECT_TRUE(seen.contains(name)) << name << " is listed but the client has no such request";
}

} // namespace
} // namespace qel
