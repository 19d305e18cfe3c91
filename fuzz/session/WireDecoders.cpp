// Feeds arbitrary bytes to the decoder of every message struct the session takes, without a scene: the first
// byte picks the struct, the rest is the message. A decoder may refuse; it may not crash, read outside the
// message or run away.
#include "session/MessageTable.h"
#include "session/combat/AutoMessages.h"
#include "session/combat/CharacterExtrasMessages.h"
#include "session/combat/CombatRepliesMessages.h"
#include "session/combat/DeathReviveMessages.h"
#include "session/combat/OthersCastsMessages.h"
#include "session/combat/ProgressionMessagesMessages.h"
#include "session/combat/QuickSlotsMessages.h"
#include "session/combat/StatusMessagesMessages.h"
#include "session/combat/StatusUpkeepMessages.h"
#include "session/core/CharJoinMessage.h"
#include "session/core/CombinedMessages.h"
#include "session/core/JoinMessages.h"
#include "session/core/MapMessages.h"
#include "session/core/MovementMessages.h"
#include "session/core/PingMessages.h"
#include "session/core/VitalsMessages.h"
#include "session/items/AttendanceMessages.h"
#include "session/items/BagMessages.h"
#include "session/items/CardResultMessages.h"
#include "session/items/GroundLootMessages.h"
#include "session/items/ItemBankMessages.h"
#include "session/items/LockerMessages.h"
#include "session/items/MarketSearchMessages.h"
#include "session/items/NpcGamesMessages.h"
#include "session/items/NpcShopMessages.h"
#include "session/items/PinLockMessages.h"
#include "session/items/PrivateShopMessages.h"
#include "session/items/RemodelMessages.h"
#include "session/items/SellMessages.h"
#include "session/items/SkillShopMessages.h"
#include "session/items/TradeMessages.h"
#include "session/items/TravelMessages.h"
#include "session/items/WornMessages.h"
#include "session/social/AccountMessages.h"
#include "session/social/BonusTimeMessages.h"
#include "session/social/ChatMessages.h"
#include "session/social/ClubMessages.h"
#include "session/social/DuelMessages.h"
#include "session/social/EventRegistryMessages.h"
#include "session/social/ExtrasMessages.h"
#include "session/social/FieldBossesMessages.h"
#include "session/social/FriendsMessages.h"
#include "session/social/InspectMessages.h"
#include "session/social/LandRulesMessages.h"
#include "session/social/MiniGamesMessages.h"
#include "session/social/OpenWarsMessages.h"
#include "session/social/PartyFinderMessages.h"
#include "session/social/PartyMessages.h"
#include "session/social/PetBehaviourMessages.h"
#include "session/social/PetCardsMessages.h"
#include "session/social/PetsMessages.h"
#include "session/social/QItemEffectMessages.h"
#include "session/social/QuestsMessages.h"
#include "session/social/RankingsMessages.h"
#include "session/social/RecordsMessages.h"
#include "session/social/SummonsMessages.h"
#include "session/social/VehicleMessages.h"
#include "session/social/WarsMessages.h"
#include "session/world/CrowMessages.h"
#include "session/world/DropPcMessage.h"
#include "session/world/PlayerBroadcastMessages.h"

#include <array>
#include <tuple>

namespace {

using namespace qel;

// Grouped by the folder of their topics; each group keeps its own order.
using Catalog = std::tuple<
    // core
    PingAnswerMsg, UpdateStateMsg, UpdateExpMsg, UpdateMoneyMsg, UpdateSpMsg, UpdateSkpMsg, CharItemMsg, CharSkillsMsg,
    PutOnMsg, PutOnExMsg, PositionCorrectionMsg, DropOutForcedMsg, CharJoinMsg, GateOutFbMsg,
    CombineMsg
    // combat
    ,
    ReqRebirthFbMsg, PvpCdmReviveFbMsg, PvpPbgReviveFbMsg, ReqAutoPotionFbMsg, ReqAutoPilotSetFbMsg,
    ReqAutoPilotResetFbMsg, SkillPushBrdMsg, SkillPullBrdMsg, SkillDashBrdMsg, SkillPositionShiftBrdMsg,
    SkillTeleportBrdMsg, SkillExpireFbMsg, SkillConsumeFbMsg, SkillCancelBrdMsg, ItemCooltimeUpdateMsg,
    ItemCooltimeErrorMsg, DeathTimerFbFieldMsg, DeathTimerFbAgentMsg, SkillDelayAdjustMsg, SkillDelayAdjustMultiMsg,
    CaptchaShowMsg, CaptchaInputFbMsg, AttackAvoidMsg, AttackAvoidBrdMsg, AttackDamageMsg, AttackDamageBrdMsg,
    ActionBrdMsg, ReqSkillFbMsg, SkillFactBrdMsg, CrowAttackMsg, CrowAvoidMsg, CrowDamageMsg, CrowSkillMsg,
    ReqLevelUpFbMsg, ReqLearnSkillFbMsg, ReqSkillUpFbMsg, ReqStatsUpFbMsg, ReqStatsUpModernFbMsg, SkillHoldBrdMsg,
    SkillHoldResetBrdMsg, SkillHoldExBrdMsg, BuffDurationBrdMsg, StateBlowBrdMsg, CureStateBlowBrdMsg, FriendBlockFbMsg,
    UpdateLpMsg, UpdateBrightMsg, UpdateBrightBrdMsg, UpdateStatsMsg, InvenHairColorChangeFbMsg, FriendRenameCltMsg,
    PeriodMsg, WeatherMsg, ServerCtrlWeatherMsg, ServerCtrlWeather2Msg, WhimsicalMsg, MapWeatherMsg,
    SkillReviveFailedMsg, ReqGatheringBrdMsg, ReqGatheringResultBrdMsg, ReqGatheringCancelBrdMsg,
    InvenItemColorChangeBrdMsg, ReqGatheringResultMsg, ReqGatheringCancelMsg, UpdateCpMsg, UpdateContributionPointMsg,
    UpdateActivityPointMsg, ItemCompoundStartFbMsg, ItemCompoundProcessFbMsg, CharacterBadgeChangeBrdMsg,
    UpdatePkKillMsg, UpdatePkDeathMsg, InvenItemColorChangeFbMsg, UpdateWarChipsMsg, UpdateGamePointsMsg,
    UpdatePlayTimeMsg, UpdatePlayTimeA2CMsg, UpdatePlayPointMsg, UpdatePkComboMsg, AwardTitleUpdateDataMsg,
    AwardTitleUpdateDoneMsg, MaxLevelNoticeClientMsg, EnchantNotifyClientMsg, UpdateCombatRecordMsg, PkStreakMsg,
    PkStreakKillMsg, ReqVumPointsDepositFbMsg, VumPointsDailyLimitMsg,
    ReqSkillBrdMsg
    // items
    ,
    InvenInsertMsg, InvenDeleteMsg, InvenDelInsertMsg, InvenDrugUpdateMsg, InvenItemUpdateMsg, InvenSortUpdateMsg,
    PutonReleaseMsg, PutonUpdateMsg, PutonDrugUpdateMsg, MarketSearchResultMsg, DropItemMsg, DropMoneyMsg,
    PickupMoneyMsg, PickupItemMsg, TakeFbMsg, AttendListMsg, AttendanceFbMsg, AttendRewardMsg, DuzoVoteInfoMsg,
    DuzoVoteFbMsg, PurchaseSkillFbMsg, GatheringFbMsg, TradeFbMsg, TradeTarMsg, TradeAgreeTarMsg, TradeItemRegistTarMsg,
    TradeItemRemoveTarMsg, TradeMoneyTarMsg, TradeCompleteTarMsg, TradeCancelMsg, TradeCancelTarMsg, TradeLockTarMsg,
    ChargeItemMsg, ChargedItemFromDbMsg, ChargedItemGetFbMsg, ChargedItemDelMsg, ItemShopOpenBrdMsg, ItemShopOfferMsg,
    ItemShopBoughtMsg, PointsFbMsg, ReqBusFbMsg, ReqTaxiFbMsg, SaleBulkFbMsg, GrindingFbMsg, OddEvenFbMsg,
    ChaosMachineFbMsg, ScaleChangeFbMsg, RebuildResultMsg, RebuildMoveItemMsg, RebuildInputMoneyMsg,
    RebuildCostMoneyMsg, RemodelOpenFbMsg, ReqGetStorageFbMsg, ReqGetStorageItemMsg, StorageInsertMsg, StorageDeleteMsg,
    StorageDelInsertMsg, StorageDrugUpdateMsg, StorageItemUpdateMsg, StorageUpdateMoneyMsg, StorageStateMsg,
    ClubGetStorageItemMsg, ClubStorageInsertMsg, ClubStorageDelInsMsg, ClubStorageDeleteMsg, ClubStorageUpdateItemMsg,
    ClubStorageUpdateMoneyMsg, ClubStorageResetMsg, PMarketTitleFbMsg, PMarketRegItemFbMsg, PMarketDisItemFbMsg,
    PMarketOpenFbMsg, PMarketOpenBrdMsg, PMarketCloseBrdMsg, PMarketBuyFbMsg, PMarketItemInfoBrdMsg,
    PMarketItemUpdateBrdMsg,
    CurrencyShopPurchaseFbMsg
    // social
    ,
    PremiumStateMsg, SuryonEventAskMsg, VumPointsPoolMsg, DrawLotsInfoMsg, DrawLotsSpinMsg,
    RankingMsg<NetConstants::GctrlCtfRankingUpdate>, EventStateMsg, EventRegisterFbMsg, EventWinnerMsg, EventFactBrdMsg,
    EventFactEndBrdMsg, SelCharChangePinFbMsg, PandoraBoxSettingInfoMsg, PandoraBoxOpenFbMsg, PandoraBoxResultMsg,
    PandoraBoxBuyItemFbMsg, PandoraBoxRewardRareBrdMsg, PandoraBoxClearResultsFbMsg, GetMinesGameInfoFbMsg,
    MinesGameAnnounceBrdMsg, BonusTimeEventOnMsg, BonusTimeEventStateMsg, BonusTimeEventOffMsg, BonusTimeBoosterOnMsg,
    BonusTimeBoosterOffMsg, LandInfoMsg, ServerInfoMsg, ServerBrightEventInfoMsg, PlayerKillingAddMsg,
    PlayerKillingDelMsg, ConfrontTarMsg, ConfrontFbMsg, ConfrontStart2CltMsg, ConfrontPtyStart2CltMsg,
    ConfrontClbStart2CltMsg, ConfrontFight2CltMsg, ConfrontEnd2CltMsg, ConfrontPtyEnd2CltMsg, ConfrontClbEnd2CltMsg,
    ConfrontRecoveMsg, BossDetailFbMsg, ReqGlobalRankingFbMsg, GlobalRankingKillMsg, GlobalRankingRichMsg,
    GlobalRankingGuildMsg, GlobalRankingResuMsg, GlobalRankingMmrMsg, GlobalRankingBrMsg, GlobalRankingSwMsg,
    GlobalRankingArMsg, GlobalRankingShMsg, GlobalRankingExMsg, GlobalRankingScMsg, GlobalRankingAsMsg,
    PetReqGiveFoodFbMsg, ChatFbMsg, ChatCtrlFbMsg, ChatPrivateFailMsg, ChatLoudspeakerFbMsg, ChatBlockMsg,
    ChatGeneralFailMsg, ServerGeneralChatMsg, PartyFNewMsg, PartyAddMsg, PartyDelMsg, PartyAuthorityMsg,
    PartyMasterRenewMsg, PartyDissolveMsg, PartyChangeOptionMsg, PartyOptionToPartyMsg, PartyLureTarMsg, PartyLureFbMsg,
    PartyMbrRenameCltMsg, PartyMbrDetailMsg, PartyMbrPosMsg, PartyMbrPointMsg, PartyMbrMoveMapMsg, QuestFinishedListMsg,
    QuestCurrentListMsg, QuestFinishedListExMsg, QuestCurrentListExMsg, QuestRemovedMsg, QuestProgNpcTalkFbMsg,
    QuestProgTimeOverMsg, QuestProgNonDieMsg, QuestProgLeaveMapMsg, QuestProgInvenInsertMsg, QuestProgInvenDeleteMsg,
    QuestIgnoredMsg, QuestProgInvenTurnMsg, QuestStepChangedMsg, QuestKillCountMsg, QuestPartyProgMobKillMsg,
    QuestProgQItemMsg, QuestPartyProgQItemMsg, QuestProgReachZoneMsg, QuestProgTimeMsg, QuestCompleteFbMsg,
    QuestProgInvenPickupMsg, QBoxOptionMemberMsg, ActiveVehicleFbMsg, ActiveVehicleBrdMsg, GetVehicleFbMsg,
    GetVehicleBrdMsg, VehicleReqChangeColorBrdMsg, VehicleReqChangeCarColorBrdMsg, UngetVehicleFbMsg,
    VehicleAccessoryDeleteMsg, VehicleAccessoryDeleteBrdMsg, VehicleReqSlotExHoldBrdMsg, VehicleRemoveSlotItemBrdMsg,
    VehicleReqItemInfoFbMsg, VehicleBoosterStateResetMsg, UngetVehicleBrdMsg, VehicleReqSlotExHoldFbMsg,
    VehicleReqHoldToSlotFbMsg, VehicleReqSlotToHoldFbMsg, VehicleRemoveSlotItemFbMsg, VehicleUpdateClientBatteryMsg,
    VehicleReqGiveBatteryFbMsg, VehicleReqEnableBoosterFbMsg, AllVehicleReqEnableBoosterFbMsg,
    VehicleBoosterStateChargeMsg, VehicleBoosterStateStartMsg, VehicleBoosterStateStartBrdMsg,
    VehicleBoosterStateResetBrdMsg, VehicleReqChangeColorFbMsg, VehicleReqChangeCarColorFbMsg, ReqUseSummonFbMsg,
    CreateAnySummonMsg, DropAnySummonMsg, ReqUseSummonDelMsg, SummonEndLifeBrdMsg, SummonReqStopBrdMsg,
    SummonEndRestMsg, SummonEndRestBrdMsg, SummonUpdateMoveStateBrdMsg, SummonResetTargetMsg, SummonResetTargetBrdMsg,
    SummonGotoBrdMsg, SummonAttackOwnMsg, SummonAttackBrdMsg, SummonAttackAvoidMsg, SummonAttackDamageMsg,
    FriendAddLureMsg, FriendAddFbMsg, FriendDelFbMsg, FriendInfoMsg, FriendStateMsg, FriendMoveFbMsg,
    PartyFinderSearchFbMsg, PartyFinderResultUpdateMsg, PartyFinderResultDoneMsg, PartyFinderJoinFbMsg,
    PartyFinderQuestionMsg, ClubInfo2CltMsg, ClubMember2CltMsg, ClubMemberStateMsg, ClubMemberDel2CltMsg,
    ClubMbrRenameCltMsg, ClubDel2CltMsg, ClubInfoDissolutionMsg, ClubAuthorityReqAskMsg, ClubAllianceDisCltMsg,
    ClubInfoBrdMsg, ClubInfoMarkBrdMsg, ClubInfoNickBrdMsg, ClubRank2CltMsg, ClubCommissionBrdMsg,
    ClubCommissionRvBrdMsg, ClubNoticeCltMsg, ClubDissolutionFbMsg, ClubMemberDelFbMsg, ClubMemberSecedeFbMsg,
    ClubNoticeFbMsg, ClubAllianceReqFbMsg, ClubAllianceDelFbMsg, ClubAllianceDisFbMsg, ClubBattleReqFbMsg,
    ClubBattleArmisticeFbMsg, ClubBattleSubmissionFbMsg, AllianceBattleFbMsg, AllianceBattleArmisticeFbMsg,
    AllianceBattleSubmissionFbMsg, ClubAuthorityReqFbMsg, ClubSubmasterFbMsg, ClubSubmasterBrdMsg, ClubMemberReqAskMsg,
    ClubMemberReqFbMsg, ClubAuthorityCltMsg, ClubAuthorityBrdMsg, ClubAllianceReqAskMsg, ClubBattleReqAskMsg,
    AllianceBattleAskMsg, ClubBattleArmisticeAskMsg, AllianceBattleArmisticeAskMsg, ClubAllianceDelCltMsg,
    ClubBattleBeginCltMsg, ClubBattleOverCltMsg, ClubBattleKillUpdateMsg, PetReqDisappearMsg, PetNotEnoughInvenMsg,
    PetReqChangeColorBrdMsg, PetReqSlotExHoldBrdMsg, PetAccessoryDeleteMsg, PetAccessoryDeleteBrdMsg,
    PetRemoveSkillFactAMsg, PetRemoveSkillFactBMsg, PetDropPetMsg, PetCreateAnyMsg, PetReqUseCardFbMsg,
    PetReqUnuseCardFbMsg, PetGotoBrdMsg, PetStopBrdMsg, PetReqEnableDualSkillFbMsg, PetReqRenameFbMsg,
    PetReqRenameBrdMsg, PetReqChangeColorFbMsg, PetReqChangeStyleFbMsg, PetReqSlotExHoldFbMsg, PetReqHoldToSlotFbMsg,
    PetReqSlotToHoldFbMsg, PetSkinPackOpenFbMsg, PetReqChangeStyleBrdMsg, PetUpdateClientFullMsg, PetReqLearnSkillFbMsg,
    PetAttackOwnMsg, PetAttackBrdMsg, PetSadMsg, PetSadBrdMsg, PetReqPetReviveInfoFbMsg, PetReqReviveFbMsg,
    PetReqSkillChangeAFbMsg, PetAddSkillFactAMsg, PetReqSkillChangeBFbMsg, PetAddSkillFactBMsg, PetGetRightOfItemAFbMsg,
    PetGetRightOfItemBFbMsg, ReqCharInfoFbMsg, ReviveFbMsg, ClubBattleRemainBrdMsg, ClubBattleStartBrdMsg,
    ClubBattleEndBrdMsg, ClubCdCertifyBrdMsg, ClubCdCertifyIngBrdMsg, ClubWarRankPointMsg, ClubWarMyRankMsg,
    ClubWarRankingUpdateMsg, ClubWarClubMyRankMsg, ClubWarClubRankListMsg, CdmRemainBrdMsg, CdmStartBrdMsg,
    CdmEndBrdMsg, CdmServerInfoMsg, CdmPointUpdateMsg, CdmMyRankMsg, CdmRankListMsg, TyrannyNextSchedMsg,
    TyrannyBattleInfoMsg, TyrannyRegisterQueueMsg, TyrannyQueueMovedMsg, TyrannyQueueUpdateMsg, TyrannyRejoinFbMsg,
    TyrannyTowerCaptureMsg, TyrannyTowerInfoMsg, TyrannyTowerWinnerMsg, TyrannyRankingUpdateMsg, TyrannyRankingEndMsg,
    TyrannyRankInfoMsg, TyrannySetRebirthTimeMsg, TyrannyLateJoinFbMsg, TyrannyGuildTowerCaptureMsg,
    PvpCdmBattleInfoMsg, PvpCdmPlayerNumMsg, PvpCdmRejoinFbMsg, PvpCdmRankUpdateMsg, PvpCdmRankEndMsg,
    PvpCdmScoreUpdateMsg, PvpCdmTopRankMsg,
    PvpCdmDoublePointMsg
    // world
    ,
    DropCrowMsg, DropOutMsg, CrowMoveToMsg, DropPcMessage, GotoBrdMsg, AttackBrdMsg, MoveStateBrdMsg,
    AttackCancelBrdMsg, SkillGoToIdleBrdMsg, UpdateStateBrdMsg, JumpPosBrdMsg, PutonReleaseBrdMsg, PutonUpdateBrdMsg,
    PutonChangeMsg, PutonChangeBrdMsg, LevelUpBrdMsg, GestureBrdMsg, HairChangeBrdMsg, FaceChangeBrdMsg,
    HairColorChangeBrdMsg, RenameBrdMsg, ScaleChangeBrdMsg>;

// Gives every message struct the same plain signature, a span in and nothing out, so that decoders
// of unrelated types can sit in one array of function pointers. The struct is known only as the
// template argument; the decoded value is dropped, because the decoding itself is what is being
// tried. Nothing here or in the caller catches an exception, so a decoder that turns a message
// down has to do so through its result: a throw would leave the fuzz entry point and end the run
// as a failure.
template <class M>
void DecodeAs(ByteSpan message)
{
    // A static local of a function template exists once for each instantiation, so each struct has
    // a table of its own, built when that struct is first picked and kept until the process exits.
    // The first decode of a struct therefore also pays for a table, while later ones pay for the
    // decode alone. The table is const, so inputs share it without changing it through this
    // reference, and the outcome for one message should not hang on which messages came before.
    static const MessageTable table;
    (void)table.Decode<M>(message, MessageTable::Refusal::Quiet);
}

/// One decoder a struct, picked by index: a table, since a fold over hundreds of types outgrows the compiler.
template <size_t... I>
constexpr auto Decoders(std::index_sequence<I...>)
{
    return std::array<void (*)(ByteSpan), sizeof...(I)>{&DecodeAs<std::tuple_element_t<I, Catalog>>...};
}

// Built at compile time, so the table is ready before any input and depends on no start-up order.
// Its length comes from the Catalog, which makes that list the one place to edit when a message
// struct is added or removed. The sequence runs from 0 to one below the tuple's size, which leaves
// no gaps and no null entries. The Catalog must keep at least one type, since the entry point
// divides by this array's size.
constexpr auto AllDecoders = Decoders(std::make_index_sequence<std::tuple_size_v<Catalog>>{});

} // namespace

// Runs one decoder on one message. Bytes 0 and 1 hold the choice and the message starts at byte 2,
// so the limit of 10 leaves at least 8 bytes, the size and type fields that start a message: an
// input of 9 bytes is dropped, one of 10 gives a message with a header and no body. Those fields
// stay as arbitrary as the rest and need not agree with the length handed over or with the struct
// picked. No upper limit is set here, so a message may be longer than the framer would let
// through.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Two bytes pick the struct, as there are more than 256; the rest is the message.
    if (size < 10)
        return 0;
    // The low byte comes first: bytes 05 01 make 5 + 1 * 256 = 261, which picks entry 261 as long
    // as the table is longer than that. Widening to size_t before the shift keeps the arithmetic
    // unsigned, and the remainder brings any value up to 65535 into the table's range. The choice
    // is a position and not a message type, so reordering the Catalog, or inserting into its
    // middle, makes saved inputs decode as other structs. Adding at the end changes only those
    // whose two-byte value is at least the old length.
    const size_t pick = (size_t{data[0]} | size_t{data[1]} << 8) % AllDecoders.size();
    // The span is a view of the fuzzer's own buffer, past the two choice bytes, with no copy
    // between. It ends exactly where the input ends, so a decoder that reads beyond its message
    // also reads beyond the input, which a build with AddressSanitizer reports. Padding the
    // message or copying it into a larger buffer would hide such a read. The view holds only
    // during this call, as the buffer belongs to the fuzzer.
    AllDecoders[pick](ByteSpan(data + 2, size - 2));
    // A decoded message and a refused one both end here, because either is a fair outcome for
    // arbitrary bytes. No decoded value is checked, so a struct filled with wrong values passes
    // unnoticed; what this target can show is a crash, an escaped exception, a sanitizer report or
    // a run past the time or memory limit. Zero also lets the fuzzer keep the input in its corpus
    // when it reached new code, and that holds for refusals too, which helps it work its way past
    // a decoder's first checks.
    return 0;
}
