/*
 * Keeps a map of speech bubbles, keyed by the speaker's escaped name. ShowHeadChat builds or
 * reuses the speaker's entry, sizes it to its two lines and places it at once. UpdateHeadChats
 * must then run each frame, since it alone moves the bubbles along with their targets and erases
 * the finished ones.
 */
#include "view/hud/HeadChats.h"

#include "base/RichText.h"
#include "base/Time.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/HudProjector.h"
#include "view/kit/UiKit.h"

namespace qel {
namespace {

TextLabel& Line(RectTransform& panel, std::string name, float y)
{
    TextLabel& label = UiKit::Label(panel, std::move(name), "", 9, Color::White, TextAnchor::MiddleLeft);
    label.SetTruncate(true);
    RectTransform& rt = label.Layout();
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetAnchoredPosition({5, y});
    return label;
}

} // namespace

// Needs a live _hudRoot, which ShowHeadChat checks first. Being the first sibling puts the bubbles
// beneath the other widgets there.
RectTransform& HeadChats::Container()
{
    if (RectTransform* container = _container.Get())
        return *container;
    RectTransform& container = UiKit::Fill(UiKit::Rect("HeadChats", *_hudRoot));
    container.Object().SetAsFirstSibling();
    // The bubbles follow their speakers apart from the rest of the HUD.
    container.Object().Add<Canvas>();
    _container = container;
    return container;
}

void HeadChats::ShowHeadChat(SceneObject* target, float height, std::string_view speaker, Color nameColor,
                             std::string_view text)
{
    if (!target || speaker.empty() || !_hudRoot)
        return;
    RectTransform& container = Container();
    const std::string name = RichText::Escape(speaker);
    HeadChat& bubble = _bubbles[name];
    // A new speaker's entry starts with empty handles and is built here. If only the name label
    // was lost, the old panel goes first, so that no orphan stays on screen.
    if (!bubble.Name) {
        if (RectTransform* old = bubble.Root.Get())
            old->Object().Destroy();
        RectTransform& panel =
            UiKit::Panel(container, "Chat_" + name, 2, Color{0.02f, 0.02f, 0.02f, 0.82f}, Color{0, 0, 0, 0.9f});
        panel.SetAnchors({0, 0}, {0, 0});
        // With the pivot at the bottom centre, the projected point is where the bubble stands, and
        // it extends upwards from there.
        panel.SetPivot({0.5f, 0});
        bubble.Root = panel;
        bubble.Name = Line(panel, "Name", -1);
        bubble.Text = Line(panel, "Text", -14);
    }
    bubble.Target = target;
    bubble.Height = height;
    bubble.Until = Time::Unscaled() + Seconds;
    TextLabel& nameLine = *bubble.Name;
    TextLabel& textLine = *bubble.Text;
    nameLine.SetText(name);
    nameLine.SetColor(nameColor.A > 0.01f ? nameColor : Color::White);
    textLine.SetText(std::string(text));
    // Both lines are made wide before measuring, so that the width set for the previous words does
    // not enter the measure.
    nameLine.Layout().SetSizeDelta({1000, 13});
    textLine.Layout().SetSizeDelta({1000, 13});
    // Widths of 60 and 120 give w = 121 and a panel 131 wide; beyond 220 the line is truncated.
    const float w = std::clamp(std::max(nameLine.PreferredWidth(), textLine.PreferredWidth()) + 1, 28.f, 220.f);
    nameLine.Layout().SetSizeDelta({w, 13});
    textLine.Layout().SetSizeDelta({w, 13});
    RectTransform& panel = *bubble.Root;
    panel.SetSizeDelta({w + 10, 30});
    panel.Object().SetActive(true);
    PlaceHeadChat(bubble);
}

// False means that the target or panel is gone or the point cannot be shown; UpdateHeadChats then
// drops the bubble.
bool HeadChats::PlaceHeadChat(HeadChat& bubble) const
{
    SceneObject* target = bubble.Target.Get();
    RectTransform* panel = bubble.Root.Get();
    if (!target || !panel)
        return false;
    const std::optional<Vec2> at = _projector.ProjectOnScreen(target->Position() + Vec3(0, bubble.Height, 0), {0, 2});
    if (!at)
        return false;
    panel->SetAnchoredPosition(*at);
    return true;
}

// Compares the time itself, so an expired bubble counts as gone even before UpdateHeadChats erases
// it.
bool HeadChats::HeadChatShowing(std::string_view name) const
{
    if (name.empty())
        return false;
    const auto found = _bubbles.find(std::string(name));
    if (found == _bubbles.end())
        return false;
    const RectTransform* panel = found->second.Root.Get();
    return panel && panel->Object().IsActive() && Time::Unscaled() <= found->second.Until;
}

void HeadChats::UpdateHeadChats()
{
    const float now = Time::Unscaled();
    for (auto it = _bubbles.begin(); it != _bubbles.end();) {
        HeadChat& bubble = it->second;
        RectTransform* panel = bubble.Root.Get();
        if (panel && panel->Object().IsActiveSelf() && now <= bubble.Until && PlaceHeadChat(bubble)) {
            ++it;
            continue;
        }
        // Once hidden a bubble never comes back by itself: its speaker's next line makes a new one.
        if (panel)
            panel->Object().Destroy();
        it = _bubbles.erase(it);
    }
}

} // namespace qel
