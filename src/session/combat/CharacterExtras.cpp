#include "session/combat/CharacterExtras.h"

#include "base/ByteReader.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "engine/widgets/RectTransform.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/PkSwitch.h"
#include "session/items/SkillShop.h"
#include "session/world/Weather.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/PlayerFrame.h"
#include "ui/kit/UiKit.h"
#include "world/CrowActor.h"

#include <fmt/format.h>

namespace qel {
namespace {

constexpr uint32_t LightningBit = 0x10;
constexpr int32_t HairColourChanged = 1;
constexpr int32_t BlockUpdated = 1;
constexpr int32_t ItemColourChanged = 1;
constexpr int32_t GatheringDone = 1;
// The per-map weather table: up to 32 entries of 32 bytes, with their count behind them.
constexpr size_t WeatherEntries = 32;
constexpr size_t WeatherEntrySize = 32;
constexpr size_t WeatherCountAt = 1032;

ByteReader Reader(ByteSpan message)
{
    return ByteReader(message);
}

// A server name, made safe for a rich label.
std::string NameAt(ByteSpan message, int64_t offset)
{
    return RichText::Escape(Reader(message).CStrAt(offset, CharacterExtras::NameWidth));
}

} // namespace

CharacterExtras::CharacterExtras(SessionContext& session, PkSwitch& pk) : _session(session), _pk(pk)
{
    using Self = CharacterExtras;
    MessageTable& t = session.Messages;
    t.On(NetConstants::GctrlFriendBlockFb, this, &Self::OnFriendBlockFb);
    t.On(NetConstants::GctrlUpdateLp, this, &Self::OnUpdateLp);
    t.On(NetConstants::GctrlUpdateBright, this, &Self::OnUpdateBright);
    t.On(NetConstants::GctrlUpdateBrightBrd, this, &Self::OnUpdateBrightBrd);
    t.On(NetConstants::GctrlUpdateStats, this, &Self::OnUpdateStats);
    t.On(NetConstants::GctrlInvenHairColorChangeFb, this, &Self::OnHairColorFb);
    t.On(NetConstants::GctrlFriendRenameClt, this, &Self::OnFriendRename);
    t.On(NetConstants::GctrlPeriod, this, &Self::OnPeriod);
    for (const int32_t type :
         {NetConstants::GctrlWeather, NetConstants::GctrlServerCtrlWeather, NetConstants::GctrlServerCtrlWeather2})
        t.On(type, this, &Self::OnWeather);
    t.On(NetConstants::GctrlMapWeather, this, &Self::OnMapWeather);
    t.On(NetConstants::GctrlSkillReviveFailed, this, &Self::OnSkillReviveFailed);
    for (const int32_t type : {NetConstants::ReqGatheringBrd, NetConstants::ReqGatheringResultBrd,
                               NetConstants::ReqGatheringCancelBrd, NetConstants::GctrlInvenItemColorChangeBrd})
        t.On(type, this, &Self::OnConsumed);
    t.On(NetConstants::GctrlWhimsical, this, &Self::OnWhimsical);
    t.On(NetConstants::GctrlMaxLevelNoticeClient, this, &Self::OnMaxLevelNotice);
    t.On(NetConstants::ReqGatheringResult, this, &Self::OnGatheringResult);
    t.On(NetConstants::ReqGatheringCancel, this, &Self::OnGatheringCancel);
    t.On(NetConstants::GctrlUpdateCp, this, &Self::OnUpdateCp);
    t.On(NetConstants::GctrlUpdateContributionPoint, this, &Self::OnUpdateContribution);
    t.On(NetConstants::GctrlUpdateActivityPoint, this, &Self::OnUpdateActivity);
    t.On(NetConstants::GctrlItemCompoundStartFb, this, &Self::OnCompoundStartFb);
    t.On(NetConstants::GctrlItemCompoundProcessFb, this, &Self::OnCompoundProcessFb);
    t.On(NetConstants::GctrlCharacterBadgeChangeBrd, this, &Self::OnBadgeChange);
    t.On(NetConstants::GctrlUpdatePkKill, this, &Self::OnUpdatePkKill);
    t.On(NetConstants::GctrlUpdatePkDeath, this, &Self::OnUpdatePkDeath);
    t.On(NetConstants::GctrlInvenItemColorChangeFb, this, &Self::OnItemColorFb);
    t.On(NetConstants::GctrlUpdateWarChips, this, &Self::OnUpdateWarChips);
    t.On(NetConstants::GctrlUpdateGamePoints, this, &Self::OnUpdateGamePoints);
    t.On(NetConstants::GctrlUpdatePlayTime, this, &Self::OnUpdatePlayTime);
    t.On(NetConstants::GctrlUpdatePlayTimeA2C, this, &Self::OnUpdatePlayTime);
    t.On(NetConstants::GctrlUpdatePlayPoint, this, &Self::OnUpdatePlayPoint);
    t.On(NetConstants::GctrlUpdatePkCombo, this, &Self::OnUpdatePkCombo);
    t.On(NetConstants::GctrlA2CAwardTitleUpdateData, this, &Self::OnTitleData);
    t.On(NetConstants::GctrlA2CAwardTitleUpdateDone, this, &Self::OnTitlesDone);
    t.On(NetConstants::GctrlEnchantNotifyClient, this, &Self::OnEnchantNotify);
    t.On(NetConstants::GctrlUpdateCombatRecord, this, &Self::OnCombatRecord);
    t.On(NetConstants::GctrlPkStreak, this, &Self::OnPkStreak);
    t.On(NetConstants::GctrlPkStreakKill, this, &Self::OnPkStreakKill);
    t.On(NetConstants::GctrlReqVumPointsDepositFb, this, &Self::OnVumPointsDepositFb);
    t.On(NetConstants::GctrlVumPointsDailyLimit, this, &Self::OnVumPointsDailyLimit);
}

void CharacterExtras::Line(std::string_view text) const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->AddSystem(text);
}

bool CharacterExtras::Counter(ByteSpan message, uint32_t& into, std::string_view noticeLabel, const char* refresh)
{
    if (message.size() < 12)
        return false;
    const ByteReader r = Reader(message);
    into = r.U32At(8);
    if (!noticeLabel.empty() && message.size() > 12 && r.U8At(12) != 0)
        Line(fmt::format("{}: {}", noticeLabel, FormatGrouped(into)));
    _session.Gather().RefreshPointsHud(refresh);
    return true;
}

void CharacterExtras::Announce(const PkAnnouncer::Announcement& announcement)
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    if (announcement.Banner)
        hud->ShowNotice(*announcement.Banner, UiKit::Yellow);
    if (const auto& toast = announcement.Toast)
        hud->ShowToast(toast->Title, toast->Body, PkAnnouncer::ToastSeconds, toast->Confetti);
    if (announcement.Line)
        hud->AddSystem(*announcement.Line);
}

void CharacterExtras::OnWhimsical(ByteSpan message)
{
    if (message.size() < 12 || (Reader(message).U32At(8) & LightningBit) == 0)
        return;
    if (GameHud* hud = _session.Hud.Get())
        hud->TriggerLightningFlash();
}

void CharacterExtras::OnMaxLevelNotice(ByteSpan message)
{
    if (message.size() < 41)
        return;
    if (GameHud* hud = _session.Hud.Get())
        hud->ShowNotice(NameAt(message, 8) + " reached max level!", UiKit::Gold);
}

void CharacterExtras::OnFriendBlockFb(ByteSpan message)
{
    if (message.size() >= 12)
        Line(Reader(message).I32At(8) == BlockUpdated ? "Friend block updated." : "Could not change that block.");
}

void CharacterExtras::OnUpdateLp(ByteSpan message)
{
    if (message.size() < 12)
        return;
    _session.State.LivingPoints = Reader(message).I32At(8);
    _session.Gather().RefreshPointsHud("LP");
}

void CharacterExtras::OnUpdateBright(ByteSpan message)
{
    if (message.size() < 12)
        return;
    _session.State.Bright = Reader(message).I32At(8);
    _pk.RefreshOwnPkVisuals();
    _session.Gather().RefreshPointsHud("Bright");
}

void CharacterExtras::OnUpdateBrightBrd(ByteSpan message)
{
    if (message.size() < 16)
        return;
    const ByteReader r = Reader(message);
    const uint32_t gaeaId = r.U32At(8);
    const int32_t bright = r.I32At(12);
    if (gaeaId == _session.Actors.MyGaeaId) {
        _session.State.Bright = bright;
        _pk.RefreshOwnPkVisuals();
        return;
    }
    if (CrowActor* other = _session.Actors.Pc(gaeaId))
        other->Bright = bright;
}

void CharacterExtras::OnUpdateStats(ByteSpan message)
{
    if (message.size() < 32)
        return;
    const ByteReader r = Reader(message);
    for (size_t i = 0; i < _session.State.Stats.size(); ++i)
        _session.State.Stats[i] = r.I32At(8 + 4 * static_cast<int64_t>(i));
    _session.RefreshMenu();
}

void CharacterExtras::OnHairColorFb(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const ByteReader r = Reader(message);
    if (r.I32At(8) != HairColourChanged) {
        Line("Hair colour change failed.");
        return;
    }
    const uint16_t colour = message.size() >= 14 ? r.U16At(12) : 0;
    Line(fmt::format("Hair colour changed ({}).", colour));
    _session.EquipDirty = true;
}

void CharacterExtras::OnFriendRename(ByteSpan message)
{
    if (message.size() < 74)
        return;
    const ByteReader r = Reader(message);
    const std::string oldName = r.CStrAt(8, NameWidth);
    const std::string newName = r.CStrAt(41, NameWidth);
    for (FriendEntry& entry : _session.State.Friends)
        if (entry.Name == oldName) {
            entry.Name = newName;
            break;
        }
    Line(RichText::Escape(oldName) + " is now " + RichText::Escape(newName) + ".");
}

void CharacterExtras::OnPeriod(ByteSpan message)
{
    if (message.size() < 20)
        return;
    const uint32_t hour = Reader(message).U32At(16);
    const int32_t period = hour < 6 ? 0 : hour < 12 ? 1 : hour < 18 ? 2 : 3;
    if (period == _period)
        return;
    _period = period;
    const std::string_view name = PeriodNames[static_cast<size_t>(period)];
    if (GameHud* hud = _session.Hud.Get())
        hud->Player().SetPeriod(name);
    Line(fmt::format("Time of day: {}.", name));
}

void CharacterExtras::OnWeather(ByteSpan message)
{
    if (message.size() >= 12)
        _session.Sky().ApplyWeather(Reader(message).U32At(8));
}

void CharacterExtras::OnMapWeather(ByteSpan message)
{
    if (message.size() < 20)
        return;
    const ByteReader r = Reader(message);
    size_t count = 1;
    if (message.size() >= WeatherCountAt + 4)
        count = std::min<size_t>(r.U32At(WeatherCountAt), WeatherEntries);
    for (size_t i = 0; i < count; ++i) {
        const int64_t at = static_cast<int64_t>(8 + WeatherEntrySize * i);
        if (!r.Holds(at, 12))
            break;
        if (r.U16At(at + 8) == _session.Map.Mid && r.U16At(at + 10) == _session.Map.Sid) {
            _session.Sky().ApplyWeather(r.U32At(at));
            break;
        }
    }
}

void CharacterExtras::OnSkillReviveFailed(ByteSpan)
{
    Line("Revive skill failed.");
}

void CharacterExtras::OnConsumed(ByteSpan) {}

void CharacterExtras::OnGatheringResult(ByteSpan message)
{
    Gathering = false;
    if (GameHud* hud = _session.Hud.Get())
        hud->Player().SetGather("");
    Line(message.size() >= 12 && Reader(message).I32At(8) == GatheringDone ? "Gathering complete."
                                                                           : "Gathering finished.");
}

void CharacterExtras::OnGatheringCancel(ByteSpan)
{
    Gathering = false;
    if (GameHud* hud = _session.Hud.Get())
        hud->Player().SetGather("");
}

void CharacterExtras::OnUpdateCp(ByteSpan message)
{
    if (message.size() < 10)
        return;
    const ByteReader r = Reader(message);
    _session.State.CombatPoints = r.U16At(8);
    if (message.size() >= 18 && r.I32At(14) != 0)
        _session.State.CombatPoints = 0;
    _session.Gather().RefreshPointsHud("CP");
}

void CharacterExtras::OnUpdateContribution(ByteSpan message)
{
    Counter(message, _session.State.ContributionPoints, "Contribution", "Contribution");
}

void CharacterExtras::OnUpdateActivity(ByteSpan message)
{
    Counter(message, _session.State.ActivityPoints, "Activity points", "Activity");
}

void CharacterExtras::OnCompoundStartFb(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const ByteReader r = Reader(message);
    if (r.I32At(8) != 0)
        Line("Crafting could not start.");
    else if (message.size() >= 28)
        Line(fmt::format("Crafting started ({}s).", FormatFixed(r.F32At(20), 0)));
    else
        Line("Crafting started.");
}

void CharacterExtras::OnCompoundProcessFb(ByteSpan message)
{
    if (message.size() >= 12)
        Line(Reader(message).I32At(8) == 0 ? "Crafting finished." : "Crafting failed.");
}

void CharacterExtras::OnBadgeChange(ByteSpan message)
{
    if (message.size() >= 16)
        Line("Badge changed.");
}

void CharacterExtras::OnUpdatePkKill(ByteSpan message)
{
    if (message.size() < 12)
        return;
    _session.State.PkKills = Reader(message).U32At(8);
    const std::string victim = message.size() >= 45 ? Reader(message).CStrAt(12, NameWidth) : std::string();
    Line(PkAnnouncer::KillLine(victim, _session.State.PkKills));
}

void CharacterExtras::OnUpdatePkDeath(ByteSpan message)
{
    if (message.size() < 12)
        return;
    _session.State.PkDeaths = Reader(message).U32At(8);
    const std::string killer = message.size() >= 45 ? Reader(message).CStrAt(12, NameWidth) : std::string();
    Line(PkAnnouncer::DeathLine(killer, _session.State.PkDeaths));
}

void CharacterExtras::OnItemColorFb(ByteSpan message)
{
    if (message.size() >= 12)
        Line(Reader(message).I32At(8) == ItemColourChanged ? "Item colour changed." : "Item colour change failed.");
}

void CharacterExtras::OnUpdateWarChips(ByteSpan message)
{
    Counter(message, _session.State.WarChips, "War chips", "War chips");
}

void CharacterExtras::OnUpdateGamePoints(ByteSpan message)
{
    Counter(message, _session.State.GamePoints, "Game points", "GP");
}

void CharacterExtras::OnUpdatePlayTime(ByteSpan message)
{
    if (message.size() < 12)
        return;
    _session.State.PlayTimeSeconds = Reader(message).U32At(8);
    if (GameHud* hud = _session.Hud.Get())
        hud->Player().SetPoints();
}

void CharacterExtras::OnUpdatePlayPoint(ByteSpan message)
{
    Counter(message, _session.State.PlayPoints, "", "Play points");
}

void CharacterExtras::OnUpdatePkCombo(ByteSpan message)
{
    if (message.size() < 20)
        return;
    const ByteReader r = Reader(message);
    _session.State.PkCombo = r.U32At(16);
    Announce(PkAnnouncer::Combo(r.I32At(8), _session.State.PkCombo));
}

void CharacterExtras::OnTitleData(ByteSpan)
{
    Line("Title data updated.");
    _session.RefreshMenu();
}

void CharacterExtras::OnTitlesDone(ByteSpan)
{
    Line("Titles refreshed.");
    _session.RefreshMenu();
}

void CharacterExtras::OnEnchantNotify(ByteSpan message)
{
    if (message.size() >= 45)
        Line(NameAt(message, 8) + " enchanted an item!");
}

void CharacterExtras::OnCombatRecord(ByteSpan)
{
    Line("Combat record updated.");
}

void CharacterExtras::OnPkStreak(ByteSpan message)
{
    if (message.size() < 45)
        return;
    const ByteReader r = Reader(message);
    Announce(PkAnnouncer::Streak(r.CStrAt(8, NameWidth), r.U32At(41)));
}

void CharacterExtras::OnPkStreakKill(ByteSpan message)
{
    if (message.size() < 78)
        return;
    const ByteReader r = Reader(message);
    Announce(PkAnnouncer::StreakEnded(r.CStrAt(8, NameWidth), r.CStrAt(41, NameWidth), r.U32At(74)));
}

void CharacterExtras::OnVumPointsDepositFb(ByteSpan message)
{
    if (message.size() < 12)
        return;
    const int32_t result = Reader(message).I32At(8);
    Line(result == 0   ? "VumPoints deposited."
         : result == 1 ? "Daily VumPoints limit reached."
                       : "VumPoints deposit failed.");
}

void CharacterExtras::OnVumPointsDailyLimit(ByteSpan message)
{
    if (message.size() < 16)
        return;
    const ByteReader r = Reader(message);
    Line(fmt::format("VumPoints today: {} / {}.", r.U32At(8), r.U32At(12)));
}

} // namespace qel
