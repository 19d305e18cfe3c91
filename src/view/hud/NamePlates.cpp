/*
 * Draws the plates over actors' heads and builds the player's own nameplate. BuildNameplate
 * creates the own plate once and returns its widgets through `own`. For the others, UpdatePlates
 * walks the plate data each frame, projects each visible actor to the screen and fills the next
 * widget set of a pool, which NewPlate extends when it runs out and HideFrom hides past the last
 * one used. A pool slot belongs to no particular actor, so it remembers the text, icons and
 * colours it last showed and changes them only when they differ.
 */
#include "view/hud/NamePlates.h"

#include "base/RichText.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Shadow.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/GameHud.h"
#include "view/hud/HeadChats.h"
#include "view/hud/HudProjector.h"
#include "view/kit/PcMenuIcons.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

// Top-left placement in the plate's own space, y down from its top.
void At(RectTransform& rt, float x, float y, float w, float h)
{
    // Anchor and pivot both sit at the top-left corner, where positions grow upward; negating y
    // lets callers count down, so y = 12 becomes -12.
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, -y});
}

const Color NpcName = UiKit::Hex("9DD6FF");
const Color SelectedName = UiKit::Hex("FFD2C8");
const Color OtherName = UiKit::Hex("FF8A7A");

} // namespace

void NamePlates::BuildNameplate(RectTransform& hudRoot, OwnNameplate& own)
{
    RectTransform& root = UiKit::Rect("Nameplate", hudRoot);
    root.SetAnchors({0, 0}, {0, 0});
    // The pivot is the middle of the bottom edge, so the plate stands on the point it is placed
    // at.
    root.SetPivot({0.5f, 0});
    root.SetSizeDelta({Width, 46});
    // The handles go to the caller's struct; nothing about the player's own plate is kept in this
    // class.
    own.Root = root;

    RectTransform& chevron = UiKit::Rect("Chevron", root);
    At(chevron, 64, 0, 12, 8);
    UiKit::Icon(chevron, "Icon", UiIcon::ChevronDown, UiKit::Gold, 12);
    TextLabel& name =
        GameHud::Shadowed(UiKit::Label(root, "Name", "", 9, UiKit::TextMain, TextAnchor::MiddleCenter, true));
    At(name.Layout(), 0, 12, Width, 12);
    own.Name = name;
    // The player frame's setters show it when the account has the service.
    TextLabel& premium = GameHud::Shadowed(
        UiKit::Label(root, "Premium", "PREMIUM SERVICE", 8, UiKit::Gold, TextAnchor::MiddleCenter, true));
    At(premium.Layout(), 0, 23, Width, 12);
    premium.Object().SetActive(false);
    own.Premium = premium;
    ImageWidget& school = UiKit::Image(root, "School", nullptr, Color::White);
    At(school.Layout(), 0, 12.5f, 16, 11);
    school.Object().SetActive(false);
    own.School = school;
    const UiKit::Bar hp = UiKit::MakeBar(root, "HP", {.Fill = GameHud::HeadHp, .Back = GameHud::HeadHpBack});
    At(*hp.Root, 48, 40, 44, 3);
    own.Hp = *hp.Root;
    own.HpFill = *hp.Fill;
    // The bar's backing is found by its child name. If there is none, the handle stays empty.
    if (SceneObject* back = hp.Root->Object().FindChild("Back"))
        own.HpBack = back->Get<ImageWidget>();
    root.Object().SetActive(false);
}

// Makes the shared container on first use, then appends one plate with its optional parts hidden.
// The caller must have checked _root, which is dereferenced here. UpdatePlates uses the returned
// reference only within one pass of its loop, before another call can grow the pool.
NamePlates::PlateUi& NamePlates::NewPlate()
{
    if (!_container) {
        RectTransform& container = UiKit::Fill(UiKit::Rect("Plates", *_root));
        // Plates lie beneath every other HUD widget, and move apart from them.
        container.Object().SetAsFirstSibling();
        container.Object().Add<Canvas>();
        _container = container;
    }
    PlateUi ui;
    RectTransform& root = UiKit::Rect("Plate", *_container);
    root.SetAnchors({0, 0}, {0, 0});
    root.SetPivot({0.5f, 0});
    root.SetSizeDelta({Width, Height});
    ui.Root = root;

    ImageWidget& back = UiKit::Image(root, "Back", nullptr, {0.02f, 0.02f, 0.02f, 0.82f});
    At(back.Layout(), 20, 0, 100, 16);
    back.Object().SetActive(false);
    ui.Back = back;

    TextLabel& name = UiKit::Label(root, "Name", "", 9.5f, Color::White, TextAnchor::MiddleCenter, true);
    At(name.Layout(), 0, 0, Width, 14);
    Shadow& outline = name.Object().Add<Shadow>();
    outline.SetOutline(true);
    outline.SetColor(Color::Black.WithAlpha(0.9f));
    outline.SetDistance({0.8f, -0.8f});
    ui.Name = name;

    ui.Hp = UiKit::MakeBar(root, "HP", {.Fill = UiKit::Hp, .Back = UiKit::HpBack, .Radius = 2});
    At(*ui.Hp.Root, 40, 16, 60, 3.5f);
    ui.HpRoot = *ui.Hp.Root;
    ui.HpFill = *ui.Hp.Fill;
    if (SceneObject* hpBack = ui.Hp.Root->Object().FindChild("Back"))
        ui.HpBack = hpBack->Get<ImageWidget>();

    ImageWidget& school = UiKit::Image(root, "School", nullptr, Color::White);
    At(school.Layout(), 0, 1.5f, 16, 11);
    school.Object().SetActive(false);
    ui.School = school;
    ImageWidget& klass = UiKit::Image(root, "Class", nullptr, Color::White);
    klass.SetPreserveAspect(true);
    At(klass.Layout(), 0, 0, 14, 14);
    klass.Object().SetActive(false);
    ui.Class = klass;

    _pool.push_back(std::move(ui));
    return _pool.back();
}

// Hides the pool's plates from `index` on and keeps them for reuse; an index at or past the end
// does nothing.
void NamePlates::HideFrom(size_t index)
{
    for (size_t i = index; i < _pool.size(); ++i)
        if (RectTransform* root = _pool[i].Root.Get(); root && root->Object().IsActiveSelf())
            root->Object().SetActive(false);
}

void NamePlates::UpdatePlates(bool enabled)
{
    // Without a main camera or a root nothing can be placed, so plates left from the last frame
    // are hidden, not frozen on screen.
    if (!enabled || !Camera::Main() || !_root) {
        HideFrom(0);
        return;
    }
    // Counts the slots used, not the actors seen. With five actors, one off screen and one under a
    // chat bubble, slots 0 to 2 are filled and HideFrom(3) hides the rest.
    size_t next = 0;
    for (const Plate& plate : _data) {
        const SceneObject* target = plate.Target.Get();
        // Bubbles are keyed by the name as their label shows it; only a name with a "<" can differ.
        const bool bubble = plate.Name.find('<') == std::string::npos
                                ? _bubbles.HeadChatShowing(plate.Name)
                                : _bubbles.HeadChatShowing(RichText::Escape(plate.Name));
        // A chat bubble takes the place of its speaker's plate.
        if (!target || bubble)
            continue;
        const std::optional<Vec2> at = _projector.Project(target->Position() + Axis::Up * plate.Height, {0, Lift});
        if (!at)
            continue;
        // NPCs and plates marked NoHp have no bar even when selected; others show it when selected
        // or when asked by ShowHp.
        const bool showHp = !plate.Npc && (plate.Selected || plate.ShowHp) && !plate.NoHp;
        PlateUi& ui = next < _pool.size() ? _pool[next] : NewPlate();
        // Advanced before the widgets are checked, so a slot whose widgets are gone is passed over
        // and not given to the next actor as well.
        ++next;
        RectTransform* root = ui.Root.Get();
        TextLabel* name = ui.Name.Get();
        if (!root || !name)
            continue;
        if (!root->Object().IsActiveSelf())
            root->Object().SetActive(true);
        root->SetAnchoredPosition(*at);

        // Player-chosen names are disarmed before they meet the level's markup.
        if (ui.ShownLevel != plate.Level || ui.ShownName != plate.Name) {
            // A slot may serve another actor than in the last frame, so level and name are both
            // compared. Escaping, formatting and measuring are then skipped while they stay the
            // same.
            ui.ShownLevel = plate.Level;
            ui.ShownName = plate.Name;
            const std::string safe = RichText::Escape(plate.Name);
            name->SetText(plate.Level > 0 ? fmt::format("<color=#E8C26A>Lv.{}</color> {}", plate.Level, safe) : safe);
            // Measured after the text is set and kept for later frames, where the icons and the
            // backing are laid out from it.
            ui.NameWidth = name->PreferredWidth();
        }
        // An own colour with an alpha of 0.01 or less counts as none; then NPC is tested before
        // selection, so a selected NPC keeps the NPC colour.
        name->SetColor(plate.NameColor.A > 0.01f ? plate.NameColor
                       : plate.Npc               ? NpcName
                       : plate.Selected          ? SelectedName
                                                 : OtherName);
        const float w = ui.NameWidth;

        // Icons: looked up only when the class or school changes.
        const auto icon = [](Handle<ImageWidget>& image, std::string& shown, const char* kind, int plus1) {
            // The number is one more than the picture's index, with 0 for none: 3 gives "Class2"
            // and 0 gives an empty key.
            std::string key = plus1 > 0 ? fmt::format("{}{}", kind, plus1 - 1) : std::string();
            if (key != shown) {
                // Remembered even when no picture is found, so a missing icon is not looked up
                // again each frame; its widget is hidden below for want of a sprite.
                shown = std::move(key);
                if (ImageWidget* widget = image.Get())
                    widget->SetSprite(shown.empty() ? nullptr : PcMenuIcons::Get(shown));
            }
            ImageWidget* widget = image.Get();
            const bool has = widget && widget->GetSprite();
            if (widget && widget->Object().IsActiveSelf() != has)
                widget->Object().SetActive(has);
            return has;
        };
        const bool hasClass = icon(ui.Class, ui.ShownClass, "Class", plate.ClassPlus1);
        const bool hasSchool = icon(ui.School, ui.ShownSchool, "School", plate.SchoolPlus1);
        // The left edge of the name, which is centred on x = 70. For a width of 60 that is 40; the
        // class icon then takes 24 to 38 and the school icon 6 to 22. Without a class the school
        // icon moves up to 22 to 38.
        float g = 70 - w / 2;
        if (hasClass) {
            g -= 16;
            At(ui.Class->Layout(), g, 1, 14, 14);
        }
        if (hasSchool)
            At(ui.School->Layout(), g - 18, 1.5f, 16, 11);
        if (ImageWidget* back = ui.Back.Get()) {
            const bool backed = plate.Pc && hasClass;
            if (back->Object().IsActiveSelf() != backed)
                back->Object().SetActive(backed);
            // For a name 60 wide the backing runs from 23 to 105: it covers the class icon from 24
            // and the name up to 100, and leaves the school icon outside.
            if (backed)
                At(back->Layout(), 64 - (w + 22) / 2, 1, w + 22, 16);
        }

        const float scale = plate.Selected ? SelectedScale : 1.f;
        // Scaling works about the bottom-centre pivot, so a selected plate grows upward and
        // sideways and stays on its point.
        root->SetScale({scale, scale});
        if (RectTransform* hp = ui.HpRoot.Get(); hp && hp->Object().IsActiveSelf() != showHp)
            hp->Object().SetActive(showHp);
        // Other players get the same bar colours as the player's own plate, except in a duel,
        // where they take the ordinary ones.
        const bool green = plate.Pc && !plate.Duel;
        if (green != ui.GreenNow) {
            ui.GreenNow = green;
            if (ImageWidget* fill = ui.HpFill.Get())
                fill->SetColor(green ? GameHud::HeadHp : UiKit::Hp);
            if (ImageWidget* back = ui.HpBack.Get())
                back->SetColor(green ? GameHud::HeadHpBack : UiKit::HpBack);
        }
        ui.Hp.Set(plate.Hp);
    }
    // Hides slots that an earlier frame filled and this one did not need.
    HideFrom(next);
}

} // namespace qel
