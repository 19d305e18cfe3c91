/*
 * Runs conversations with NPCs: it finds the one to offer a talk with, shows its dialogue as a
 * panel of options, and closes NPC windows once the player walks away. Each dialogue is filtered
 * against the player's state by AnswerOption, which turns an answer into an option whose Run leads
 * to another dialogue, a service, a shop or a quest. NpcInteractive uses the same filter without
 * building a panel, so the nearby prompt and the panel agree on which answers count. Options hold
 * a handle to the NPC and a share of the talk file, as both may otherwise be gone when the player
 * chooses.
 */
#include "session/items/NpcDialogue.h"

#include "base/Text.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "model/DialogueConditions.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/MeleeLoop.h"
#include "session/items/BusTravel.h"
#include "session/items/Lockers.h"
#include "session/items/NpcReply.h"
#include "session/items/NpcServices.h"
#include "session/items/NpcShops.h"
#include "session/items/SellQueue.h"
#include "session/items/WalkPoint.h"
#include "session/social/Quests.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <limits>

namespace qel {
namespace {

constexpr int32_t ActionDialogue = 1;
constexpr int32_t ActionService = 2;
constexpr int32_t ActionQuestStart = 3;
constexpr int32_t ActionQuestStep = 4;
constexpr uint32_t ServiceTrade = 1;
constexpr uint32_t ServiceBus = 6;
constexpr std::string_view QuestMark = "\u2726 ";

} // namespace

NpcDialogue::NpcDialogue(SessionContext& session) : _session(session) {}

Path NpcDialogue::TalkDir()
{
    return GameData::GlogicDir() / "npctalk";
}

bool NpcDialogue::Readable(std::string_view text)
{
    if (IsBlank(text))
        return false;
    // Characters, not bytes: a UTF-8 lead byte starts each one that lies outside ASCII.
    size_t characters = 0;
    size_t wide = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of the form 10xxxxxx continue a character that was already counted at its lead
        // byte.
        if ((byte & 0xC0) == 0x80)
            continue;
        ++characters;
        if (byte >= 0x80)
            ++wide;
    }
    // Under a third of the characters may lie outside ASCII. Of nine characters, two such pass (6
    // < 9) and three fail (9 < 9 is false).
    return 3 * wide < characters;
}

// Keeps the first of the options whose labels match apart from case and outer spaces, in their
// order: of "Bye" and " bye ", the first stays. Its action is the one that runs.
std::vector<NpcDialogue::Option> NpcDialogue::Distinct(std::vector<Option> options)
{
    std::vector<Option> kept;
    for (Option& option : options) {
        const std::string_view label = Trim(option.Label);
        if (std::ranges::none_of(kept, [&](const Option& k) { return EqualsIgnoreCase(Trim(k.Label), label); }))
            kept.push_back(std::move(option));
    }
    return kept;
}

std::vector<uint32_t> NpcDialogue::StartableQuests(const NpcTalk::Answer& answer, const PlayerState& player)
{
    std::vector<uint32_t> ids;
    for (const uint32_t id : answer.QuestStart) {
        if (id == NpcTalk::None || id == 0)
            continue;
        // Any entry in the player's quest list rules the quest out, whether it is done or still
        // running.
        if (std::ranges::none_of(player.Quests, [id](const QuestEntry& q) { return q.Id == id; }))
            ids.push_back(id);
    }
    return ids;
}

bool NpcDialogue::Passes(const NpcTalk::Condition* condition) const
{
    const PlayerState& p = _session.State;
    return DialogueConditions::Passes(condition, p.Level, p.ClassIndex, p.School, &p);
}

void NpcDialogue::ShowPanel(std::string speaker, std::string text, std::vector<Option> options)
{
    _panel.Open = true;
    _panel.Speaker = std::move(speaker);
    _panel.Text = std::move(text);
    _panel.Options = std::move(options);
    // Goes up on every call, even when the same text is shown again, so two showings can be told
    // apart.
    ++_panel.Shown;
    _session.Mark(View::Talk);
}

void NpcDialogue::HidePanel()
{
    _panel.Open = false;
    // Destroys the options' functions and what they captured, perhaps including the one now
    // running. A caller must not use captured data afterwards unless it holds its own copy.
    _panel.Options.clear();
    _session.Mark(View::Talk);
}

void NpcDialogue::OpenSaleShop(CrowActor& npc)
{
    HidePanel();
    _session.Get<NpcShops>().OpenShop(npc);
}

void NpcDialogue::SetTalkNpc(CrowActor& npc)
{
    _talkNpc = npc;
    _talkSet = true;
}

void NpcDialogue::OpenTalk(CrowActor& npc)
{
    // Recorded before anything is shown, since CloseNpcWindowsOutOfReach measures the distance to
    // this NPC to decide when to hide the panel.
    SetTalkNpc(npc);
    const auto talk = npc.Info ? NpcTalk::Find(npc.Info->TalkFile, TalkDir()) : nullptr;
    const NpcTalk::Dialogue* root = talk ? talk->Root() : nullptr;
    if (root) {
        ShowDialogue(npc, talk, root);
        return;
    }
    // An NPC without a talk file, or whose file has no root dialogue, goes straight to its shop.
    _session.Get<NpcShops>().OpenShop(npc);
}

// Returns whether the answer can be offered now. With a null out nothing is kept, which is how
// NpcInteractive asks the question alone. The trade flag is set when the answer opens the shop and
// is otherwise left as it was, so it adds up over a loop of answers.
bool NpcDialogue::AnswerOption(CrowActor& npc, const std::shared_ptr<const NpcTalk>& talk,
                               const NpcTalk::Answer& answer, std::vector<Option>* out, bool& trade) const
{
    if (!Passes(answer.Cond.get()) || !Readable(answer.Text))
        return false;
    // The NPC may despawn while the panel is open. Each option looks it up again through this
    // handle and does nothing if it is gone.
    const Handle<CrowActor> who(npc);
    Option option{answer.Text, {}};
    switch (answer.Action) {
    case ActionDialogue: {
        const auto next = talk->Dialogues.find(answer.ActionNo);
        if (next == talk->Dialogues.end())
            return false;
        // The pointer leads into the talk file's own map, so the captured talk must stay with it
        // to keep the dialogue alive.
        option.Run = [this, who, talk, next = &next->second] {
            if (CrowActor* n = who.Get())
                const_cast<NpcDialogue*>(this)->ShowDialogue(*n, talk, next);
        };
        break;
    }
    case ActionService:
        if (answer.ActionNo == ServiceBus) {
            if (answer.BusFile.empty())
                return false;
            option.Run = [this, who, file = answer.BusFile] {
                if (CrowActor* n = who.Get())
                    _session.Get<BusTravel>().ShowBusVillages(*n, file);
            };
        } else if (answer.ActionNo == ServiceTrade) {
            // Tells ShowDialogue that the talk has its own way into the shop, so it doesn't add a
            // second one.
            trade = true;
            option.Run = [this, who] {
                if (CrowActor* n = who.Get())
                    const_cast<NpcDialogue*>(this)->OpenSaleShop(*n);
            };
        } else {
            // The answer lives in the cached talk file, which the option keeps alive.
            option.Run = [this, who, talk, chosen = &answer] {
                if (CrowActor* n = who.Get(); n && !_session.Get<NpcServices>().RunBasicService(*n, *chosen))
                    _session.Say("That service isn't available on mobile yet.");
            };
        }
        break;
    case ActionQuestStart:
        // An answer whose quests are all in the player's list already, or that names none, is not
        // offered.
        if (StartableQuests(answer, _session.State).empty())
            return false;
        option.Label = std::string(QuestMark) + answer.Text;
        option.Run = [this, who, talk, chosen = &answer] {
            if (CrowActor* n = who.Get()) {
                // The next step replaces the panel's options, this one included: keep what the send needs.
                const auto keep = talk; // NOLINT(performance-unnecessary-copy-initialization): outlives the options
                const NpcTalk::Answer& a = *chosen;
                const uint32_t npcId = n->GlobId;
                const_cast<NpcDialogue*>(this)->FollowUp(*n, keep, a);
                _session.Get<Quests>().StartQuests(npcId, a.Id, a.QuestStart);
            }
        };
        break;
    case ActionQuestStep:
        // The quest must be running and at the exact step that the answer names. With Param1 40
        // and Param2 2, the option shows while quest 40 is at step 2 and disappears at step 3.
        if (std::ranges::none_of(_session.State.Quests, [&](const QuestEntry& q) {
                return !q.Done && q.Id == answer.Param1 && static_cast<uint32_t>(q.Step) == answer.Param2;
            }))
            return false;
        option.Label = std::string(QuestMark) + answer.Text;
        option.Run = [this, who, talk, chosen = &answer] {
            if (CrowActor* n = who.Get()) {
                // The next step replaces the panel's options, this one included: keep what the send needs.
                const auto keep = talk; // NOLINT(performance-unnecessary-copy-initialization): outlives the options
                const NpcTalk::Answer& a = *chosen;
                // Read before FollowUp, so that the send below needs only this number and not the
                // actor.
                const uint32_t npcId = n->GlobId;
                const_cast<NpcDialogue*>(this)->FollowUp(*n, keep, a);
                _session.Get<Quests>().QuestStepTalk(npcId, a.Id, a.Param1);
            }
        };
        break;
    default:
        return false;
    }
    if (out)
        out->push_back(std::move(option));
    return true;
}

// Moves to the dialogue that a quest answer names, or hides the panel when there is none. An
// unknown number ends the talk here, whereas a plain dialogue answer with one is never offered.
void NpcDialogue::FollowUp(CrowActor& npc, const std::shared_ptr<const NpcTalk>& talk, const NpcTalk::Answer& answer)
{
    const auto next = talk->Dialogues.find(answer.ActionNo);
    if (next != talk->Dialogues.end()) {
        ShowDialogue(npc, talk, &next->second);
        return;
    }
    HidePanel();
}

void NpcDialogue::ShowDialogue(CrowActor& npc, const std::shared_ptr<const NpcTalk>& talk,
                               const NpcTalk::Dialogue* dialogue)
{
    const PlayerState& p = _session.State;
    const NpcTalk::Case* chosen = DialogueConditions::CaseFor(dialogue, p.Level, p.ClassIndex, p.School, &p);
    // With no case that fits the player there is nothing to say, so the shop opens instead. This
    // also keeps a null talk from reaching AnswerOption, which reads its dialogues.
    if (!chosen || !talk) {
        OpenSaleShop(npc);
        return;
    }
    std::vector<Option> options;
    bool trade = false;
    for (const NpcTalk::Answer& answer : chosen->Answers)
        AnswerOption(npc, talk, answer, &options, trade);
    options = Distinct(std::move(options));
    // A merchant whose answers offer no trade still gets a way into the shop, as the first option.
    // It is added after Distinct, so it is not compared with the other labels.
    if (!trade && npc.Info && npc.Info->IsMerchant()) {
        const Handle<CrowActor> who(npc);
        options.insert(options.begin(), Option{"Trade", [this, who] {
                                                   if (CrowActor* n = who.Get())
                                                       OpenSaleShop(*n);
                                               }});
    }
    SellQueue& sale = _session.Get<SellQueue>();
    // Ties the sale to this NPC while marking the shop as not open, so a shop left active by an
    // earlier NPC does not carry over.
    sale.ShopNpc = npc;
    sale.ShopActive = false;
    // Comes last because it replaces the options. The talk and dialogue passed in may belong to
    // the option being run, and both are finished with by now.
    ShowPanel(NpcReply::NameOf(&npc), chosen->Text, std::move(options));
}

// A merchant always counts. Any other NPC needs a case that fits the player and at least one
// answer that could be offered, so the result can change with level or quests.
bool NpcDialogue::NpcInteractive(const CrowActor* npc) const
{
    if (!npc || !npc->Info)
        return false;
    if (npc->Info->IsMerchant())
        return true;
    const auto talk = NpcTalk::Find(npc->Info->TalkFile, TalkDir());
    const NpcTalk::Dialogue* root = talk ? talk->Root() : nullptr;
    if (!root)
        return false;
    const PlayerState& p = _session.State;
    const NpcTalk::Case* chosen = DialogueConditions::CaseFor(root, p.Level, p.ClassIndex, p.School, &p);
    if (!chosen)
        return false;
    bool trade = false;
    // AnswerOption takes a changeable actor because its options act on it later. Here the options
    // are thrown away unrun, so the NPC is not altered.
    auto& self = const_cast<CrowActor&>(*npc);
    return std::ranges::any_of(chosen->Answers, [&](const NpcTalk::Answer& answer) {
        return AnswerOption(self, talk, answer, nullptr, trade);
    });
}

// Opens no panel itself. It selects the NPC, stops the attack and leaves the NPC in TalkTarget.
void NpcDialogue::TalkPressed()
{
    CrowActor* near = _nearNpc.Get();
    if (!near || near->Dead)
        return;
    MeleeLoop& melee = _session.Get<MeleeLoop>();
    melee.SelectTarget(near);
    melee.StopAttack();
    _session.TalkTarget = near;
}

void NpcDialogue::UpdateNearby()
{
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    const float now = Time::Game();
    // Without an avatar, or before the next scan is due, the last result stays as it is.
    if (!avatar || now < _nextNearby)
        return;
    _nextNearby = now + ScanSeconds;
    CrowActor* best = nullptr;
    float bestDistance = NearRange;
    for (CrowActor* crow : _session.Actors.Crows()) {
        if (crow->Dead || !crow->Info || crow->Info->Kind != CrowKind::Npc)
            continue;
        const float d = glm::length(crow->Object().Position() - avatar->Position());
        // The distance is tested first, so the talk file and its conditions are looked at only for
        // an NPC closer than the best so far. Starting from NearRange also leaves out those too
        // far away.
        if (d < bestDistance && NpcInteractive(crow)) {
            best = crow;
            bestDistance = d;
        }
    }
    _nearNpc = best;
    _nearby = best ? Nearby{.Name = NpcReply::NameOf(best),
                            .Body = best->Object(),
                            .HeadHeight = std::clamp(best->Height, 12.f, 19.f) + 1.5f}
                   : Nearby{};
    _session.Mark(View::NpcInteract);
}

void NpcDialogue::CloseNpcWindowsOutOfReach()
{
    if (!_session.Actors.Avatar)
        return;
    const auto away = [this](const CrowActor* npc) {
        // An NPC that no longer exists counts as away, so its panel closes as well.
        return !npc || NpcReply::Distance(_session, npc) > NpcReply::Reach;
    };
    // A panel shown without a talk NPC has nothing to measure from and is left open, which is why
    // _talkSet is checked and not just the handle.
    if (_panel.Open && _talkSet && away(_talkNpc.Get())) {
        HidePanel();
        _talkNpc = nullptr;
        _talkSet = false;
    }
    MenuPort* menu = _session.Menu;
    SellQueue& sale = _session.Get<SellQueue>();
    // A keeper that is gone reads as none; a shop still shown then belongs to nobody.
    const CrowActor* shopNpc = sale.ShopNpc.Get();
    if (shopNpc ? away(shopNpc) : sale.ShopActive) {
        // The menu closes only if it is showing the shop, so another tab stays open, but the
        // sale's state is cleared either way.
        if (menu && menu->IsOpen() && menu->CurrentTab() == MenuTab::Shop)
            menu->Close();
        sale.ShopNpc = nullptr;
        sale.ShopActive = false;
    }
    const Lockers& locker = _session.Get<Lockers>();
    // A locker opened by card has no keeper to walk away from and stays open at any distance. A
    // keeper that was set and has since gone still counts here, because LockerNpcSet remembers it.
    if (locker.LockerNpcSet() && !locker.LockerRemote && !locker.LockerInReach() && menu && menu->IsOpen() &&
        menu->CurrentTab() == MenuTab::Locker)
        menu->Close();
}

} // namespace qel
