#pragma once

#include "base/Task.h"
#include "net/LobbyCharacter.h"

#include <string>

namespace qel {

class FrontEnd;

/// From the characters screen: opening the creation wizard, sending the finished character, and deleting the
/// selected one after the account's PIN code. Both requests run on the open agent connection and refresh the
/// character list.
class CharacterEdit {
public:
    /// Characters a server keeps for an account.
    static constexpr size_t MaxCharacters = 16;

    explicit CharacterEdit(FrontEnd& frontEnd) : _frontEnd(frontEnd) {}

    void OpenCreate();
    /// Starts the create request with the wizard's choices; the name is checked already.
    void StartCreate(std::string name);
    void OpenDelete();
    void OnConfirmDelete();

private:
    Task<> CreateFlow(std::string name);
    Task<> DeleteFlow(LobbyCharacter character, std::string pin);

    FrontEnd& _frontEnd;
};

} // namespace qel
