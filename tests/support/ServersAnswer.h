#pragma once

#include "testbed/server/game/StandInServer.h"

#include <chrono>
#include <thread>

namespace qel::test {

/// Waits until every running stand-in server has read what reached it and written its answer, so that the next
/// frame finds that answer however loaded the machine is, and the test's clock never runs ahead of a server. A
/// server that stays busy (one whose writes wait for a client that does not read) is given a quarter of a second
/// at most.
inline void LetServersAnswer()
{
    using Wall = std::chrono::steady_clock;
    const Wall::time_point giveUp = Wall::now() + std::chrono::milliseconds(250);
    while (!testbed::StandInServer::AllQuiet() && Wall::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

} // namespace qel::test
