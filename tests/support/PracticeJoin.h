#pragma once

#include "net/FieldClient.h"
#include "net/LoginClient.h"
#include "session/SessionContext.h"
#include "tests/net/PracticeWorld.h"

#include <gtest/gtest.h>
#include <memory>

namespace qel::test {

/// Logs in with Ayla's account of the practice world and joins her character (101) on the field server, as the
/// front end does before it adds a session. `clock` is the one the frames run on. A failed step fails the
/// running test; the links come back either way, so that a caller may stop at once on `Field->Joined`.
inline SessionLinks JoinAyla(testbed::ManualClock& clock)
{
    auto login = std::make_unique<LoginClient>();
    login->UserId = "ayla";
    login->Password = "river-stone-7";
    login->JoinCharacterId = 101;
    testing_net::Drive(clock, login->Run());
    EXPECT_TRUE(login->FieldReady) << login->LastError;
    auto field = std::make_unique<FieldClient>();
    field->Host = login->FieldIp;
    field->Port = login->FieldPort;
    field->GaeaId = login->FieldGaeaId;
    field->SlotFieldAgent = login->FieldSlotAgent;
    field->JoinType = login->FieldJoinType;
    testing_net::Drive(clock, field->Run());
    EXPECT_TRUE(field->Joined) << field->LastError;
    return {std::move(login), std::move(field)};
}

} // namespace qel::test
