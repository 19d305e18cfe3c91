#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qel {

class SessionContext;

/// The Pet tab's model: the cards to summon from, or the pet's name, kind, fullness, body and skill slots.
class PetMenuPresenter : public BagScreenPresenter {
public:
    explicit PetMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Pet; }
    View Marked() const override { return View::MenuPet; }
    void Present(MenuPort& menu) override;

    /// "None" for no skill; the skill's name from the data; else "Skill {main}/{sub}".
    static std::string PetSkillName(uint32_t key);
    /// At most this many cards are listed to summon from.
    static constexpr size_t MaxCards = 8;

private:
    SessionContext& _session;
};

} // namespace qel
