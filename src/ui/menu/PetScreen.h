#pragma once

#include "base/Handle.h"
#include "base/TaskRunner.h"
#include "ui/menu/MenuScreen.h"

#include <cstdint>
#include <string>

namespace qel {

class GameMenu;
class SessionContext;
class PetPreview;
class Pets;

/// The summoned pet: its name, kind and fullness, its two active skills with pickers, its learned skills and
/// "Dismiss"; without a pet, the pet cards in the bag with "Summon" each. Every action is a call on the
/// session's pet topic, whose answers refresh the menu. The model box waits for the pet's body to be built.
class PetScreen : public MenuScreen {
public:
    explicit PetScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void OnClose() override { DestroyPetPreview(); }
    void OnHide() override { DestroyPetPreview(); }

    /// Destroys the model preview, if any; the next build with a known body makes a new one.
    void DestroyPetPreview();
    PetPreview* Preview() const { return _petPreview.Get(); }

    /// "None" for no skill; the skill's name from the data; else "Skill {main}/{sub}".
    static std::string PetSkillName(uint32_t key);
    /// At most this many cards are listed to summon from.
    static constexpr size_t MaxCards = 8;

private:
    void BuildCards(RectTransform& content, const Pets& pets);
    void BuildPetWindow(RectTransform& content, const Pets& pets);
    void PetSkillRow(RectTransform& content, const Pets& pets, const std::string& caption, float y, bool slotB);
    static void ShowLearned(const Pets& pets);
    /// Rechecks every 0.25 s of real time, for at most 4 s, whether the pet's body is built, and then refreshes.
    Task<> WaitPetModel();

    GameMenu& _menu;
    TaskHandle _petModelWait;
    /// Lives across rebuilds while the pet's body stays the same.
    Handle<PetPreview> _petPreview;
};

} // namespace qel
