/*
 * Builds the HUD's information frames once and then fills them through setters. The Build methods
 * keep handles to the widgets, and the setters go through those handles to change texts, colours,
 * bars and visibility, so a setter called before its Build method has nothing to draw on. Party
 * rows are the exception, as they are made anew with each list. The quest card depends on two
 * flags, the player's stored switch and whether a quest is set, which ShowQuestCard brings
 * together. Presses on the target frame and the war marks go back to the HUD.
 */
#include "view/hud/InfoFrames.h"

#include "base/RichText.h"
#include "base/Text.h"
#include "base/Utf8.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/TextLayout.h"
#include "platform/Preferences.h"
#include "view/hud/GameHud.h"

#include <fmt/format.h>

namespace qel {
namespace {

const Color NpcTint = UiKit::Hex("9DC4E8");
const Color FoeTint = UiKit::Hex("E8A39D");
const Color BonusFill = UiKit::Hex("5FB85A");
const Color BonusCharging = UiKit::Hex("E3B93C");

// Does nothing when the widget was not built or is gone, so callers need no check of their own.
void SetShown(const Handle<RectTransform>& rect, bool on)
{
    if (RectTransform* r = rect.Get())
        r->Object().SetActive(on);
}

} // namespace

InfoFrames::InfoFrames(GameHud& hud) : _hud(hud) {}

// Makes only the container and its chevron; SetParty adds the member rows under it.
void InfoFrames::BuildParty(RectTransform& root)
{
    RectTransform& party = UiKit::Place(UiKit::Rect("Party", root), GameHud::TL, 10, 152, 100, 110);
    RectTransform& leader = UiKit::Place(UiKit::Rect("Leader", party), GameHud::TL, 9, 0, 12, 7);
    UiKit::Icon(leader, "Chevron", UiIcon::ChevronDown, UiKit::Gold, 10);
    _party = party;
}

// A frame counts once it is built, even while hidden, so a caller that cares about visibility has
// to check it on the result.
std::vector<const RectTransform*> InfoFrames::TopCentreFrames() const
{
    std::vector<const RectTransform*> frames;
    for (const Handle<RectTransform>& frame : {_event, _qItem, _target})
        if (const RectTransform* built = frame.Get())
            frames.push_back(built);
    return frames;
}

void InfoFrames::BuildBanners(RectTransform& root)
{
    RectTransform& event = UiKit::Panel(root, "Event", 13);
    UiKit::Place(event, GameHud::TC, 377, 6, 205, 26);
    RectTransform& clockBox = UiKit::Place(UiKit::Rect("ClockBox", event), GameHud::TL, 14, 7, 14, 14);
    UiKit::Icon(clockBox, "Clock", UiIcon::Clock, UiKit::Gold, 13);
    TextLabel& text = UiKit::Label(event, "Text", "", 11, UiKit::Gold, TextAnchor::MiddleLeft, true);
    UiKit::Place(text.Layout(), GameHud::TL, 34, 0, 170, 28);
    _event = event;
    _eventText = text;

    RectTransform& qItem = UiKit::Panel(root, "QItem", 13, Color{0.12f, 0.08f, 0.04f, 0.82f}, UiKit::GoldLine);
    UiKit::Place(qItem, GameHud::TC, 250, 6, 120, 26);
    RectTransform& bolt = UiKit::Place(UiKit::Rect("Bolt", qItem), GameHud::TL, 8, 6, 14, 14);
    UiKit::Icon(bolt, "Bolt", UiIcon::Flame, UiKit::Yellow, 12);
    TextLabel& qText = UiKit::Label(qItem, "Text", "", 9.5f, UiKit::Yellow, TextAnchor::MiddleLeft, true);
    UiKit::Place(qText.Layout(), GameHud::TL, 26, 0, 90, 26);
    qItem.Object().SetActive(false);
    _qItem = qItem;
    _qItemText = qText;
}

void InfoFrames::BuildTarget(RectTransform& root)
{
    RectTransform& target = UiKit::Panel(root, "Target", 8);
    UiKit::Place(target, GameHud::TC, 369, 36, 221, 40);
    RectTransform& iconBox = UiKit::Panel(target, "IconBox", 5, UiKit::Hex("3A1714"), Color{0.85f, 0.3f, 0.25f, 0.6f});
    UiKit::Place(iconBox, GameHud::TL, 13, 8, 28, 28);
    _targetIcon = UiKit::Icon(iconBox, "Icon", UiIcon::Person, FoeTint, 18);
    TextLabel& name = UiKit::Label(target, "Name", "", 11, UiKit::TextMain, TextAnchor::MiddleLeft, true);
    UiKit::Place(name.Layout(), GameHud::TL, 51, 7, 140, 14);
    _targetName = name;
    _targetHp = UiKit::MakeBar(target, "HP", {.Fill = UiKit::Hp, .Back = UiKit::HpBack, .Radius = 2});
    UiKit::Place(*_targetHp.Root, GameHud::TL, 51, 26, 140, 5);
    // The HUD is captured by reference here and in the clear button, so it must outlive this
    // frame.
    UiKit::Clickable(target, [&hud = _hud] { hud.TargetPressed(); }).SetTargetGraphic(nullptr);
    Button& clear = UiKit::CloseButton(target, "Clear", 20);
    UiKit::PlaceCenter(clear.Object().GetOrAdd<RectTransform>(), GameHud::TL, 204, 20, 20, 20);
    // Later siblings lie on top, so the clear button gets its presses ahead of the frame's own
    // click area.
    clear.Object().SetAsLastSibling();
    clear.Clicked.Connect([&hud = _hud] { hud.TargetCleared(); });
    _target = target;
}

void InfoFrames::BuildBonusTime(RectTransform& root)
{
    RectTransform& bonus = UiKit::Panel(root, "BonusTime", 4, Color{0.05f, 0.05f, 0.05f, 0.78f}, UiKit::GoldLineFaint);
    UiKit::Place(bonus, GameHud::TL, 218, 20, 140, 13);
    // The bar is 138 x 11 inside a 140 x 13 panel, which leaves the border line visible for one
    // unit all round.
    _bonusBar = UiKit::MakeBar(bonus, "Bar", {.Fill = BonusFill, .Back = {0.06f, 0.06f, 0.06f, 0.95f}, .Radius = 2});
    UiKit::Place(*_bonusBar.Root, GameHud::TL, 1, 1, 138, 11);
    TextLabel& text = GameHud::Shadowed(
        UiKit::Label(bonus, "Text", "Bonus Time Gauge", 6.5f, Color::White, TextAnchor::MiddleCenter, true));
    UiKit::Fill(text.Layout());
    bonus.Object().SetActive(false);
    _bonus = bonus;
    _bonusText = text;
    // Kept apart from the bar so that SetBonusTime can recolour the fill as well as resize it.
    _bonusFill = *_bonusBar.Fill;
}

void InfoFrames::BuildQuestCard(RectTransform& root)
{
    RectTransform& quest = UiKit::Panel(root, "Quest", 8);
    // Below the buttons docked left of the minimap. At y 24 the card would lie over the target frame
    // (369..590 x 36..76) and the party button, so it sits at y 104 and no lower; further right the enlarged minimap
    // (777..949 x 19..134) would cover its close button. The enlarged minimap takes the stance and PK buttons down
    // with it (to 111.5), over the card's top edge; a gate prompt covers its left end while it is up.
    UiKit::Place(quest, GameHud::TR, 574, 104, 176, 44);
    RectTransform& arrow = UiKit::Place(UiKit::Rect("Arrow", quest), GameHud::TL, 8, 7, 11, 11);
    UiKit::Icon(arrow, "Icon", UiIcon::ArrowUpRight, UiKit::Gold, 10);
    TextLabel& title = UiKit::Label(quest, "Title", "", 9, UiKit::Gold, TextAnchor::MiddleLeft, true);
    title.SetWrap(true);
    title.SetTruncate(true);
    UiKit::Place(title.Layout(), GameHud::TL, 22, 6, 114, 14);
    TextLabel& desc = UiKit::Label(quest, "Desc", "", 8, UiKit::Hex("DDD6C6"), TextAnchor::MiddleLeft);
    desc.SetWrap(true);
    desc.SetTruncate(true);
    UiKit::Place(desc.Layout(), GameHud::TL, 10, 24, 156, 14);
    RectTransform& badge = UiKit::PlaceCenter(UiKit::Rect("Badge", quest), GameHud::TL, 145, 13, 13, 13);
    UiKit::Fill(UiKit::Image(badge, "Dot", UiKit::Circle(), UiKit::Hex("B23A33")).Layout());
    TextLabel& number = UiKit::Label(badge, "N", "", 7, Color::White, TextAnchor::MiddleCenter, true);
    UiKit::Fill(number.Layout());
    RectTransform& close = UiKit::PlaceCenter(UiKit::Rect("Close", quest), GameHud::TL, 164, 13, 16, 16);
    ImageWidget& bg = UiKit::Image(close, "Bg", UiKit::Circle(), {0.22f, 0.22f, 0.24f, 0.9f}, true);
    UiKit::Fill(bg.Layout());
    UiKit::Fill(UiKit::Label(close, "X", "×", 10, UiKit::Hex("D8D4CC"), TextAnchor::MiddleCenter, true).Layout());
    // Closing the card turns the stored switch off, so later quests stay hidden too until the
    // tracker is switched on again. Unlike ToggleQuestTracker it writes nothing to the chat.
    UiKit::Clickable(close, [this] { SetQuestTrackerShown(false); }).SetTargetGraphic(&bg);
    _quest = quest;
    _questTitle = title;
    _questDesc = desc;
    _badge = badge;
    _badgeText = number;
    // Only a stored 1 means on; a missing key reads as 0, so the tracker starts off.
    _trackerOn = Preferences::Shared().GetInt(TrackerKey, 0) == 1;
}

void InfoFrames::BuildWarMarks(RectTransform& root)
{
    RectTransform& war = UiKit::Panel(root, "WarMark", 12);
    UiKit::Place(war, GameHud::BC, 150, 414, 144, 20);
    UiKit::Place(UiKit::Label(war, "Label", "War-mark:", 7.5f, UiKit::TextDim, TextAnchor::MiddleLeft).Layout(),
                 GameHud::TL, 12, 0, 50, 20);
    // The position in this array is the mark's number, the one SelectWarMark receives and passes
    // on.
    const Color fills[] = {UiKit::Hex("2A2A2A"), UiKit::Yellow, UiKit::Red, UiKit::Blue};
    for (int i = 0; i < 4; ++i) {
        // The centres lie at x 68, 88, 108 and 128, so the last mark ends at 135, inside the
        // panel's 144.
        RectTransform& mark =
            UiKit::PlaceCenter(UiKit::Rect(fmt::format("Mark{}", i), war), GameHud::TL, 68 + 20.f * i, 10, 14, 14);
        ImageWidget& fill = UiKit::Image(mark, "Fill", UiKit::Circle(), fills[i], true);
        UiKit::Fill(fill.Layout(), 1.5f);
        // Mark 0 starts with a dim ring and the others with a clear one; the first selection
        // replaces these with a bright ring on the chosen mark.
        ImageWidget& ring = UiKit::Image(mark, "Ring", UiKit::Ring(1.2f), i == 0 ? UiKit::TextDim : Color::Clear);
        UiKit::Fill(ring.Layout());
        // The number is captured by value, so each circle keeps its own after the loop has moved
        // on.
        UiKit::Clickable(fill.Layout(), [this, i] { SelectWarMark(i); });
        _warRings[i] = ring;
    }
    war.Object().SetActive(false);
    _warMark = war;
}

// Destroys the old rows and builds new ones from the list. The old handles are dropped even when
// the container is missing, so the row list never refers to rows of an earlier party.
void InfoFrames::SetParty(std::span<const Member> members)
{
    for (const Handle<RectTransform>& row : _partyRows) {
        if (RectTransform* r = row.Get())
            r->Object().Destroy();
    }
    _partyRows.clear();
    RectTransform* party = _party.Get();
    if (!party)
        return;
    for (size_t i = 0; i < members.size(); ++i) {
        RectTransform& row =
            UiKit::Panel(*party, fmt::format("Member{}", i), 6, Color{0.07f, 0.06f, 0.04f, 0.7f}, UiKit::GoldLineFaint);
        // Rows are 28 tall and 32 apart: the first starts at y 6, just under the chevron, the
        // second at 38.
        UiKit::Place(row, GameHud::TL, 0, 32.f * i + 6, 99, 28);
        RectTransform& avatar = UiKit::PlaceCenter(UiKit::Rect("Avatar", row), GameHud::TL, 14, 14.5f, 21, 21);
        UiKit::Fill(UiKit::Image(avatar, "Disc", UiKit::Circle(), UiKit::Hex("2A2110")).Layout());
        UiKit::Fill(UiKit::Image(avatar, "Ring", UiKit::Ring(1.4f), UiKit::GoldLine).Layout());
        // The label reads rich text, so the name is escaped to show its markup characters as
        // typed.
        TextLabel& name =
            UiKit::Label(row, "Name", RichText::Escape(members[i].Name), 9, UiKit::TextMain, TextAnchor::MiddleLeft);
        UiKit::Place(name.Layout(), GameHud::TL, 32, 4, 64, 11);
        UiKit::Bar hp = UiKit::MakeBar(row, "HP", {.Fill = UiKit::Hp, .Back = UiKit::HpBack, .Radius = 2});
        UiKit::Place(*hp.Root, GameHud::TL, 32, 19, 58, 3);
        hp.Set(members[i].Hp);
        _partyRows.emplace_back(row);
    }
    // This also overrides an earlier SetPartyVisible: a list with members shows the frame again,
    // so a caller that wants it hidden must say so after filling it.
    party->Object().SetActive(!members.empty());
}

void InfoFrames::SetPartyVisible(bool visible)
{
    SetShown(_party, visible);
}

void InfoFrames::SetEvent(std::string_view text)
{
    if (!_event)
        return;
    // An empty text hides the banner and leaves the old words in the label, unseen until the next
    // text replaces them.
    SetShown(_event, !text.empty());
    if (!text.empty())
        _eventText->SetText(std::string(text));
}

void InfoFrames::SetQItem(std::string_view text)
{
    if (!_qItem)
        return;
    SetShown(_qItem, !text.empty());
    if (!text.empty())
        _qItemText->SetText(std::string(text));
}

void InfoFrames::SetTarget(std::string_view name, int level, float hp, bool npc)
{
    if (!_target)
        return;
    // An empty name hides the frame and the other arguments are then ignored.
    SetShown(_target, !name.empty());
    if (name.empty())
        return;
    const std::string shown = RichText::Escape(name);
    // Only the name is escaped, since the tags around the level must work: "Wolf" at level 12
    // reads "Wolf Lv.12" with the level smaller and grey, and at level 0 just "Wolf".
    _targetName->SetText(level > 0 ? fmt::format("{} <color=#9C9484><size=9>Lv.{}</size></color>", shown, level)
                                   : shown);
    _targetHp.Set(hp);
    if (ImageWidget* icon = _targetIcon.Get())
        icon->SetColor(npc ? NpcTint : FoeTint);
}

void InfoFrames::SetBonusTime(bool visible, bool charging, float fraction)
{
    RectTransform* bonus = _bonus.Get();
    if (!bonus)
        return;
    // Touches the active state only when it differs, so repeated calls with the same value leave
    // the object alone.
    if (bonus->Object().IsActiveSelf() != visible)
        bonus->Object().SetActive(visible);
    if (!visible)
        return;
    // Values outside 0..1 are cut to the range, so the fill cannot run past the bar.
    _bonusBar.Set(Clamp01(fraction));
    if (ImageWidget* fill = _bonusFill.Get())
        fill->SetColor(charging ? BonusCharging : BonusFill);
    if (TextLabel* text = _bonusText.Get())
        text->SetText(charging ? "Bonus Time Gauge" : "Bonus Time!");
}

void InfoFrames::SetQuest(std::string_view title, std::string_view description, int badge)
{
    _questHasData = !title.empty();
    // Visibility is settled before the early return, so an empty title hides the card. With the
    // tracker off the texts below are still set, and switching it on later shows the current quest
    // at once.
    ShowQuestCard();
    if (!_questHasData || !_quest)
        return;
    SetShown(_badge, badge > 0);
    if (badge > 0)
        _badgeText->SetText(std::to_string(badge));
    // The title starts at x 22. With a badge it ends at 136, short of the badge's left edge at
    // 138.5; without one it may run to 150, short of the close button at 156.
    const float width = badge > 0 ? 114 : 128;
    TextLabel& label = *_questTitle;
    UiKit::Place(label.Layout(), GameHud::TL, 22, 6, width, 14);
    // The text is cut after the label has its final width, with 2 units to spare.
    label.SetText(TruncateWithEllipsis(&label, RichText::Escape(title), width - 2));
    _questDesc->SetText(TruncateWithEllipsis(_questDesc.Get(), RichText::Escape(description), 154));
}

void InfoFrames::ShowQuestCard()
{
    SetShown(_quest, _trackerOn && _questHasData);
}

void InfoFrames::SetQuestTrackerShown(bool on)
{
    _trackerOn = on;
    // The switch is written on every call, even when it has not changed.
    Preferences::Shared().SetInt(TrackerKey, on ? 1 : 0);
    ShowQuestCard();
}

void InfoFrames::ToggleQuestTracker()
{
    SetQuestTrackerShown(!_trackerOn);
    // The flag has already been flipped here, so the message describes the new state. Being on
    // without a quest gets its own wording, because no card appears then.
    _hud.AddSystem(!_trackerOn     ? "Quest tracker hidden."
                   : _questHasData ? "Quest tracker shown."
                                   : "Quest tracker on. It appears once you have an active quest.");
}

// Brightens the chosen ring and clears the other ones before telling the HUD. A number outside
// 0..3 clears every ring and is still passed on.
void InfoFrames::SelectWarMark(int mark)
{
    for (int i = 0; i < 4; ++i) {
        if (ImageWidget* ring = _warRings[i].Get())
            ring->SetColor(i == mark ? UiKit::TextMain : Color::Clear);
    }
    _hud.WarMarkChanged(mark);
}

// Finds the longest prefix that fits together with its dots by binary search over the character
// count. Each step measures the prefix with the dots already added, so the result needs no further
// shortening.
std::string InfoFrames::TruncateWithEllipsis(const TextLabel* label, std::string_view value, float maxWidth)
{
    if (value.empty() || !label || maxWidth <= 0)
        return std::string(value);
    const TextSettings& settings = label->Settings();
    const auto width = [&](std::string_view text) {
        // Measured in a box 10000 wide, so that wrapping at the label's real width does not hide
        // how long the line is.
        return TextLayout::Make(text, settings, {10000, 100}, 1).PreferredWidth;
    };
    if (width(value) <= maxWidth)
        return std::string(value);
    // Spaces before the cut are dropped, so "Find the " gives "Find the..." without a gap.
    const auto candidate = [&](size_t length) { return std::string(TrimEnd(Utf8::Left(value, length))) + "..."; };
    size_t low = 0, high = Utf8::Length(value);
    while (low < high) {
        // Rounds up so that low = mid always makes progress; with low 3 and high 4, rounding down
        // would give 3 for ever. If 6 of 10 characters fit, the lengths tried are 5, 8, 6 and 7,
        // and low ends at 6.
        const size_t mid = (low + high + 1) / 2;
        if (width(candidate(mid)) <= maxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    // Length 0 is never measured, so the bare dots come back even where they are wider than the
    // limit.
    return low == 0 ? std::string("...") : candidate(low);
}

} // namespace qel
