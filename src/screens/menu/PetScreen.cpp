/*
 * Shows the pet page from the last PetMenuModel it was handed: a hint outside the world, the pet's
 * window when one is out, or else the cards that summon one. Present stores the model and asks the
 * menu for a refresh, which comes back through Build. The widgets are made anew each time, while
 * the 3D stage is held by a handle across rebuilds. If the model has no skin yet, Build starts
 * WaitPetModel, which keeps asking for a while and refreshes once the skin is there.
 */
#include "screens/menu/PetScreen.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "screens/menu/PetPreview.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"

#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
const Color LockedText{0.5f, 0.5f, 0.5f, 1};
const Color LockedNone{0.5f, 0.5f, 0.52f, 1};
const Color LockedFill{0.13f, 0.13f, 0.14f, 0.85f};
const Color IconLine{0.35f, 0.66f, 0.94f, 0.55f};

// The key packs two numbers, the low 16 bits first: 0x00020005 looks up (5, 2). 0 means no skill.
const SkillInfo* SkillOf(uint32_t key)
{
    return key == 0 ? nullptr : GameData::FindSkill(key & 0xFFFF, key >> 16);
}

} // namespace

void PetScreen::Present(PetMenuModel model)
{
    _model = std::move(model);
    // `_awaiting` is set only around the BodyAwaited call, so this concerns a Present made from
    // inside it. An answer still without a skin is stored but not drawn, which spares a rebuild at
    // each try of the wait.
    if (_awaiting && _model.Skin.empty())
        return;
    // While another tab is shown or the menu is closed, the stored model is enough: the next Build
    // reads it.
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Pet)
        _menu.Refresh();
}

void PetScreen::Build(RectTransform& content)
{
    if (!_model.Live) {
        MenuParts::BuildEmpty(content, "Pet", "Your pet shows here once you're in the world.");
        return;
    }
    if (_model.HasPet) {
        BuildPetWindow(content);
        return;
    }
    // No pet, no stage: its camera would go on drawing for nobody.
    DestroyPetPreview();
    BuildCards(content);
}

// The stage may already be gone, in which case only the handle is cleared. Clearing it lets the
// next BuildPetWindow see that a new stage is needed.
void PetScreen::DestroyPetPreview()
{
    if (PetPreview* preview = _petPreview.Get())
        preview->Object().Destroy();
    _petPreview = {};
}

void PetScreen::BuildCards(RectTransform& content)
{
    const std::vector<PetMenuModel::Card>& cards = _model.Cards;
    if (cards.empty()) {
        MenuParts::BuildEmpty(content, "Pet", "No pet out. Use a pet card from your bag to summon one.");
        return;
    }
    UiKit::Place(
        UiKit::Label(content, "T", "Summon a pet", 12, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
            .Layout(),
        TL, 20, 10, 300, 20);
    for (size_t c = 0; c < cards.size(); ++c) {
        // Rows are 30 apart below the title: the third card, c = 2, stands at 104.
        const float y = 44 + 30 * static_cast<float>(c);
        UiKit::Place(
            UiKit::Label(content, fmt::format("C{}", c), cards[c].Name, 10, UiKit::TextMain, TextAnchor::MiddleLeft)
                .Layout(),
            TL, 20, y, 300, 24);
        // The button holds its card weakly, so a tap after the card is gone does nothing and an
        // old page keeps no item alive.
        MenuParts::ActionButton(content, fmt::format("S{}", c), "Summon", 330, y, 90, 24, true,
                                [this, weak = cards[c].Item] {
                                    if (const std::shared_ptr<InvItem> card = weak.lock())
                                        SummonTapped(card);
                                });
    }
}

void PetScreen::BuildPetWindow(RectTransform& content)
{
    RectTransform& view =
        UiKit::Place(UiKit::Panel(content, "PetView", 6, UiKit::SlotFill, UiKit::GoldLine), TL, 12, 8, 250, 262);
    if (const std::string& skin = _model.Skin; skin.empty()) {
        UiKit::Fill(
            UiKit::Label(view, "Wait", "Loading model...", 9, UiKit::TextDim, TextAnchor::MiddleCenter).Layout());
        // The page may be rebuilt many times while the skin is missing; the check keeps it to one
        // wait at a time.
        if (!_petModelWait.IsRunning())
            _petModelWait = _menu.StartTask(WaitPetModel());
    } else {
        // The stage is kept while the skin is the same, so a rebuild for new food or a new name
        // neither loads the model again nor loses the heading the player turned it to.
        if (!_petPreview || _petPreview->Skin() != skin) {
            DestroyPetPreview();
            _petPreview = PetPreview::Create(skin);
        }
        RawImageWidget& raw = UiKit::Rect("Model", view).Object().Add<RawImageWidget>();
        raw.SetTexture(_petPreview->GetTexture());
        raw.SetRaycastTarget(false);
        UiKit::Fill(raw.Layout(), 3);
    }
    const bool turnable = _petPreview.Get() != nullptr;
    // The callback looks the stage up at the tap instead of holding a pointer, since the stage can
    // be destroyed or replaced after the button was made. The first tap on "<" takes the heading
    // from 200 to 165 degrees.
    const auto turn = [this](float degrees) {
        return [this, degrees] {
            if (PetPreview* preview = _petPreview.Get())
                preview->Turn(degrees);
        };
    };
    MenuParts::ActionButton(content, "TurnL", "<", 12, 278, 70, 28, turnable, turn(-35));
    MenuParts::ActionButton(content, "TurnR", ">", 192, 278, 70, 28, turnable, turn(35));

    UiKit::Place(UiKit::Panel(content, "PetInfo", 6, UiKit::SlotFill, UiKit::GoldLine), TL, 274, 8, 495, 298);
    const auto caption = [&](std::string name, std::string text, float y) {
        UiKit::Place(UiKit::Label(content, std::move(name), std::move(text), 10, UiKit::TextDim).Layout(), TL, 290, y,
                     66, 20);
    };
    caption("NameL", "Name", 18);
    caption("KindL", "Kind", 44);
    caption("FoodL", "Food", 70);
    // The name is the owner's choice, told by the server: plain text.
    UiKit::Place(UiKit::Label(content, "NameV", _model.Name, 11, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(),
                 TL, 360, 18, 390, 20);
    UiKit::Place(UiKit::Label(content, "KindV", _model.Kind, 10, UiKit::TextMain).Layout(), TL, 360, 44, 390, 20);

    // The fill's right anchor is this share of the bar: 0.5 puts it at 195 of 390, and the offsets
    // below then draw both edges in by 1. Below 0.2 the bar turns red.
    const float f = _model.Full;
    RectTransform& bar = UiKit::Place(UiKit::Panel(content, "FoodBar", 3, UiKit::Hex("14100A"), UiKit::GoldLineFaint),
                                      TL, 360, 72, 390, 16);
    RectTransform& fill =
        UiKit::Image(bar, "Fill", UiKit::Rounded(3), f < 0.2f ? UiKit::Red : UiKit::Hex("5CA06A")).Layout();
    fill.SetAnchors({0, 0}, {std::max(f, 0.001f), 1});
    fill.SetOffsetMin({1, 1});
    fill.SetOffsetMax({-1, -1});
    UiKit::Fill(
        UiKit::Label(bar, "Pct", _model.FullText, 8.5f, Color{1, 1, 1, 1}, TextAnchor::MiddleCenter, true).Layout());

    // A row reaches 58 units down from its y, so the pitch of 64 leaves a gap of 6 between the
    // two.
    SlotRow(content, _model.A, "Skill A", 106, false);
    SlotRow(content, _model.B, "Skill B", 170, true);
    MenuParts::ActionButton(content, "SkillBtn", "Skill", 290, 246, 120, 28, true, [this] { SkillsTapped(); });
    MenuParts::ActionButton(content, "Dismiss", "Dismiss", 420, 246, 120, 28, true, [this] { DismissTapped(); });
    UiKit::Place(
        UiKit::Label(content, "Hint", "Feed it with pet food from your bag (Use).", 8, UiKit::TextDim).Layout(), TL,
        290, 278, 440, 16);
}

// A locked slot keeps the full layout but is greyed and takes no tap. `slotB` is handed on to
// SlotTapped to tell which of the two was chosen.
void PetScreen::SlotRow(RectTransform& content, const PetMenuModel::Slot& slot, const std::string& name, float y,
                        bool slotB)
{
    const bool locked = slot.Locked;
    UiKit::Place(UiKit::Label(content, name + "L", slot.Caption, 10, locked ? LockedText : UiKit::TextDim).Layout(), TL,
                 290, y, 300, 18);
    RectTransform& icon =
        UiKit::Place(UiKit::Panel(content, name + "Icon", 4, UiKit::Hex("1B2633"), IconLine), TL, 290, y + 22, 36, 36);
    // With key 0 or a skill the tables don't know, the icon's frame stays empty.
    if (const SkillInfo* skill = SkillOf(slot.Icon))
        UiKit::Fill(
            UiKit::Image(icon, "Skill", IconAtlas::ForSkill(skill), Color{1, 1, 1, locked ? 0.4f : 1.f}).Layout(), 2);
    RectTransform& drop = UiKit::Place(
        UiKit::Panel(content, name + "Drop", 4, locked ? LockedFill : UiKit::Hex("14100A"), UiKit::GoldLine), TL, 334,
        y + 22, 430, 36);
    UiKit::Place(UiKit::Label(drop, "T", slot.Skill, 10, locked ? LockedNone : UiKit::TextMain).Layout(), TL, 10, 0,
                 380, 36);
    UiKit::Place(UiKit::Label(drop, "Arrow", "v", 10, UiKit::Gold, TextAnchor::MiddleCenter, true).Layout(), TL, 400, 0,
                 24, 36);
    if (!locked)
        UiKit::Clickable(drop, [this, slotB] { SlotTapped(slotB); });
}

// Asks for the body every quarter second of real time, 16 times over 4 seconds, and stops early
// once a skin has come. After the last try it ends quietly with the page still saying that it
// loads; a later Build without a skin starts a new wait.
Task<> PetScreen::WaitPetModel()
{
    for (float t = 0; t < 4; t += 0.25f) {
        co_await WaitRealSeconds(0.25f);
        // The flag must be up before the call and down right after it, or Present would also hold
        // back updates that have nothing to do with this wait.
        _awaiting = true;
        BodyAwaited();
        _awaiting = false;
        // The pet may have been put away during the wait, so a skin alone is not enough to refresh
        // for.
        if (_model.HasPet && !_model.Skin.empty()) {
            _menu.Refresh();
            co_return;
        }
    }
}

} // namespace qel
