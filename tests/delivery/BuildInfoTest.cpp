/*
 * Checks the path from a version file's text to an update offer. The platform's own object is cut
 * out of the JSON, its fields are read by key, and versions are brought to one three-part form.
 * The same sample goes through both readers, which must agree on which entry applies. The later
 * tests pin what comes back for missing, malformed and misleading input: a fallback value or
 * nothing.
 */
#include "delivery/BuildInfo.h"
#include "delivery/AppUpdater.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

// The ios entry comes first with other values, so a search that ignored the platform would give
// 9.9.9 and build 99.
constexpr std::string_view List = R"({
  "ios": {"current": "9.9.9", "build": 99, "apk": "http://x/ios"},
  "android": {
    "current": "v1.2", "last": "01.02.003", "enforcement": "HARD",
    "build": 12, "minBuild": 10, "size": 4096, "apk": "http://patch/app.apk",
    "notes": "Faster {loading}"
  }
})";

TEST(BuildInfo, ReadsThePlatformsEntry)
{
    const auto version = BuildInfo::ParsePlatform(List, BuildInfo::PlatformKeyForThisBuild());
    // The v is dropped and the missing third part becomes 0. Leading zeros go too, so 01.02.003
    // reads as 1.2.3.
    EXPECT_EQ(version.Current, "1.2.0");
    EXPECT_EQ(version.Last, "1.2.3");
    EXPECT_EQ(version.Enforcement, "hard");
    EXPECT_TRUE(version.Valid);
    EXPECT_FALSE(BuildInfo::ParsePlatform(List, "web").Valid);
    EXPECT_FALSE(BuildInfo::ParsePlatform("", "android").Valid);

    const AppUpdater::Remote remote = AppUpdater::Parse(List);
    EXPECT_EQ(remote.Build, 12);
    EXPECT_EQ(remote.MinBuild, 10);
    EXPECT_EQ(remote.Size, 4096);
    EXPECT_EQ(remote.Apk, "http://patch/app.apk");
    EXPECT_EQ(remote.Notes, "Faster {loading}");
    EXPECT_TRUE(remote.Hard());
    EXPECT_TRUE(remote.Valid);
}

TEST(BuildInfo, AnEntryWithoutBuildOrAddressOffersNothing)
{
    struct Case {
        std::optional<std::string_view> Json;
        int32_t Build;
        std::string Enforcement;
    };
    // Valid needs a positive build and a non-empty address, but fields that could be read are
    // kept, so -3 stays -3. A quoted 7 is not a number. The unclosed last entry is dropped whole,
    // so its build is 0 and not 7.
    const Case cases[] = {
        {std::nullopt, 0, "soft"},
        {R"({"ios":{"build":5,"apk":"a"}})", 0, "soft"},
        {R"({"android":{"build":5,"apk":""}})", 5, "soft"},
        {R"({"android":{"build":0,"apk":"a","enforcement":""}})", 0, "soft"},
        {R"({"android":{"build":-3,"apk":"a","enforcement":"later"}})", -3, "later"},
        {R"({"android":{"build":"7","apk":"a"}})", 0, "soft"},
        {R"({"android":{"build":7,"apk":"a")", 0, "soft"},
    };
    for (const Case& test : cases) {
        const AppUpdater::Remote remote = AppUpdater::Parse(test.Json);
        EXPECT_FALSE(remote.Valid) << test.Json.value_or("null");
        EXPECT_EQ(remote.Build, test.Build) << test.Json.value_or("null");
        EXPECT_EQ(remote.Enforcement, test.Enforcement) << test.Json.value_or("null");
    }
}

TEST(BuildInfo, TheExtractorsSearchTextNotStructure)
{
    EXPECT_EQ(BuildInfo::ExtractInt(R"({"Size" :  1.5})", "size"), 1);
    EXPECT_EQ(BuildInfo::ExtractInt(R"({"size":99999999999})", "size"), 0);
    EXPECT_EQ(BuildInfo::ExtractInt(R"({"size":-})", "size"), 0);
    // The first quote ends the string even when escaped, and the backslash stays in the result.
    EXPECT_EQ(BuildInfo::ExtractString(R"({"notes":"say \"hi\""})", "notes"), "say \\");
    EXPECT_EQ(BuildInfo::ExtractString(R"({"notes":"open)", "notes"), "open");
    EXPECT_EQ(BuildInfo::ExtractString(R"({"notes": 5})", "notes"), std::nullopt);
    // The search stops at the value of notes and reads the number after the next colon, which is
    // minBuild's.
    EXPECT_EQ(BuildInfo::ExtractInt(R"({"notes":"build","minBuild":3,"build":7})", "build"), 3)
        << "the key's first occurrence counts, even as a value";
    EXPECT_EQ(BuildInfo::ExtractObject(R"({"android": {"a": {"b": 1}}, "x": 2})", "android"), R"({"a": {"b": 1}})");
    EXPECT_EQ(BuildInfo::ExtractObject(R"({"android": {"a": 1)", "android"), std::nullopt);
    EXPECT_EQ(BuildInfo::ExtractObject(R"({"android": 5})", "android"), std::nullopt);
}

TEST(BuildInfo, VersionsCompareAsNumbers)
{
    struct Case {
        std::string_view Text;
        std::optional<std::string> Normalized;
    };
    const Case normalized[] = {{"v1.2", "1.2.0"},         {" V01.02.003 ", "1.2.3"}, {"1", std::nullopt},
                               {"1.2.3.4", std::nullopt}, {"1..2", std::nullopt},    {"", std::nullopt},
                               {"1.x", std::nullopt}};
    for (const Case& test : normalized)
        EXPECT_EQ(BuildInfo::NormalizeSemver(test.Text), test.Normalized) << test.Text;

    EXPECT_GT(BuildInfo::CompareSemver("1.10", "1.9.5"), 0);
    EXPECT_EQ(BuildInfo::CompareSemver("v2.0", "2.0.0"), 0);
    // A single part is not a full version, so it ranks below 0.0.1 whatever its number.
    EXPECT_LT(BuildInfo::CompareSemver("2", "0.0.1"), 0);
    // A 32-bit subtraction of these first parts would overflow and flip the sign.
    EXPECT_GT(BuildInfo::CompareSemver("2147483647.0", "-5.0"), 0);
    EXPECT_THAT(BuildInfo::ParseParts("4.x"), testing::ElementsAre(4, 0, 0));
    // An empty second version outdates nothing, while an unreadable first one counts as older than
    // 0.0.1.
    EXPECT_FALSE(BuildInfo::IsOutdated("0.0.1", ""));
    EXPECT_TRUE(BuildInfo::IsOutdated("junk", "0.0.1"));
    EXPECT_FALSE(BuildInfo::IsOutdated("1.2.3", "1.2.3"));
}

} // namespace
} // namespace qel
