/*
 * Turns typed lines into chat messages and incoming messages into queued log lines and speech
 * bubbles. SendChat trims, checks for flooding, takes the waiting item link, then sends and echoes
 * some channels locally; the handlers registered in the constructor lead received lines through
 * ShowLine. Both directions meet in AddLine and AddBubble, which fill the queues the presenter
 * empties. Refusals and server announcements go out through System instead. Text is filtered and
 * then escaped before it is put between the code's own rich-text tags.
 */
#include "session/social/Chat.h"
#include "session/social/ChatMessages.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "base/Time.h"
#include "combat/PkLogic.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <array>

namespace qel {
namespace {

constexpr Color WhisperTint{0.9f, 0.56f, 0.84f, 1};
constexpr Color PartyNameTint{0.68f, 1.0f, 0.18f, 1};
constexpr Color UnknownNameTint{1.0f, 0.86f, 0.55f, 1};
constexpr Color LoudspeakerTint{0.6f, 0.98f, 0.6f, 1};

/// The label of a received line, by channel; none for Normal and unknown codes.
std::string_view LabelOf(int channel)
{
    switch (channel) {
    case Chat::Notice:
        return "Notice";
    case Chat::Party:
        return "Party";
    case Chat::Club:
        return "Club";
    case Chat::Shout:
        return "Shout";
    case Chat::Alliance:
        return "Alliance";
    case Chat::Region:
        return "Region";
    default:
        return {};
    }
}

// Notices, whispers, shouts and unknown codes get a log line but no bubble.
bool ShowsBubble(int channel)
{
    return channel == Chat::Normal || channel == Chat::Party || channel == Chat::Club || channel == Chat::Alliance ||
           channel == Chat::Region;
}

Color FromArray(const std::array<float, 4>& rgba)
{
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

} // namespace

Chat::Chat(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &Chat::OnChatFb);
    t.On(this, &Chat::OnChatCtrlFb);
    t.On(this, &Chat::OnPrivateFail);
    t.On(this, &Chat::OnLoudspeakerFb);
    t.On(this, &Chat::OnChatBlock);
    t.On(this, &Chat::OnServerGeneralChat);
    t.On(this, &Chat::OnGeneralFail);
}

Color Chat::ChatColor(int channel)
{
    switch (channel) {
    case Notice:
        return {1.0f, 0.35f, 0.35f, 1};
    case Party:
        return {0.35f, 0.66f, 0.94f, 1};
    case Whisper:
        return WhisperTint;
    case Club:
    case Alliance:
        return {0.36f, 0.8f, 0.43f, 1};
    case Shout:
        return {1.0f, 0.55f, 0.25f, 1};
    case Region:
        return {0.95f, 0.76f, 0.2f, 1};
    default:
        return {0.95f, 0.92f, 0.87f, 1};
    }
}

void Chat::SendChat(int channel, const std::string& to, const std::string& typed)
{
    LoginClient* login = _session.Login();
    const std::string text(Trim(typed));
    if (!login || text.empty())
        return;
    // Party, whisper, club and alliance lines are not judged for flooding. The check comes before
    // TakeLink, so a line stopped here leaves the waiting link in place for a later one.
    if ((channel == Normal || channel == Shout || channel == Region) && Flooding(text))
        return;
    const std::optional<ChatLink::Record> link = TakeLink(text);
    FieldClient* field = _session.Field();
    if (channel == Region) {
        // Exactly RegionPrice is enough: 5000 passes, 4999 is refused. The local Money is only
        // read here, not lowered.
        if (_session.State.Money < RegionPrice) {
            System("Unable to chat, not enough gold.");
            return;
        }
        if (field && field->Connected())
            _session.Send(RegionalChatPayMsg{.Price = RegionPrice});
    } else if (channel == Shout) {
        SendLoudspeaker(text, link);
        return;
    }
    const std::string& me = _session.CharacterName;
    // Stays empty for every channel but whisper, which names its target, and normal, which names
    // the own character.
    std::string_view name;
    if (channel == Whisper)
        name = to;
    else if (channel == Normal)
        name = me;
    _session.Send(ChatMsg{.Code = channel, .Name = std::string(name), .Text = text, .ItemLink = link});

    // Only the local echo is filtered and escaped; the message sent above carries the text as
    // typed, apart from trimming.
    const std::string shown = RichText::Escape(GameData::ChatFilter(text));
    std::shared_ptr<const InvItem> item = LinkTap(link, text);
    // Whisper, normal and party lines are echoed here. For the other channels that reach this
    // point, nothing is added locally after the send.
    if (channel == Whisper) {
        AddLine("To " + RichText::Escape(to), shown, WhisperTint, std::move(item));
    } else if (channel == Normal || channel == Party) {
        const std::string own = me.empty() ? "You" : RichText::Escape(me);
        AddLine(channel == Party ? "Party" : "", RichText::Bold(own) + ": " + shown, ChatColor(channel),
                std::move(item));
        // The bubble gets the character's name even when it is empty, while the log line falls
        // back to "You".
        if (channel == Normal)
            AddBubble(_session.Actors.Avatar.Get(), _playerTop, me, shown);
    }
}

void Chat::AddLine(std::string channel, std::string text, Color tint, std::shared_ptr<const InvItem> item)
{
    // A full queue drops the new line and keeps the older ones, so while nobody takes the lines
    // the log holds the first 200, not the latest.
    if (_lines.size() >= MaxPending)
        return;
    _lines.push_back({std::move(channel), std::move(text), tint, std::move(item)});
    _session.Mark(View::Chat);
}

void Chat::AddBubble(SceneObject* speaker, float height, std::string name, std::string text)
{
    if (!speaker || _bubbles.size() >= MaxPending)
        return;
    // The colour has to be worked out before the push below, which moves the name away.
    const Color color = NameColor(name);
    _bubbles.push_back({speaker, height, std::move(name), color, std::move(text)});
    _session.Mark(View::Chat);
}

// True means the line must not be sent. The player is told only on the verdict that starts the
// halt; further lines during it are swallowed silently.
bool Chat::Flooding(std::string_view text)
{
    switch (_flood.Judge(text, Time::Unscaled())) {
    case ChatFloodGuard::Verdict::Pass:
        return false;
    case ChatFloodGuard::Verdict::Trip:
        System("You are halted from chatting for 30 seconds due to flooding.");
        break;
    case ChatFloodGuard::Verdict::Halted:
        break;
    }
    return true;
}

std::optional<ChatLink::Record> Chat::TakeLink(std::string_view text)
{
    // The exchange empties _chatLink whether or not the link is used, so a link rides on one line
    // at most. If the player deleted or edited the label in the draft, the line goes out without
    // it.
    std::optional<ChatLink> waiting = std::exchange(_chatLink, std::nullopt);
    if (!waiting || waiting->Label.empty() || text.find(waiting->Label) == std::string_view::npos)
        return std::nullopt;
    // Marks the record as holding a link; LinkTap ignores a record whose flag byte is 0.
    waiting->Data[ChatLink::FlagAt] = 1;
    return waiting->Data;
}

void Chat::SendLoudspeaker(std::string_view text, const std::optional<ChatLink::Record>& link)
{
    const auto& bag = _session.State.Inventory;
    // Empty bag slots and items without info are skipped, and the first loudspeaker found is used.
    // The request names it by its bag position, and the bag itself is left unchanged here.
    const auto speaker = std::ranges::find_if(bag, [](const auto& item) {
        const ItemInfo* info = item ? item->Info() : nullptr;
        return info && info->ItemType == LoudspeakerType;
    });
    if (speaker == bag.end()) {
        System("You don't have loudspeaker.");
        return;
    }
    _session.Send(ChatLoudspeakerMsg{.BagX = static_cast<int16_t>((*speaker)->X),
                                     .BagY = static_cast<int16_t>((*speaker)->Y),
                                     .Text = std::string(text),
                                     .ItemLink = link});
}

void Chat::LinkItemInChat(const InvItem& item)
{
    // An item that yields no link changes nothing: an earlier waiting link and the last ask both
    // stay.
    std::optional<ChatLink> link = ChatLink::ToItem(item);
    if (!link)
        return;
    // The old label has to be copied before _chatLink is overwritten below, or the draft could not
    // swap it for the new one.
    _linkAsk.Replace = _chatLink ? _chatLink->Label : std::string();
    _linkAsk.Label = link->Label;
    // The count rises with every ask, so linking the same item twice still differs from the ask
    // before.
    ++_linkAsk.Count;
    _chatLink = std::move(link);
    _session.Mark(View::Chat);
}

std::string Chat::DraftWithLabel(std::string draft, std::string_view replace, std::string_view label)
{
    // With replace "[A]" and label "[B]", "buy [A] now" becomes "buy [B] now". If "[A]" is absent
    // or replace is empty, "buy" becomes "buy [B]", with a space added only when the draft does
    // not already end in one. Only the first occurrence is swapped.
    if (const size_t old = replace.empty() ? std::string::npos : draft.find(replace); old != std::string::npos) {
        draft.replace(old, replace.size(), label);
        return draft;
    }
    if (!draft.empty() && !draft.ends_with(' '))
        draft += ' ';
    draft += label;
    return draft;
}

void Chat::WhisperTo(std::string_view name)
{
    _whisperAsk.Name = std::string(name);
    ++_whisperAsk.Count;
    _session.Mark(View::Chat);
}

std::shared_ptr<const InvItem> Chat::LinkTap(const std::optional<ChatLink::Record>& link, std::string_view text)
{
    if (!link || (*link)[ChatLink::FlagAt] == 0)
        return {};
    const std::string label = ChatLink::LabelOf(*link);
    // The label is rebuilt from the record and must appear in the line, so a link whose label the
    // reader cannot find in the text opens nothing.
    if (label.empty() || text.find(label) == std::string_view::npos)
        return {};
    return ChatLink::ItemFromLink(*link);
}

void Chat::OnChatFb(const ChatFbMsg& msg)
{
    ShowLine(msg.Code, msg.Sender, msg.Text, msg.ItemLink);
}

void Chat::OnChatCtrlFb(const ChatCtrlFbMsg& msg)
{
    ShowLine(msg.Code, msg.Sender, msg.Text, msg.ItemLink);
}

void Chat::ShowLine(int channel, const std::string& sender, const std::string& raw,
                    const std::optional<ChatLink::Record>& link)
{
    if (raw.empty())
        return;
    // Everything from outside is disarmed before our own tags go round it.
    const std::string shown = RichText::Escape(GameData::ChatFilter(raw));
    std::string label(LabelOf(channel));
    std::string line;
    if (channel == Notice) {
        line = shown;
    } else if (channel == Whisper) {
        label = "From " + RichText::Escape(sender);
        line = shown;
    } else {
        // A line without a sender is shown bare, with no empty name and colon in front.
        line = sender.empty() ? shown : RichText::Bold(RichText::Escape(sender)) + ": " + shown;
    }
    // LinkTap gets the raw text, because filtering or escaping may have altered the label it
    // searches for.
    AddLine(std::move(label), std::move(line), ChatColor(channel), LinkTap(link, raw));
    if (!ShowsBubble(channel))
        return;
    // The bubble needs a matching active player in view; otherwise the line appears in the log
    // alone. It floats 6 units above the speaker's own height.
    if (CrowActor* speaker = FindPc(sender))
        AddBubble(&speaker->Object(), speaker->Height + 6, sender, shown);
}

void Chat::OnPrivateFail(const ChatPrivateFailMsg& msg)
{
    AddLine("Whisper", RichText::Escape(msg.Target) + " isn't online.", WhisperTint);
}

void Chat::OnLoudspeakerFb(const ChatLoudspeakerFbMsg& msg)
{
    // Indexed by the result code. The first two entries only pad the table: 1 is handled as
    // success before the lookup, and 0, like negative codes and those from 6 up, takes the common
    // error text.
    static constexpr std::array<std::string_view, 6> Reasons = {
        "",
        "",
        "You don't have loudspeaker.",
        "You don't have the right to use loudspeaker.",
        "LoudSpeaker Disabled! try again later.",
        "Require account to be verfified before using the megaphone.",
    };
    const int result = msg.Result;
    if (result == 1) {
        AddLine("System", "Loudspeaker used.", LoudspeakerTint);
        return;
    }
    System(result >= 2 && result < static_cast<int>(Reasons.size()) ? Reasons[result]
                                                                    : "Loudspeaker use failed due to common error!");
}

void Chat::OnChatBlock(const ChatBlockMsg&)
{
    System("You can't chat right now (chat blocked).");
}

void Chat::OnGeneralFail(const ChatGeneralFailMsg&)
{
    System("You can't use that chat here.");
}

void Chat::OnServerGeneralChat(const ServerGeneralChatMsg& msg)
{
    const bool banner = msg.Banner;
    const int32_t kind = msg.Kind;
    const std::string& raw = msg.Text;
    if (Trim(raw).empty())
        return;
    // Filtering can leave nothing but blanks, hence the second emptiness check; either way neither
    // a line nor a banner appears.
    const std::string filtered = GameData::ChatFilter(raw);
    if (Trim(filtered).empty())
        return;
    const std::string shown = RichText::Escape(filtered);
    // Banner kinds 1, 3, 7, 9 and 11 are shown only as the banner.
    const bool bannerOnly = banner && (kind == 1 || kind == 3 || kind == 7 || kind == 9 || kind == 11);
    // Kind 3 with the banner flag appears only as a banner, kind 4 with the flag appears in both
    // places, and either kind without the flag is only a system line.
    if (!bannerOnly)
        System(shown);
    if (banner)
        _session.Ask().ShowNotice(shown, BannerColor(kind));
}

Color Chat::BannerColor(int32_t kind)
{
    switch (kind) {
    case 3:
    case 4:
        return {0.35f, 0.95f, 0.45f, 1};
    case 5:
    case 6:
    case 7:
    case 13:
        return {0.45f, 0.9f, 0.95f, 1};
    case 8:
        return {0.75f, 0.75f, 0.78f, 1};
    case 9:
    case 10:
        return {1.0f, 0.55f, 0.2f, 1};
    case 11:
    case 12:
        return {1.0f, 0.9f, 0.35f, 1};
    default:
        return Color::White;
    }
}

CrowActor* Chat::FindPc(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    // The comparison is exact, including case. Inactive actors, non-players and actors without
    // info or a literal name are passed over.
    for (CrowActor* actor : _session.Actors.Crows()) {
        if (actor && actor->Info && actor->Info->Kind == CrowKind::Pc && actor->Info->LiteralName &&
            *actor->Info->LiteralName == name && actor->Object().IsActive())
            return actor;
    }
    return nullptr;
}

Color Chat::NameColor(std::string_view name) const
{
    const PlayerState& state = _session.State;
    // The order decides the colour: party membership wins over the PK colour, even for the own
    // name if the party list contains it. The own name is then answered from the session state, so
    // it needs no actor in view, unlike the names of others.
    if (std::ranges::any_of(state.Party, [&](const PartyMember& member) { return member.Name == name; }))
        return PartyNameTint;
    if (!state.Name.empty() && state.Name == name)
        return FromArray(PkLogic::GetPkColor(state.Bright));
    if (const CrowActor* actor = FindPc(name))
        return FromArray(PkLogic::GetPkColor(actor->Bright));
    return UnknownNameTint;
}

void Chat::System(std::string_view text) const
{
    _session.Say(text);
}

} // namespace qel
