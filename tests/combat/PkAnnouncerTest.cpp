/*
 * Builds the texts shown for player kills and checks which of the optional parts, banner, toast
 * and chat line, come filled. Title lookups decide the wording: a known title is used, otherwise
 * the count is spelled out or nothing is shown. The functions keep no state, so each expectation
 * stands on its own.
 */
#include "combat/PkAnnouncer.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(PkAnnouncer, CombosNeedATitleOrACount)
{
    // Index 25 has no title and a count of 1 is not worth naming, so all three parts stay empty.
    auto out = PkAnnouncer::Combo(25, 1);
    EXPECT_FALSE(out.Banner || out.Toast || out.Line);
    EXPECT_EQ(PkAnnouncer::Combo(25, 3).Banner, "3 PK combo!");
    out = PkAnnouncer::Combo(1, 1);
    EXPECT_EQ(out.Banner, "DOUBLE KILL");
    // An assertion, not an expectation, because the lines below dereference the toast.
    ASSERT_TRUE(out.Toast);
    EXPECT_EQ(out.Toast->Body, "PK combo");
    EXPECT_TRUE(out.Toast->Confetti);
    EXPECT_EQ(PkAnnouncer::Combo(1, 4).Toast->Body, "4 combo");
}

TEST(PkAnnouncer, StreaksAndTheirEnd)
{
    auto out = PkAnnouncer::Streak("Ann", 0);
    EXPECT_EQ(out.Line, "Ann is on a 0 PK streak!");
    // A streak of 0 has no title, so only the chat line is filled.
    EXPECT_FALSE(out.Banner);
    out = PkAnnouncer::Streak("Ann", 3);
    EXPECT_EQ(out.Banner, "Ann — TRIPLE KILL!");
    EXPECT_EQ(out.Toast->Body, "Ann is on a streak!");

    out = PkAnnouncer::StreakEnded("Ann", "Bo", 5);
    EXPECT_EQ(out.Banner, "Bo ended Ann's KILLING SPREE!");
    EXPECT_EQ(out.Toast->Title, "Streak ended!");
    EXPECT_FALSE(out.Toast->Confetti);
    EXPECT_EQ(PkAnnouncer::StreakEnded("Ann", "Bo", 0).Banner, "Bo ended Ann's 0 PK streak!");
}

TEST(PkAnnouncer, NamesCannotCarryMarkup)
{
    const std::string evil = "<color=#FF0000>Admin</color>";
    // Counts of 4 have a title and so fill the banner, while 0 fills the line; dereferencing the
    // other part would read an empty optional.
    for (const std::string& text :
         {PkAnnouncer::KillLine(evil, 2), PkAnnouncer::DeathLine(evil, 2), *PkAnnouncer::Streak(evil, 4).Banner,
          *PkAnnouncer::StreakEnded(evil, evil, 4).Banner, *PkAnnouncer::Streak(evil, 0).Line})
        EXPECT_THAT(text, testing::Not(testing::HasSubstr("<color"))) << text;
    // With an empty name the line falls back to the bare count.
    EXPECT_EQ(PkAnnouncer::KillLine("", 7), "PK kills: 7");
    EXPECT_EQ(PkAnnouncer::DeathLine("Bo", 2), "Killed by Bo (deaths 2).");
}

} // namespace
} // namespace qel
