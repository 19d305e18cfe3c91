#pragma once

#include "testbed/server/game/StandInServer.h"

#include <string>

namespace qel::testbed {

/// The practice world's social side: the agent server hands every chat line back as the room would hear it,
/// and the field server answers a shout with its success and the shout itself. `speaker` is the name the lines
/// come back under, as the server knows the character.
struct Social {
    static void Serve(StandInServer& agent, StandInServer& field, std::string speaker);
};

} // namespace qel::testbed
