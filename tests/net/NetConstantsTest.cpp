/*
 * Checks the network settings and the values behind the protocol's names: which settings are
 * refused and under which key, when the tunnel is preferred, and which number each message id
 * carries. The settings tests take a copy of PracticeSettings, change it and pass it to Check or
 * Configure. Configure puts the settings in force for the whole process, and PreferMobileTunnel
 * and TunnelWs then work from them, so an expectation must follow the Configure call it belongs
 * to. The choice of the tunnel also depends on a network probe held by Device, which its test sets
 * and takes away again. The id tests need no settings and compare constants with literal numbers.
 */
#include "net/NetConstants.h"
#include "platform/Device.h"
#include "tests/net/NetTestSettings.h"

#include <gmock/gmock.h>
#include <set>

namespace qel {
namespace {

using testing_net::PracticeSettings;

// Check and Configure must agree: for the same settings the first names the key at fault and the
// second throws. Testing both keeps a caller who skips Check from putting such settings in force
// without noticing.
TEST(NetConstants, RefusesSettingsThatCannotWork)
{
    // A case holds a change and not a complete set of settings, so that everything else stays
    // valid and the reported key can only come from that change.
    struct Case {
        // Takes the settings by reference and edits the loop's copy in place; with a parameter by
        // value the change would be lost and the case would test valid settings.
        std::function<void(NetSettings&)> Spoil;
        // The key as Check reports it, which is not the member's name: DefaultTeaKey is reported
        // as "passPhrase" and GarbageData as "paddings". Renaming a member therefore leaves these
        // texts alone, while changing a reported key breaks this test.
        std::string Key;
    };
    const std::vector<Case> cases = {
        {[](NetSettings& s) { s.DefaultTeaKey.clear(); }, "passPhrase"},
        {[](NetSettings& s) {
             // Five entries but only two different ones, "ab" and "cd". A check that looked at the
             // length of the list alone would let this through.
             s.GarbageData = {"ab", "cd", "ab", "cd", "ab"};
         },
         "paddings"},
        {[](NetSettings& s) {
             // The same two texts without repeats are refused too, so this list and the longer one
             // before it get the same answer.
             s.GarbageData = {"ab", "cd"};
         },
         "paddings"},
        {[](NetSettings& s) {
             // Three different entries, so neither repeats nor the count of two explains this
             // refusal. What sets the list apart is the last entry, which holds bytes above 127
             // and is therefore not plain ASCII.
             s.GarbageData = {"ab", "cd", "\xC3\xA9t\xC3\xA9"};
         },
         "paddings"},
    };
    for (const Case& c : cases) {
        // A new copy for each case. With one shared object, the key cleared by the first case
        // would still be missing in the later ones, and Check could go on reporting "passPhrase"
        // where "paddings" is expected.
        NetSettings settings = PracticeSettings();
        c.Spoil(settings);
        // An assertion, because the next line reads Key through the result; with no problem
        // reported there would be nothing to read.
        ASSERT_TRUE(settings.Check());
        // Comparing the key, and not just the fact of a refusal, shows that the settings were
        // turned down for the reason under test and not for some other fault.
        EXPECT_EQ(settings.Check()->Key, c.Key);
        // Only std::invalid_argument counts here; another type of exception, or none, fails the
        // case.
        EXPECT_THROW(NetConstants::Configure(settings), std::invalid_argument);
    }
    // The control for the loop above: unchanged practice settings have no problem. If they had
    // one, the cases could pass without their changes having any effect.
    EXPECT_FALSE(PracticeSettings().Check());
}

// The preference takes two conditions together: the device is not on the local network, and the
// configured host is usable. The cases vary one condition at a time from the first row, so a
// failure points to the condition that broke.
TEST(NetConstants, PrefersTheTunnelOnlyOffTheLocalNetworkWithARealHost)
{
    // Read by the probe and changed in the loop. It must be declared before the probe is set and
    // must stay alive for as long as the probe is installed.
    Reachability network = Reachability::MobileData;
    // The lambda captures network by reference, so each call sees the value of the current case. A
    // copy would stay at MobileData, and the LocalNetwork row would then wrongly prefer the
    // tunnel.
    Device::SetNetworkProbe([&] { return network; });
    struct Case {
        std::string Host;
        // What the probe reports during the case. It is not part of the settings, so it reaches
        // the code under test only through network.
        Reachability Network;
        // The expected answer. The first two rows expect true and the other four false, so a
        // function that returned a constant would fail in either direction.
        bool Prefers;
    };
    // With the first host, mobile data and no network at all both prefer the tunnel, and only the
    // local network does not. The last three rows stay on mobile data, where the first row gives
    // true, so their false comes from the host: two are refused for their text, in spite of the
    // capital letters, and one is empty.
    for (const Case& c : std::vector<Case>{{"play.example.org", Reachability::MobileData, true},
                                           {"play.example.org", Reachability::NotReachable, true},
                                           {"play.example.org", Reachability::LocalNetwork, false},
                                           {"tunnel.practice.INVALID", Reachability::MobileData, false},
                                           {"Pending-Setup.example.org", Reachability::MobileData, false},
                                           {"", Reachability::MobileData, false}}) {
        NetSettings settings = PracticeSettings();
        // Replaces just the host; the other settings stay valid, so Configure accepts each row,
        // the one with the empty host included. An empty host is a legal setting that turns the
        // preference off, not an error.
        settings.PlayHost = c.Host;
        // Must come before the question below, which would otherwise be answered for the host of
        // the previous row. For the fourth row that would be the usable host of the third.
        NetConstants::Configure(settings);
        // Set after Configure and still effective, because the probe looks at the variable when it
        // is called and not when it is installed.
        network = c.Network;
        // The host is printed on failure, but the first three rows share one host, so for them the
        // expected value and the order of the failures tell which network was meant.
        EXPECT_EQ(NetConstants::PreferMobileTunnel(), c.Prefers) << c.Host;
    }
    // Takes the probe away before the function ends. It refers to the local variable network, so a
    // later test that asked for the reachability would otherwise read a variable that no longer
    // exists.
    Device::SetNetworkProbe({});

    // Starts again from the practice settings, so the last row's empty host does not carry over
    // into the check of the address.
    NetSettings settings = PracticeSettings();
    // A host that brings its own port, to show that 8443 is kept and ends up between the host and
    // the path.
    settings.PlayHost = "h.example:8443";
    NetConstants::Configure(settings);
    // The name passed in becomes the last part of the path, after the fixed "/qel/". The scheme is
    // the encrypted one, although the setting contains no scheme at all.
    EXPECT_EQ(NetConstants::TunnelWs("agent"), "wss://h.example:8443/qel/agent");
}

// A handful of ids written out one by one. They have rows in the table of the next test as well,
// so a deliberate change of one of these values has to be made in both places.
TEST(NetConstants, NamesTheWireValues)
{
    EXPECT_EQ(NetConstants::GctrlAttack, 3153);
    // The login client's hang-up test sends the bare number 3109 and expects to read it back as
    // Chat, so this value is tied to that test too.
    EXPECT_EQ(NetConstants::Chat, 3109);
    // The neighbouring number 3152 belongs to GctrlGotoBrd, a different message, so being off by
    // one here would not give an unknown id but another valid one.
    EXPECT_EQ(NetConstants::GctrlGoto, 3151);
    // The highest of these five values, and the last row of the table below.
    EXPECT_EQ(NetConstants::GctrlDrawLotsSpinFb, 6352);
    // Follows directly on ConnectClientField, which is 2475. Confusing the two would again yield
    // an existing message.
    EXPECT_EQ(NetConstants::JoinFieldIdentity, 2476);
}

// Each row pairs a constant with the number written out by hand, so the table is a second record
// of the protocol and does not follow a change made in NetConstants. To add a message, add its row
// and raise the total at the end. A constant without a row is not noticed, because the loop sees
// the table and not the namespace. To change a number, change the constant and its row together.
TEST(NetConstants, EveryMessageIdHasItsWireValueAndNamesOneMessage)
{
    namespace N = NetConstants;
    // A local type is enough, since the table is used only here. Rows are filled by position: the
    // constant comes first and the literal second.
    struct Id {
        // Both have the same signed 32-bit type, so the comparison converts neither. In the
        // message header the type takes four bytes, as the version request in the login client's
        // test shows with 110, 0, 0, 0.
        int32_t Named, Wire;
    };
    // Every id of the protocol, by value.
    // clang-format off
    const Id ids[] = {
        {N::VersionInfo, 110}, {N::HeartbeatClientReq, 160}, {N::HeartbeatClientAns, 161}, {N::Compress, 170},
        {N::ReqGameSvr, 1659}, {N::SndGameSvr, 1669}, {N::SndGameSvrEnd, 1679}, {N::ReqGameSvrWhitelist, 1756},
        {N::Login2, 2166}, {N::LoginFb, 2167}, {N::SndEncryptKey, 2219}, {N::ChaInfo, 2259}, {N::ChaNew, 2260},
        {N::ChaNewFb, 2261}, {N::ChaDel, 2269}, {N::ChaDelFbOk, 2271}, {N::ChaDelFbError, 2272},
        {N::ChaDelFbClub, 2274}, {N::ReqChaBInfo, 2361}, {N::ReqChaBaInfo, 2364}, {N::ChaBainfo, 2365},
        {N::LobbyCharSel, 2449}, {N::LobbyCharJoin, 2450}, {N::LobbyCharItem, 2451}, {N::LobbyCharSkill, 2453},
        {N::LobbyChargeItem, 2456}, {N::LobbyCharPuton, 2457}, {N::GameJoin, 2470}, {N::ConnectClientField, 2475},
        {N::JoinFieldIdentity, 2476}, {N::LobbyCharPutonEx, 2493}, {N::LobbyCharActivityProg, 2495},
        {N::LobbyCharActivityDone, 2496}, {N::LobbyCharInfoPersonalLock, 2559}, {N::LobbyDeviceCheckSet, 2584},
        {N::LobbyDeviceCheckSetFb, 2585}, {N::LobbyDeviceCheckSetFb2, 2586}, {N::LobbyDeviceCheckVerifyInit, 2589},
        {N::LobbyDeviceCheckVerifyAction, 2590}, {N::LobbyDeviceCheckVerifyActionFb, 2591},
        {N::LobbyDeviceCheckVerifyActionFb2, 2592}, {N::LobbyCharCodexProg, 2594}, {N::LobbyCharCodexDone, 2595},
        {N::LobbyForgotPass, 2599}, {N::LobbyForgotPassFb, 2600}, {N::LobbyChangePass, 2601},
        {N::LobbyChangePassFb, 2602}, {N::LobbySelCharChangePass, 2603}, {N::LobbySelCharChangePassFb, 2604},
        {N::LobbySelCharChangePin, 2605}, {N::LobbySelCharChangePinFb, 2606}, {N::LobbySelCharChangeMail, 2611},
        {N::LobbySelCharChangeMailFb, 2612}, {N::LobbySelCharTopup, 2613}, {N::LobbySelCharTopupFb, 2614},
        {N::GctrlCombine, 3019}, {N::GctrlFriendList, 3059}, {N::GctrlFriendAdd, 3060},
        {N::GctrlFriendAddLure, 3061}, {N::GctrlFriendAddAns, 3062}, {N::GctrlFriendAddFb, 3063},
        {N::GctrlFriendDel, 3064}, {N::GctrlFriendDelFb, 3065}, {N::GctrlFriendInfo, 3066},
        {N::GctrlFriendState, 3067}, {N::GctrlFriendBlock, 3068}, {N::GctrlFriendBlockFb, 3069}, {N::Chat, 3109},
        {N::ChatFb, 3110}, {N::ChatPrivateFail, 3111}, {N::ChatLoudspeaker, 3112}, {N::ChatLoudspeakerFb, 3114},
        {N::ChatBlock, 3115}, {N::GctrlDropItem, 3129}, {N::GctrlDropMoney, 3130}, {N::GctrlDropPc, 3132},
        {N::GctrlDropCrow, 3133}, {N::GctrlDropOut, 3136}, {N::GctrlDropOutForced, 3137},
        {N::GctrlReqGateOutReq, 3139}, {N::GctrlReqGateOutFb, 3141}, {N::GctrlReqLandin, 3142},
        {N::GctrlReqReady, 3143}, {N::GctrlLandInfo, 3144}, {N::GctrlServerInfo, 3145}, {N::GctrlActState, 3148},
        {N::GctrlMoveStateBrd, 3150}, {N::GctrlGoto, 3151}, {N::GctrlGotoBrd, 3152}, {N::GctrlAttack, 3153},
        {N::GctrlAttackBrd, 3154}, {N::GctrlAttackCancel, 3155}, {N::GctrlAttackCancelBrd, 3156},
        {N::GctrlAttackAvoid, 3158}, {N::GctrlAttackAvoidBrd, 3159}, {N::GctrlAttackDamage, 3160},
        {N::GctrlAttackDamageBrd, 3161}, {N::GctrlActionBrd, 3162}, {N::GctrlUpdateState, 3163},
        {N::GctrlUpdateExp, 3164}, {N::GctrlUpdateMoney, 3165}, {N::GctrlUpdateSp, 3166}, {N::GctrlUpdateLp, 3167},
        {N::GctrlUpdateSkp, 3169}, {N::GctrlUpdateStateBrd, 3170}, {N::GctrlUpdateBright, 3173},
        {N::GctrlUpdateBrightBrd, 3174}, {N::GctrlUpdateStats, 3175}, {N::GctrlSkillPushBrd, 3181},
        {N::GctrlSkillPullBrd, 3182}, {N::GctrlSkillDashBrd, 3183}, {N::GctrlSkillPositionShiftBrd, 3184},
        {N::GctrlJumpPosBrd, 3191}, {N::GctrlInvenInsert, 3209}, {N::GctrlInvenDelete, 3210},
        {N::GctrlInvenDelInsert, 3211}, {N::GctrlPutonRelease, 3212}, {N::GctrlPutonReleaseBrd, 3213},
        {N::GctrlPutonUpdate, 3214}, {N::GctrlPutonUpdateBrd, 3215}, {N::GctrlInvenDrugUpdate, 3216},
        {N::GctrlPutonDrugUpdate, 3217}, {N::GctrlInvenItemUpdate, 3218}, {N::GctrlPickupMoney, 3230},
        {N::GctrlPickupItem, 3231}, {N::Gctrl2FriendReq, 3240}, {N::Gctrl2FriendFb, 3244},
        {N::Gctrl2FriendReqCancel, 3245}, {N::GctrlReqTakeFb, 3309}, {N::GctrlReqFieldToInven, 3310},
        {N::GctrlReqInvenToHold, 3312}, {N::GctrlReqInvenExHold, 3313}, {N::GctrlReqSlotToHold, 3314},
        {N::GctrlReqSlotExHold, 3315}, {N::GctrlReqHoldToField, 3316}, {N::GctrlReqHoldToInven, 3317},
        {N::GctrlReqHoldToSlot, 3318}, {N::GctrlReqInvenToSlot, 3320}, {N::GctrlReqInvenSplit, 3322},
        {N::GctrlPutonChange, 3323}, {N::GctrlPutonChangeBrd, 3324}, {N::GctrlReqSlotChange, 3326},
        {N::GctrlReqBuyFromNpc, 3359}, {N::GctrlReqSaleToNpc, 3360}, {N::GctrlReqSaleToNpcBulk, 3361},
        {N::GctrlReqSaleToNpcBulkFb, 3362}, {N::GctrlReqRebirth, 3389}, {N::GctrlReqRebirthFb, 3390},
        {N::GctrlReqLevelUp, 3391}, {N::GctrlReqLevelUpFb, 3392}, {N::GctrlReqLevelUpBrd, 3393},
        {N::GctrlReqStatsUp, 3394}, {N::GctrlReqStatsUpFb, 3395}, {N::GctrlReqInvenDrug, 3409},
        {N::GctrlReqLearnSkill, 3410}, {N::GctrlReqLearnSkillFb, 3411}, {N::GctrlReqSkillUp, 3412},
        {N::GctrlReqSkillUpFb, 3413}, {N::GctrlReqRecall, 3414}, {N::GctrlReqRecallFb, 3415}, {N::GctrlReqBus, 3417},
        {N::GctrlReqBusFb, 3418}, {N::GctrlSkillExpireFb, 3419}, {N::GctrlReqSkill, 3420},
        {N::GctrlReqSkillFb, 3421}, {N::GctrlReqSkillBrd, 3422}, {N::GctrlSkillFactBrd, 3423},
        {N::GctrlSkillHoldBrd, 3424}, {N::GctrlSkillConsumeFb, 3425}, {N::GctrlSkillCancelBrd, 3427},
        {N::GctrlSkillHoldResetBrd, 3428}, {N::GctrlSkillHoldExBrd, 3429}, {N::GctrlStateBlowBrd, 3435},
        {N::GctrlCureStateBlowBrd, 3436}, {N::GctrlReqSkillQSet, 3440}, {N::GctrlReqSkillQReset, 3441},
        {N::GctrlReqSkillQFb, 3442}, {N::GctrlReqActionQSet, 3444}, {N::GctrlReqActionQReset, 3445},
        {N::GctrlReqActionQFb, 3446}, {N::GctrlReqGetStorage, 3450}, {N::GctrlReqGetStorageFb, 3451},
        {N::GctrlReqGetStorageItem, 3452}, {N::GctrlReqStorageToHold, 3455}, {N::GctrlReqStorageExHold, 3456},
        {N::GctrlReqHoldToStorage, 3457}, {N::GctrlStorageInsert, 3458}, {N::GctrlStorageDelete, 3459},
        {N::GctrlStorageDelInsert, 3460}, {N::GctrlStorageDrugUpdate, 3461}, {N::GctrlStorageSaveMoney, 3462},
        {N::GctrlStorageDrawMoney, 3463}, {N::GctrlStorageUpdateMoney, 3464}, {N::GctrlStorageState, 3466},
        {N::GctrlPremiumState, 3467}, {N::GctrlPartyLure, 3469}, {N::GctrlPartyLureFb, 3470},
        {N::GctrlPartyLureTar, 3471}, {N::GctrlPartyLureTarAns, 3472}, {N::GctrlPartySecede, 3473},
        {N::GctrlPartyAdd, 3474}, {N::GctrlPartyDel, 3476}, {N::GctrlPartyAuthority, 3478},
        {N::GctrlPartyDissolve, 3479}, {N::GctrlPartyFNew, 3480}, {N::GctrlPartyMbrDetail, 3481},
        {N::GctrlPartyMbrMoveMap, 3482}, {N::GctrlPartyMbrPoint, 3483}, {N::GctrlPartyMbrPos, 3484},
        {N::GctrlPartyMasterRenew, 3487}, {N::GctrlTrade, 3489}, {N::GctrlTradeFb, 3490}, {N::GctrlTradeTar, 3491},
        {N::GctrlTradeTarAns, 3492}, {N::GctrlTradeAgree, 3493}, {N::GctrlTradeAgreeTar, 3495},
        {N::GctrlTradeItemRegist, 3496}, {N::GctrlTradeItemRegistTar, 3497}, {N::GctrlTradeItemRemove, 3498},
        {N::GctrlTradeItemRemoveTar, 3499}, {N::GctrlTradeMoney, 3500}, {N::GctrlTradeMoneyTar, 3501},
        {N::GctrlTradeCompleteTar, 3502}, {N::GctrlTradeCancel, 3503}, {N::GctrlTradeCancelTar, 3504},
        {N::GctrlInvenBoxOpen, 3505}, {N::GctrlInvenDisguise, 3507}, {N::GctrlInvenDisguiseFb, 3508},
        {N::GctrlInvenDisguiseExtend, 3509}, {N::GctrlInvenGrinding, 3510}, {N::GctrlInvenGrindingFb, 3511},
        {N::GctrlRegenGate, 3512}, {N::GctrlRegenGateFb, 3513}, {N::GctrlCure, 3514}, {N::GctrlCureFb, 3515},
        {N::GctrlCharReset, 3516}, {N::GctrlCharResetFb, 3517}, {N::GctrlNpcItemTrade, 3518},
        {N::GctrlNpcItemTradeFb, 3519}, {N::GctrlConfront, 3520}, {N::GctrlConfrontTar, 3521},
        {N::GctrlConfrontAns, 3522}, {N::GctrlConfrontFb, 3523}, {N::GctrlConfrontStart2Clt, 3525},
        {N::GctrlConfrontFight2Clt, 3526}, {N::GctrlConfrontEnd2Clt, 3528}, {N::GctrlConfrontEnd2CltBrd, 3529},
        {N::GctrlConfrontRecove, 3532}, {N::GctrlConfrontPtyStart2Clt, 3535}, {N::GctrlConfrontPtyEnd2Clt, 3537},
        {N::GctrlConfrontClbStart2Clt, 3541}, {N::GctrlConfrontClbEnd2Clt, 3543}, {N::GctrlReqGestureBrd, 3553},
        {N::GctrlQitemFactBrd, 3554}, {N::GctrlQitemFactEndBrd, 3555}, {N::GctrlEventFactBrd, 3556},
        {N::GctrlEventFactEndBrd, 3557}, {N::GctrlInvenCleanser, 3560}, {N::GctrlInvenCleanserFb, 3561},
        {N::GctrlInvenResetSkst, 3563}, {N::GctrlInvenResetSkstFb, 3564}, {N::GctrlInvenCharCard, 3569},
        {N::GctrlInvenCharCardFb, 3570}, {N::GctrlInvenInvenLine, 3571}, {N::GctrlInvenInvenLineFb, 3572},
        {N::GctrlInvenStorageCard, 3573}, {N::GctrlInvenStorageCardFb, 3574}, {N::GctrlInvenStorageOpen, 3575},
        {N::GctrlInvenStorageOpenFb, 3576}, {N::GctrlInvenStorageClose, 3577}, {N::GctrlInvenPremiumSet, 3578},
        {N::GctrlReviveFb, 3584}, {N::GctrlPlayerKillingAdd, 3585}, {N::GctrlPlayerKillingDel, 3586},
        {N::GctrlGetChargedItemFromDb, 3588}, {N::GctrlGetChargedItemFromDbFb, 3589}, {N::GctrlChargedItemGet, 3590},
        {N::GctrlChargedItemGetFb, 3591}, {N::GctrlChargedItemDel, 3592}, {N::GctrlInvenRandomBoxOpen, 3594},
        {N::GctrlInvenDisjunction, 3596}, {N::GctrlInvenDisjunctionFb, 3597}, {N::GctrlInvenHairChange, 3600},
        {N::GctrlInvenHairChangeFb, 3601}, {N::GctrlInvenHairChangeBrd, 3602}, {N::GctrlInvenHairStyleChange, 3603},
        {N::GctrlInvenHairColorChange, 3606}, {N::GctrlInvenHairColorChangeFb, 3607},
        {N::GctrlInvenHairColorChangeBrd, 3608}, {N::GctrlInvenFaceChange, 3610}, {N::GctrlInvenFaceChangeFb, 3611},
        {N::GctrlInvenFaceChangeBrd, 3612}, {N::InvenRemodelOpen, 3613}, {N::InvenRemodelOpenFb, 3614},
        {N::GctrlInvenGarbageOpen, 3615}, {N::GctrlInvenGarbageOpenFb, 3616}, {N::GctrlGarbageResult, 3617},
        {N::GctrlGarbageResultFb, 3618}, {N::GctrlCrowMoveTo, 3620}, {N::GctrlCrowAttack, 3621},
        {N::GctrlCrowAvoid, 3622}, {N::GctrlCrowDamage, 3623}, {N::GctrlCrowSkill, 3624},
        {N::GctrlInvenRename, 3629}, {N::GctrlInvenRenameFb, 3630}, {N::GctrlInvenRenameBrd, 3633},
        {N::GctrlPartyMbrRenameClt, 3635}, {N::GctrlClubMbrRenameClt, 3636}, {N::GctrlFriendRenameClt, 3637},
        {N::GctrlPartyChangeOption, 3643}, {N::GctrlPartyOptionToParty, 3644}, {N::GctrlReqQuestStart, 3655},
        {N::GctrlReqQuestStartFb, 3656}, {N::GctrlQuestProgGiveUp, 3660}, {N::GctrlQuestProgNpcTalk, 3670},
        {N::GctrlQuestProgNpcTalkFb, 3671}, {N::GctrlQuestPartyProgMobKill, 3673}, {N::GctrlQuestProgQItem, 3674},
        {N::GctrlQuestPartyProgQItem, 3675}, {N::GctrlQuestProgReachZone, 3676}, {N::GctrlQuestProgTime, 3678},
        {N::GctrlQuestProgTimeOver, 3679}, {N::GctrlQuestProgNonDie, 3680}, {N::GctrlQuestCompleteFb, 3682},
        {N::GctrlReqQuestComplete, 3683}, {N::GctrlQuestProgInvenTurn, 3690}, {N::GctrlQuestProgInvenPickup, 3691},
        {N::GctrlQuestProgInvenInsert, 3692}, {N::GctrlQuestProgInvenDelete, 3693}, {N::GctrlPMarketTitle, 3710},
        {N::GctrlPMarketTitleFb, 3711}, {N::GctrlPMarketRegItem, 3712}, {N::GctrlPMarketRegItemFb, 3713},
        {N::GctrlPMarketDisItem, 3714}, {N::GctrlPMarketDisItemFb, 3715}, {N::GctrlPMarketOpen, 3716},
        {N::GctrlPMarketOpenFb, 3717}, {N::GctrlPMarketOpenBrd, 3718}, {N::GctrlPMarketClose, 3719},
        {N::GctrlPMarketCloseBrd, 3721}, {N::GctrlPMarketBuy, 3722}, {N::GctrlPMarketBuyFb, 3723},
        {N::GctrlPMarketItemInfo, 3724}, {N::GctrlPMarketItemInfoBrd, 3725}, {N::GctrlPMarketItemUpdateBrd, 3726},
        {N::GctrlClubNew, 3729}, {N::GctrlClubNewFb, 3733}, {N::GctrlClubDissolution, 3734},
        {N::GctrlClubDissolutionFb, 3736}, {N::GctrlClubDel2Clt, 3738}, {N::GctrlClubInfo2Clt, 3741},
        {N::GctrlClubInfoDissolution, 3742}, {N::GctrlClubMember2Clt, 3743}, {N::GctrlClubInfoBrd, 3744},
        {N::GctrlClubInfoMarkBrd, 3745}, {N::GctrlClubInfoNickBrd, 3746}, {N::GctrlClubRank, 3759},
        {N::GctrlClubRank2Clt, 3762}, {N::GctrlClubRankFb, 3763}, {N::GctrlClubMemberReq, 3764},
        {N::GctrlClubMemberReqAsk, 3765}, {N::GctrlClubMemberReqAns, 3766}, {N::GctrlClubMemberReqFb, 3768},
        {N::GctrlClubMemberDel, 3770}, {N::GctrlClubMemberDel2Clt, 3772}, {N::GctrlClubMemberDelFb, 3773},
        {N::GctrlClubMemberState, 3776}, {N::GctrlClubMemberSecede, 3778}, {N::GctrlClubMemberSecedeFb, 3779},
        {N::GctrlClubBattleRemainBrd, 3784}, {N::GctrlClubBattleStartBrd, 3786}, {N::GctrlClubBattleEndBrd, 3788},
        {N::GctrlClubCdCertify, 3789}, {N::GctrlClubCdCertifyBrd, 3790}, {N::GctrlClubCdCertifyIngBrd, 3791},
        {N::GctrlClubCommission, 3799}, {N::GctrlClubCommissionFb, 3800}, {N::GctrlClubCommissionBrd, 3802},
        {N::GctrlClubGetStorage, 3804}, {N::GctrlClubGetStorageItem, 3806}, {N::GctrlClubStorageToHold, 3807},
        {N::GctrlClubStorageExHold, 3808}, {N::GctrlClubHoldToStorage, 3809}, {N::GctrlClubStorageSaveMoney, 3811},
        {N::GctrlClubStorageDrawMoney, 3812}, {N::GctrlClubStorageInsert, 3813}, {N::GctrlClubStorageDelete, 3814},
        {N::GctrlClubStorageDelIns, 3815}, {N::GctrlClubStorageUpdateItem, 3816},
        {N::GctrlClubStorageUpdateMoney, 3817}, {N::GctrlClubCommissionRvBrd, 3818},
        {N::GctrlClubStorageReset, 3820}, {N::GctrlClubNoticeReq, 3830}, {N::GctrlClubNoticeFb, 3831},
        {N::GctrlClubNoticeClt, 3833}, {N::GctrlClubSubmaster, 3834}, {N::GctrlClubSubmasterFb, 3835},
        {N::GctrlClubSubmasterBrd, 3836}, {N::GctrlClubAllianceReqAsk, 3841}, {N::GctrlClubAllianceReqAns, 3842},
        {N::GctrlClubAllianceReqFb, 3843}, {N::GctrlClubAllianceDelReq, 3848}, {N::GctrlClubAllianceDelFb, 3849},
        {N::GctrlClubAllianceDelClt, 3853}, {N::GctrlClubAllianceDisReq, 3854}, {N::GctrlClubAllianceDisFb, 3855},
        {N::GctrlClubAllianceDisClt, 3857}, {N::GctrlClubBattleReqAsk, 3859}, {N::GctrlClubBattleReqAns, 3860},
        {N::GctrlClubBattleReqFb, 3861}, {N::GctrlClubBattleBeginClt, 3863}, {N::GctrlClubBattleOverClt, 3866},
        {N::GctrlClubBattleArmisticeReq, 3867}, {N::GctrlClubBattleArmisticeAsk, 3868},
        {N::GctrlClubBattleArmisticeAns, 3869}, {N::GctrlClubBattleArmisticeFb, 3870},
        {N::GctrlClubBattleSubmissionReq, 3871}, {N::GctrlClubBattleSubmissionFb, 3872},
        {N::GctrlClubBattleKillUpdate, 3875}, {N::GctrlAllianceBattleReq, 3879}, {N::GctrlAllianceBattleAsk, 3880},
        {N::GctrlAllianceBattleAns, 3881}, {N::GctrlAllianceBattleFb, 3882},
        {N::GctrlAllianceBattleArmisticeReq, 3883}, {N::GctrlAllianceBattleArmisticeAsk, 3884},
        {N::GctrlAllianceBattleArmisticeAns, 3885}, {N::GctrlAllianceBattleArmisticeFb, 3886},
        {N::GctrlAllianceBattleSubmissionReq, 3887}, {N::GctrlAllianceBattleSubmissionFb, 3888},
        {N::GctrlPeriod, 3930}, {N::GctrlWeather, 3931}, {N::GctrlWhimsical, 3932},
        {N::GctrlServerCtrlWeather, 3940}, {N::GctrlMove2GateFb, 3947}, {N::ServerGeneralChat, 3956},
        {N::GctrlCardContribution, 3985}, {N::GctrlCardContributionFb, 3986}, {N::GctrlServerBrightEventInfo, 4010},
        {N::RebuildResult, 4034}, {N::RebuildMoveItem, 4035}, {N::RebuildCostMoney, 4036},
        {N::RebuildInputMoney, 4037}, {N::PetDropPet, 4039}, {N::PetCreateAny, 4040}, {N::PetReqUseCard, 4041},
        {N::PetReqUseCardFb, 4042}, {N::PetReqUnuseCard, 4043}, {N::PetReqUnuseCardFb, 4044},
        {N::PetReqDisappear, 4045}, {N::PetReqGoto, 4062}, {N::PetReqStop, 4063}, {N::PetGotoBrd, 4065},
        {N::PetStopBrd, 4066}, {N::PetReqGiveFood, 4067}, {N::PetReqGiveFoodFb, 4068},
        {N::PetReqEnableDualSkill, 4070}, {N::PetReqEnableDualSkillFb, 4071}, {N::PetNotEnoughInven, 4081},
        {N::PetReqRename, 4084}, {N::PetReqRenameFb, 4085}, {N::PetReqRenameBrd, 4086}, {N::PetReqChangeColor, 4089},
        {N::PetReqChangeColorFb, 4090}, {N::PetReqChangeColorBrd, 4091}, {N::PetReqChangeStyle, 4094},
        {N::PetReqChangeStyleFb, 4095}, {N::PetReqChangeStyleBrd, 4096}, {N::PetUpdateClientFull, 4099},
        {N::PetReqSlotExHold, 4109}, {N::PetReqSlotExHoldFb, 4110}, {N::PetReqSlotExHoldBrd, 4111},
        {N::PetReqHoldToSlot, 4112}, {N::PetReqHoldToSlotFb, 4113}, {N::PetReqSlotToHold, 4114},
        {N::PetReqSlotToHoldFb, 4115}, {N::PetReqLearnSkill, 4119}, {N::PetReqLearnSkillFb, 4120},
        {N::PetAttack, 4134}, {N::PetAttackBrd, 4135}, {N::PetSad, 4136}, {N::PetSadBrd, 4137},
        {N::PetReqPetReviveInfo, 4142}, {N::PetReqPetReviveInfoFb, 4143}, {N::PetReqRevive, 4144},
        {N::PetReqReviveFb, 4145}, {N::PetAccessoryDelete, 4149}, {N::PetAccessoryDeleteBrd, 4150},
        {N::PetReqSkillChangeA, 4152}, {N::PetReqSkillChangeAFb, 4153}, {N::PetAddSkillFactA, 4155},
        {N::PetRemoveSkillFactA, 4156}, {N::PetReqSkillChangeB, 4157}, {N::PetReqSkillChangeBFb, 4158},
        {N::PetAddSkillFactB, 4160}, {N::PetRemoveSkillFactB, 4161}, {N::PetGetRightOfItemA, 4162},
        {N::PetGetRightOfItemAFb, 4163}, {N::PetGetRightOfItemB, 4164}, {N::PetGetRightOfItemBFb, 4165},
        {N::MGameOddEven, 4229}, {N::MGameOddEvenFb, 4230}, {N::GctrlClubWarMyRankResu, 4240},
        {N::GctrlClubWarRankListResu, 4241}, {N::GctrlClubWarRankListResuReq, 4242},
        {N::GctrlClubWarClubRankPoint, 4243}, {N::GctrlClubWarClubMyRank, 4244}, {N::GctrlClubWarClubRankList, 4245},
        {N::GctrlClubWarClubRankListReq, 4246}, {N::GctrlStorageItemUpdate, 4269},
        {N::GctrlServerCtrlWeather2, 4426}, {N::GctrlMapWeather, 4427}, {N::GctrlActiveVehicle, 4429},
        {N::GctrlActiveVehicleFb, 4430}, {N::GctrlActiveVehicleBrd, 4431}, {N::GctrlGetVehicle, 4432},
        {N::GctrlGetVehicleFb, 4433}, {N::GctrlGetVehicleBrd, 4434}, {N::GctrlUngetVehicleFb, 4435},
        {N::GctrlUngetVehicleBrd, 4436}, {N::VehicleAccessoryDelete, 4440}, {N::VehicleAccessoryDeleteBrd, 4441},
        {N::VehicleReqSlotExHold, 4442}, {N::VehicleReqSlotExHoldFb, 4443}, {N::VehicleReqSlotExHoldBrd, 4444},
        {N::VehicleReqHoldToSlot, 4445}, {N::VehicleReqHoldToSlotFb, 4446}, {N::VehicleReqSlotToHold, 4447},
        {N::VehicleReqSlotToHoldFb, 4448}, {N::VehicleRemoveSlotItem, 4449}, {N::VehicleRemoveSlotItemFb, 4450},
        {N::VehicleRemoveSlotItemBrd, 4451}, {N::VehicleReqGiveBattery, 4452}, {N::VehicleReqGiveBatteryFb, 4453},
        {N::VehicleUpdateClientBattery, 4455}, {N::VehicleReqItemInfo, 4457}, {N::VehicleReqItemInfoFb, 4458},
        {N::GctrlInvenGenderChange, 4475}, {N::GctrlInvenGenderChangeFb, 4476}, {N::ChatCtrlFb, 4478},
        {N::GctrlSkillReviveFailed, 4480}, {N::GctrlQBoxOptionReqAg, 4481}, {N::GctrlQBoxOptionMember, 4483},
        {N::GctrlReqTeleport, 4488}, {N::GctrlReqTeleportFb, 4489}, {N::GctrlGetExpRecoveryNpc, 4495},
        {N::GctrlGetExpRecoveryNpcFb, 4496}, {N::GctrlRecoveryNpc, 4497}, {N::GctrlRecoveryNpcFb, 4498},
        {N::GctrlQuestProgLeaveMap, 4499}, {N::GctrlItemShopOpen, 4502}, {N::GctrlItemShopOpenBrd, 4503},
        {N::PetSkinPackOpen, 4506}, {N::PetSkinPackOpenFb, 4507}, {N::GctrlPMarketSearchItem, 4509},
        {N::GctrlPMarketSearchResult, 4510}, {N::GctrlPMarketSearchResultReq, 4511}, {N::ReqAttendList, 4513},
        {N::ReqAttendListFb, 4514}, {N::ReqAttendance, 4515}, {N::ReqAttendanceFb, 4516},
        {N::ReqAttendRewardClt, 4518}, {N::ReqUseSummonFb, 4520}, {N::ReqUseSummonDel, 4521},
        {N::SummonGotoBrd, 4523}, {N::SummonReqStopBrd, 4525}, {N::SummonUpdateMoveStateBrd, 4526},
        {N::CreateAnySummon, 4528}, {N::DropAnySummon, 4529}, {N::SummonAttack, 4530}, {N::SummonAttackBrd, 4531},
        {N::SummonAttackAvoid, 4532}, {N::SummonAttackDamage, 4533}, {N::SummonEndRest, 4534},
        {N::SummonEndRestBrd, 4535}, {N::SummonEndLifeBrd, 4537}, {N::SummonResetTarget, 4538},
        {N::SummonResetTargetBrd, 4539}, {N::GctrlInvenFaceStyleChange, 4550}, {N::GctrlReqTaxi, 4557},
        {N::GctrlReqTaxiFb, 4558}, {N::GctrlItemCooltimeUpdate, 4562}, {N::GctrlItemCooltimeError, 4563},
        {N::GctrlNpcRecall, 4564}, {N::GctrlNpcRecallFb, 4565}, {N::GctrlInvenItemMix, 4574},
        {N::GctrlInvenItemMixFb, 4575}, {N::ReqGathering, 4579}, {N::ReqGatheringFb, 4580},
        {N::ReqGatheringBrd, 4581}, {N::ReqGatheringResult, 4582}, {N::ReqGatheringResultBrd, 4583},
        {N::ReqGatheringCancel, 4584}, {N::ReqGatheringCancelBrd, 4585}, {N::GctrlClubAuthorityReq, 4586},
        {N::GctrlClubAuthorityReqAsk, 4587}, {N::GctrlClubAuthorityReqAns, 4588}, {N::GctrlClubAuthorityReqFb, 4589},
        {N::GctrlClubAuthorityClt, 4590}, {N::GctrlClubAuthorityBrd, 4591}, {N::GctrlCdmRemainBrd, 4593},
        {N::GctrlCdmStartBrd, 4596}, {N::GctrlCdmEndBrd, 4598}, {N::GctrlCdmServerInfo, 4599},
        {N::GctrlCdmPointUpdate, 4601}, {N::GctrlCdmMyRank, 4602}, {N::GctrlCdmRankList, 4603},
        {N::GctrlCdmRankListReq, 4604}, {N::GctrlInvenConsumeFood, 4605}, {N::GctrlInvenConsumeFoodFb, 4606},
        {N::GctrlInvenUnlockFood, 4608}, {N::GctrlInvenUnlockFoodFb, 4609}, {N::GctrlUpdateCp, 4610},
        {N::GctrlNpcShopPurchaseMoney, 4615}, {N::GctrlNpcShopPurchaseMoneyFb, 4616},
        {N::VehicleReqEnableBooster, 4617}, {N::VehicleReqEnableBoosterFb, 4618}, {N::GctrlReqVehicleBooster, 4619},
        {N::GctrlVehicleBoosterStateCharge, 4620}, {N::GctrlVehicleBoosterStateStart, 4621},
        {N::GctrlVehicleBoosterStateReset, 4622}, {N::GctrlVehicleBoosterStateStartBrd, 4623},
        {N::GctrlVehicleBoosterStateResetBrd, 4624}, {N::GctrlUpdateContributionPoint, 4625},
        {N::GctrlUpdateActivityPoint, 4626}, {N::GctrlTyrannyNextSched, 4644}, {N::GctrlTyrannyBattleInfo, 4646},
        {N::GctrlTyrannyRegisterFb, 4648}, {N::GctrlTyrannyQueueMoved, 4649}, {N::GctrlTyrannyQueueUpdate, 4650},
        {N::GctrlTyrannyRejoinReq, 4652}, {N::GctrlTyrannyRejoinFb, 4653}, {N::GctrlTyrannyMapExitReq, 4654},
        {N::GctrlTyrannyTowerCapture, 4658}, {N::GctrlTyrannyTowerInfoReq, 4659}, {N::GctrlTyrannyTowerInfo, 4660},
        {N::GctrlTyrannyTowerWinner, 4663}, {N::GctrlTyrannyReviveReq, 4664}, {N::GctrlTyrannyRankingUpdate, 4665},
        {N::GctrlTyrannyRankingEnd, 4666}, {N::GctrlTyrannyRankInfo, 4668}, {N::GctrlTyrannySetRebirthTime, 4672},
        {N::GctrlTyrannyLateJoinReq, 4673}, {N::GctrlTyrannyLateJoinFb, 4674}, {N::GctrlNpcItemExchangeTrade, 4681},
        {N::GctrlNpcItemExchangeTradeFb, 4682}, {N::GctrlItemCompoundStart, 4683},
        {N::GctrlItemCompoundStartFb, 4684}, {N::GctrlItemCompoundProcessFb, 4685}, {N::GctrlActivityUpdate, 4687},
        {N::GctrlActivityComplete, 4688}, {N::GctrlActivityNotifyClient, 4690}, {N::GctrlCharacterBadgeChange, 4691},
        {N::GctrlCharacterBadgeChangeFb, 4692}, {N::GctrlCharacterBadgeChangeBrd, 4693},
        {N::VehicleReqChangeColor, 4697}, {N::VehicleReqChangeColorFb, 4698}, {N::VehicleReqChangeColorBrd, 4699},
        {N::GctrlUpdatePkKill, 4700}, {N::GctrlUpdatePkDeath, 4701}, {N::GctrlInvenRandomOptionChange, 4702},
        {N::GctrlInvenRandomOptionChangeFb, 4703}, {N::GctrlInvenNonDropCard, 4704},
        {N::GctrlInvenNonDropCardFb, 4705}, {N::GctrlRegionalChatPay, 4706}, {N::GctrlTradeLock, 4707},
        {N::GctrlTradeLockTar, 4708}, {N::GctrlInvenScaleChange, 4713}, {N::GctrlInvenScaleChangeFb, 4714},
        {N::GctrlInvenScaleChangeBrd, 4715}, {N::GctrlInvenItemColorChange, 4716},
        {N::GctrlInvenItemColorChangeFb, 4717}, {N::GctrlInvenItemColorChangeBrd, 4718}, {N::GctrlInvenWrap, 4719},
        {N::GctrlInvenWrapFb, 4720}, {N::GctrlInvenUnwrap, 4721}, {N::GctrlInvenUnwrapFb, 4722},
        {N::GctrlInvenChangeSchool, 4723}, {N::GctrlInvenChangeSchoolFb, 4724}, {N::GctrlTyrannyRankPoint, 4725},
        {N::GctrlTyrannyMyRank, 4726}, {N::GctrlTyrannyRankList, 4727}, {N::GctrlTyrannyRankListReq, 4728},
        {N::GctrlTyrannyMyRankResu, 4729}, {N::GctrlTyrannyRankListResu, 4730},
        {N::GctrlTyrannyRankListResuReq, 4731}, {N::GctrlTyrannyClubRankPoint, 4732},
        {N::GctrlTyrannyClubMyRank, 4733}, {N::GctrlTyrannyClubRankList, 4734},
        {N::GctrlTyrannyClubRankListReq, 4735}, {N::GctrlClubWarRankPoint, 4736}, {N::GctrlClubWarMyRank, 4737},
        {N::GctrlClubWarRankingUpdate, 4738}, {N::GctrlClubWarRankListReq, 4739}, {N::GctrlInvenItemTransfer, 4740},
        {N::GctrlInvenItemTransferFb, 4741}, {N::GctrlSchoolWarsNextSched, 4754},
        {N::GctrlSchoolWarsBattleInfo, 4756}, {N::GctrlSchoolWarsRejoinReq, 4761},
        {N::GctrlSchoolWarsRejoinFb, 4762}, {N::GctrlSchoolWarsMapExitReq, 4764},
        {N::GctrlSchoolWarsScoreInfo, 4767}, {N::GctrlSchoolWarsScoreUpdate, 4770},
        {N::GctrlSchoolWarsReviveReq, 4771}, {N::GctrlSchoolWarsRankingUpdate, 4775},
        {N::GctrlSchoolWarsRankingEnd, 4776}, {N::GctrlCtfNextSched, 4794}, {N::GctrlCtfBattleInfo, 4796},
        {N::GctrlCtfPlayerTeamBrd, 4801}, {N::GctrlCtfRejoinReq, 4802}, {N::GctrlCtfRejoinFb, 4803},
        {N::GctrlCtfMapExitReq, 4805}, {N::GctrlCtfReviveReq, 4807}, {N::GctrlCtfRankingUpdate, 4809},
        {N::GctrlCtfRankingEnd, 4810}, {N::GctrlCtfScoreInfo, 4813}, {N::GctrlCtfCaptureUpdate, 4818},
        {N::GctrlCtfFlagHold, 4823}, {N::GctrlCtfFlagHoldBrd, 4824}, {N::GctrlCtfFlagPosition, 4825},
        {N::VehicleReqChangeCarColor, 4830}, {N::VehicleReqChangeCarColorFb, 4831},
        {N::VehicleReqChangeCarColorBrd, 4832}, {N::AllVehicleReqEnableBooster, 4833},
        {N::AllVehicleReqEnableBoosterFb, 4834}, {N::GctrlReqStatsUpModern, 4850},
        {N::GctrlReqStatsUpModernFb, 4851}, {N::GctrlDeathTimerFbField, 4854}, {N::GctrlDeathTimerFbAgent, 4855},
        {N::GctrlInvenItemRandomOptionRebuild, 4859}, {N::GctrlInvenItemRandomOptionRebuildFb, 4860},
        {N::GctrlInvenItemSort, 4861}, {N::GctrlInvenItemSortFb, 4862}, {N::GctrlInvenItemSortUpdate, 4863},
        {N::GctrlInvenReqOpenItemBoxSpecific, 4865}, {N::GctrlInvenReqOpenItemBoxSpecificFb, 4866},
        {N::GctrlSkillTeleportBrd, 4867}, {N::GctrlUpdateWarChips, 4929}, {N::GctrlUpdateGamePoints, 4930},
        {N::GctrlCurrencyShopPurchase, 4934}, {N::GctrlCurrencyShopPurchaseFb, 4935},
        {N::GctrlPersonalLockRequest, 4944}, {N::GctrlPersonalLockRequestFb, 4945},
        {N::GctrlPersonalLockCreatePin, 4946}, {N::GctrlPersonalLockCreatePinFb, 4947},
        {N::GctrlPersonalLockInputPin, 4948}, {N::GctrlPersonalLockInputPinFb, 4949},
        {N::GctrlPersonalLockResetPin, 4950}, {N::GctrlPersonalLockResetPinFb, 4951},
        {N::GctrlPersonalLockChangePin, 4952}, {N::GctrlPersonalLockChangePinFb, 4953},
        {N::GctrlPersonalLockRecoverPin, 4954}, {N::GctrlPersonalLockRecoverPinFb, 4955},
        {N::PartyFinderSearch, 4959}, {N::PartyFinderSearchFb, 4960}, {N::PartyFinderResultUpdate, 4961},
        {N::PartyFinderResultDone, 4962}, {N::PartyFinderJoin, 4963}, {N::PartyFinderJoinFb, 4964},
        {N::PartyFinderQuestion, 4965}, {N::PartyFinderReply, 4966}, {N::GctrlReqCharInfoGaea, 4979},
        {N::GctrlReqCharInfoFb, 4982}, {N::GctrlPrivateStatsReq, 4985}, {N::GctrlPvpCdmBattleInfo, 5016},
        {N::GctrlPvpCdmPlayerNum, 5017}, {N::GctrlPvpCdmRejoinReq, 5021}, {N::GctrlPvpCdmRejoinFb, 5022},
        {N::GctrlPvpCdmMapExitReq, 5023}, {N::GctrlPvpCdmReviveReq, 5025}, {N::GctrlPvpCdmReviveFb, 5026},
        {N::GctrlPvpCdmRankUpdate, 5029}, {N::GctrlPvpCdmRankEnd, 5030}, {N::GctrlPvpCdmScoreUpdate, 5031},
        {N::GctrlPvpCdmScoreInfoReq, 5032}, {N::GctrlPvpCdmTopRank, 5033}, {N::GctrlPvpCdmDoublePoint, 5034},
        {N::GctrlSkillDelayAdjust, 5060}, {N::GctrlSkillDelayAdjustMulti, 5061}, {N::GctrlBuffDurationBrd, 5062},
        {N::GctrlUpdatePlayTime, 5070}, {N::GctrlUpdatePlayPoint, 5071}, {N::GctrlUpdatePlayTimeA2C, 5072},
        {N::GctrlUpdatePkCombo, 5079}, {N::GctrlC2AAwardTitleRequestData, 5083},
        {N::GctrlA2CAwardTitleUpdateData, 5084}, {N::GctrlA2CAwardTitleUpdateDone, 5085},
        {N::InvenChaosMachine, 5229}, {N::InvenChaosMachineFb, 5230}, {N::GctrlSkillGoToIdleBrd, 5245},
        {N::GctrlMaxLevelNoticeClient, 5250}, {N::GctrlSuryonEventAsk, 5251}, {N::GctrlSuryonEventAns, 5252},
        {N::GctrlInvenSetOptionInsert, 5259}, {N::GctrlInvenSetOptionInsertFb, 5260},
        {N::GctrlInvenSetOptionReroll, 5261}, {N::GctrlInvenSetOptionRerollFb, 5262},
        {N::GctrlContributionShopPurchase, 5354}, {N::GctrlContributionShopPurchaseFb, 5355},
        {N::GctrlReqPurchaseSkill, 5375}, {N::GctrlReqPurchaseSkillFb, 5376}, {N::GctrlEnchantNotifyClient, 5380},
        {N::GctrlReqAutoPotion, 5389}, {N::GctrlReqAutoPotionFb, 5390}, {N::GctrlReqAutoPilotSet, 5394},
        {N::GctrlReqAutoPilotSetFb, 5395}, {N::GctrlReqAutoPilotReset, 5396}, {N::GctrlReqAutoPilotResetFb, 5397},
        {N::GctrlCardRebornA, 5399}, {N::GctrlCardRebornAFb, 5400}, {N::GctrlCardRebornB, 5404},
        {N::GctrlCardRebornBFb, 5405}, {N::GctrlReqExchangeItemCard, 5421}, {N::GctrlReqExchangeItemCardFb, 5422},
        {N::GctrlUpdateCombatRecord, 5424}, {N::GctrlCaptchaShow, 5429}, {N::GctrlCaptchaInput, 5430},
        {N::GctrlCaptchaInputFb, 5431}, {N::GctrlPbgNextSched, 5514}, {N::GctrlPbgBattleInfo, 5516},
        {N::GctrlPbgRegisterReq, 5517}, {N::GctrlPbgRegisterFb, 5518}, {N::GctrlPbgRejoinReq, 5519},
        {N::GctrlPbgRejoinFb, 5520}, {N::GctrlPbgQueueMoved, 5521}, {N::GctrlPbgQueueUpdate, 5522},
        {N::GctrlPbgPlayerScoreUpdate, 5525}, {N::GctrlPvpPbgReviveFb, 5528}, {N::GctrlPbgRankingUpdate, 5531},
        {N::GctrlPbgRankingEnd, 5532}, {N::GctrlPbgRankInfo, 5534}, {N::GctrlPbgMapExitReq, 5535},
        {N::ChatGeneralFail, 5609}, {N::GctrlReqUseInvenQItem, 5629}, {N::GctrlPkStreak, 5630},
        {N::GctrlPkStreakKill, 5631}, {N::GctrlTyrannyGuildTowerCapture, 5730}, {N::OpenGacha, 5734},
        {N::GctrlDailyLoginUpdate, 5736}, {N::GctrlDailyLoginNotifyClient, 5739},
        {N::GctrlReqDailyLoginRewardClaim, 5740}, {N::GctrlReqDailyLoginRewardClaimFb, 5741},
        {N::GctrlBossDetailReq, 5742}, {N::GctrlBossDetailFb, 5743}, {N::GctrlCodexUpdate, 5745},
        {N::GctrlCodexComplete, 5746}, {N::GctrlCodexNotifyClient, 5748}, {N::GctrlRegisterCodex, 5749},
        {N::GctrlRegisterCodexFb, 5750}, {N::GctrlUpdateBattlePassExp, 5755}, {N::GctrlUpdateBattlePassLevel, 5756},
        {N::GctrlReqBattlePassRewardData, 5757}, {N::GctrlReqBattlePassRewardClaim, 5758},
        {N::GctrlReqBattlePassRewardClaimFb, 5759}, {N::GctrlReqBattlePassPremiumCard, 5760},
        {N::GctrlReqBattlePassPremiumCardFb, 5761}, {N::GctrlReqBattlePassLevelUpCard, 5762},
        {N::GctrlReqBattlePassLevelUpCardFb, 5763}, {N::PandoraBoxSettingInfo, 5764}, {N::PandoraBoxOpenReq, 5765},
        {N::PandoraBoxOpenFb, 5766}, {N::PandoraBoxResult, 5767}, {N::PandoraBoxBuyItem, 5768},
        {N::PandoraBoxBuyItemFb, 5769}, {N::PandoraBoxRewardRareBrd, 5770}, {N::PandoraBoxClearResultsReq, 5771},
        {N::PandoraBoxClearResultsFb, 5772}, {N::GctrlGetItemShopFromDbFb, 5773}, {N::GctrlBuyItemShop, 5774},
        {N::GctrlBuyItemShopItem, 5775}, {N::RetrievePoints, 5776}, {N::RetrievePointsFb, 5777},
        {N::GctrlReqGlobalRanking, 5781}, {N::GctrlReqGlobalRankingFb, 5782}, {N::GctrlGlobalRankingKill, 5784},
        {N::GctrlGlobalRankingRich, 5786}, {N::GctrlGlobalRankingGuild, 5787}, {N::GctrlGlobalRankingBr, 5789},
        {N::GctrlGlobalRankingSw, 5791}, {N::GctrlGlobalRankingAr, 5793}, {N::GctrlGlobalRankingSh, 5795},
        {N::GctrlGlobalRankingEx, 5797}, {N::GctrlGlobalRankingSc, 5799}, {N::GctrlGlobalRankingAs, 5801},
        {N::GctrlGlobalRankingMmr, 5803}, {N::GctrlGlobalRankingResu, 5812}, {N::GctrlSelfBuffBaOnly, 5818},
        {N::GctrlSelfBuffBaOnlyFb, 5819}, {N::GctrlSelfBuffFull, 5820}, {N::GctrlSelfBuffFullFb, 5821},
        {N::GctrlSelfBuffFullNoBa, 5822}, {N::GctrlSelfBuffFullNoBaFb, 5823}, {N::GetMinesGameInfoFb, 5824},
        {N::ReqStartMinesGame, 5825}, {N::ReqPickMinesGame, 5826}, {N::ReqCashOutMinesGame, 5827},
        {N::MinesGameAnnounceBrd, 5828}, {N::GctrlWoeNextSched, 6208}, {N::GctrlWoeBattleInfo, 6210},
        {N::GctrlWoeRejoinReq, 6216}, {N::GctrlWoeRejoinFb, 6217}, {N::GctrlWoeMapExitReq, 6218},
        {N::GctrlWoeTowerCapture, 6222}, {N::GctrlWoeTowerInfoReq, 6223}, {N::GctrlWoeTowerInfo, 6224},
        {N::GctrlWoeTowerWinner, 6227}, {N::GctrlWoeReviveReq, 6228}, {N::GctrlWoeRankInfo, 6232},
        {N::GctrlWoeCrowOwner, 6236}, {N::GctrlWoeCrowDamage, 6237}, {N::GctrlReqVumPointsDeposit, 6309},
        {N::GctrlReqVumPointsDepositFb, 6310}, {N::GctrlVumPointsDailyLimit, 6311}, {N::GctrlVumPointsPool, 6312},
        {N::GctrlDuzoVoteInfoReq, 6339}, {N::GctrlDuzoVoteInfoFb, 6340}, {N::GctrlDuzoVoteReq, 6341},
        {N::GctrlDuzoVoteFb, 6342}, {N::GctrlDrawLotsInfoReq, 6349}, {N::GctrlDrawLotsInfoFb, 6350},
        {N::GctrlDrawLotsSpinReq, 6351}, {N::GctrlDrawLotsSpinFb, 6352},
    };
    // clang-format on
    std::set<int32_t> seen;
    // Goes by index and not by element, so that a failure can name the row. The checks inside do
    // not stop the loop, so one run reports all rows that are wrong and not just the first.
    for (size_t i = 0; i < std::size(ids); ++i) {
        // Catches a changed constant, and also two constants with their values swapped: the set of
        // numbers would then be the same as before, so neither the check for repeats nor the total
        // would notice, but both rows would fail here. The message gives the row counted from 0,
        // because the constant's name is not kept at run time. Entry 0 is VersionInfo and entry 4
        // is ReqGameSvr.
        EXPECT_EQ(ids[i].Named, ids[i].Wire) << "entry " << i;
        // insert returns false in second when the number is already in the set. If a new row
        // reused 3109, Chat would already have put it there, and the message would read "3109
        // names two messages". Without this check, two constants that share a number would each
        // match their own row and pass, although a receiver that goes by the number could not tell
        // the two messages apart.
        EXPECT_TRUE(seen.insert(ids[i].Wire).second) << ids[i].Wire << " names two messages";
    }
    // The set holds each number once, so 921 is the count of different ids. A row that was dropped
    // gives 920, and so does a row whose number was replaced by one already present. A row added
    // without raising this total gives 922, which makes any change to the size of the table a
    // deliberate one.
    EXPECT_EQ(seen.size(), 921u);
}

} // namespace
} // namespace qel
