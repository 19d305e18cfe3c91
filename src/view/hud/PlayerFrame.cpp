/*
 * Builds the player's frame, status strip, clock and small side panels, and later fills them from
 * setters. The builders store handles to what changes, and the setters look each widget up through
 * its handle and skip it if it's gone. Several setters also write to the nameplate over the
 * player's head, which they reach through the HUD's OwnPlate. Values that later refreshes need,
 * such as the class, the party state and the strip's texts, are kept as members, so one change can
 * redraw everything that depends on it.
 */
#include "view/hud/PlayerFrame.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/GameHud.h"
#include "view/kit/PcMenuIcons.h"

#include <ctime>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr Color BarBack{0.06f, 0.06f, 0.06f, 0.95f};
const Color SubColor = UiKit::Hex("C9C0AE");
const Color FallbackTint = UiKit::Hex("E6E6E6");

/// Whether a colour is white to within rounding: the portrait is retried until it is.
bool IsWhite(Color c)
{
    // The squared distance over all four channels; the limit allows a total error of about
    // 0.00001. FallbackTint, about 0.9 in each colour channel, is far outside it.
    const float d = (c.R - 1) * (c.R - 1) + (c.G - 1) * (c.G - 1) + (c.B - 1) * (c.B - 1) + (c.A - 1) * (c.A - 1);
    return d < 1e-10f;
}

// tm_mon counts from 0, hence the + 1: the 5th of March at 9:07 gives "03/05 09:07".
std::string LocalStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:02}/{:02} {:02}:{:02}", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

} // namespace

RectTransform& PlayerFrame::BuildFrame(RectTransform& root)
{
    RectTransform& frame = UiKit::Place(UiKit::Rect("PlayerFrame", root), GameHud::TL, 6, 4, 208, 118);
    UiKit::Place(UiKit::Image(frame, "Frame", UiKit::Rounded(3), {0.05f, 0.05f, 0.055f, 0.72f}).Layout(), GameHud::TL,
                 58, 11, 146, 59);
    UiKit::Place(UiKit::Image(frame, "FrameLine", UiKit::RoundedStroke(3, 1.2f), {0.72f, 0.72f, 0.74f, 0.7f}).Layout(),
                 GameHud::TL, 58, 11, 146, 59);

    RectTransform& portrait = UiKit::PlaceCenter(UiKit::Rect("Portrait", frame), GameHud::TL, 27, 40.5f, 54, 54);
    ImageWidget& disc =
        UiKit::Image(portrait, "Disc", UiKit::RadialDisc("portrait", UiKit::Hex("3A3A3C"), UiKit::Hex("141415")),
                     Color::White, true);
    UiKit::Fill(disc.Layout());
    UiKit::Fill(UiKit::Image(portrait, "Ring", UiKit::Ring(1.6f), UiKit::Hex("BDBDBD")).Layout());
    _portrait = UiKit::Icon(portrait, "Class", UiIcon::Sword, Color::White, 34);
    // The handler refers to the HUD and not to this frame, so the HUD must outlive the button.
    UiKit::Clickable(portrait, [&hud = _hud] { hud.PortraitPressed(); }).SetTargetGraphic(&disc);

    RectTransform& level = UiKit::Place(UiKit::Rect("Level", frame), GameHud::TL, 58, 72, 73, 14);
    UiKit::Fill(UiKit::Image(level, "Fill", UiKit::Gradient("lvplate", UiKit::Hex("5A5A5A"), UiKit::Hex("141414"), 3),
                             Color::White)
                    .Layout());
    UiKit::Fill(UiKit::Image(level, "Line", UiKit::RoundedStroke(3, 1.2f), UiKit::Hex("CFCFCF")).Layout());
    TextLabel& levelText =
        UiKit::Label(level, "Text", "Lv. 1", 8.5f, Color::White, TextAnchor::MiddleCenter, true, UiKit::Serif());
    UiKit::Fill(levelText.Layout());
    _level = levelText;

    TextLabel& name =
        GameHud::Shadowed(UiKit::Label(frame, "Name", "", 8, UiKit::TextMain, TextAnchor::MiddleCenter, true));
    UiKit::Place(name.Layout(), GameHud::TL, 0, 69, 54, 12);
    _name = name;
    TextLabel& sub = GameHud::Shadowed(UiKit::Label(frame, "Sub", "", 8, SubColor, TextAnchor::MiddleLeft));
    UiKit::Place(sub.Layout(), GameHud::TL, 58, 74, 88, 10);
    sub.Object().SetActive(false);
    _sub = sub;

    RectTransform& plate = UiKit::Place(UiKit::Rect("PremiumPlate", frame), GameHud::TL, 60, 88, 118, 14);
    UiKit::Fill(UiKit::Image(plate, "Fill", UiKit::Gradient("premplate", UiKit::Hex("2A1A08"), UiKit::Hex("0C0804"), 2),
                             Color::White)
                    .Layout());
    UiKit::Fill(UiKit::Image(plate, "Line", UiKit::RoundedStroke(2, 1.2f), UiKit::Hex("D4A84B")).Layout());
    TextLabel& premium = GameHud::Shadowed(
        UiKit::Label(plate, "Premium", "PREMIUM SERVICE", 7, Color::White, TextAnchor::MiddleCenter, true));
    UiKit::Fill(premium.Layout());
    _premium = premium;
    plate.Object().SetActive(false);

    // The rows are 14 units apart and 12 high, which leaves a gap of 2 between them.
    _hp = HudRow(frame, "HP", 13, UiKit::Hex("D63A3A"));
    _sp = HudRow(frame, "SP", 27, UiKit::Hex("58D842"));
    _mp = HudRow(frame, "MP", 41, UiKit::Hex("3D63E0"));
    _exp = HudRow(frame, "EXP", 55, UiKit::Hex("F0A63A"));
    _sp.Set(0, "");
    _exp.Set(0, "0%");

    RectTransform& autoRow = UiKit::Place(UiKit::Rect("AutoPotion", frame), GameHud::TL, 60, 104, 110, 10);
    UiKit::PlaceCenter(UiKit::Image(autoRow, "Dot", UiKit::Circle(), UiKit::Green).Layout(), GameHud::TL, 3, 5, 5, 5);
    TextLabel& autoText = GameHud::Shadowed(UiKit::Label(autoRow, "Text", "", 7, SubColor, TextAnchor::MiddleLeft));
    UiKit::Place(autoText.Layout(), GameHud::TL, 9, 0, 80, 10);
    _autoRow = autoRow;
    _autoText = autoText;
    return frame;
}

// Puts a small caption plate and its bar side by side at height y. The plate ends at 60 + 24 = 84
// and the bar runs from 86 to 202, inside the frame's width of 208.
UiKit::Bar PlayerFrame::HudRow(RectTransform& frame, std::string_view label, float y, Color fill)
{
    RectTransform& plate = UiKit::Place(UiKit::Rect(fmt::format("Plate{}", label), frame), GameHud::TL, 60, y, 24, 12);
    UiKit::ButtonFace(plate, false, false);
    UiKit::Fill(
        UiKit::Label(plate, "T", std::string(label), 5.5f, Color::White, TextAnchor::MiddleCenter, true).Layout());

    UiKit::Bar bar =
        UiKit::MakeBar(frame, std::string(label), {.Fill = fill, .Back = BarBack, .LabelSize = 7.5f, .Radius = 1});
    UiKit::Place(*bar.Root, GameHud::TL, 86, y, 116, 12);
    bar.Label->SetAlignment(TextAnchor::MiddleRight);
    bar.Label->SetBold(true);
    // Keeps the right-aligned number 3 units off the bar's edge.
    bar.Label->Layout().SetOffsetMax({-3, 0});
    return bar;
}

void PlayerFrame::BuildStatusStrip(RectTransform& root)
{
    RectTransform& strip =
        UiKit::Panel(root, "StatusStrip", 4, Color{0.08f, 0.07f, 0.04f, 0.72f}, UiKit::GoldLineFaint);
    UiKit::Place(strip, GameHud::TC, 377, 34, 205, 18);
    TextLabel& text =
        GameHud::Shadowed(UiKit::Label(strip, "Text", "", 7.5f, UiKit::TextMain, TextAnchor::MiddleCenter, true));
    text.Layout().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    text.Layout().SetSizeDelta({});
    // Hidden until RefreshStatusStrip finds a gather text to show.
    strip.Object().SetActive(false);
    _strip = strip;
    _stripText = text;
}

void PlayerFrame::BuildFuel(RectTransform& root)
{
    TextLabel& fuel =
        GameHud::Shadowed(UiKit::Label(root, "Fuel", "", 7.5f, UiKit::Hex("8EC8F0"), TextAnchor::MiddleCenter, true));
    UiKit::PlaceCenter(fuel.Layout(), GameHud::BR, 746, 278, 70, 16);
    fuel.Object().SetActive(false);
    _fuel = fuel;
}

void PlayerFrame::BuildClock(RectTransform& root)
{
    TextLabel& clock =
        GameHud::Shadowed(UiKit::Label(root, "Clock", "", 7.5f, UiKit::TextMain, TextAnchor::MiddleRight, true));
    // The box ends at 690 + 259 = 949, and the text is right-aligned, so a longer prefix grows to
    // the left while the time and server label stay at the edge.
    UiKit::Place(clock.Layout(), GameHud::TR, 690, 4, 259, 12);
    _clock = clock;
}

void PlayerFrame::BuildVumPoints(RectTransform& root)
{
    RectTransform& panel = UiKit::Panel(root, "VumPoints", 4, Color{0.08f, 0.07f, 0.04f, 0.82f}, UiKit::GoldLineFaint);
    UiKit::Place(panel, GameHud::TR, 871, 156, 78, 22);
    UiKit::Bar bar =
        UiKit::MakeBar(panel, "Bar", {.Fill = UiKit::Gold, .Back = {0.18f, 0.14f, 0.06f, 0.95f}, .Radius = 2});
    UiKit::Place(*bar.Root, GameHud::TL, 3, 11, 72, 8);
    bar.Set(0);
    UiKit::Fill(GameHud::Shadowed(
                    UiKit::Label(panel, "Label", "VumPoints: --", 6.5f, UiKit::Gold, TextAnchor::MiddleCenter, true))
                    .Layout());
    _vumPoints = panel;
}

// The order matters: the class index is stored before the portrait is drawn from it, and the
// name's text and the school index are set before the badge, whose place depends on the name's
// width.
void PlayerFrame::SetPlayer(std::string_view name, int classIndex, std::string_view school, int level)
{
    // Names are chosen by players: they must not restyle the label.
    const std::string shown = RichText::Escape(name);
    if (TextLabel* label = _name.Get())
        label->SetText(shown);
    if (TextLabel* label = _hud.OwnPlate.Name.Get())
        label->SetText(shown);
    if (TextLabel* sub = _sub.Get()) {
        // A class index outside ClassNames adds no class name; the test comes before the array is
        // read.
        std::string text = classIndex >= 0 && classIndex < std::ssize(GameHud::ClassNames)
                               ? std::string(GameHud::ClassNames[classIndex])
                               : std::string();
        if (!school.empty())
            text += " · " + RichText::Escape(school);
        sub->SetText(std::move(text));
    }
    SetLevel(level);
    _classIndex = classIndex;
    ApplyPortraitClassIcon();
    _schoolIndex = ParseSchoolIndex(school);
    UpdateOwnSchoolBadge();
}

void PlayerFrame::SetLevel(int level)
{
    // Levels below 1 are shown as 1. Only the number is wrapped in the gold colour tag.
    if (TextLabel* label = _level.Get())
        label->SetText(fmt::format("Lv. <color=#EBC84A>{}</color>", std::max(level, 1)));
}

void PlayerFrame::SetGauge(const UiKit::Bar& bar, int64_t current, int64_t maximum)
{
    // Both values become floats before the division, as whole numbers would give 0 for anything
    // below the maximum: 250 of 1000 gives 0.25. A maximum of 0 or less gives an empty bar, while
    // the current value is still written on it.
    const float fraction = maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.f;
    bar.Set(fraction, FormatGrouped(current));
}

// The bar over the head has no number. Its fill is sized by moving its right anchor, so 250 of
// 1000 puts the anchor at 0.25; the clamp keeps the fill inside the bar when the current value
// exceeds the maximum.
void PlayerFrame::SetHp(int64_t current, int64_t maximum)
{
    SetGauge(_hp, current, maximum);
    if (ImageWidget* fill = _hud.OwnPlate.HpFill.Get())
        fill->Layout().SetAnchorMax(
            {Clamp01(maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.f), 1});
}

void PlayerFrame::SetMp(int64_t current, int64_t maximum)
{
    SetGauge(_mp, current, maximum);
}

void PlayerFrame::SetSp(int64_t current, int64_t maximum)
{
    SetGauge(_sp, current, maximum);
}

// Takes a fraction and not a percentage: 0.5 is written as 50 percent. Here the clamp applies to
// the text alone; the bar is handed the fraction as it came.
void PlayerFrame::SetExp(float fraction)
{
    _exp.Set(fraction, FormatShort(Clamp01(fraction) * 100, 2) + "%");
}

void PlayerFrame::SetAutoPotion(std::string_view text)
{
    RectTransform* row = _autoRow.Get();
    if (!row)
        return;
    // An empty text hides the whole row, dot included, and leaves the label's old text in place.
    row->Object().SetActive(!text.empty());
    if (TextLabel* label = _autoText.Get(); label && !text.empty())
        label->SetText(std::string(text));
}

// Recolours just the bar over the head; the HP row in the frame keeps its colour.
void PlayerFrame::SetDuelBars(bool dueling)
{
    if (ImageWidget* fill = _hud.OwnPlate.HpFill.Get())
        fill->SetColor(dueling ? UiKit::Hp : GameHud::HeadHp);
    if (ImageWidget* back = _hud.OwnPlate.HpBack.Get())
        back->SetColor(dueling ? UiKit::HpBack : GameHud::HeadHpBack);
}

// The party colour takes precedence over the PK colour. Leaving the party brings back the PK
// colour last stored, or the normal text colour if there is none.
void PlayerFrame::SetOwnParty(bool inParty)
{
    _inParty = inParty;
    if (TextLabel* name = _hud.OwnPlate.Name.Get()) {
        if (inParty)
            name->SetColor(GameHud::PartyName);
        else
            RefreshOwnNameColor();
    }
}

void PlayerFrame::SetOwnPkNameColor(Color color)
{
    // Stored even while in a party, so that SetOwnParty can apply it on leaving.
    _pkNameColor = color;
    if (!_inParty)
        RefreshOwnNameColor();
}

// A PK colour with an alpha of 0.01 or less stands for none, and the name takes the normal text
// colour. The party state isn't looked at here, so callers must check it first.
void PlayerFrame::RefreshOwnNameColor()
{
    if (TextLabel* name = _hud.OwnPlate.Name.Get())
        name->SetColor(_pkNameColor.A > 0.01f ? _pkNameColor : UiKit::TextMain);
}

// Hides both premium marks whatever the argument is. In the frame, the label's parent is the plate
// that also holds the fill and the outline, so hiding the parent takes all three away; the label
// alone is hidden if it has no parent.
void PlayerFrame::SetPremium(bool)
{
    if (TextLabel* premium = _premium.Get()) {
        RectTransform* plate = premium->Layout().ParentRect();
        (plate ? plate->Object() : premium->Object()).SetActive(false);
    }
    if (TextLabel* plate = _hud.OwnPlate.Premium.Get())
        plate->Object().SetActive(false);
}

// Hides the panel whatever the arguments are. BuildVumPoints leaves it visible, so it shows until
// the first call.
void PlayerFrame::SetVumPointsPool(uint32_t, uint32_t, bool)
{
    if (RectTransform* panel = _vumPoints.Get())
        panel->Object().SetActive(false);
}

void PlayerFrame::SetVehicleFuel(bool, bool)
{
    if (TextLabel* fuel = _fuel.Get())
        fuel->Object().SetActive(false);
}

// Period, weather and gather text are each kept, because a change in one rebuilds the clock and
// the strip from all three.
void PlayerFrame::SetPeriod(std::string_view text)
{
    _period = text;
    RefreshStatusStrip();
}

void PlayerFrame::SetWeather(std::string_view text)
{
    _weather = text;
    RefreshStatusStrip();
}

void PlayerFrame::SetGather(std::string_view text)
{
    _gather = text;
    RefreshStatusStrip();
}

void PlayerFrame::SetPoints()
{
    // Before the strip has been built nothing is refreshed, the clock included.
    if (_stripText)
        RefreshStatusStrip();
}

void PlayerFrame::RefreshStatusStrip()
{
    // Comes before the check of the strip, so the clock is updated even where the strip is
    // missing.
    RefreshClock();
    RectTransform* strip = _strip.Get();
    TextLabel* label = _stripText.Get();
    if (!strip || !label)
        return;
    // Only the gather text opens the strip; period and weather appear in front of the clock
    // instead.
    strip->Object().SetActive(!_gather.empty());
    label->SetText(_gather);
}

// Writes period, weather, local time and server label as one line. The time is read during the
// call, so the clock moves on only as often as this runs.
void PlayerFrame::RefreshClock()
{
    TextLabel* clock = _clock.Get();
    if (!clock)
        return;
    std::string prefix = _period;
    // The dot stands only between two texts: "Day" and "Rain" give "Day · Rain", and "Rain" alone
    // stays "Rain".
    if (!_weather.empty())
        prefix += prefix.empty() ? _weather : " · " + _weather;
    if (!prefix.empty())
        prefix = "<size=6><color=#A89F8A>" + prefix + "</color></size>  ";
    clock->SetText(fmt::format("{}{}  {}", prefix, LocalStamp(), RichText::Escape(_hud.ServerLabel)));
}

void PlayerFrame::ApplyPortraitClassIcon()
{
    ImageWidget* portrait = _portrait.Get();
    if (!portrait || _classIndex < 0)
        return;
    // The class icon is drawn in plain white and the built-in substitute in a light grey. That
    // colour is also the signal to RetryPortrait that the real icon is still to come. With neither
    // at hand, the portrait keeps its present picture.
    if (SpritePtr sprite = PcMenuIcons::Get(fmt::format("Class{}", _classIndex))) {
        portrait->SetSprite(std::move(sprite));
        portrait->SetColor(Color::White);
    } else if (_classIndex < std::ssize(GameHud::ClassIcons)) {
        portrait->SetSprite(UiIcons::Get(GameHud::ClassIcons[_classIndex]));
        portrait->SetColor(FallbackTint);
    }
}

// Tries again while the portrait carries the substitute's tint. Once the real icon is in, its
// white colour ends the lookups.
void PlayerFrame::RetryPortrait()
{
    if (ImageWidget* portrait = _portrait.Get(); portrait && _classIndex >= 0 && !IsWhite(portrait->GetColor()))
        ApplyPortraitClassIcon();
}

// Shows the school's icon to the left of the name over the head, or hides it when the school is
// unknown or its icon can't be had.
void PlayerFrame::UpdateOwnSchoolBadge()
{
    ImageWidget* badge = _hud.OwnPlate.School.Get();
    TextLabel* name = _hud.OwnPlate.Name.Get();
    if (!badge || !name)
        return;
    SpritePtr sprite =
        _schoolIndex >= 0 && _schoolIndex <= 2 ? PcMenuIcons::Get(fmt::format("School{}", _schoolIndex)) : nullptr;
    badge->Object().SetActive(sprite != nullptr);
    if (!sprite)
        return;
    badge->SetSprite(std::move(sprite));
    // Half the name's width is taken off because the name spreads to both sides of its middle: a
    // width of 60 gives x = 12, and a width of 100 gives x = -8, so a longer name pushes the badge
    // further left.
    badge->Layout().SetAnchoredPosition({42 - name->PreferredWidth() / 2, -12.5f});
}

// Finds the school by a word anywhere in the text, in any case: "mystic school" gives 1. The first
// match in the order of Words wins, and that order must agree with the numbers in the "School0" to
// "School2" icon names. No match gives -1, which hides the badge.
int PlayerFrame::ParseSchoolIndex(std::string_view school)
{
    if (school.empty())
        return -1;
    constexpr std::string_view Words[] = {"Sacred", "Mystic", "Phoenix"};
    for (int i = 0; i < 3; ++i) {
        if (ContainsIgnoreCase(school, Words[i]))
            return i;
    }
    return -1;
}

} // namespace qel
