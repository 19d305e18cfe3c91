/*
 * Runs the dialogue panel and the talk button that floats over an NPC. ShowTalk builds the panel's
 * frame when there is none, swaps in the texts and options, and has LayoutTalk rebuild the part
 * whose size depends on the options. For the button, BuildNpcInteract comes first, SetNpcInteract
 * stores the target, and TickNpcInteract places and shows it each frame. Hiding the dialogue only
 * deactivates it, so its frame is reused by the next talk.
 */
#include "view/hud/TalkPanel.h"

#include "engine/render/Camera.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {
namespace {

constexpr float OptionsTop = 126;
constexpr float RowStep = 28;

// Called every frame for the talk button, so it touches the object only when the state really
// changes.
void SetShown(RectTransform& rt, bool on)
{
    if (rt.Object().IsActiveSelf() != on)
        rt.Object().SetActive(on);
}

} // namespace

void TalkPanel::ShowTalk(std::string_view speaker, std::string_view text, std::vector<Option> options)
{
    RectTransform& hudRoot = *_hud.Object().Get<RectTransform>();
    if (!_panel) {
        RectTransform& panel = UiKit::Fill(UiKit::Rect("Talk", hudRoot));
        ImageWidget& shade = UiKit::Image(panel, "Shade", nullptr, Color::Black.WithAlpha(0.25f), true);
        UiKit::Fill(shade.Layout());
        // A tap outside the box closes the dialogue.
        UiKit::Clickable(shade.Layout(), [this] { HideTalk(); }).SetTargetGraphic(nullptr);
        RectTransform& box = UiKit::Panel(panel, "Box", 10);
        // The box takes taps of its own with no action, so that a tap between the options does not
        // reach the shade and close the dialogue.
        UiKit::Clickable(box).SetTargetGraphic(nullptr);
        TextLabel& name = UiKit::Label(box, "Name", "", 14, UiKit::Gold, TextAnchor::MiddleLeft, true);
        UiKit::Place(name.Layout(), GameHud::TL, 16, 10, 408, 22);
        TextLabel& body = UiKit::Label(box, "Text", "", 12, UiKit::TextMain, TextAnchor::UpperLeft);
        body.SetWrap(true);
        UiKit::Place(body.Layout(), GameHud::TL, 16, 36, 408, 84);
        _panel = panel;
        _box = box;
        _name = name;
        _text = body;
    }
    _name->SetText(std::string(speaker));
    _text->SetText(std::string(text));
    _options = std::move(options);
    // The layout reads _options, so they must be stored first.
    LayoutTalk();
    _panel->Object().SetActive(true);
    _panel->Object().SetAsLastSibling();
}

void TalkPanel::LayoutTalk()
{
    // _built holds what depends on the number of options: the rows or the scroll view around them,
    // and the close button. The frame and its two texts stay.
    for (const Handle<RectTransform>& old : _built) {
        if (RectTransform* rt = old.Get())
            rt->Object().Destroy();
    }
    _built.clear();
    RectTransform& box = *_box;
    const float listHeight = RowStep * static_cast<float>(_options.size());
    // Up to six options fit without scrolling, at 6 × 28 = 168. Seven need 196, so the list gets a
    // view 180 high. The extra half unit keeps a height of about 180 out of the scrolling case.
    const bool scrolls = listHeight > 180.5f;
    const float visible = scrolls ? 180 : listHeight;
    RectTransform* list = &box;
    if (scrolls) {
        RectTransform& content = GameHud::ScrollList(box, "OptView", "OptList", 16, OptionsTop, 408, 180, listHeight);
        // The content's parent is recorded rather than the content, so the next layout removes the
        // scroll view together with the rows inside it.
        _built.emplace_back(*content.ParentRect());
        list = &content;
    }
    for (size_t i = 0; i < _options.size(); ++i) {
        RectTransform& row = UiKit::Panel(*list, fmt::format("Option{}", i), 6, UiKit::SlotFill, UiKit::GoldLineFaint);
        // Rows in the scroll view are placed from its own corner; rows lying directly in the box
        // need the 16 margin and the offset below the text.
        UiKit::Place(row, GameHud::TL, scrolls ? 0 : 16, (scrolls ? 0 : OptionsTop) + RowStep * i, 408, 24);
        UiKit::Fill(
            UiKit::Label(row, "Text", "▸  " + _options[i].Label, 12, UiKit::TextMain, TextAnchor::MiddleLeft).Layout(),
            10);
        // The row keeps its own copy of the action, so it does not depend on _options, which the
        // next ShowTalk replaces. Running an option does not close the panel; the action has to do
        // that or show the next text.
        UiKit::Clickable(row, [run = _options[i].Run] {
            if (run)
                run();
        });
        // Scrolled rows go with their view, so only rows lying directly in the box are recorded.
        if (!scrolls)
            _built.emplace_back(row);
    }
    AddTalkButton("Close", "CLOSE", 336, OptionsTop + visible + 6, true, [this] { HideTalk(); });
    // The height follows the list. With three options the list is 84 high, the close button runs
    // from 216 to 244 and the box is 258 high, which leaves 14 below the button.
    UiKit::PlaceCenter(box, {0.5f, 0.5f}, UiKit::Reference.x / 2, UiKit::Reference.y / 2, 440, visible + 174);
}

void TalkPanel::AddTalkButton(std::string name, std::string text, float x, float y, bool enabled,
                              std::function<void()> run)
{
    Button& button = UiKit::GoldButton(*_box, std::move(name), std::move(text), 11);
    RectTransform& rt = *button.Object().Get<RectTransform>();
    UiKit::Place(rt, GameHud::TL, x, y, 88, 28);
    button.SetInteractable(enabled);
    button.Clicked.Connect(std::move(run));
    // Recorded so that the next layout removes it and puts it back at the height its list needs.
    _built.emplace_back(rt);
}

void TalkPanel::HideTalk()
{
    if (RectTransform* panel = _panel.Get())
        panel->Object().SetActive(false);
}

bool TalkPanel::TalkOpen() const
{
    const RectTransform* panel = _panel.Get();
    return panel && panel->Object().IsActiveSelf();
}

void TalkPanel::BuildNpcInteract()
{
    RectTransform& button = UiKit::Rect("NpcInteract", _hud.WorldRoot());
    // Anchored to the bottom left with the pivot at the bottom centre, so the position set each
    // frame is the middle of the button's lower edge, measured from the corner of the root.
    // TickNpcInteract relies on this in its bounds and overlap tests.
    button.SetAnchors({0, 0}, {0, 0});
    button.SetPivot({0.5f, 0});
    button.SetSizeDelta({44, 44});
    ImageWidget& disc = UiKit::Image(button, "Disc", UiKit::Circle(), {0.02f, 0.02f, 0.03f, 0.97f}, true);
    UiKit::Fill(disc.Layout());
    UiKit::Fill(UiKit::Image(button, "Ring", UiKit::Ring(1.4f), {0.62f, 0.62f, 0.66f, 0.85f}).Layout());
    UiKit::PlaceCenter(UiKit::Image(button, "Bubble", UiKit::Rounded(5), Color::White).Layout(), GameHud::TL, 22, 19,
                       24, 17);
    ImageWidget& tail = UiKit::Image(button, "Tail", UiKit::Rounded(1), Color::White);
    UiKit::PlaceCenter(tail.Layout(), GameHud::TL, 17, 29, 6, 6);
    // The pivot goes to the centre so that the square turns in place into the bubble's tip; the
    // shift of 3 is half of its side of 6.
    tail.Layout().SetPivot({0.5f, 0.5f});
    tail.Layout().SetAnchoredPosition(tail.Layout().AnchoredPosition() + Vec2(3, -3));
    tail.Layout().SetRotation(45);
    UiKit::PlaceCenter(
        UiKit::Label(button, "Dots", "...", 15, UiKit::Hex("1A1A1C"), TextAnchor::MiddleCenter, true).Layout(),
        GameHud::TL, 22, 15, 24, 17);
    UiKit::Clickable(button, [&hud = _hud] { hud.NpcInteractPressed(); }).SetTargetGraphic(&disc);
    _button = button;
    // Starts with no target, which also hides the new button.
    SetNpcInteract("", nullptr, 0);
}

void TalkPanel::SetNpcInteract(std::string_view npcName, SceneObject* npc, float headHeight)
{
    _target = npcName.empty() ? nullptr : npc;
    _headHeight = headHeight;
    // Losing the target hides the button at once. A new target does not show it here, because its
    // position is only known after the next tick.
    if (RectTransform* button = _button.Get(); button && !_target)
        SetShown(*button, false);
}

void TalkPanel::TickNpcInteract()
{
    RectTransform* button = _button.Get();
    if (!button)
        return;
    SceneObject* target = _target.Get();
    if (!target) {
        SetShown(*button, false);
        return;
    }
    // The point followed is headHeight above the NPC's origin. When the projector gives no
    // position, the button is hidden until a later frame yields one.
    const std::optional<Vec2> at = _hud.Projector().Project(target->Position() + Vec3(0, _headHeight, 0), {0, 26});
    if (!at) {
        SetShown(*button, false);
        return;
    }
    const RectTransform& root = *_hud.Object().Get<RectTransform>();
    const Vec2 size = root.Size();
    // Keeps the 44 wide button 4 units from the sides and at least 8 from the top. The inner max
    // keeps the upper bound from falling below 26 on a very small root, as std::clamp requires
    // ordered bounds.
    Vec2 place{std::clamp(at->x, 26.f, std::max(26.f, size.x - 26)),
               std::clamp(at->y, 26.f, std::max(26.f, size.y - 52))};
    // It lies under the controls, so under the banners or the target frame at the top centre it could be neither
    // seen nor tapped: there it stands just below the lowest of them that it meets.
    const auto corners = root.ScreenCorners();
    const Vec2 pixels = corners[2] - corners[0];
    // Screen corners are in pixels and the button's position is in canvas units, so frames are
    // converted by size over pixels: 960 units across 1920 pixels give 0.5 a pixel. The check
    // avoids a division by zero.
    if (pixels.x > 0 && pixels.y > 0) {
        const Vec2 unit = size / pixels;
        const Vec2 half = button->SizeDelta() / 2.f;
        // Moving below one frame can bring the button onto another that was already tested, so a
        // move starts a further pass.
        for (bool moved = true; moved;) {
            moved = false;
            for (const RectTransform* frame : _hud.Info().TopCentreFrames()) {
                if (!frame->Object().IsActive())
                    continue;
                const auto box = frame->ScreenCorners();
                const Vec2 low = (box[0] - corners[0]) * unit, high = (box[2] - corners[0]) * unit;
                // The button reaches half.x to either side but the full 2 * half.y upwards,
                // because of its bottom pivot. Edges that merely touch do not count as meeting.
                const bool meets = place.x - half.x < high.x && low.x < place.x + half.x && place.y < high.y &&
                                   low.y < place.y + 2 * half.y;
                if (meets) {
                    // Puts the button's top at the frame's lower edge: an edge at 300 gives 300 -
                    // 44 = 256. At the floor of 26 there is no room left to move, so the search
                    // ends even if a frame still overlaps.
                    place.y = std::max(26.f, low.y - 2 * half.y);
                    moved = place.y > 26.f;
                }
            }
        }
    }
    button->SetAnchoredPosition(place);
    SetShown(*button, true);
}

} // namespace qel
