/*
 * Builds the Pet screen's model from the pet topic and hands it over whole. One path ends early
 * with the summonable cards when no pet is out; the other fills in the pet's name, fullness and
 * two skill slots. Names are escaped on the way, and skill keys become text through the shared
 * name lookup.
 */
#include "session/present/PetMenuPresenter.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "model/InvItem.h"
#include "session/SessionContext.h"
#include "session/present/PetMenuView.h"
#include "session/social/Pets.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

// Two key values mean an empty slot: zero and the topic's own marker.
bool IsNoSkill(uint32_t key)
{
    return key == 0 || key == Pets::NoSkill;
}

} // namespace

std::string PetMenuPresenter::PetSkillName(uint32_t key)
{
    if (IsNoSkill(key))
        return "None";
    // The low 16 bits are the main id, the high 16 the sub id. Key 0x00020005 looks up 5 and 2,
    // and reads "Skill 5/2" when the data has no entry or an empty name.
    if (const SkillInfo* skill = GameData::FindSkill(key & 0xFFFF, key >> 16))
        if (std::string name = skill->Name(); !name.empty())
            return name;
    return fmt::format("Skill {}/{}", key & 0xFFFF, key >> 16);
}

void PetMenuPresenter::Present(MenuPort& menu)
{
    PetMenuView* view = menu.ScreenView<PetMenuView>();
    if (!view)
        return;
    const Pets& pets = _session.Get<Pets>();
    PetMenuModel model{.Live = true};
    if (!pets.MyPet) {
        const std::vector<std::shared_ptr<InvItem>> cards = pets.CardsInBag();
        for (size_t c = 0; c < std::min(cards.size(), MaxCards); ++c)
            model.Cards.push_back({.Name = RichText::Escape(cards[c]->DisplayName()), .Item = cards[c]});
        view->Present(std::move(model));
        return;
    }
    const Pets::PetInfo& pet = *pets.MyPet;
    model.HasPet = true;
    // The name is the owner's choice, told by the server: plain text.
    model.Name = pet.Name.empty() ? "Pet" : RichText::Escape(pet.Name);
    model.Kind = Pets::PetTypeName(pet.Type);
    // The bar is clamped to its range, while the text below shows the value as told, in tenths of
    // a percent: 525 is 52.5.
    model.Full = std::clamp(static_cast<float>(pet.Full) / Pets::FullMax, 0.f, 1.f);
    model.FullText = FormatShort(pet.Full / 10.0, 2) + "%";
    model.Skin = pets.MyPetSkin();
    const auto slot = [](const std::string& caption, uint32_t key, bool locked) {
        return PetMenuModel::Slot{.Caption = locked ? caption + "  (needs a Dual Skill card)" : caption,
                                  .Skill = locked ? "None" : PetSkillName(key),
                                  .Icon = IsNoSkill(key) ? 0 : key,
                                  .Locked = locked};
    };
    model.A = slot("Skill A", pet.SkillA, false);
    model.B = slot("Skill B", pet.SkillB, !pet.Dual);
    view->Present(std::move(model));
}

} // namespace qel
