/*
 * Draws the pet tab in one of three forms: a note without a session, the bag's pet cards without a
 * pet, or the pet window. Build reads the session's pet topic afresh on each run, while the
 * preview handle and the wait task live on in members between runs. When the model isn't known
 * yet, the window starts WaitPetModel, whose refresh leads back to Build. Handlers that reach the
 * session look it up again at the tap, because the references Build worked with may be gone by
 * then.
 */
#include "ui/menu/PetScreen.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "model/InvItem.h"
#include "session/items/ItemUse.h"
#include "session/social/Pets.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/ItemPicker.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"
#include "ui/menu/PetPreview.h"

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

// Two values mean an empty slot, zero and Pets::NoSkill, so tests for "no skill" should go through
// here and not compare with just one of them.
bool IsNoSkill(uint32_t key)
{
    return key == 0 || key == Pets::NoSkill;
}

// Splits the key into main number (low 16 bits) and sub number (high 16 bits). Null means either
// an empty slot or a skill the data doesn't know, so callers that must tell these apart ask
// IsNoSkill first.
const SkillInfo* SkillOf(uint32_t key)
{
    return IsNoSkill(key) ? nullptr : GameData::FindSkill(key & 0xFFFF, key >> 16);
}

/// The pet topic of the bound session, or null once the session is gone (a tap may outlive it).
Pets* LivePets()
{
    SessionContext* live = MenuLive::Session();
    return live ? &live->Get<Pets>() : nullptr;
}

} // namespace

std::string PetScreen::PetSkillName(uint32_t key)
{
    if (IsNoSkill(key))
        return "None";
    // A skill found with an empty name falls through to the numbered form, so a label is never
    // blank.
    if (const SkillInfo* skill = SkillOf(key))
        if (std::string name = skill->Name(); !name.empty())
            return name;
    // Key 0x00030007 without a name reads "Skill 7/3".
    return fmt::format("Skill {}/{}", key & 0xFFFF, key >> 16);
}

void PetScreen::Build(RectTransform& content)
{
    SessionContext* live = MenuLive::Session();
    if (!live) {
        MenuParts::BuildEmpty(content, "Pet", "Your pet shows here once you're in the world.");
        return;
    }
    const Pets& pets = live->Get<Pets>();
    if (pets.MyPet) {
        BuildPetWindow(content, pets);
        return;
    }
    // No pet, no stage: its camera would go on drawing for nobody.
    DestroyPetPreview();
    BuildCards(content, pets);
}

void PetScreen::DestroyPetPreview()
{
    // The handle may be empty or its object already gone, so calling this twice, as hiding and
    // then closing can do, does no harm.
    if (PetPreview* preview = _petPreview.Get())
        preview->Object().Destroy();
    _petPreview = {};
}

void PetScreen::BuildCards(RectTransform& content, const Pets& pets)
{
    const std::vector<std::shared_ptr<InvItem>> cards = pets.CardsInBag();
    if (cards.empty()) {
        MenuParts::BuildEmpty(content, "Pet", "No pet out. Use a pet card from your bag to summon one.");
        return;
    }
    UiKit::Place(
        UiKit::Label(content, "T", "Summon a pet", 12, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
            .Layout(),
        TL, 20, 10, 300, 20);
    // Rows are 30 apart: the first card sits at 44, the second at 74 and the eighth, the last one
    // listed, at 254.
    for (size_t c = 0; c < std::min(cards.size(), MaxCards); ++c) {
        const float y = 44 + 30 * static_cast<float>(c);
        // Card names may carry a player's choice: shown as plain text.
        UiKit::Place(UiKit::Label(content, fmt::format("C{}", c), RichText::Escape(cards[c]->DisplayName()), 10,
                                  UiKit::TextMain, TextAnchor::MiddleLeft)
                         .Layout(),
                     TL, 20, y, 300, 24);
        // The button holds the card weakly, so a drawn row doesn't keep an item alive that has
        // left the bag. A tap after the card or the session has gone does nothing.
        MenuParts::ActionButton(content, fmt::format("S{}", c), "Summon", 330, y, 90, 24, true,
                                [weak = std::weak_ptr<InvItem>(cards[c])] {
                                    SessionContext* now = MenuLive::Session();
                                    if (const auto card = weak.lock(); now && card)
                                        now->Get<ItemUse>().UseItem(card);
                                });
    }
}

void PetScreen::BuildPetWindow(RectTransform& content, const Pets& pets)
{
    if (!pets.MyPet)
        return;
    const Pets::PetInfo& pet = *pets.MyPet;
    RectTransform& view =
        UiKit::Place(UiKit::Panel(content, "PetView", 6, UiKit::SlotFill, UiKit::GoldLine), TL, 12, 8, 250, 262);
    // An empty skin means the pet is known but its body isn't built yet, so a waiting label takes
    // the place of the model.
    if (const std::string skin = pets.MyPetSkin(); skin.empty()) {
        UiKit::Fill(
            UiKit::Label(view, "Wait", "Loading model...", 9, UiKit::TextDim, TextAnchor::MiddleCenter).Layout());
        // The window may be rebuilt several times during the wait; the check keeps a single task
        // polling. Once that has run out without a model, the next rebuild starts another.
        if (!_petModelWait.IsRunning())
            _petModelWait = _menu.StartTask(WaitPetModel());
    } else {
        // The preview is replaced only when there is none or the skin differs, so ordinary
        // refreshes keep the model and the way the player has turned it.
        if (!_petPreview || _petPreview->Skin() != skin) {
            DestroyPetPreview();
            _petPreview = PetPreview::Create(skin);
        }
        RawImageWidget& raw = UiKit::Rect("Model", view).Object().Add<RawImageWidget>();
        raw.SetTexture(_petPreview->GetTexture());
        // The picture is for looking at only and must not catch taps.
        raw.SetRaycastTarget(false);
        UiKit::Fill(raw.Layout(), 3);
    }
    // Read after the branch above, which may just have created the preview; before that, the
    // buttons would be disabled on the first build with a model.
    const bool turnable = _petPreview.Get() != nullptr;
    // Makes one handler per angle. It asks the handle at the tap instead of keeping the pointer,
    // as the preview can be destroyed while the buttons still stand.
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
    UiKit::Place(UiKit::Label(content, "NameV", pet.Name.empty() ? "Pet" : RichText::Escape(pet.Name), 11, UiKit::Gold,
                              TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, 360, 18, 390, 20);
    UiKit::Place(UiKit::Label(content, "KindV", Pets::PetTypeName(pet.Type), 10, UiKit::TextMain).Layout(), TL, 360, 44,
                 390, 20);

    // The cast comes before the division to keep the fraction, and the clamp keeps the bar inside
    // its frame for values outside 0 to FullMax. Below a fifth the fill turns red.
    const float f = std::clamp(static_cast<float>(pet.Full) / Pets::FullMax, 0.f, 1.f);
    RectTransform& bar = UiKit::Place(UiKit::Panel(content, "FoodBar", 3, UiKit::Hex("14100A"), UiKit::GoldLineFaint),
                                      TL, 360, 72, 390, 16);
    RectTransform& fill =
        UiKit::Image(bar, "Fill", UiKit::Rounded(3), f < 0.2f ? UiKit::Red : UiKit::Hex("5CA06A")).Layout();
    // The fill's width is a share of the bar: at f = 0.45 its right anchor lies 45% along. The
    // floor keeps that anchor right of the left one when the pet is starving, and the offsets
    // leave a margin of 1 inside the frame.
    fill.SetAnchors({0, 0}, {std::max(f, 0.001f), 1});
    fill.SetOffsetMin({1, 1});
    fill.SetOffsetMax({-1, -1});
    // Full counts tenths of a percent: 455 becomes 45.5 before it is formatted.
    UiKit::Fill(UiKit::Label(bar, "Pct", FormatShort(pet.Full / 10.0, 2) + "%", 8.5f, Color{1, 1, 1, 1},
                             TextAnchor::MiddleCenter, true)
                    .Layout());

    PetSkillRow(content, pets, "Skill A", 106, false);
    PetSkillRow(content, pets, "Skill B", 170, true);
    MenuParts::ActionButton(content, "SkillBtn", "Skill", 290, 246, 120, 28, true, [] {
        if (const Pets* now = LivePets(); now && now->MyPet)
            ShowLearned(*now);
    });
    MenuParts::ActionButton(content, "Dismiss", "Dismiss", 420, 246, 120, 28, true, [] {
        if (Pets* now = LivePets())
            now->DismissPetRequest();
    });
    UiKit::Place(
        UiKit::Label(content, "Hint", "Feed it with pet food from your bag (Use).", 8, UiKit::TextDim).Layout(), TL,
        290, 278, 440, 16);
}

// A read-only list: the cards get no Pick handler, since equipping is done through the two skill
// rows.
void PetScreen::ShowLearned(const Pets& pets)
{
    if (!pets.MyPet)
        return;
    const Pets::PetInfo& pet = *pets.MyPet;
    std::vector<PickCard> cards;
    for (const auto& [key, level] : pet.Skills) {
        PickCard card;
        card.Skill = SkillOf(key);
        card.Title = PetSkillName(key);
        card.Sub = "Pet skill";
        // Slot A is tested first, so a card bears one badge at most. Slot B counts only with Dual,
        // because SkillB may hold a key while the slot is locked.
        if (key == pet.SkillA) {
            card.Selected = true;
            card.Badge = "A";
        } else if (pet.Dual && key == pet.SkillB) {
            card.Selected = true;
            card.Badge = "B";
        }
        cards.push_back(std::move(card));
    }
    if (cards.empty()) {
        MenuLive::Say("Your pet hasn't learned any skills yet. Use a pet skill card on it.");
        return;
    }
    if (GameHud* hud = MenuLive::Hud())
        hud->ShowItemPicker("Pet skills", "Learned skills. Use the Skill A / B lists to equip them.", std::move(cards));
}

// Draws one slot's caption, icon and drop-down box. Child names are built from the caption, so the
// two rows must have different ones.
void PetScreen::PetSkillRow(RectTransform& content, const Pets& pets, const std::string& caption, float y, bool slotB)
{
    if (!pets.MyPet)
        return;
    const Pets::PetInfo& pet = *pets.MyPet;
    const uint32_t cur = slotB ? pet.SkillB : pet.SkillA;
    const uint32_t other = slotB ? pet.SkillA : pet.SkillB;
    // Slot A is always open; slot B opens with Dual. A locked row is drawn dimmed with "None",
    // whatever key it holds, and gets no click handler.
    const bool locked = slotB && !pet.Dual;

    UiKit::Place(UiKit::Label(content, caption + "L", locked ? caption + "  (needs a Dual Skill card)" : caption, 10,
                              locked ? LockedText : UiKit::TextDim)
                     .Layout(),
                 TL, 290, y, 300, 18);
    RectTransform& icon = UiKit::Place(UiKit::Panel(content, caption + "Icon", 4, UiKit::Hex("1B2633"), IconLine), TL,
                                       290, y + 22, 36, 36);
    if (const SkillInfo* skill = SkillOf(cur))
        UiKit::Fill(
            UiKit::Image(icon, "Skill", IconAtlas::ForSkill(skill), Color{1, 1, 1, locked ? 0.4f : 1.f}).Layout(), 2);
    RectTransform& drop = UiKit::Place(
        UiKit::Panel(content, caption + "Drop", 4, locked ? LockedFill : UiKit::Hex("14100A"), UiKit::GoldLine), TL,
        334, y + 22, 430, 36);
    UiKit::Place(UiKit::Label(drop, "T", locked ? "None" : PetSkillName(cur), 10, locked ? LockedNone : UiKit::TextMain)
                     .Layout(),
                 TL, 10, 0, 380, 36);
    UiKit::Place(UiKit::Label(drop, "Arrow", "v", 10, UiKit::Gold, TextAnchor::MiddleCenter, true).Layout(), TL, 400, 0,
                 24, 36);
    if (locked)
        return;

    // The handler copies what it needs, the skill list included, because pets and pet are
    // references that may not outlive this build. The picker thus shows the skills as they were
    // when the row was drawn.
    UiKit::Clickable(drop, [caption, cur, other, slotB, skills = pet.Skills] {
        GameHud* hud = MenuLive::Hud();
        if (!hud)
            return;
        const auto send = [slotB](uint32_t key) {
            if (Pets* now = LivePets())
                now->SetPetSkill(key, slotB);
        };
        std::vector<PickCard> cards;
        PickCard none;
        none.Title = "None";
        none.Sub = "Turn this skill off";
        // IsNoSkill is used here so that a slot holding 0 also marks "None", though picking the
        // card sends Pets::NoSkill.
        none.Selected = IsNoSkill(cur);
        none.Pick = [send] { send(Pets::NoSkill); };
        cards.push_back(std::move(none));
        for (const auto& [key, level] : skills) {
            PickCard card;
            card.Skill = SkillOf(key);
            card.Title = PetSkillName(key);
            card.Sub = "Pet skill";
            card.Selected = key == cur;
            card.Pick = [send, key, other] {
                // One skill can't fill both slots. With key 5 in slot A, picking 5 for slot B only
                // shows the message, while picking another key sends it. The other slot's key is
                // the one from the time of drawing.
                if (key == Pets::NoSkill || key != other)
                    send(key);
                else
                    MenuLive::Say("That skill is already active in the other slot.");
            };
            cards.push_back(std::move(card));
        }
        hud->ShowItemPicker(caption, "Choose a pet skill", std::move(cards));
    });
}

Task<> PetScreen::WaitPetModel()
{
    for (float t = 0; t < 4; t += 0.25f) {
        co_await WaitRealSeconds(0.25f);
        // Asked anew after each wait, since the session or the pet may have gone during it. That
        // doesn't end the loop; it goes on until a model appears or 16 checks have passed.
        const Pets* pets = LivePets();
        if (pets && pets->MyPet && !pets->MyPetSkin().empty()) {
            _menu.Refresh();
            co_return;
        }
    }
}

} // namespace qel
