#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel::testbed {

struct PracticeQuestStep {
    std::string Title = "Step";
    /// What the step asks, as the quest window's details show it.
    std::string Comment;
    /// The step's first progress note; empty for none.
    std::string Objective;
    uint32_t MobNeed = 0;
};

/// A quest file's body in the layout the client reads: its title, what it is about and the steps, each with its
/// text, one progress note and a monster count; no gifts.
Bytes QuestFileBody(std::string_view title, std::string_view comment, const std::vector<PracticeQuestStep>& steps);

} // namespace qel::testbed
