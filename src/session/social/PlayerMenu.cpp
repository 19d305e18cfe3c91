/*
 * Builds the action list for a tapped character and hands it to the session's ask port. Each entry
 * is a closure that looks up its service in the session when it runs, so nothing is requested
 * until the player picks one. Entries that depend on a role or on an open shop are decided once,
 * while the list is built.
 */
#include "session/social/PlayerMenu.h"

#include "base/Handle.h"
#include "base/RichText.h"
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
    if (!pc || !pc->Info)
        return;
    // Name and id are copied here, so the actions that use them don't need the actor any more.
    const std::string name = pc->Info->Name();
    const uint32_t gaeaId = pc->GlobId;
    // The actions hold the actor weakly: it may leave view before a button is tapped.
    const Handle<CrowActor> who = pc;
    // Captured in place of this: the actions depend on the session's lifetime and not on the menu
    // object's.
    SessionContext& session = _session;
    std::vector<PromptAction> actions = {
        {"Trade", [&session, gaeaId] { session.Get<Trade>().RequestTrade(gaeaId); }},
        {"Whisper", [&session, name] { session.Get<Chat>().WhisperTo(name); }},
        {"Party invite", [&session, gaeaId] { session.Get<Party>().InviteParty(gaeaId); }},
        {"Duel", [&session, who] { session.Get<Duel>().ChallengeDuel(who.Get(), false); }},
    };
    if (_session.Get<Party>().IsLeader())
        actions.push_back({"Party duel", [&session, who] { session.Get<Duel>().ChallengeDuel(who.Get(), true); }});
    actions.push_back({"Add friend", [&session, name] { session.Get<Friends>().AddFriend(name); }});
    actions.push_back({"Inspect", [&session, who] { session.Get<Inspect>().RequestInspect(who.Get()); }});
    actions.push_back({"Follow", [&session, who] { session.Get<Follow>().FollowPlayer(who.Get()); }});
    if (_session.Get<Club>().IsClubMaster())
        actions.push_back({"Invite to club", [&session, gaeaId] { session.Get<Club>().InviteToClub(gaeaId); }});
    if (_session.Get<PrivateShop>().HasShop(pc))
        actions.push_back({"Visit shop", [&session, who] {
                               // OpenPlayerShop takes a reference, so a seller that is gone must
                               // be caught here; the tap then does nothing.
                               if (CrowActor* seller = who.Get())
                                   session.Get<PrivateShop>().OpenPlayerShop(*seller);
                           }});
    // The title reads markup; a player's name is shown as it is.
    _session.Ask().ShowActions(RichText::Escape(name), std::move(actions));
}

} // namespace qel
