#pragma once

#include "base/Handle.h"
#include "base/Signal.h"
#include "base/TaskRunner.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/PetMenuView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qel {

class GameMenu;
class PetPreview;

/// The summoned pet: its name, kind and fullness, its two active skills with pickers, its learned skills and
/// "Dismiss"; without a pet, the pet cards in the bag with "Summon" each. It draws the model its presenter
/// hands it and raises every action as a signal. The model box waits for the pet's body to be built.
class PetScreen : public MenuScreen, public PetMenuView {
public:
    explicit PetScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(PetMenuModel model) override;
    void OnClose() override { DestroyPetPreview(); }
    void OnHide() override { DestroyPetPreview(); }

    /// Destroys the model preview, if any; the next build with a known body makes a new one.
    void DestroyPetPreview();
    PetPreview* Preview() const { return _petPreview.Get(); }

    Signal<std::shared_ptr<InvItem>> SummonTapped;
    /// The learned skills are asked for.
    Signal<> SkillsTapped;
    /// The picker of slot A (false) or B (true) is asked for.
    Signal<bool> SlotTapped;
    Signal<> DismissTapped;
    /// The body is not built yet: a new model is wanted to see whether it is now.
    Signal<> BodyAwaited;

private:
    void BuildCards(RectTransform& content);
    void BuildPetWindow(RectTransform& content);
    void SlotRow(RectTransform& content, const PetMenuModel::Slot& slot, const std::string& name, float y, bool slotB);
    /// Rechecks every 0.25 s of real time, for at most 4 s, whether the pet's body is built, and then refreshes.
    Task<> WaitPetModel();

    GameMenu& _menu;
    PetMenuModel _model;
    TaskHandle _petModelWait;
    /// While the wait asks for a model, a new one rebuilds only once it has the body.
    bool _awaiting = false;
    /// Lives across rebuilds while the pet's body stays the same.
    Handle<PetPreview> _petPreview;
};

} // namespace qel
