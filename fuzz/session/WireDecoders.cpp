// Feeds arbitrary bytes to the decoder of every message struct the session takes, without a scene: the first
// byte picks the struct, the rest is the message. A decoder may refuse; it may not crash, read outside the
// message or run away.
#include "session/MessageTable.h"
#include "session/core/PingMessages.h"
#include "session/core/VitalsMessages.h"
#include "session/social/AccountMessages.h"
#include "session/social/BonusTimeMessages.h"
#include "session/social/ChatMessages.h"
#include "session/social/EventRegistryMessages.h"
#include "session/social/ExtrasMessages.h"
#include "session/social/FriendsMessages.h"
#include "session/social/LandRulesMessages.h"
#include "session/social/MiniGamesMessages.h"
#include "session/social/PartyFinderMessages.h"
#include "session/social/PetBehaviourMessages.h"
#include "session/social/QItemEffectMessages.h"

#include <tuple>

namespace {

using namespace qel;

// Grouped by the folder of their topics; each group keeps its own order.
using Catalog = std::tuple<
    // core
    PingAnswerMsg, UpdateStateMsg, UpdateExpMsg, UpdateMoneyMsg, UpdateSpMsg,
    UpdateSkpMsg
    // combat
    // items
    // social
    ,
    PremiumStateMsg, SuryonEventAskMsg, VumPointsPoolMsg, DrawLotsInfoMsg, DrawLotsSpinMsg,
    RankingMsg<NetConstants::GctrlCtfRankingUpdate>, EventStateMsg, EventRegisterFbMsg, EventWinnerMsg, EventFactBrdMsg,
    EventFactEndBrdMsg, AccountFbMsg, PandoraBoxSettingInfoMsg, PandoraBoxOpenFbMsg, PandoraBoxResultMsg,
    PandoraBoxBuyItemFbMsg, PandoraBoxRewardRareBrdMsg, PandoraBoxClearResultsFbMsg, GetMinesGameInfoFbMsg,
    MinesGameAnnounceBrdMsg, BonusTimeEventOnMsg, BonusTimeEventStateMsg, BonusTimeEventOffMsg, BonusTimeBoosterOnMsg,
    BonusTimeBoosterOffMsg, LandInfoMsg, ServerInfoMsg, ServerBrightEventInfoMsg, PlayerKillingAddMsg,
    PlayerKillingDelMsg
    // world
    >;

template <size_t... I>
void DecodeOne(size_t pick, ByteSpan message, std::index_sequence<I...>)
{
    ((pick == I ? (void)MessageTable::Decode<std::tuple_element_t<I, Catalog>>(message, MessageTable::Refusal::Quiet)
                : void()),
     ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    constexpr size_t count = std::tuple_size_v<Catalog>;
    DecodeOne(data[0] % count, ByteSpan(data + 1, size - 1), std::make_index_sequence<count>{});
    return 0;
}
