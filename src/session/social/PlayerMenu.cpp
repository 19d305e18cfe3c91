#include "session/social/PlayerMenu.h"

#include "base/Handle.h"
#include "gamedata/CrowInfo.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/items/PrivateShop.h"
#include "session/items/Trade.h"
#include "session/social/Chat.h"
#include "session/social/Club.h"
#include "session/social/Duel.h"
#include "session/social/Follow.h"
#include "session/social/Friends.h"
#include "session/social/Inspect.h"
#include "session/social/Party.h"
#include "world/CrowActor.h"

namespace qel {

void PlayerMenu::OpenPlayerMenu(CrowActor* pc)
{
    if (!pc || !pc->Info || !_session.Hud)
        return;
    const std::string name = pc->Info->Name();
    const uint32_t gaeaId = pc->GlobId;
    // The actions hold the actor weakly: it may leave view before a button is tapped.
    const Handle<CrowActor> who = pc;
    SessionContext& session = _session;
    std::vector<PromptAction> actions = {
        {"Trade", [&session, gaeaId] { session.Trading().RequestTrade(gaeaId); }},
        {"Whisper", [&session, name] { session.Chats().WhisperTo(name); }},
        {"Party invite", [&session, gaeaId] { session.Group().InviteParty(gaeaId); }},
        {"Duel", [&session, who] { session.Duels().ChallengeDuel(who.Get(), false); }},
    };
    if (_session.Group().IsLeader())
        actions.push_back({"Party duel", [&session, who] { session.Duels().ChallengeDuel(who.Get(), true); }});
    actions.push_back({"Add friend", [&session, name] { session.Buddies().AddFriend(name); }});
    actions.push_back({"Inspect", [&session, who] { session.Looks().RequestInspect(who.Get()); }});
    actions.push_back({"Follow", [&session, who] { session.Trail().FollowPlayer(who.Get()); }});
    if (_session.Clubs().IsClubMaster())
        actions.push_back({"Invite to club", [&session, gaeaId] { session.Clubs().InviteToClub(gaeaId); }});
    if (_session.MyShop().HasShop(pc))
        actions.push_back({"Visit shop", [&session, who] {
                               if (CrowActor* seller = who.Get())
                                   session.MyShop().OpenPlayerShop(*seller);
                           }});
    _session.Ask().ShowActions(name, std::move(actions));
}

} // namespace qel
