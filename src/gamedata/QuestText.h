#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

struct QuestStep {
    std::string Title;
    std::string Comment;
    /// Monsters to kill; 0 for none.
    int32_t MobNeed = 0;
    std::vector<std::string> Objectives;
};

/// A quest's texts, steps and rewards from its quest file.
struct QuestText {
    std::string Title;
    std::string Comment;
    int64_t GiftExp = 0;
    std::vector<uint32_t> GiftItems;
    std::vector<QuestStep> Steps;

    /// Parses a deciphered body of a known layout; none when it is not one.
    static std::optional<QuestText> ParseQuestFile(ByteSpan body);
    /// Scans a body of another layout for its texts; always gives a quest, possibly empty.
    static QuestText ParseQuestText(ByteSpan body);
    /// At least 2 characters, nine in ten of them below 128.
    static bool Readable(std::string_view text);

    /// The text of a quest of the quest list, read on first use; null when its file is missing or too short, which
    /// is logged once and not retried until the installed data changes. Only the first MaxMisses quests without
    /// text are remembered and named; asks for others are looked up again each time and counted in the log at
    /// 1, 10, 100 and so on.
    static const QuestText* For(uint32_t questId);
    static constexpr size_t MaxMisses = 256;
};

} // namespace qel
