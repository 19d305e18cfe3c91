#pragma once

#include "base/Color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// One player-kill state: its threshold, name colour and penalties.
struct PkStateRow {
    int32_t DisplayLevel = 0;
    /// Red, green, blue, alpha in 0..1.
    std::array<float, 4> NameColor{};
    int32_t PkPoint = 0;
    std::string Name = "Normal";
    /// Percentages.
    float ExpRate = 100;
    int32_t ItemDropNum = 0;
    float ItemDropRate = 0;
    float ShopBuyRate = 100;
    float ShopSaleRate = 100;
};

/// The game-wide rules of "default.charclass": class files, speeds, duel distances, shared effects, PK states
/// and the refining rules, each with its built-in default.
struct GameRules {
    static constexpr int ExpTableRange = 61;
    static constexpr int ExpTableBase = 30;
    static constexpr int GradeTopCount = 7;
    static constexpr int GradeRateCount = 15;
    static constexpr int UseGradeCount = 7;
    /// Status blow kinds 1 to 8.
    static constexpr std::array<std::string_view, 9> BlowKeys = {"",       "NUMB", "STUN",   "STONE", "BURN",
                                                                 "FROZEN", "MAD",  "POISON", "CURSE"};

    std::array<std::string, 16> ClassSkins;
    float WalkVelo = 10;
    float RunVelo = 36;
    /// One-to-one, party, club.
    std::array<float, 3> ConfrontDist = {140, 250, 350};
    std::string ConfrontBoundEffect = "confront.egp";
    std::string MobDieBlood = "mob_blood.egp";
    std::string EraseEffect = "alpha.effskin_a";
    int32_t AcceptLowerStats = 5;
    int32_t PkLimitLevel = 30;
    int32_t PkRecallEnableLevel = 3;
    int32_t PkDrugEnableLevel = 4;
    std::array<float, 4> PkNormalNameColor = {1, 1, 1, 1};
    std::vector<PkStateRow> PkStates;
    float LowSpMotion = 0.2f;
    std::optional<std::vector<float>> ExpRateTable;
    std::optional<std::vector<float>> GradeRate;
    std::optional<std::vector<int32_t>> UseGradeNum;
    int32_t GradeMax = 9;
    int32_t WDamageGrade = 6;
    int32_t WDefenseGrade = 5;
    float FDamageGrade = 16;
    float FDefenseGrade = 34;
    std::vector<float> FDamageGradeTop = {2.2f, 4, 1.5f, 2, 2.5f, 3, 4};
    std::vector<float> FDefenseGradeTop = {2.2f, 4, 1.3f, 1.7f, 2.2f, 2.8f, 3.6f};
    std::array<int32_t, 5> ResistGrade = {1, 1, 1, 1, 1};
    std::array<std::optional<std::string>, 9> BlowEffects;
    std::array<std::optional<std::string>, 9> BlowBodyEffects;

    /// The built-in rules.
    GameRules();
    /// The built-in rules overridden by the lines of a "default.charclass" text, later lines winning.
    static GameRules Parse(std::string_view text);
    /// The installed rules, read on first use; the built-in ones while the file is missing (logged once).
    static const GameRules& Current();

    /// The character file of a class; class 1's outside 0..15.
    const std::string& ClassSkin(int classIndex) const;
    /// 0 for a kind other than 1 (one-to-one), 2 (party) or 3 (club).
    float ConfrontDistance(int kind) const;
    int32_t GradeDamageExtra(int32_t grade, int32_t rateBase) const;
    int32_t GradeDefenseExtra(int32_t grade, int32_t defense) const;
    int32_t GradeResistExtra(int32_t element, int32_t grade) const;
    /// Percent.
    float GradeSuccessRate(int32_t grade) const;
    int32_t StonesNeededForGrade(int32_t grade) const;
    float ExpRate(int32_t attackerLevel, int32_t defenderLevel) const;

    // The line forms of the file, exposed for their own tests.
    static std::optional<float> TryConst(std::string_view line, std::string_view key);
    static std::optional<std::string> ConstWord(std::string_view line, std::string_view key);
    static std::optional<std::vector<float>> ParseFloatList(std::string_view text, size_t count);
    static std::optional<PkStateRow> ParsePkRow(std::string_view line);
};

/// The experience needed at a level: "exptable_max_2nd.bin" for classes 4 and 5, "exptable_max.bin" for the rest,
/// one number a line. 0 beyond the table.
int64_t LevelUpExp(int32_t level, int32_t classIndex);

} // namespace qel
