/*
 * Exercises whole-file saving, file lookups and the typed preference store on real temporary
 * folders. The saving tests fork child processes, because a kill or a rival writer has to act on a
 * separate process, and the parent then inspects what is left on disk. The preference tests save
 * with one object and read with a new one, so that values can only have come from the file.
 */
#include "platform/Files.h"
#include "platform/Preferences.h"

#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qel {
namespace {

TEST(Files, ReplaceLeavesTheWholeOldOrTheWholeNewFile)
{
    const testbed::TempFolder folder;
    const Path target = folder.Write("save.bin", "old");
    // 64 << 20 is 67,108,864 bytes, large enough that the parent can notice the write under way
    // and kill the child inside it.
    const Bytes fresh(64 << 20, 0x5A);

    // A child process is killed in the middle of its write, as the system may do to a paused app.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Files::Replace(target, fresh);
        // _exit skips destructors and exit handlers, so the child does not remove the temporary
        // folder that the parent is still using.
        _exit(0);
    }
    // The staging name carries the writer's process id: a child with id 1234 stages into
    // save.bin.new.1234.
    const Path staging = Path(target) += fmt::format(".new.{}", child);
    // Waits until the staging file holds its first bytes. The waitpid call gives 0 while the child
    // runs, so the loop also ends if the child finishes before a size is seen.
    while (Files::SizeOf(staging).value_or(0) == 0 && waitpid(child, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    const Bytes left = Files::Read(target);
    EXPECT_TRUE(left == ToBytes("old") || left == fresh) << left.size() << " bytes";

    Files::Replace(target, ToBytes("new")); // What the dead process staged does no harm, and goes.
    EXPECT_EQ(Files::ReadText(target), "new");
    EXPECT_FALSE(Files::IsFile(staging));
}

TEST(Files, TwoWritersOfOneFileNeverStageIntoEachOther)
{
    // Two clients of one home folder save the same file at once; each save lands whole, and none fails.
    const testbed::TempFolder folder;
    const Path target = folder / "preferences.json";
    // The two contents differ in length (262,144 and 131,072 bytes) as well as in letter, so a
    // mixture of both saves would equal neither.
    const Bytes first(256 << 10, 'a'), second(128 << 10, 'b');
    const auto client = [&](const Bytes& bytes) {
        const pid_t child = fork();
        if (child == 0) {
            int failures = 0;
            for (int i = 0; i < 60; ++i) {
                try {
                    Files::Replace(target, bytes);
                } catch (const std::exception&) {
                    ++failures;
                }
            }
            // The failure count travels as the exit status; at most 60, it fits the eight bits
            // that a status keeps.
            _exit(failures);
        }
        return child;
    };
    // Both children are started before either is waited for; otherwise their saves would run one
    // after the other and never compete.
    const pid_t a = client(first), b = client(second);
    for (const pid_t child : {a, b}) {
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "saves that failed: " << WEXITSTATUS(status);
    }
    const Bytes left = Files::Read(target);
    EXPECT_TRUE(left == first || left == second) << left.size() << " bytes";
    // A count of one means that the folder holds the target alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no staging left";
}

TEST(Files, FailuresNameTheFileAndLookupsNeverThrow)
{
    const testbed::TempFolder folder;
    EXPECT_FALSE(Files::IsFile(folder / "missing"));
    EXPECT_EQ(Files::SizeOf(folder / "missing"), std::nullopt);
    EXPECT_TRUE(Files::IsFolder(folder.Path()));
    try {
        Files::Read(folder / "missing.txt");
        ADD_FAILURE() << "read a missing file";
    } catch (const std::system_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("missing.txt"));
    }
    // The three bytes of the UTF-8 byte order mark are dropped, so seven bytes on disk read as
    // four characters.
    EXPECT_EQ(Files::ReadText(folder.Write("bom.txt", "\xEF\xBB\xBFtext")), "text");
    Files::Write(folder / "deep" / "er" / "file", ToBytes("x")); // Makes its folders.
    EXPECT_EQ(Files::SizeOf(folder / "deep" / "er" / "file"), 1u);
}

TEST(Preferences, KeepTypedValuesAcrossARestart)
{
    const testbed::TempFolder folder;
    {
        Preferences preferences(folder / "prefs.json");
        preferences.SetInt("count", 3);
        preferences.SetFloat("volume", 0.5f);
        preferences.SetString("user", "Zoë");
        preferences.Save();
    }
    const Preferences again(folder / "prefs.json");
    EXPECT_EQ(again.GetInt("count"), 3);
    EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.5f);
    EXPECT_EQ(again.GetString("user"), "Zoë");
    EXPECT_EQ(again.GetInt("user", -1), -1); // Another type reads as the fallback.
    EXPECT_EQ(again.GetString("absent", "none"), "none");

    // Forgetting a value, as the login does with an unticked "remember", lasts too.
    {
        Preferences preferences(folder / "prefs.json");
        preferences.Remove("user");
        preferences.Save();
    }
    EXPECT_FALSE(Preferences(folder / "prefs.json").Has("user"));
    EXPECT_EQ(Preferences(folder / "prefs.json").GetInt("count"), 3);
}

TEST(Preferences, ADamagedFileFallsBackToTheDefaults)
{
    const testbed::TempFolder folder;
    // Among the damage are an object cut off before its brace, valid JSON that is an array rather
    // than an object, and bytes that are not UTF-8.
    for (const std::string_view damage : {"{\"count\": 3,", "[1, 2]", "\xFF\xFE", ""}) {
        // A new capture for each round keeps the expected count at one instead of letting it grow.
        const testbed::LogCapture log;
        Preferences preferences(folder.Write("prefs.json", damage));
        EXPECT_EQ(preferences.GetInt("count", 7), 7) << damage;
        EXPECT_EQ(log.Count("[PREFS]"), 1) << damage;
        preferences.SetInt("count", 4);
        preferences.Save(); // Writing over the damage repairs it, and the damaged file is kept beside it.
        EXPECT_EQ(Preferences(folder / "prefs.json").GetInt("count"), 4);
        EXPECT_EQ(Files::ReadText(folder / "prefs.json.bad"), damage);
        EXPECT_TRUE(log.Has("(kept as prefs.json.bad)")) << damage;
    }
}

} // namespace
} // namespace qel
