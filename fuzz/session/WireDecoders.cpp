// Feeds arbitrary bytes to the decoder of every message struct the session takes, without a scene: the first
// byte picks the struct, the rest is the message. A decoder may refuse; it may not crash, read outside the
// message or run away.
#include "session/MessageTable.h"
#include "session/combat/AutoMessages.h"
#include "session/combat/CombatRepliesMessages.h"
#include "session/combat/DeathReviveMessages.h"
#include "session/combat/ProgressionMessagesMessages.h"
#include "session/combat/QuickSlotsMessages.h"
#include "session/combat/StatusMessagesMessages.h"
#include "session/combat/StatusUpkeepMessages.h"
#include "session/core/PingMessages.h"
#include "session/core/VitalsMessages.h"

#include <tuple>

namespace {

using namespace qel;

// Grouped by the folder of their topics; each group keeps its own order.
using Catalog = std::tuple<
    // core
    PingAnswerMsg, UpdateStateMsg, UpdateExpMsg, UpdateMoneyMsg, UpdateSpMsg,
    UpdateSkpMsg
    // combat
    ,
    ReqRebirthFbMsg, PvpCdmReviveFbMsg, PvpPbgReviveFbMsg, ReqAutoPotionFbMsg, ReqAutoPilotSetFbMsg,
    ReqAutoPilotResetFbMsg, SkillPushBrdMsg, SkillPullBrdMsg, SkillDashBrdMsg, SkillPositionShiftBrdMsg,
    SkillTeleportBrdMsg, SkillExpireFbMsg, SkillConsumeFbMsg, SkillCancelBrdMsg, ItemCooltimeUpdateMsg,
    ItemCooltimeErrorMsg, DeathTimerFbFieldMsg, DeathTimerFbAgentMsg, SkillDelayAdjustMsg, SkillDelayAdjustMultiMsg,
    CaptchaShowMsg, CaptchaInputFbMsg, AttackAvoidMsg, AttackAvoidBrdMsg, AttackDamageMsg, AttackDamageBrdMsg,
    ActionBrdMsg, ReqSkillFbMsg, SkillFactBrdMsg, CrowAttackMsg, CrowAvoidMsg, CrowDamageMsg, CrowSkillMsg,
    ReqLevelUpFbMsg, ReqLearnSkillFbMsg, ReqSkillUpFbMsg, ReqStatsUpFbMsg, ReqStatsUpModernFbMsg, SkillHoldBrdMsg,
    SkillHoldResetBrdMsg, SkillHoldExBrdMsg, BuffDurationBrdMsg, StateBlowBrdMsg, CureStateBlowBrdMsg
    // items
    // social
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
