/*
 * Defines the settings of a deployment, the access to the set in force, and the numbers that
 * client and servers must agree on. A NetSettings is filled by its owner, goes through Check
 * inside Configure, and is then read through the reference that Settings returns;
 * PreferMobileTunnel and TunnelWs work from that same set. The protocol numbers are compile-time
 * constants, so they hold before Configure and can serve as case labels. Message types stand in
 * ascending order, grouped by hundreds, and the distance between related types varies, so code
 * must go by the names and not by arithmetic.
 */
#pragma once

#include "platform/Folders.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// The connection settings of one deployment. They come from the deployment file; nothing here has a
/// built-in value that could reach a server.
struct NetSettings {
    /// Login-server address, an IP address literal.
    std::string DefaultLoginHost;
    // Stays 5101 unless the owner of the settings overwrites it; Check does not look at the port.
    // NetConstants has a constant of the same name and value, and nothing ties the two together,
    // so changing one leaves the other as it was.
    int32_t DefaultLoginPort = 5101;
    /// Host (and optional ":port") of the secure WebSocket tunnel. Empty, "pending" or ".invalid" means that no
    /// tunnel is set up; the tunnel is then tried only after TCP has failed.
    std::string PlayHost;
    /// The phrase that keys the credential cipher: the servers decipher with the same one.
    std::string DefaultTeaKey;
    /// Sent in every version message; the login server expects this exact value.
    uint32_t VersionKey = 0;
    /// The padding strings of the agent and field links, ASCII, fixed by the servers' protocol.
    std::vector<std::string> GarbageData;
    /// A PEM file of certificates that the tunnel trusts besides the system's; empty for none.
    Path TrustRoot;

    // One fault at a time: Check returns at the first it finds, so a second one shows up only
    // after the first is corrected. The key is not the member's name: a bad DefaultTeaKey is
    // reported as passPhrase, a bad GarbageData as paddings.
    struct Fault {
        /// The setting at fault, as the deployment file names it.
        std::string Key;
        // Worded to follow the key, because Configure joins both into one sentence. The key
        // passPhrase with the problem "must not be empty" gives: net setting "passPhrase" must not
        // be empty.
        std::string Problem;
    };
    /// What makes these settings unusable, if anything: an empty pass phrase, or fewer than three distinct
    /// padding strings (each message's padding must differ from the two before it).
    std::optional<Fault> Check() const;
};

/// The names of the protocol: message types, field widths and the connection settings.
namespace NetConstants {

/// The settings in force; empty until Configure.
const NetSettings& Settings();
/// Throws std::invalid_argument naming the fault when Check finds one. Main thread, before any connection.
void Configure(NetSettings settings);

/// Whether a connection should go straight to the tunnel: not on a local-area network, and only with a real
/// tunnel host. Asks the device each time.
bool PreferMobileTunnel();
/// The tunnel address of one channel: "login", "agent" or "field".
std::string TunnelWs(std::string_view channel);

// A fixed number, not the setting in force: a deployment with another port changes
// Settings().DefaultLoginPort and leaves this at 5101.
constexpr int32_t DefaultLoginPort = 5101;
// Has the type of LoginClient::LoginResult, where 0 means accepted. LoginClient::NoAnswer is
// 0xFFFF, so a login still waiting for its answer cannot be mistaken for an accepted one.
constexpr uint16_t LoginFbOk = 0;
constexpr int32_t HeaderSize = 8;
/// The largest message, and the largest unpacked combined message.
constexpr int32_t NetDataBufSize = 3072;
// Widths are part of the message layout, so a change here must be matched by the servers. This
// one, UsrPassLength, MaxIpLength and PelkGidLength are all 20, as ClientHashSize and ChrIdLength
// are both 33; they remain separate fields, and one must not stand in for another.
constexpr int32_t UsrIdLength = 20;
constexpr int32_t UsrPassLength = 20;
/// The PIN of the login message.
constexpr int32_t UsrRandPassLength = 6;
/// The session key text.
constexpr int32_t EncryptKey = 12;
constexpr int32_t PcidLength = 65;
constexpr int32_t ClientHashSize = 33;
constexpr int32_t ChrIdLength = 33;
constexpr int32_t MaxIpLength = 20;
/// Account id of an outside portal service.
constexpr int32_t PelkGidLength = 20;
// Caps LoginClient::Characters. With 16 listed there, the record of a listed character can still
// be replaced, but a seventeenth is not added.
constexpr int32_t MaxOneServerChar = 16;

// Numbering bases of the blocks. The ids below are plain values; nothing is computed from these.
constexpr int32_t MsgBase = 1109;
// The bases help to place a number: ReqGameSvr, 1659, is MsgLgin plus 100; ChaInfo, 2259, is
// MsgLobby plus 200; Chat, 3109, is MsgGctrl plus 100.
constexpr int32_t MsgLgin = 1559;
constexpr int32_t MsgLobby = 2059;
constexpr int32_t MsgGctrl = 3009;

// Message types, by value. Fb marks a reply, Brd a broadcast. Two have no name: 4420 (agent link, a gaea id)
// and the field link's ping, 5241, answered by 5242.

// 100-199
constexpr int32_t VersionInfo = 110;
// LoginClient answers heartbeats from inside PumpAgent, so a live session that stops pumping stops
// answering too.
constexpr int32_t HeartbeatClientReq = 160;
constexpr int32_t HeartbeatClientAns = 161;
constexpr int32_t Compress = 170;

// 1600-1699
constexpr int32_t ReqGameSvr = 1659;
// The three server-list types lie ten apart, 1659, 1669 and 1679, and none has the Fb suffix, so a
// search for replies by suffix passes them over.
constexpr int32_t SndGameSvr = 1669;
constexpr int32_t SndGameSvrEnd = 1679;

// 1700-1799
constexpr int32_t ReqGameSvrWhitelist = 1756;

// 2100-2199
constexpr int32_t Login2 = 2166;
// The reply drops the 2 of Login2: 2166 is paired with 2167 under a different stem.
constexpr int32_t LoginFb = 2167;

// 2200-2299
constexpr int32_t SndEncryptKey = 2219;
constexpr int32_t ChaInfo = 2259;
// Creation has one reply type, directly above the request: 2260 and 2261. Deletion below follows
// another scheme.
constexpr int32_t ChaNew = 2260;
constexpr int32_t ChaNewFb = 2261;
constexpr int32_t ChaDel = 2269;
// One request, 2269, has three reply types: 2271, 2272 and 2274. Code that waits for the outcome
// of a deletion must look for each of them, or it keeps waiting when one of the others arrives.
// The Fb stands inside these names, not at their end.
constexpr int32_t ChaDelFbOk = 2271;
constexpr int32_t ChaDelFbError = 2272;
constexpr int32_t ChaDelFbClub = 2274;

// 2300-2399
constexpr int32_t ReqChaBInfo = 2361;
// Three names here differ by little: ReqChaBInfo is 2361, ReqChaBaInfo 2364 and ChaBainfo 2365,
// the last with a small i. A slip in spelling still compiles and selects another message.
constexpr int32_t ReqChaBaInfo = 2364;
constexpr int32_t ChaBainfo = 2365;

// 2400-2499
constexpr int32_t LobbyCharSel = 2449;
constexpr int32_t LobbyCharJoin = 2450;
constexpr int32_t LobbyCharItem = 2451;
constexpr int32_t LobbyCharSkill = 2453;
constexpr int32_t LobbyChargeItem = 2456;
constexpr int32_t LobbyCharPuton = 2457;
constexpr int32_t GameJoin = 2470;
constexpr int32_t ConnectClientField = 2475;
constexpr int32_t JoinFieldIdentity = 2476;
// Lies 36 above LobbyCharPuton, 2457, with the joining types 2470 to 2476 in between. The two are
// separate types, so handling one does not cover the other.
constexpr int32_t LobbyCharPutonEx = 2493;
// Prog and Done are neighbours, 2495 and 2496. The LobbyCharCodex pair is laid out the same way at
// 2594 and 2595.
constexpr int32_t LobbyCharActivityProg = 2495;
constexpr int32_t LobbyCharActivityDone = 2496;

// 2500-2599
constexpr int32_t LobbyCharInfoPersonalLock = 2559;
constexpr int32_t LobbyDeviceCheckSet = 2584;
// A set request has two reply types, Fb at 2585 and Fb2 at 2586. The verify action below repeats
// this with 2591 and 2592, so a handler for Fb alone covers half of the replies in both cases.
constexpr int32_t LobbyDeviceCheckSetFb = 2585;
constexpr int32_t LobbyDeviceCheckSetFb2 = 2586;
constexpr int32_t LobbyDeviceCheckVerifyInit = 2589;
constexpr int32_t LobbyDeviceCheckVerifyAction = 2590;
constexpr int32_t LobbyDeviceCheckVerifyActionFb = 2591;
constexpr int32_t LobbyDeviceCheckVerifyActionFb2 = 2592;
constexpr int32_t LobbyCharCodexProg = 2594;
constexpr int32_t LobbyCharCodexDone = 2595;
constexpr int32_t LobbyForgotPass = 2599;

// 2600-2699
constexpr int32_t LobbyForgotPassFb = 2600;
// The pair before this one straddles the group heading: LobbyForgotPass is 2599 and its reply
// 2600. From here on a reply is its request plus one, up to LobbySelCharTopupFb at 2614, with a
// jump from 2606 to 2611.
constexpr int32_t LobbyChangePass = 2601;
constexpr int32_t LobbyChangePassFb = 2602;
constexpr int32_t LobbySelCharChangePass = 2603;
constexpr int32_t LobbySelCharChangePassFb = 2604;
constexpr int32_t LobbySelCharChangePin = 2605;
constexpr int32_t LobbySelCharChangePinFb = 2606;
constexpr int32_t LobbySelCharChangeMail = 2611;
constexpr int32_t LobbySelCharChangeMailFb = 2612;
constexpr int32_t LobbySelCharTopup = 2613;
constexpr int32_t LobbySelCharTopupFb = 2614;

// 3000-3099
constexpr int32_t GctrlCombine = 3019;
constexpr int32_t GctrlFriendList = 3059;
// The reply to this type is three numbers on, at 3063, because the Lure and Ans types come
// between. For GctrlFriendDel and GctrlFriendBlock it follows directly.
constexpr int32_t GctrlFriendAdd = 3060;
constexpr int32_t GctrlFriendAddLure = 3061;
constexpr int32_t GctrlFriendAddAns = 3062;
constexpr int32_t GctrlFriendAddFb = 3063;
constexpr int32_t GctrlFriendDel = 3064;
constexpr int32_t GctrlFriendDelFb = 3065;
constexpr int32_t GctrlFriendInfo = 3066;
constexpr int32_t GctrlFriendState = 3067;
constexpr int32_t GctrlFriendBlock = 3068;
constexpr int32_t GctrlFriendBlockFb = 3069;

// 3100-3199
constexpr int32_t Chat = 3109;
constexpr int32_t ChatFb = 3110;
constexpr int32_t ChatPrivateFail = 3111;
constexpr int32_t ChatLoudspeaker = 3112;
// Two above its request, not one: 3112 and 3114.
constexpr int32_t ChatLoudspeakerFb = 3114;
constexpr int32_t ChatBlock = 3115;
constexpr int32_t GctrlDropItem = 3129;
constexpr int32_t GctrlDropMoney = 3130;
constexpr int32_t GctrlDropPc = 3132;
constexpr int32_t GctrlDropCrow = 3133;
constexpr int32_t GctrlDropOut = 3136;
constexpr int32_t GctrlDropOutForced = 3137;
constexpr int32_t GctrlReqGateOutReq = 3139;
// Two above its request, 3139, whose name has Req at both ends. The types after it, GctrlReqLandin
// and GctrlReqReady, have Req in front only.
constexpr int32_t GctrlReqGateOutFb = 3141;
constexpr int32_t GctrlReqLandin = 3142;
constexpr int32_t GctrlReqReady = 3143;
constexpr int32_t GctrlLandInfo = 3144;
constexpr int32_t GctrlServerInfo = 3145;
constexpr int32_t GctrlActState = 3148;
constexpr int32_t GctrlMoveStateBrd = 3150;
constexpr int32_t GctrlGoto = 3151;
constexpr int32_t GctrlGotoBrd = 3152;
// Attack, cancel, avoid and damage are four pairs of a plain type and its broadcast one higher.
// The run is not even: 3153 to 3156, then 3158 to 3161, so stepping by two from the first pair
// would go wrong at the third.
constexpr int32_t GctrlAttack = 3153;
constexpr int32_t GctrlAttackBrd = 3154;
constexpr int32_t GctrlAttackCancel = 3155;
constexpr int32_t GctrlAttackCancelBrd = 3156;
constexpr int32_t GctrlAttackAvoid = 3158;
constexpr int32_t GctrlAttackAvoidBrd = 3159;
constexpr int32_t GctrlAttackDamage = 3160;
constexpr int32_t GctrlAttackDamageBrd = 3161;
constexpr int32_t GctrlActionBrd = 3162;
// The broadcast of this type is seven numbers on, at 3170, behind the other updates.
// GctrlUpdateBright, in contrast, has its broadcast right after it, 3173 and 3174.
constexpr int32_t GctrlUpdateState = 3163;
constexpr int32_t GctrlUpdateExp = 3164;
constexpr int32_t GctrlUpdateMoney = 3165;
constexpr int32_t GctrlUpdateSp = 3166;
constexpr int32_t GctrlUpdateLp = 3167;
constexpr int32_t GctrlUpdateSkp = 3169;
constexpr int32_t GctrlUpdateStateBrd = 3170;
constexpr int32_t GctrlUpdateBright = 3173;
constexpr int32_t GctrlUpdateBrightBrd = 3174;
constexpr int32_t GctrlUpdateStats = 3175;
// The four skill movements 3181 to 3184 exist as broadcasts without a plain type of the same stem,
// and so does GctrlJumpPosBrd, 3191.
constexpr int32_t GctrlSkillPushBrd = 3181;
constexpr int32_t GctrlSkillPullBrd = 3182;
constexpr int32_t GctrlSkillDashBrd = 3183;
constexpr int32_t GctrlSkillPositionShiftBrd = 3184;
constexpr int32_t GctrlJumpPosBrd = 3191;

// 3200-3299
constexpr int32_t GctrlInvenInsert = 3209;
// Insert, Delete and DelInsert take three consecutive numbers, 3209 to 3211. The storage and club
// storage types repeat the order at 3458 and 3813, so a change to the handling of one set usually
// concerns the matching type in the others.
constexpr int32_t GctrlInvenDelete = 3210;
constexpr int32_t GctrlInvenDelInsert = 3211;
constexpr int32_t GctrlPutonRelease = 3212;
constexpr int32_t GctrlPutonReleaseBrd = 3213;
constexpr int32_t GctrlPutonUpdate = 3214;
constexpr int32_t GctrlPutonUpdateBrd = 3215;
constexpr int32_t GctrlInvenDrugUpdate = 3216;
constexpr int32_t GctrlPutonDrugUpdate = 3217;
constexpr int32_t GctrlInvenItemUpdate = 3218;
constexpr int32_t GctrlPickupMoney = 3230;
constexpr int32_t GctrlPickupItem = 3231;
// Has its reply four numbers on, at 3244, and the cancel of the request directly behind that.
// These belong to another stem than the GctrlFriend types at 3059 to 3069.
constexpr int32_t Gctrl2FriendReq = 3240;
constexpr int32_t Gctrl2FriendFb = 3244;
constexpr int32_t Gctrl2FriendReqCancel = 3245;

// 3300-3399
constexpr int32_t GctrlReqTakeFb = 3309;
constexpr int32_t GctrlReqFieldToInven = 3310;
// In the names from here to GctrlReqHoldToSlot the source comes first and the target last: 3312 is
// InvenToHold, 3317 HoldToInven. ToHold and ExHold are separate types, 3312 and 3313 for the
// inventory, 3314 and 3315 for the slots.
constexpr int32_t GctrlReqInvenToHold = 3312;
constexpr int32_t GctrlReqInvenExHold = 3313;
constexpr int32_t GctrlReqSlotToHold = 3314;
constexpr int32_t GctrlReqSlotExHold = 3315;
constexpr int32_t GctrlReqHoldToField = 3316;
constexpr int32_t GctrlReqHoldToInven = 3317;
constexpr int32_t GctrlReqHoldToSlot = 3318;
constexpr int32_t GctrlReqInvenToSlot = 3320;
constexpr int32_t GctrlReqInvenSplit = 3322;
constexpr int32_t GctrlPutonChange = 3323;
constexpr int32_t GctrlPutonChangeBrd = 3324;
constexpr int32_t GctrlReqSlotChange = 3326;
constexpr int32_t GctrlReqBuyFromNpc = 3359;
constexpr int32_t GctrlReqSaleToNpc = 3360;
// The single sale, 3360, and the bulk sale, 3361, are separate requests. The reply at 3362 carries
// the bulk name, so it must not be read as the answer to a single sale.
constexpr int32_t GctrlReqSaleToNpcBulk = 3361;
constexpr int32_t GctrlReqSaleToNpcBulkFb = 3362;
constexpr int32_t GctrlReqRebirth = 3389;
constexpr int32_t GctrlReqRebirthFb = 3390;
// Request, reply and broadcast in a row: 3391, 3392, 3393. The reply and the broadcast are
// distinct types and need separate handling.
constexpr int32_t GctrlReqLevelUp = 3391;
constexpr int32_t GctrlReqLevelUpFb = 3392;
constexpr int32_t GctrlReqLevelUpBrd = 3393;
constexpr int32_t GctrlReqStatsUp = 3394;
constexpr int32_t GctrlReqStatsUpFb = 3395;

// 3400-3499
constexpr int32_t GctrlReqInvenDrug = 3409;
constexpr int32_t GctrlReqLearnSkill = 3410;
constexpr int32_t GctrlReqLearnSkillFb = 3411;
constexpr int32_t GctrlReqSkillUp = 3412;
constexpr int32_t GctrlReqSkillUpFb = 3413;
constexpr int32_t GctrlReqRecall = 3414;
constexpr int32_t GctrlReqRecallFb = 3415;
constexpr int32_t GctrlReqBus = 3417;
constexpr int32_t GctrlReqBusFb = 3418;
constexpr int32_t GctrlSkillExpireFb = 3419;
// Another row of request, reply and broadcast, 3420 to 3422. GctrlSkillExpireFb just below it,
// 3419, has an Fb but belongs to another stem.
constexpr int32_t GctrlReqSkill = 3420;
constexpr int32_t GctrlReqSkillFb = 3421;
constexpr int32_t GctrlReqSkillBrd = 3422;
constexpr int32_t GctrlSkillFactBrd = 3423;
constexpr int32_t GctrlSkillHoldBrd = 3424;
constexpr int32_t GctrlSkillConsumeFb = 3425;
constexpr int32_t GctrlSkillCancelBrd = 3427;
constexpr int32_t GctrlSkillHoldResetBrd = 3428;
constexpr int32_t GctrlSkillHoldExBrd = 3429;
constexpr int32_t GctrlStateBlowBrd = 3435;
constexpr int32_t GctrlCureStateBlowBrd = 3436;
// Set, 3440, and reset, 3441, share the one reply GctrlReqSkillQFb, 3442, so the type of the reply
// does not tell which of them was sent. The ActionQ types repeat this at 3444 to 3446.
constexpr int32_t GctrlReqSkillQSet = 3440;
constexpr int32_t GctrlReqSkillQReset = 3441;
constexpr int32_t GctrlReqSkillQFb = 3442;
constexpr int32_t GctrlReqActionQSet = 3444;
constexpr int32_t GctrlReqActionQReset = 3445;
constexpr int32_t GctrlReqActionQFb = 3446;
constexpr int32_t GctrlReqGetStorage = 3450;
constexpr int32_t GctrlReqGetStorageFb = 3451;
constexpr int32_t GctrlReqGetStorageItem = 3452;
// Storage mirrors the inventory's ToHold and ExHold types under numbers of its own: 3455 and 3456
// here against 3312 and 3313 there. The club storage has a third set from 3807.
constexpr int32_t GctrlReqStorageToHold = 3455;
constexpr int32_t GctrlReqStorageExHold = 3456;
constexpr int32_t GctrlReqHoldToStorage = 3457;
constexpr int32_t GctrlStorageInsert = 3458;
constexpr int32_t GctrlStorageDelete = 3459;
constexpr int32_t GctrlStorageDelInsert = 3460;
constexpr int32_t GctrlStorageDrugUpdate = 3461;
constexpr int32_t GctrlStorageSaveMoney = 3462;
constexpr int32_t GctrlStorageDrawMoney = 3463;
constexpr int32_t GctrlStorageUpdateMoney = 3464;
constexpr int32_t GctrlStorageState = 3466;
constexpr int32_t GctrlPremiumState = 3467;
// Offsets within this exchange are Lure 0, Fb 1, Tar 2 and TarAns 3, so 3469 to 3472. GctrlTrade
// is built alike, 3489 to 3492, but GctrlConfront is not.
constexpr int32_t GctrlPartyLure = 3469;
constexpr int32_t GctrlPartyLureFb = 3470;
constexpr int32_t GctrlPartyLureTar = 3471;
constexpr int32_t GctrlPartyLureTarAns = 3472;
constexpr int32_t GctrlPartySecede = 3473;
constexpr int32_t GctrlPartyAdd = 3474;
constexpr int32_t GctrlPartyDel = 3476;
constexpr int32_t GctrlPartyAuthority = 3478;
constexpr int32_t GctrlPartyDissolve = 3479;
constexpr int32_t GctrlPartyFNew = 3480;
constexpr int32_t GctrlPartyMbrDetail = 3481;
constexpr int32_t GctrlPartyMbrMoveMap = 3482;
constexpr int32_t GctrlPartyMbrPoint = 3483;
constexpr int32_t GctrlPartyMbrPos = 3484;
constexpr int32_t GctrlPartyMasterRenew = 3487;
constexpr int32_t GctrlTrade = 3489;
constexpr int32_t GctrlTradeFb = 3490;
constexpr int32_t GctrlTradeTar = 3491;
constexpr int32_t GctrlTradeTarAns = 3492;
// The Tar counterpart is two numbers on, at 3495, while for the item and money types that follow
// it is one on, such as 3496 and 3497. The trade types run on past the group heading to 3504, and
// the lock types are far away at 4707.
constexpr int32_t GctrlTradeAgree = 3493;
constexpr int32_t GctrlTradeAgreeTar = 3495;
constexpr int32_t GctrlTradeItemRegist = 3496;
constexpr int32_t GctrlTradeItemRegistTar = 3497;
constexpr int32_t GctrlTradeItemRemove = 3498;
constexpr int32_t GctrlTradeItemRemoveTar = 3499;

// 3500-3599
constexpr int32_t GctrlTradeMoney = 3500;
constexpr int32_t GctrlTradeMoneyTar = 3501;
constexpr int32_t GctrlTradeCompleteTar = 3502;
// Cancelling has both a plain type and a Tar type, 3503 and 3504. Completion has the Tar type
// alone, 3502.
constexpr int32_t GctrlTradeCancel = 3503;
constexpr int32_t GctrlTradeCancelTar = 3504;
constexpr int32_t GctrlInvenBoxOpen = 3505;
constexpr int32_t GctrlInvenDisguise = 3507;
constexpr int32_t GctrlInvenDisguiseFb = 3508;
constexpr int32_t GctrlInvenDisguiseExtend = 3509;
constexpr int32_t GctrlInvenGrinding = 3510;
constexpr int32_t GctrlInvenGrindingFb = 3511;
constexpr int32_t GctrlRegenGate = 3512;
constexpr int32_t GctrlRegenGateFb = 3513;
constexpr int32_t GctrlCure = 3514;
constexpr int32_t GctrlCureFb = 3515;
constexpr int32_t GctrlCharReset = 3516;
constexpr int32_t GctrlCharResetFb = 3517;
constexpr int32_t GctrlNpcItemTrade = 3518;
constexpr int32_t GctrlNpcItemTradeFb = 3519;
// The reply comes last here, at offset 3: 3520, Tar 3521, Ans 3522, Fb 3523. In GctrlPartyLure and
// GctrlTrade the Fb is at offset 1, so code shared between these exchanges cannot use one set of
// offsets.
constexpr int32_t GctrlConfront = 3520;
constexpr int32_t GctrlConfrontTar = 3521;
constexpr int32_t GctrlConfrontAns = 3522;
constexpr int32_t GctrlConfrontFb = 3523;
constexpr int32_t GctrlConfrontStart2Clt = 3525;
constexpr int32_t GctrlConfrontFight2Clt = 3526;
constexpr int32_t GctrlConfrontEnd2Clt = 3528;
constexpr int32_t GctrlConfrontEnd2CltBrd = 3529;
constexpr int32_t GctrlConfrontRecove = 3532;
// Start and end are separate for the plain, Pty and Clb forms, and their distances differ: 3525 to
// 3528, 3535 to 3537, 3541 to 3543. The plain form also has a broadcast of its end at 3529.
constexpr int32_t GctrlConfrontPtyStart2Clt = 3535;
constexpr int32_t GctrlConfrontPtyEnd2Clt = 3537;
constexpr int32_t GctrlConfrontClbStart2Clt = 3541;
constexpr int32_t GctrlConfrontClbEnd2Clt = 3543;
constexpr int32_t GctrlReqGestureBrd = 3553;
constexpr int32_t GctrlQitemFactBrd = 3554;
constexpr int32_t GctrlQitemFactEndBrd = 3555;
constexpr int32_t GctrlEventFactBrd = 3556;
constexpr int32_t GctrlEventFactEndBrd = 3557;
constexpr int32_t GctrlInvenCleanser = 3560;
constexpr int32_t GctrlInvenCleanserFb = 3561;
constexpr int32_t GctrlInvenResetSkst = 3563;
constexpr int32_t GctrlInvenResetSkstFb = 3564;
constexpr int32_t GctrlInvenCharCard = 3569;
constexpr int32_t GctrlInvenCharCardFb = 3570;
constexpr int32_t GctrlInvenInvenLine = 3571;
constexpr int32_t GctrlInvenInvenLineFb = 3572;
constexpr int32_t GctrlInvenStorageCard = 3573;
constexpr int32_t GctrlInvenStorageCardFb = 3574;
constexpr int32_t GctrlInvenStorageOpen = 3575;
constexpr int32_t GctrlInvenStorageOpenFb = 3576;
constexpr int32_t GctrlInvenStorageClose = 3577;
constexpr int32_t GctrlInvenPremiumSet = 3578;
constexpr int32_t GctrlReviveFb = 3584;
constexpr int32_t GctrlPlayerKillingAdd = 3585;
constexpr int32_t GctrlPlayerKillingDel = 3586;
constexpr int32_t GctrlGetChargedItemFromDb = 3588;
constexpr int32_t GctrlGetChargedItemFromDbFb = 3589;
constexpr int32_t GctrlChargedItemGet = 3590;
constexpr int32_t GctrlChargedItemGetFb = 3591;
constexpr int32_t GctrlChargedItemDel = 3592;
constexpr int32_t GctrlInvenRandomBoxOpen = 3594;
constexpr int32_t GctrlInvenDisjunction = 3596;
constexpr int32_t GctrlInvenDisjunctionFb = 3597;

// 3600-3699
constexpr int32_t GctrlInvenHairChange = 3600;
// Hair change, hair colour change and face change are rows of three, starting at 3600, 3606 and
// 3610. GctrlInvenHairStyleChange, 3603, stands alone, and its counterpart
// GctrlInvenFaceStyleChange is out of this run at 4550.
constexpr int32_t GctrlInvenHairChangeFb = 3601;
constexpr int32_t GctrlInvenHairChangeBrd = 3602;
constexpr int32_t GctrlInvenHairStyleChange = 3603;
constexpr int32_t GctrlInvenHairColorChange = 3606;
constexpr int32_t GctrlInvenHairColorChangeFb = 3607;
constexpr int32_t GctrlInvenHairColorChangeBrd = 3608;
constexpr int32_t GctrlInvenFaceChange = 3610;
constexpr int32_t GctrlInvenFaceChangeFb = 3611;
constexpr int32_t GctrlInvenFaceChangeBrd = 3612;
// These two lack the Gctrl prefix although their neighbours have it. The prefix therefore says
// nothing reliable about the range a type falls in.
constexpr int32_t InvenRemodelOpen = 3613;
constexpr int32_t InvenRemodelOpenFb = 3614;
constexpr int32_t GctrlInvenGarbageOpen = 3615;
constexpr int32_t GctrlInvenGarbageOpenFb = 3616;
constexpr int32_t GctrlGarbageResult = 3617;
constexpr int32_t GctrlGarbageResultFb = 3618;
constexpr int32_t GctrlCrowMoveTo = 3620;
constexpr int32_t GctrlCrowAttack = 3621;
constexpr int32_t GctrlCrowAvoid = 3622;
constexpr int32_t GctrlCrowDamage = 3623;
constexpr int32_t GctrlCrowSkill = 3624;
// The reply is one number on, 3630, but the broadcast four, 3633. Party, club and friend lists
// have their own rename types behind it, 3635 to 3637, so a rename can concern several handlers.
constexpr int32_t GctrlInvenRename = 3629;
constexpr int32_t GctrlInvenRenameFb = 3630;
constexpr int32_t GctrlInvenRenameBrd = 3633;
constexpr int32_t GctrlPartyMbrRenameClt = 3635;
constexpr int32_t GctrlClubMbrRenameClt = 3636;
constexpr int32_t GctrlFriendRenameClt = 3637;
constexpr int32_t GctrlPartyChangeOption = 3643;
constexpr int32_t GctrlPartyOptionToParty = 3644;
constexpr int32_t GctrlReqQuestStart = 3655;
constexpr int32_t GctrlReqQuestStartFb = 3656;
constexpr int32_t GctrlQuestProgGiveUp = 3660;
// Of the progress types this one has a reply, 3671. The others have none by name, and
// GctrlQuestProgLeaveMap is outside this run, at 4499.
constexpr int32_t GctrlQuestProgNpcTalk = 3670;
constexpr int32_t GctrlQuestProgNpcTalkFb = 3671;
constexpr int32_t GctrlQuestPartyProgMobKill = 3673;
constexpr int32_t GctrlQuestProgQItem = 3674;
constexpr int32_t GctrlQuestPartyProgQItem = 3675;
constexpr int32_t GctrlQuestProgReachZone = 3676;
constexpr int32_t GctrlQuestProgTime = 3678;
constexpr int32_t GctrlQuestProgTimeOver = 3679;
constexpr int32_t GctrlQuestProgNonDie = 3680;
// The reply has the lower number here: 3682, against 3683 for GctrlReqQuestComplete. Its name also
// lacks the Req, so neither the number nor the stem leads straight from one to the other.
constexpr int32_t GctrlQuestCompleteFb = 3682;
constexpr int32_t GctrlReqQuestComplete = 3683;
constexpr int32_t GctrlQuestProgInvenTurn = 3690;
constexpr int32_t GctrlQuestProgInvenPickup = 3691;
constexpr int32_t GctrlQuestProgInvenInsert = 3692;
constexpr int32_t GctrlQuestProgInvenDelete = 3693;

// 3700-3799
constexpr int32_t GctrlPMarketTitle = 3710;
constexpr int32_t GctrlPMarketTitleFb = 3711;
constexpr int32_t GctrlPMarketRegItem = 3712;
constexpr int32_t GctrlPMarketRegItemFb = 3713;
constexpr int32_t GctrlPMarketDisItem = 3714;
constexpr int32_t GctrlPMarketDisItemFb = 3715;
// Opening is a row of three, 3716 to 3718. Closing has no Fb, and its broadcast is two numbers on,
// 3719 and 3721.
constexpr int32_t GctrlPMarketOpen = 3716;
constexpr int32_t GctrlPMarketOpenFb = 3717;
constexpr int32_t GctrlPMarketOpenBrd = 3718;
constexpr int32_t GctrlPMarketClose = 3719;
constexpr int32_t GctrlPMarketCloseBrd = 3721;
constexpr int32_t GctrlPMarketBuy = 3722;
constexpr int32_t GctrlPMarketBuyFb = 3723;
constexpr int32_t GctrlPMarketItemInfo = 3724;
constexpr int32_t GctrlPMarketItemInfoBrd = 3725;
constexpr int32_t GctrlPMarketItemUpdateBrd = 3726;
// The reply is four numbers on, at 3733. For GctrlClubDissolution it is two on, 3734 and 3736, so
// club replies have to be looked up one by one.
constexpr int32_t GctrlClubNew = 3729;
constexpr int32_t GctrlClubNewFb = 3733;
constexpr int32_t GctrlClubDissolution = 3734;
constexpr int32_t GctrlClubDissolutionFb = 3736;
constexpr int32_t GctrlClubDel2Clt = 3738;
constexpr int32_t GctrlClubInfo2Clt = 3741;
constexpr int32_t GctrlClubInfoDissolution = 3742;
constexpr int32_t GctrlClubMember2Clt = 3743;
constexpr int32_t GctrlClubInfoBrd = 3744;
constexpr int32_t GctrlClubInfoMarkBrd = 3745;
constexpr int32_t GctrlClubInfoNickBrd = 3746;
// The 2Clt type, 3762, comes before the reply, 3763. With GctrlClubMemberDel the order is the
// same, 3772 and then 3773, but the request there is three below the reply instead of four.
constexpr int32_t GctrlClubRank = 3759;
constexpr int32_t GctrlClubRank2Clt = 3762;
constexpr int32_t GctrlClubRankFb = 3763;
// Request, Ask and Ans are consecutive, 3764 to 3766, and the Fb follows after a gap, at 3768.
// GctrlClubAuthorityReq has the same four parts without the gap.
constexpr int32_t GctrlClubMemberReq = 3764;
constexpr int32_t GctrlClubMemberReqAsk = 3765;
constexpr int32_t GctrlClubMemberReqAns = 3766;
constexpr int32_t GctrlClubMemberReqFb = 3768;
constexpr int32_t GctrlClubMemberDel = 3770;
constexpr int32_t GctrlClubMemberDel2Clt = 3772;
constexpr int32_t GctrlClubMemberDelFb = 3773;
constexpr int32_t GctrlClubMemberState = 3776;
constexpr int32_t GctrlClubMemberSecede = 3778;
constexpr int32_t GctrlClubMemberSecedeFb = 3779;
// Remain, start and end are two apart: 3784, 3786, 3788. The matching Cdm broadcasts are spaced
// otherwise, at 4593, 4596 and 4598.
constexpr int32_t GctrlClubBattleRemainBrd = 3784;
constexpr int32_t GctrlClubBattleStartBrd = 3786;
constexpr int32_t GctrlClubBattleEndBrd = 3788;
constexpr int32_t GctrlClubCdCertify = 3789;
constexpr int32_t GctrlClubCdCertifyBrd = 3790;
constexpr int32_t GctrlClubCdCertifyIngBrd = 3791;
// Its reply is the next number, 3800, which puts it under the following heading. The broadcast is
// at 3802.
constexpr int32_t GctrlClubCommission = 3799;

// 3800-3899
constexpr int32_t GctrlClubCommissionFb = 3800;
constexpr int32_t GctrlClubCommissionBrd = 3802;
constexpr int32_t GctrlClubGetStorage = 3804;
constexpr int32_t GctrlClubGetStorageItem = 3806;
constexpr int32_t GctrlClubStorageToHold = 3807;
constexpr int32_t GctrlClubStorageExHold = 3808;
constexpr int32_t GctrlClubHoldToStorage = 3809;
constexpr int32_t GctrlClubStorageSaveMoney = 3811;
constexpr int32_t GctrlClubStorageDrawMoney = 3812;
constexpr int32_t GctrlClubStorageInsert = 3813;
constexpr int32_t GctrlClubStorageDelete = 3814;
// Shortened to DelIns, where the inventory and storage types end in DelInsert; a text search for
// the longer form misses this one.
constexpr int32_t GctrlClubStorageDelIns = 3815;
constexpr int32_t GctrlClubStorageUpdateItem = 3816;
constexpr int32_t GctrlClubStorageUpdateMoney = 3817;
constexpr int32_t GctrlClubCommissionRvBrd = 3818;
constexpr int32_t GctrlClubStorageReset = 3820;
constexpr int32_t GctrlClubNoticeReq = 3830;
constexpr int32_t GctrlClubNoticeFb = 3831;
constexpr int32_t GctrlClubNoticeClt = 3833;
constexpr int32_t GctrlClubSubmaster = 3834;
constexpr int32_t GctrlClubSubmasterFb = 3835;
constexpr int32_t GctrlClubSubmasterBrd = 3836;
// Ask, Ans and Fb are consecutive, 3841 to 3843. The Del and Dis types are requests with replies
// one number higher, and with Clt types further on, at 3853 and 3857.
constexpr int32_t GctrlClubAllianceReqAsk = 3841;
constexpr int32_t GctrlClubAllianceReqAns = 3842;
constexpr int32_t GctrlClubAllianceReqFb = 3843;
constexpr int32_t GctrlClubAllianceDelReq = 3848;
constexpr int32_t GctrlClubAllianceDelFb = 3849;
constexpr int32_t GctrlClubAllianceDelClt = 3853;
constexpr int32_t GctrlClubAllianceDisReq = 3854;
constexpr int32_t GctrlClubAllianceDisFb = 3855;
constexpr int32_t GctrlClubAllianceDisClt = 3857;
constexpr int32_t GctrlClubBattleReqAsk = 3859;
constexpr int32_t GctrlClubBattleReqAns = 3860;
constexpr int32_t GctrlClubBattleReqFb = 3861;
constexpr int32_t GctrlClubBattleBeginClt = 3863;
constexpr int32_t GctrlClubBattleOverClt = 3866;
// The armistice has four consecutive parts, Req, Ask, Ans and Fb, from 3867 to 3870. Submission
// has two, Req and Fb, and so no Ask to answer.
constexpr int32_t GctrlClubBattleArmisticeReq = 3867;
constexpr int32_t GctrlClubBattleArmisticeAsk = 3868;
constexpr int32_t GctrlClubBattleArmisticeAns = 3869;
constexpr int32_t GctrlClubBattleArmisticeFb = 3870;
constexpr int32_t GctrlClubBattleSubmissionReq = 3871;
constexpr int32_t GctrlClubBattleSubmissionFb = 3872;
constexpr int32_t GctrlClubBattleKillUpdate = 3875;
// Twelve numbers shorter in pattern than it looks: battle takes 3879 to 3882, armistice 3883 to
// 3886, submission 3887 and 3888. The stem is GctrlAllianceBattle, without Club, and differs from
// GctrlClubBattle above by that word.
constexpr int32_t GctrlAllianceBattleReq = 3879;
constexpr int32_t GctrlAllianceBattleAsk = 3880;
constexpr int32_t GctrlAllianceBattleAns = 3881;
constexpr int32_t GctrlAllianceBattleFb = 3882;
constexpr int32_t GctrlAllianceBattleArmisticeReq = 3883;
constexpr int32_t GctrlAllianceBattleArmisticeAsk = 3884;
constexpr int32_t GctrlAllianceBattleArmisticeAns = 3885;
constexpr int32_t GctrlAllianceBattleArmisticeFb = 3886;
constexpr int32_t GctrlAllianceBattleSubmissionReq = 3887;
constexpr int32_t GctrlAllianceBattleSubmissionFb = 3888;

// 3900-3999
constexpr int32_t GctrlPeriod = 3930;
constexpr int32_t GctrlWeather = 3931;
constexpr int32_t GctrlWhimsical = 3932;
// Not the same type as GctrlServerCtrlWeather2, 4426, or GctrlWeather, 3931. The names are close
// enough to pick the wrong one from a completion list.
constexpr int32_t GctrlServerCtrlWeather = 3940;
constexpr int32_t GctrlMove2GateFb = 3947;
constexpr int32_t ServerGeneralChat = 3956;
constexpr int32_t GctrlCardContribution = 3985;
constexpr int32_t GctrlCardContributionFb = 3986;

// 4000-4099
constexpr int32_t GctrlServerBrightEventInfo = 4010;
constexpr int32_t RebuildResult = 4034;
constexpr int32_t RebuildMoveItem = 4035;
constexpr int32_t RebuildCostMoney = 4036;
constexpr int32_t RebuildInputMoney = 4037;
constexpr int32_t PetDropPet = 4039;
constexpr int32_t PetCreateAny = 4040;
constexpr int32_t PetReqUseCard = 4041;
constexpr int32_t PetReqUseCardFb = 4042;
constexpr int32_t PetReqUnuseCard = 4043;
constexpr int32_t PetReqUnuseCardFb = 4044;
constexpr int32_t PetReqDisappear = 4045;
constexpr int32_t PetReqGoto = 4062;
constexpr int32_t PetReqStop = 4063;
// The broadcasts come after both requests: goto is 4062 with 4065, stop is 4063 with 4066. A
// broadcast is thus its request plus three, and request plus one is another request or unnamed.
constexpr int32_t PetGotoBrd = 4065;
constexpr int32_t PetStopBrd = 4066;
constexpr int32_t PetReqGiveFood = 4067;
constexpr int32_t PetReqGiveFoodFb = 4068;
constexpr int32_t PetReqEnableDualSkill = 4070;
constexpr int32_t PetReqEnableDualSkillFb = 4071;
constexpr int32_t PetNotEnoughInven = 4081;
// Rename, colour and style are rows of request, reply and broadcast that start five apart, at
// 4084, 4089 and 4094.
constexpr int32_t PetReqRename = 4084;
constexpr int32_t PetReqRenameFb = 4085;
constexpr int32_t PetReqRenameBrd = 4086;
constexpr int32_t PetReqChangeColor = 4089;
constexpr int32_t PetReqChangeColorFb = 4090;
constexpr int32_t PetReqChangeColorBrd = 4091;
constexpr int32_t PetReqChangeStyle = 4094;
constexpr int32_t PetReqChangeStyleFb = 4095;
constexpr int32_t PetReqChangeStyleBrd = 4096;
constexpr int32_t PetUpdateClientFull = 4099;

// 4100-4199
constexpr int32_t PetReqSlotExHold = 4109;
constexpr int32_t PetReqSlotExHoldFb = 4110;
constexpr int32_t PetReqSlotExHoldBrd = 4111;
// The slot requests for pets have twins for vehicles 333 higher: 4112 here is 4445 there, and 4109
// is 4442. That holds for this run up to 4115 and not for the accessory types, 4149 and 4440.
constexpr int32_t PetReqHoldToSlot = 4112;
constexpr int32_t PetReqHoldToSlotFb = 4113;
constexpr int32_t PetReqSlotToHold = 4114;
constexpr int32_t PetReqSlotToHoldFb = 4115;
constexpr int32_t PetReqLearnSkill = 4119;
constexpr int32_t PetReqLearnSkillFb = 4120;
constexpr int32_t PetAttack = 4134;
constexpr int32_t PetAttackBrd = 4135;
constexpr int32_t PetSad = 4136;
constexpr int32_t PetSadBrd = 4137;
constexpr int32_t PetReqPetReviveInfo = 4142;
constexpr int32_t PetReqPetReviveInfoFb = 4143;
constexpr int32_t PetReqRevive = 4144;
constexpr int32_t PetReqReviveFb = 4145;
constexpr int32_t PetAccessoryDelete = 4149;
constexpr int32_t PetAccessoryDeleteBrd = 4150;
// The A and B types of this block lie five apart: change 4152 and 4157, add 4155 and 4160, remove
// 4156 and 4161. The two sets need the same care, since a fix made in the handling of one does not
// reach the other.
constexpr int32_t PetReqSkillChangeA = 4152;
constexpr int32_t PetReqSkillChangeAFb = 4153;
constexpr int32_t PetAddSkillFactA = 4155;
constexpr int32_t PetRemoveSkillFactA = 4156;
constexpr int32_t PetReqSkillChangeB = 4157;
constexpr int32_t PetReqSkillChangeBFb = 4158;
constexpr int32_t PetAddSkillFactB = 4160;
constexpr int32_t PetRemoveSkillFactB = 4161;
// Here A and B are two apart, 4162 and 4164, each with its reply one higher, unlike the skill
// types above.
constexpr int32_t PetGetRightOfItemA = 4162;
constexpr int32_t PetGetRightOfItemAFb = 4163;
constexpr int32_t PetGetRightOfItemB = 4164;
constexpr int32_t PetGetRightOfItemBFb = 4165;

// 4200-4299
constexpr int32_t MGameOddEven = 4229;
constexpr int32_t MGameOddEvenFb = 4230;
// The club war types are split over two blocks. Those here run from 4240 to 4246; RankPoint,
// MyRank, RankingUpdate and RankListReq follow at 4736 to 4739.
constexpr int32_t GctrlClubWarMyRankResu = 4240;
constexpr int32_t GctrlClubWarRankListResu = 4241;
constexpr int32_t GctrlClubWarRankListResuReq = 4242;
constexpr int32_t GctrlClubWarClubRankPoint = 4243;
constexpr int32_t GctrlClubWarClubMyRank = 4244;
constexpr int32_t GctrlClubWarClubRankList = 4245;
constexpr int32_t GctrlClubWarClubRankListReq = 4246;
constexpr int32_t GctrlStorageItemUpdate = 4269;

// 4400-4499
constexpr int32_t GctrlServerCtrlWeather2 = 4426;
// The unnamed gaea id message, 4420, also falls in this hundred, so that number is taken although
// no constant shows it.
constexpr int32_t GctrlMapWeather = 4427;
constexpr int32_t GctrlActiveVehicle = 4429;
constexpr int32_t GctrlActiveVehicleFb = 4430;
constexpr int32_t GctrlActiveVehicleBrd = 4431;
constexpr int32_t GctrlGetVehicle = 4432;
constexpr int32_t GctrlGetVehicleFb = 4433;
constexpr int32_t GctrlGetVehicleBrd = 4434;
constexpr int32_t GctrlUngetVehicleFb = 4435;
constexpr int32_t GctrlUngetVehicleBrd = 4436;
constexpr int32_t VehicleAccessoryDelete = 4440;
constexpr int32_t VehicleAccessoryDeleteBrd = 4441;
constexpr int32_t VehicleReqSlotExHold = 4442;
constexpr int32_t VehicleReqSlotExHoldFb = 4443;
constexpr int32_t VehicleReqSlotExHoldBrd = 4444;
// Request and reply pairs from here to 4448 follow the pet types in order. The slot removal behind
// them, 4449 to 4451, has a broadcast as well.
constexpr int32_t VehicleReqHoldToSlot = 4445;
constexpr int32_t VehicleReqHoldToSlotFb = 4446;
constexpr int32_t VehicleReqSlotToHold = 4447;
constexpr int32_t VehicleReqSlotToHoldFb = 4448;
constexpr int32_t VehicleRemoveSlotItem = 4449;
constexpr int32_t VehicleRemoveSlotItemFb = 4450;
constexpr int32_t VehicleRemoveSlotItemBrd = 4451;
constexpr int32_t VehicleReqGiveBattery = 4452;
constexpr int32_t VehicleReqGiveBatteryFb = 4453;
constexpr int32_t VehicleUpdateClientBattery = 4455;
constexpr int32_t VehicleReqItemInfo = 4457;
constexpr int32_t VehicleReqItemInfoFb = 4458;
constexpr int32_t GctrlInvenGenderChange = 4475;
constexpr int32_t GctrlInvenGenderChangeFb = 4476;
constexpr int32_t ChatCtrlFb = 4478;
constexpr int32_t GctrlSkillReviveFailed = 4480;
constexpr int32_t GctrlQBoxOptionReqAg = 4481;
constexpr int32_t GctrlQBoxOptionMember = 4483;
constexpr int32_t GctrlReqTeleport = 4488;
constexpr int32_t GctrlReqTeleportFb = 4489;
constexpr int32_t GctrlGetExpRecoveryNpc = 4495;
constexpr int32_t GctrlGetExpRecoveryNpcFb = 4496;
constexpr int32_t GctrlRecoveryNpc = 4497;
constexpr int32_t GctrlRecoveryNpcFb = 4498;
// Belongs with the GctrlQuestProg types at 3660 to 3693, so a handler that tests for that range of
// numbers would not catch it.
constexpr int32_t GctrlQuestProgLeaveMap = 4499;

// 4500-4599
constexpr int32_t GctrlItemShopOpen = 4502;
constexpr int32_t GctrlItemShopOpenBrd = 4503;
constexpr int32_t PetSkinPackOpen = 4506;
constexpr int32_t PetSkinPackOpenFb = 4507;
constexpr int32_t GctrlPMarketSearchItem = 4509;
constexpr int32_t GctrlPMarketSearchResult = 4510;
// The request comes after the type it asks for, 4511 after 4510. The rank lists are ordered the
// same way, such as 4241 and 4242. Opening the search is a type of its own, 4509.
constexpr int32_t GctrlPMarketSearchResultReq = 4511;
constexpr int32_t ReqAttendList = 4513;
constexpr int32_t ReqAttendListFb = 4514;
constexpr int32_t ReqAttendance = 4515;
constexpr int32_t ReqAttendanceFb = 4516;
constexpr int32_t ReqAttendRewardClt = 4518;
constexpr int32_t ReqUseSummonFb = 4520;
constexpr int32_t ReqUseSummonDel = 4521;
constexpr int32_t SummonGotoBrd = 4523;
constexpr int32_t SummonReqStopBrd = 4525;
constexpr int32_t SummonUpdateMoveStateBrd = 4526;
constexpr int32_t CreateAnySummon = 4528;
constexpr int32_t DropAnySummon = 4529;
constexpr int32_t SummonAttack = 4530;
constexpr int32_t SummonAttackBrd = 4531;
// Avoid and damage have no broadcast form for summons, whereas GctrlAttackAvoid and
// GctrlAttackDamage do. The attack itself has one, 4531.
constexpr int32_t SummonAttackAvoid = 4532;
constexpr int32_t SummonAttackDamage = 4533;
constexpr int32_t SummonEndRest = 4534;
constexpr int32_t SummonEndRestBrd = 4535;
constexpr int32_t SummonEndLifeBrd = 4537;
constexpr int32_t SummonResetTarget = 4538;
constexpr int32_t SummonResetTargetBrd = 4539;
constexpr int32_t GctrlInvenFaceStyleChange = 4550;
constexpr int32_t GctrlReqTaxi = 4557;
constexpr int32_t GctrlReqTaxiFb = 4558;
constexpr int32_t GctrlItemCooltimeUpdate = 4562;
constexpr int32_t GctrlItemCooltimeError = 4563;
constexpr int32_t GctrlNpcRecall = 4564;
constexpr int32_t GctrlNpcRecallFb = 4565;
constexpr int32_t GctrlInvenItemMix = 4574;
constexpr int32_t GctrlInvenItemMixFb = 4575;
// Seven consecutive types, 4579 to 4585. The request has both a reply and a broadcast; the result
// and the cancel have a broadcast and no Fb.
constexpr int32_t ReqGathering = 4579;
constexpr int32_t ReqGatheringFb = 4580;
constexpr int32_t ReqGatheringBrd = 4581;
constexpr int32_t ReqGatheringResult = 4582;
constexpr int32_t ReqGatheringResultBrd = 4583;
constexpr int32_t ReqGatheringCancel = 4584;
constexpr int32_t ReqGatheringCancelBrd = 4585;
// Six consecutive parts, 4586 to 4591, in the order Req, Ask, Ans, Fb, Clt, Brd.
constexpr int32_t GctrlClubAuthorityReq = 4586;
constexpr int32_t GctrlClubAuthorityReqAsk = 4587;
constexpr int32_t GctrlClubAuthorityReqAns = 4588;
constexpr int32_t GctrlClubAuthorityReqFb = 4589;
constexpr int32_t GctrlClubAuthorityClt = 4590;
constexpr int32_t GctrlClubAuthorityBrd = 4591;
// Cdm types go on under the next heading up to 4604. The GctrlPvpCdm types from 5016 are a
// separate family with a longer stem, so a search for Cdm finds both.
constexpr int32_t GctrlCdmRemainBrd = 4593;
constexpr int32_t GctrlCdmStartBrd = 4596;
constexpr int32_t GctrlCdmEndBrd = 4598;
constexpr int32_t GctrlCdmServerInfo = 4599;

// 4600-4699
constexpr int32_t GctrlCdmPointUpdate = 4601;
constexpr int32_t GctrlCdmMyRank = 4602;
constexpr int32_t GctrlCdmRankList = 4603;
constexpr int32_t GctrlCdmRankListReq = 4604;
constexpr int32_t GctrlInvenConsumeFood = 4605;
constexpr int32_t GctrlInvenConsumeFoodFb = 4606;
constexpr int32_t GctrlInvenUnlockFood = 4608;
constexpr int32_t GctrlInvenUnlockFoodFb = 4609;
constexpr int32_t GctrlUpdateCp = 4610;
constexpr int32_t GctrlNpcShopPurchaseMoney = 4615;
constexpr int32_t GctrlNpcShopPurchaseMoneyFb = 4616;
constexpr int32_t VehicleReqEnableBooster = 4617;
constexpr int32_t VehicleReqEnableBoosterFb = 4618;
constexpr int32_t GctrlReqVehicleBooster = 4619;
// The three states are 4620 to 4622, and the broadcasts of start and reset come after all of them,
// at 4623 and 4624. Each broadcast is therefore its state plus two; charge has none.
constexpr int32_t GctrlVehicleBoosterStateCharge = 4620;
constexpr int32_t GctrlVehicleBoosterStateStart = 4621;
constexpr int32_t GctrlVehicleBoosterStateReset = 4622;
constexpr int32_t GctrlVehicleBoosterStateStartBrd = 4623;
constexpr int32_t GctrlVehicleBoosterStateResetBrd = 4624;
constexpr int32_t GctrlUpdateContributionPoint = 4625;
constexpr int32_t GctrlUpdateActivityPoint = 4626;
// NextSched and BattleInfo are two apart in this family, and also in the SchoolWars, Ctf, Pbg and
// Woe families. The other offsets differ from family to family. GctrlTyrannyGuildTowerCapture is
// outside this run, at 5730.
constexpr int32_t GctrlTyrannyNextSched = 4644;
constexpr int32_t GctrlTyrannyBattleInfo = 4646;
constexpr int32_t GctrlTyrannyRegisterFb = 4648;
constexpr int32_t GctrlTyrannyQueueMoved = 4649;
constexpr int32_t GctrlTyrannyQueueUpdate = 4650;
// A rejoin reply is its request plus one: 4652 and 4653 here, and likewise 4761, 4802, 5021, 5519
// and 6216 in the other battle families.
constexpr int32_t GctrlTyrannyRejoinReq = 4652;
constexpr int32_t GctrlTyrannyRejoinFb = 4653;
constexpr int32_t GctrlTyrannyMapExitReq = 4654;
constexpr int32_t GctrlTyrannyTowerCapture = 4658;
constexpr int32_t GctrlTyrannyTowerInfoReq = 4659;
constexpr int32_t GctrlTyrannyTowerInfo = 4660;
constexpr int32_t GctrlTyrannyTowerWinner = 4663;
constexpr int32_t GctrlTyrannyReviveReq = 4664;
constexpr int32_t GctrlTyrannyRankingUpdate = 4665;
constexpr int32_t GctrlTyrannyRankingEnd = 4666;
constexpr int32_t GctrlTyrannyRankInfo = 4668;
constexpr int32_t GctrlTyrannySetRebirthTime = 4672;
constexpr int32_t GctrlTyrannyLateJoinReq = 4673;
constexpr int32_t GctrlTyrannyLateJoinFb = 4674;
constexpr int32_t GctrlNpcItemExchangeTrade = 4681;
constexpr int32_t GctrlNpcItemExchangeTradeFb = 4682;
// Starting has a request and a reply, 4683 and 4684. The process type, 4685, is a further Fb
// without a request of its own name, so one start can concern two reply types.
constexpr int32_t GctrlItemCompoundStart = 4683;
constexpr int32_t GctrlItemCompoundStartFb = 4684;
constexpr int32_t GctrlItemCompoundProcessFb = 4685;
// Update, complete and notify have the offsets 0, 1 and 3: 4687, 4688, 4690. GctrlCodex has the
// same spacing at 5745, 5746 and 5748.
constexpr int32_t GctrlActivityUpdate = 4687;
constexpr int32_t GctrlActivityComplete = 4688;
constexpr int32_t GctrlActivityNotifyClient = 4690;
constexpr int32_t GctrlCharacterBadgeChange = 4691;
constexpr int32_t GctrlCharacterBadgeChangeFb = 4692;
constexpr int32_t GctrlCharacterBadgeChangeBrd = 4693;
constexpr int32_t VehicleReqChangeColor = 4697;
constexpr int32_t VehicleReqChangeColorFb = 4698;
constexpr int32_t VehicleReqChangeColorBrd = 4699;

// 4700-4799
constexpr int32_t GctrlUpdatePkKill = 4700;
constexpr int32_t GctrlUpdatePkDeath = 4701;
constexpr int32_t GctrlInvenRandomOptionChange = 4702;
constexpr int32_t GctrlInvenRandomOptionChangeFb = 4703;
constexpr int32_t GctrlInvenNonDropCard = 4704;
constexpr int32_t GctrlInvenNonDropCardFb = 4705;
constexpr int32_t GctrlRegionalChatPay = 4706;
// Extends the trade types of 3489 to 3504 from far away, again with the Tar counterpart one number
// on. Code that groups trade messages by range has to name these two separately.
constexpr int32_t GctrlTradeLock = 4707;
constexpr int32_t GctrlTradeLockTar = 4708;
constexpr int32_t GctrlInvenScaleChange = 4713;
constexpr int32_t GctrlInvenScaleChangeFb = 4714;
constexpr int32_t GctrlInvenScaleChangeBrd = 4715;
constexpr int32_t GctrlInvenItemColorChange = 4716;
constexpr int32_t GctrlInvenItemColorChangeFb = 4717;
constexpr int32_t GctrlInvenItemColorChangeBrd = 4718;
constexpr int32_t GctrlInvenWrap = 4719;
constexpr int32_t GctrlInvenWrapFb = 4720;
constexpr int32_t GctrlInvenUnwrap = 4721;
constexpr int32_t GctrlInvenUnwrapFb = 4722;
constexpr int32_t GctrlInvenChangeSchool = 4723;
constexpr int32_t GctrlInvenChangeSchoolFb = 4724;
constexpr int32_t GctrlTyrannyRankPoint = 4725;
constexpr int32_t GctrlTyrannyMyRank = 4726;
// Plain, Resu and Club lists each have a request directly above: 4727 and 4728, 4730 and 4731,
// 4734 and 4735. These are distinct lists, so a request must be matched with the list of the same
// stem.
constexpr int32_t GctrlTyrannyRankList = 4727;
constexpr int32_t GctrlTyrannyRankListReq = 4728;
constexpr int32_t GctrlTyrannyMyRankResu = 4729;
constexpr int32_t GctrlTyrannyRankListResu = 4730;
constexpr int32_t GctrlTyrannyRankListResuReq = 4731;
constexpr int32_t GctrlTyrannyClubRankPoint = 4732;
constexpr int32_t GctrlTyrannyClubMyRank = 4733;
constexpr int32_t GctrlTyrannyClubRankList = 4734;
constexpr int32_t GctrlTyrannyClubRankListReq = 4735;
constexpr int32_t GctrlClubWarRankPoint = 4736;
constexpr int32_t GctrlClubWarMyRank = 4737;
constexpr int32_t GctrlClubWarRankingUpdate = 4738;
// Follows GctrlClubWarRankingUpdate, not a list type, so the rule that a list is the number below
// its request does not hold here.
constexpr int32_t GctrlClubWarRankListReq = 4739;
constexpr int32_t GctrlInvenItemTransfer = 4740;
constexpr int32_t GctrlInvenItemTransferFb = 4741;
constexpr int32_t GctrlSchoolWarsNextSched = 4754;
constexpr int32_t GctrlSchoolWarsBattleInfo = 4756;
constexpr int32_t GctrlSchoolWarsRejoinReq = 4761;
constexpr int32_t GctrlSchoolWarsRejoinFb = 4762;
constexpr int32_t GctrlSchoolWarsMapExitReq = 4764;
constexpr int32_t GctrlSchoolWarsScoreInfo = 4767;
constexpr int32_t GctrlSchoolWarsScoreUpdate = 4770;
// Has no Fb of its own stem, and neither do the Tyranny, Ctf and Woe revive requests.
// GctrlPvpCdmReviveReq does have one, 5026.
constexpr int32_t GctrlSchoolWarsReviveReq = 4771;
constexpr int32_t GctrlSchoolWarsRankingUpdate = 4775;
constexpr int32_t GctrlSchoolWarsRankingEnd = 4776;
constexpr int32_t GctrlCtfNextSched = 4794;
constexpr int32_t GctrlCtfBattleInfo = 4796;

// 4800-4899
constexpr int32_t GctrlCtfPlayerTeamBrd = 4801;
constexpr int32_t GctrlCtfRejoinReq = 4802;
constexpr int32_t GctrlCtfRejoinFb = 4803;
constexpr int32_t GctrlCtfMapExitReq = 4805;
constexpr int32_t GctrlCtfReviveReq = 4807;
constexpr int32_t GctrlCtfRankingUpdate = 4809;
constexpr int32_t GctrlCtfRankingEnd = 4810;
constexpr int32_t GctrlCtfScoreInfo = 4813;
constexpr int32_t GctrlCtfCaptureUpdate = 4818;
constexpr int32_t GctrlCtfFlagHold = 4823;
constexpr int32_t GctrlCtfFlagHoldBrd = 4824;
constexpr int32_t GctrlCtfFlagPosition = 4825;
// Separate from VehicleReqChangeColor, 4697, despite the near-equal name. Both are rows of
// request, reply and broadcast.
constexpr int32_t VehicleReqChangeCarColor = 4830;
constexpr int32_t VehicleReqChangeCarColorFb = 4831;
constexpr int32_t VehicleReqChangeCarColorBrd = 4832;
constexpr int32_t AllVehicleReqEnableBooster = 4833;
constexpr int32_t AllVehicleReqEnableBoosterFb = 4834;
// A request of its own beside GctrlReqStatsUp, 3394, with its own reply. An answer under 3395 does
// not belong to this one.
constexpr int32_t GctrlReqStatsUpModern = 4850;
constexpr int32_t GctrlReqStatsUpModernFb = 4851;
// The word after Fb is part of the name: Field is 4854 and Agent 4855. Two types, so a handler
// registered for one does not receive the other.
constexpr int32_t GctrlDeathTimerFbField = 4854;
constexpr int32_t GctrlDeathTimerFbAgent = 4855;
constexpr int32_t GctrlInvenItemRandomOptionRebuild = 4859;
constexpr int32_t GctrlInvenItemRandomOptionRebuildFb = 4860;
constexpr int32_t GctrlInvenItemSort = 4861;
constexpr int32_t GctrlInvenItemSortFb = 4862;
constexpr int32_t GctrlInvenItemSortUpdate = 4863;
constexpr int32_t GctrlInvenReqOpenItemBoxSpecific = 4865;
constexpr int32_t GctrlInvenReqOpenItemBoxSpecificFb = 4866;
constexpr int32_t GctrlSkillTeleportBrd = 4867;

// 4900-4999
constexpr int32_t GctrlUpdateWarChips = 4929;
constexpr int32_t GctrlUpdateGamePoints = 4930;
constexpr int32_t GctrlCurrencyShopPurchase = 4934;
constexpr int32_t GctrlCurrencyShopPurchaseFb = 4935;
// Six pairs without a gap, 4944 to 4955: the request is even and its reply the odd number above.
// LobbyCharInfoPersonalLock, 2559, is a separate type in the lobby block.
constexpr int32_t GctrlPersonalLockRequest = 4944;
constexpr int32_t GctrlPersonalLockRequestFb = 4945;
constexpr int32_t GctrlPersonalLockCreatePin = 4946;
constexpr int32_t GctrlPersonalLockCreatePinFb = 4947;
constexpr int32_t GctrlPersonalLockInputPin = 4948;
constexpr int32_t GctrlPersonalLockInputPinFb = 4949;
constexpr int32_t GctrlPersonalLockResetPin = 4950;
constexpr int32_t GctrlPersonalLockResetPinFb = 4951;
constexpr int32_t GctrlPersonalLockChangePin = 4952;
constexpr int32_t GctrlPersonalLockChangePinFb = 4953;
constexpr int32_t GctrlPersonalLockRecoverPin = 4954;
constexpr int32_t GctrlPersonalLockRecoverPinFb = 4955;
constexpr int32_t PartyFinderSearch = 4959;
constexpr int32_t PartyFinderSearchFb = 4960;
// Results have two types after the search reply: ResultUpdate, 4961, and ResultDone, 4962.
// PartyFinderReply, 4966, ends in Reply and not in Fb; the Fb types of this family are 4960 and
// 4964.
constexpr int32_t PartyFinderResultUpdate = 4961;
constexpr int32_t PartyFinderResultDone = 4962;
constexpr int32_t PartyFinderJoin = 4963;
constexpr int32_t PartyFinderJoinFb = 4964;
constexpr int32_t PartyFinderQuestion = 4965;
constexpr int32_t PartyFinderReply = 4966;
constexpr int32_t GctrlReqCharInfoGaea = 4979;
// Three above GctrlReqCharInfoGaea, 4979, and without the Gaea in its name.
constexpr int32_t GctrlReqCharInfoFb = 4982;
constexpr int32_t GctrlPrivateStatsReq = 4985;

// 5000-5099
constexpr int32_t GctrlPvpCdmBattleInfo = 5016;
constexpr int32_t GctrlPvpCdmPlayerNum = 5017;
constexpr int32_t GctrlPvpCdmRejoinReq = 5021;
constexpr int32_t GctrlPvpCdmRejoinFb = 5022;
constexpr int32_t GctrlPvpCdmMapExitReq = 5023;
constexpr int32_t GctrlPvpCdmReviveReq = 5025;
constexpr int32_t GctrlPvpCdmReviveFb = 5026;
constexpr int32_t GctrlPvpCdmRankUpdate = 5029;
constexpr int32_t GctrlPvpCdmRankEnd = 5030;
constexpr int32_t GctrlPvpCdmScoreUpdate = 5031;
constexpr int32_t GctrlPvpCdmScoreInfoReq = 5032;
constexpr int32_t GctrlPvpCdmTopRank = 5033;
constexpr int32_t GctrlPvpCdmDoublePoint = 5034;
constexpr int32_t GctrlSkillDelayAdjust = 5060;
constexpr int32_t GctrlSkillDelayAdjustMulti = 5061;
constexpr int32_t GctrlBuffDurationBrd = 5062;
constexpr int32_t GctrlUpdatePlayTime = 5070;
constexpr int32_t GctrlUpdatePlayPoint = 5071;
// Two above GctrlUpdatePlayTime, 5070, and a different type. The A2C is at the end here, but in
// front in the award title types 5084 and 5085.
constexpr int32_t GctrlUpdatePlayTimeA2C = 5072;
constexpr int32_t GctrlUpdatePkCombo = 5079;
constexpr int32_t GctrlC2AAwardTitleRequestData = 5083;
constexpr int32_t GctrlA2CAwardTitleUpdateData = 5084;
constexpr int32_t GctrlA2CAwardTitleUpdateDone = 5085;

// 5200-5299
constexpr int32_t InvenChaosMachine = 5229;
constexpr int32_t InvenChaosMachineFb = 5230;
// The numbers 5241 and 5242 below this one are in use by the field link's ping and its answer,
// though no constant holds them. A new type must not take them.
constexpr int32_t GctrlSkillGoToIdleBrd = 5245;
constexpr int32_t GctrlMaxLevelNoticeClient = 5250;
constexpr int32_t GctrlSuryonEventAsk = 5251;
constexpr int32_t GctrlSuryonEventAns = 5252;
constexpr int32_t GctrlInvenSetOptionInsert = 5259;
constexpr int32_t GctrlInvenSetOptionInsertFb = 5260;
constexpr int32_t GctrlInvenSetOptionReroll = 5261;
constexpr int32_t GctrlInvenSetOptionRerollFb = 5262;

// 5300-5399
constexpr int32_t GctrlContributionShopPurchase = 5354;
constexpr int32_t GctrlContributionShopPurchaseFb = 5355;
constexpr int32_t GctrlReqPurchaseSkill = 5375;
constexpr int32_t GctrlReqPurchaseSkillFb = 5376;
constexpr int32_t GctrlEnchantNotifyClient = 5380;
constexpr int32_t GctrlReqAutoPotion = 5389;
constexpr int32_t GctrlReqAutoPotionFb = 5390;
// Set and reset have a reply each, 5395 and 5397, so the answer shows which of them it belongs to.
// The skill and action Q types share one reply instead.
constexpr int32_t GctrlReqAutoPilotSet = 5394;
constexpr int32_t GctrlReqAutoPilotSetFb = 5395;
constexpr int32_t GctrlReqAutoPilotReset = 5396;
constexpr int32_t GctrlReqAutoPilotResetFb = 5397;
constexpr int32_t GctrlCardRebornA = 5399;

// 5400-5499
constexpr int32_t GctrlCardRebornAFb = 5400;
// Five above the A form: A is 5399 with its reply at 5400, across the group heading, and B is 5404
// with 5405.
constexpr int32_t GctrlCardRebornB = 5404;
constexpr int32_t GctrlCardRebornBFb = 5405;
constexpr int32_t GctrlReqExchangeItemCard = 5421;
constexpr int32_t GctrlReqExchangeItemCardFb = 5422;
constexpr int32_t GctrlUpdateCombatRecord = 5424;
constexpr int32_t GctrlCaptchaShow = 5429;
constexpr int32_t GctrlCaptchaInput = 5430;
constexpr int32_t GctrlCaptchaInputFb = 5431;

// 5500-5599
constexpr int32_t GctrlPbgNextSched = 5514;
constexpr int32_t GctrlPbgBattleInfo = 5516;
// Register and rejoin are request and reply pairs, 5517 to 5520, with the queue types behind them.
// In the Tyranny family the queue types come before the rejoin, at 4649 and 4650.
constexpr int32_t GctrlPbgRegisterReq = 5517;
constexpr int32_t GctrlPbgRegisterFb = 5518;
constexpr int32_t GctrlPbgRejoinReq = 5519;
constexpr int32_t GctrlPbgRejoinFb = 5520;
constexpr int32_t GctrlPbgQueueMoved = 5521;
constexpr int32_t GctrlPbgQueueUpdate = 5522;
constexpr int32_t GctrlPbgPlayerScoreUpdate = 5525;
// The stem is GctrlPvpPbg here and GctrlPbg in the rest of this family, so a search by the common
// prefix leaves it out.
constexpr int32_t GctrlPvpPbgReviveFb = 5528;
constexpr int32_t GctrlPbgRankingUpdate = 5531;
constexpr int32_t GctrlPbgRankingEnd = 5532;
constexpr int32_t GctrlPbgRankInfo = 5534;
constexpr int32_t GctrlPbgMapExitReq = 5535;

// 5600-5699
constexpr int32_t ChatGeneralFail = 5609;
constexpr int32_t GctrlReqUseInvenQItem = 5629;
constexpr int32_t GctrlPkStreak = 5630;
constexpr int32_t GctrlPkStreakKill = 5631;

// 5700-5799
constexpr int32_t GctrlTyrannyGuildTowerCapture = 5730;
constexpr int32_t OpenGacha = 5734;
constexpr int32_t GctrlDailyLoginUpdate = 5736;
constexpr int32_t GctrlDailyLoginNotifyClient = 5739;
constexpr int32_t GctrlReqDailyLoginRewardClaim = 5740;
constexpr int32_t GctrlReqDailyLoginRewardClaimFb = 5741;
constexpr int32_t GctrlBossDetailReq = 5742;
constexpr int32_t GctrlBossDetailFb = 5743;
// Update, complete and notify are followed by a register request with its reply, 5749 and 5750.
// The daily login types have update and notify three apart as well, 5736 and 5739, but no complete
// type.
constexpr int32_t GctrlCodexUpdate = 5745;
constexpr int32_t GctrlCodexComplete = 5746;
constexpr int32_t GctrlCodexNotifyClient = 5748;
constexpr int32_t GctrlRegisterCodex = 5749;
constexpr int32_t GctrlRegisterCodexFb = 5750;
constexpr int32_t GctrlUpdateBattlePassExp = 5755;
constexpr int32_t GctrlUpdateBattlePassLevel = 5756;
constexpr int32_t GctrlReqBattlePassRewardData = 5757;
// Claim, premium card and level-up card are pairs from 5758 to 5763 with the reply one higher.
// GctrlReqBattlePassRewardData, 5757, has no Fb, so adding one to it gives the claim request.
constexpr int32_t GctrlReqBattlePassRewardClaim = 5758;
constexpr int32_t GctrlReqBattlePassRewardClaimFb = 5759;
constexpr int32_t GctrlReqBattlePassPremiumCard = 5760;
constexpr int32_t GctrlReqBattlePassPremiumCardFb = 5761;
constexpr int32_t GctrlReqBattlePassLevelUpCard = 5762;
constexpr int32_t GctrlReqBattlePassLevelUpCardFb = 5763;
constexpr int32_t PandoraBoxSettingInfo = 5764;
// Req stands at the end of this name and of 5771, while PandoraBoxBuyItem, 5768, is a request
// without the word. Their replies are one number higher in all three cases.
constexpr int32_t PandoraBoxOpenReq = 5765;
constexpr int32_t PandoraBoxOpenFb = 5766;
constexpr int32_t PandoraBoxResult = 5767;
constexpr int32_t PandoraBoxBuyItem = 5768;
constexpr int32_t PandoraBoxBuyItemFb = 5769;
constexpr int32_t PandoraBoxRewardRareBrd = 5770;
constexpr int32_t PandoraBoxClearResultsReq = 5771;
constexpr int32_t PandoraBoxClearResultsFb = 5772;
constexpr int32_t GctrlGetItemShopFromDbFb = 5773;
constexpr int32_t GctrlBuyItemShop = 5774;
// Differs from GctrlBuyItemShop, 5774, by the final Item alone and is the next number, so the two
// are easily confused.
constexpr int32_t GctrlBuyItemShopItem = 5775;
constexpr int32_t RetrievePoints = 5776;
constexpr int32_t RetrievePointsFb = 5777;
constexpr int32_t GctrlReqGlobalRanking = 5781;
constexpr int32_t GctrlReqGlobalRankingFb = 5782;
// The rankings mostly step by two, 5784, 5786, then 5787, 5789 and so on to 5803. The single step
// between Rich and Guild means that a loop over a fixed stride would miss types.
constexpr int32_t GctrlGlobalRankingKill = 5784;
constexpr int32_t GctrlGlobalRankingRich = 5786;
constexpr int32_t GctrlGlobalRankingGuild = 5787;
constexpr int32_t GctrlGlobalRankingBr = 5789;
constexpr int32_t GctrlGlobalRankingSw = 5791;
constexpr int32_t GctrlGlobalRankingAr = 5793;
constexpr int32_t GctrlGlobalRankingSh = 5795;
constexpr int32_t GctrlGlobalRankingEx = 5797;
constexpr int32_t GctrlGlobalRankingSc = 5799;

// 5800-5899
constexpr int32_t GctrlGlobalRankingAs = 5801;
constexpr int32_t GctrlGlobalRankingMmr = 5803;
constexpr int32_t GctrlGlobalRankingResu = 5812;
// Three pairs up to 5823. BaOnly, Full and FullNoBa are separate requests, each with its own reply
// one higher.
constexpr int32_t GctrlSelfBuffBaOnly = 5818;
constexpr int32_t GctrlSelfBuffBaOnlyFb = 5819;
constexpr int32_t GctrlSelfBuffFull = 5820;
constexpr int32_t GctrlSelfBuffFullFb = 5821;
constexpr int32_t GctrlSelfBuffFullNoBa = 5822;
constexpr int32_t GctrlSelfBuffFullNoBaFb = 5823;
constexpr int32_t GetMinesGameInfoFb = 5824;
// Start, pick and cash-out are three requests in a row, 5825 to 5827, without an Fb of their own.
// The Fb of this family is GetMinesGameInfoFb, 5824.
constexpr int32_t ReqStartMinesGame = 5825;
constexpr int32_t ReqPickMinesGame = 5826;
constexpr int32_t ReqCashOutMinesGame = 5827;
constexpr int32_t MinesGameAnnounceBrd = 5828;

// 6200-6299
constexpr int32_t GctrlWoeNextSched = 6208;
constexpr int32_t GctrlWoeBattleInfo = 6210;
// Up to GctrlWoeRankInfo these numbers are the matching Tyranny ones plus 1564: rejoin 4652 gives
// 6216, tower capture 4658 gives 6222, rank info 4668 gives 6232. The crow types after it have no
// Tyranny twin.
constexpr int32_t GctrlWoeRejoinReq = 6216;
constexpr int32_t GctrlWoeRejoinFb = 6217;
constexpr int32_t GctrlWoeMapExitReq = 6218;
constexpr int32_t GctrlWoeTowerCapture = 6222;
constexpr int32_t GctrlWoeTowerInfoReq = 6223;
constexpr int32_t GctrlWoeTowerInfo = 6224;
constexpr int32_t GctrlWoeTowerWinner = 6227;
constexpr int32_t GctrlWoeReviveReq = 6228;
constexpr int32_t GctrlWoeRankInfo = 6232;
constexpr int32_t GctrlWoeCrowOwner = 6236;
constexpr int32_t GctrlWoeCrowDamage = 6237;

// 6300-6399
constexpr int32_t GctrlReqVumPointsDeposit = 6309;
constexpr int32_t GctrlReqVumPointsDepositFb = 6310;
constexpr int32_t GctrlVumPointsDailyLimit = 6311;
constexpr int32_t GctrlVumPointsPool = 6312;
constexpr int32_t GctrlDuzoVoteInfoReq = 6339;
constexpr int32_t GctrlDuzoVoteInfoFb = 6340;
constexpr int32_t GctrlDuzoVoteReq = 6341;
constexpr int32_t GctrlDuzoVoteFb = 6342;
// Info and spin are laid out like the two DuzoVote pairs, ten numbers higher: 6339 to 6342 there,
// 6349 to 6352 here.
constexpr int32_t GctrlDrawLotsInfoReq = 6349;
constexpr int32_t GctrlDrawLotsInfoFb = 6350;
constexpr int32_t GctrlDrawLotsSpinReq = 6351;
constexpr int32_t GctrlDrawLotsSpinFb = 6352;

} // namespace NetConstants
} // namespace qel
