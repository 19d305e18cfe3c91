/*
 * Runs the asset downloader against a local patch server and checks the installed files, the error
 * text, the log and how often each file was fetched. Publish puts files and their list on the
 * server, RunOnce drives one run to its end, and Installed reads a file back from the install
 * root. State passes from run to run through that root: the installed files, the record
 * installed.log, the kept list mobile-files.log and the scratch folder .tmp. Tests that stop or
 * disturb a run halfway hold its task and step it themselves. Server counts add up over a whole
 * test, so a second fetch shows as 2.
 */
#include "tests/delivery/PackFixture.h"

#include "base/Text.h"
#include "delivery/BuildInfo.h"
#include "delivery/DeliveryConfig.h"
#include "delivery/PackInstaller.h"
#include "platform/Http.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/ManualClock.h"

#include <gmock/gmock.h>

#include <unistd.h>

namespace qel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing_pack::PackTest;

class Pack : public PackTest {};

/// Where this process stages a replacement of `file` (Files::Replace).
std::string Staging(std::string_view file)
{
    // For "Data/b.txt" in process 42 this gives "Data/b.txt.new.42". An empty name gives the bare
    // suffix, which can be appended to a full path.
    return fmt::format("{}.new.{}", file, getpid());
}

const std::string Big(3 << 20, 'b'); // Above the size that is inflated in memory.

TEST_F(Pack, InstallsAPackAndThenFetchesOnlyWhatChanged)
{
    // The set mixes tiny files with one of 3 MiB, so both ways of unpacking are used in the same
    // run.
    Publish({{"Data/map/a.wld", "map a"}, {"Data/b.txt", "bee"}, {"Textures/big.dds", Big}});
    const std::vector<float> shown = RunOnce(Downloader());

    ASSERT_TRUE(Downloader().Done()) << Downloader().Error().value_or("");
    EXPECT_EQ(Installed("Data/map/a.wld"), "map a");
    EXPECT_EQ(Installed("Textures/big.dds"), Big);
    EXPECT_TRUE(AssetDownloader::HasInstalledPack());
    EXPECT_EQ(Installed("mobile-files.log"), Files::ReadText(_serverRoot / "patch/mobile/mobile-files.log"));
    EXPECT_THAT(Leftovers(), testing::IsEmpty());
    // RunOnce returns the progress values that were shown: they may not go backwards, and the last
    // has to be exactly 1.
    EXPECT_TRUE(std::ranges::is_sorted(shown));
    EXPECT_EQ(shown.back(), 1);

    // Only b.txt differs from the first list. After two runs its count is therefore 2, while the
    // two unchanged files stay at 1.
    Publish({{"Data/map/a.wld", "map a"}, {"Data/b.txt", "bumblebee"}, {"Textures/big.dds", Big}});
    RunOnce(Downloader());
    ASSERT_TRUE(Downloader().Done());
    EXPECT_EQ(Installed("Data/b.txt"), "bumblebee");
    EXPECT_EQ(_server.Count("/patch/mobile/files/Data/b.txt.zlib"), 2);
    EXPECT_EQ(_server.Count("/patch/mobile/files/Data/map/a.wld.zlib"), 1);
    EXPECT_EQ(_server.Count("/patch/mobile/files/Textures/big.dds.zlib"), 1);
}

TEST_F(Pack, AnHttpsPatchServerServesThePackAndTheVersionListOnceItsCertificateIsTrusted)
{
    // This second server offers the same folder over HTTPS, so what Publish writes reaches both
    // servers.
    testbed::PatchServer secure{_serverRoot.Path(), "patch.practice.test"};
    Publish({{"Data/map/a.wld", "map a"}});
    _serverRoot.Write("patch/mobile/app-version.json", R"({"android":{"current":"2.0.0"}})");
    // The version list takes its address from the configuration and the downloader from its own
    // BaseUrl, so both have to point at the secure server.
    DeliveryConfig::Set({.PatchServer = secure.Url("")});
    ASSERT_TRUE(secure.BaseUrl().starts_with("https://"));
    // The first attempt runs without the certificate and must fail. This shows that the later
    // success comes from the added trust root and not from a missing check.
    AssetDownloader unknown;
    unknown.BaseUrl = secure.BaseUrl();
    RunOnce(unknown);
    EXPECT_FALSE(unknown.Done());
    EXPECT_EQ(testbed::Await(BuildInfo::FetchVersionManifest(false)), "");

    Http::SetExtraTrustRoot(_serverRoot.Write("trust.pem", secure.CertificatePem()));
    AssetDownloader trusted;
    trusted.BaseUrl = secure.BaseUrl();
    RunOnce(trusted);
    EXPECT_TRUE(trusted.Done()) << trusted.Error().value_or("");
    EXPECT_EQ(Installed("Data/map/a.wld"), "map a");
    EXPECT_EQ(testbed::Await(BuildInfo::FetchVersionManifest(true)), R"({"android":{"current":"2.0.0"}})");
    // The trust root and the configuration are static and would otherwise carry over into the next
    // test.
    Http::SetExtraTrustRoot({});
    DeliveryConfig::Set({});
}

TEST_F(Pack, AListThatNeedsMoreThanTheFreeSpaceIsRefusedBeforeAnyFetch)
{
    // A complete pack is installed first, so the refusal below happens even though a playable pack
    // is there.
    Publish({{"Data/a.txt", "small"}});
    RunOnce(Downloader());
    ASSERT_TRUE(Downloader().Done());
    const std::string list = Files::ReadText(_serverRoot / "patch/mobile/mobile-files.log");
    // Just under the largest int64_t, 9223372036854775807. Two such sizes add up to
    // 18446744073709550000, so a signed 64-bit sum would overflow and could make the need look
    // small.
    const std::string huge = "9223372036854775000";
    // The first list adds one file of 2^50 bytes, the second two files whose sizes overflow only
    // when added. Both point at a download that exists, so the unchanged fetch count shows that
    // nothing was even asked for.
    for (const std::string& extra : {fmt::format("Data\\b.bin\tfiles/Data/a.txt.zlib\t{}\t1\r\n", uint64_t{1} << 50),
                                     fmt::format("Data\\c.bin\tfiles/Data/a.txt.zlib\t{0}\t1\r\n"
                                                 "Data\\d.bin\tfiles/Data/a.txt.zlib\t{0}\t1\r\n",
                                                 huge)}) {
        _serverRoot.Write("patch/mobile/mobile-files.log", list + extra);
        const int fetches = _server.Count("/patch/mobile/files/Data/a.txt.zlib");
        RunOnce(Downloader());
        EXPECT_FALSE(Downloader().Done());
        // MatchesRegex has to match the whole message; the number stays open because it depends on
        // the free space of the machine.
        EXPECT_THAT(Downloader().Error().value_or(""),
                    testing::MatchesRegex("The game data needs [0-9]+ MB more than the phone has free\\. Free some "
                                          "storage if the phone is full, then tap Retry\\."));
        EXPECT_EQ(_server.Count("/patch/mobile/files/Data/a.txt.zlib"), fetches);
    }
}

TEST_F(Pack, AfterAKillOnlyTheMissingFilesAreFetched)
{
    testbed::ManualClock clock;
    Publish({{"Data/a.txt", "a"}, {"Data/b.txt", "b"}, {"Data/slow.txt", "slow"}});
    // The server sends one byte of this file and then holds the link open, so the file stays on
    // its way until the run is dropped.
    _server.Override("/patch/mobile/files/Data/slow.txt.zlib",
                     {.Body = std::string(AsText(testing_pack::Compress("slow"))), .StallAfter = 1});
    {
        Task<> run = Downloader().Run();
        ASSERT_TRUE(testbed::Eventually([&] {
            clock.Advance(AssetDownloader::SaveInterval + 1); // Lets the record be saved at every step.
            run.Step();
            const Path record = AssetDownloader::InstallRoot() / "installed.log";
            // Two finished lines split into three pieces, the last being the empty text behind the
            // final line break. The wait thus ends when a.txt and b.txt are both recorded.
            return Files::IsFile(record) && Split(Files::ReadText(record), "\n").size() == 3;
        }));
    } // The app is killed while one file is on its way.
    // Dropping the object as well leaves the next run nothing but the files on disk to go by, as
    // after a real restart.
    _downloader.reset();
    _server.ClearOverrides();
    // Stands for a download that a killed run left behind; the next run has to clear it although
    // no list names it.
    Files::Write(AssetDownloader::InstallRoot() / ".tmp/0123456789abcdef0123456789abcdef.zlib", AsBytes("old"));

    RunOnce(Downloader());
    ASSERT_TRUE(Downloader().Done());
    EXPECT_EQ(Installed("Data/slow.txt"), "slow");
    EXPECT_EQ(_server.Count("/patch/mobile/files/Data/a.txt.zlib"), 1);
    // One fetch is the stalled one, the other the complete one after the overrides were cleared.
    EXPECT_EQ(_server.Count("/patch/mobile/files/Data/slow.txt.zlib"), 2);
    EXPECT_THAT(Leftovers(), testing::IsEmpty()) << "a killed run's downloads are cleared";
}

TEST_F(Pack, ARunStoppedHalfWayCanBeRunAgain)
{
    Publish({{"Data/a.txt", "a"}, {"Data/slow.txt", "slow"}});
    _server.Override("/patch/mobile/files/Data/slow.txt.zlib",
                     {.Body = std::string(AsText(testing_pack::Compress("slow"))), .StallAfter = 1});
    {
        // Leaving this block destroys the unfinished task. Unlike in the test above, the
        // downloader object is kept, so it must cope with its own state from the stopped run.
        Task<> run = Downloader().Run();
        ASSERT_TRUE(testbed::Eventually([&] {
            run.Step();
            return _server.Count("/patch/mobile/files/Data/slow.txt.zlib") == 1;
        }));
    }
    _server.ClearOverrides();
    RunOnce(Downloader());
    ASSERT_TRUE(Downloader().Done()) << Downloader().Error().value_or("");
    EXPECT_EQ(Installed("Data/slow.txt"), "slow");
    const std::string record = Files::ReadText(AssetDownloader::InstallRoot() / "installed.log");
    // The files may finish in any order, but the match allows no extra element, so a line written
    // twice would fail. The empty string is the piece behind the last line break.
    EXPECT_THAT(Split(record, "\n"),
                testing::UnorderedElementsAre(fmt::format("Data/slow.txt\t{}", testing_pack::Crc("slow")),
                                              fmt::format("Data/a.txt\t{}", testing_pack::Crc("a")), ""))
        << "each file is recorded once";
}

TEST_F(Pack, ALargeFileStartsFirstAndAloneAndTheSmallOnesJoinIt)
{
    // The listed size alone makes this a large file: it is 5 MiB over the threshold, while the
    // server has ten bytes for it.
    Publish({{"Data/1.txt", "1"}, {"Data/2.txt", "2"}, {"Data/3.txt", "3"}, {"Data/4.txt", "4"}},
            fmt::format("Data/large.bin\tlarge.zlib\t{}\t1\n", AssetDownloader::SoloThreshold + (5 << 20)));
    // Stalling after one byte keeps the large file in flight for the rest of the test, so the
    // small ones have to finish beside it.
    _server.Override("/patch/mobile/large.zlib", {.Body = "0123456789", .StallAfter = 1});
    Task<> run = Downloader().Run();
    ASSERT_TRUE(testbed::Eventually([&] {
        run.Step();
        return Downloader().Fetching() > 0;
    }));
    EXPECT_EQ(Downloader().Fetching(), 1) << "the large file's frame starts nothing else";
    run.Step();
    // Five files are published, so this can hold only while ParallelLimit() is at most five.
    EXPECT_EQ(Downloader().Fetching(), AssetDownloader::ParallelLimit()) << "the next frame fills the other places";
    ASSERT_TRUE(testbed::Eventually([&] {
        run.Step();
        return Files::IsFile(AssetDownloader::InstallRoot() / "Data/4.txt");
    }));
    const auto requests = _server.Requests();
    // The list, the large file and the four small ones make six requests. The list comes first,
    // which puts the large file at index 1.
    ASSERT_GE(requests.size(), 6u);
    EXPECT_EQ(requests[1].Path(), "/patch/mobile/large.zlib");
    EXPECT_EQ(_server.Count("/patch/mobile/large.zlib"), 1) << "the small files went beside it";
}

TEST_F(Pack, ADownloadLongerThanItsFilesCapIsCutOff)
{
    // A sound stream of ten bytes, padded behind its end: the inflater stops at the end and ignores the rest,
    // so only the length of the download can refuse it.
    const Bytes stream = testing_pack::Compress("0123456789");
    // For a file of ten bytes the cap is 1034; the cases below build on that number.
    const auto cap = static_cast<size_t>(AssetDownloader::MaxCompressedBytes(10));
    ASSERT_EQ(cap, 10u + 1024u);
    const std::string cut = "1 file(s) failed to download: Data/padded.bin (the download is larger than the file it "
                            "holds). Free some storage if the phone is full, then tap Retry.";
    struct Case {
        size_t Length;
        /// The server holds the link open after this many bytes: only a check on the way can end it.
        std::optional<uint64_t> StallAfter;
        bool Installs;
    };
    // 1034 bytes are just allowed and 1035 are one too many. The third case offers 65536 but
    // stalls after 8192, so waiting for the end would not bring the expected error.
    for (const Case& c : {Case{cap, {}, true}, Case{cap + 1, {}, false}, Case{64 << 10, 8 << 10, false}}) {
        Bytes padded = stream;
        padded.resize(c.Length, 0);
        _server.Override("/patch/mobile/padded.zlib",
                         {.Body = std::string(AsText(padded)), .StallAfter = c.StallAfter});
        Publish({}, fmt::format("Data/padded.bin\tpadded.zlib\t10\t{}\n", testing_pack::Crc("0123456789")));
        // The list entry is the same in each round. With the record kept, the copy installed by
        // the first case would count as up to date and the later cases would fetch nothing.
        Files::Remove(AssetDownloader::InstallRoot() / "installed.log");
        const int before = _server.Count("/patch/mobile/padded.zlib");
        RunOnce(Downloader());
        if (c.Installs) {
            EXPECT_TRUE(Downloader().Done()) << Downloader().Error().value_or("");
            EXPECT_EQ(Installed("Data/padded.bin"), "0123456789");
        } else {
            EXPECT_EQ(Downloader().Error(), cut) << c.Length;
            // Other failures are retried, as the test of the tiny download shows, so a single
            // extra request proves that this one is final.
            EXPECT_EQ(_server.Count("/patch/mobile/padded.zlib"), before + 1)
                << "a download cut off is not tried again";
        }
        EXPECT_THAT(Leftovers(), testing::IsEmpty()) << c.Length;
    }
}

TEST_F(Pack, FilesNamedLikeAnotherFilesStagingAreInstalledWhole)
{
    // One pair is megabytes long and the other a few bytes. In each, one file bears the other's
    // name plus ".new", so staging under that plain name would overwrite a real file. All four
    // contents differ, so a mix-up would show.
    const std::string texture(2 << 20, 't'), twin = Big + "n";
    for (int run = 0; run < 2; ++run) {
        // The second run replaces both, with the old copies in place.
        const std::string edit = run == 0 ? "" : "x";
        Publish({{"Textures/a.dds", texture + edit},
                 {"Textures/a.dds.new", twin + edit},
                 {"Data/b.txt", "bee" + edit},
                 {"Data/b.txt.new", "staged bee" + edit}});
        RunOnce(Downloader());
        ASSERT_TRUE(Downloader().Done()) << Downloader().Error().value_or("");
        EXPECT_EQ(Installed("Textures/a.dds"), texture + edit);
        EXPECT_EQ(Installed("Textures/a.dds.new"), twin + edit);
        EXPECT_EQ(Installed("Data/b.txt"), "bee" + edit);
        EXPECT_EQ(Installed("Data/b.txt.new"), "staged bee" + edit);
        EXPECT_THAT(Leftovers(), testing::IsEmpty());
    }
}

TEST_F(Pack, ABadFileLeavesTheOldCopyAndNamesTheLastFailure)
{
    Publish({{"Data/small.txt", "old small"}, {"Data/big.bin", Big}});
    RunOnce(Downloader());
    ASSERT_TRUE(Downloader().Done());

    // The list promises new contents that the server's copies do not hold.
    Publish({{"Data/small.txt", "new small"}, {"Data/big.bin", Big + "x"}});
    // "bad small" is nine bytes long, just like the promised "new small", so the length fits and
    // the checksum alone can refuse it. The big file likewise differs in its last byte only.
    _serverRoot.Write("patch/mobile/files/Data/small.txt.zlib", testing_pack::Compress("bad small"));
    _serverRoot.Write("patch/mobile/files/Data/big.bin.zlib", testing_pack::Compress(Big + "y"));
    const testbed::LogCapture log;
    RunOnce(Downloader());

    EXPECT_FALSE(Downloader().Done());
    // The two downloads run side by side and either may fail last, so the expected message is
    // built from what the downloader names. LastFailedPath carries the reason along with the path.
    const std::string last = Downloader().LastFailedPath().value_or("");
    EXPECT_EQ(Downloader().Error(),
              "2 file(s) failed to download: " + last + ". Free some storage if the phone is full, then tap Retry.");
    // The two messages differ because the small file is checked with its length at hand, 9 of 9
    // bytes, while the big one fails as a whole while being unpacked.
    EXPECT_TRUE(log.Has("[PACK] fail Data\\small.txt (crc size=9/9)"));
    EXPECT_TRUE(log.Has("[PACK] fail Data\\big.bin (inflate/crc)"));
    EXPECT_TRUE(log.Has("[PACK] fail " + last));
    EXPECT_EQ(Installed("Data/small.txt"), "old small");
    EXPECT_EQ(Installed("Data/big.bin"), Big);
    EXPECT_THAT(Leftovers(), testing::IsEmpty());
}

TEST_F(Pack, ManyFailedFilesAreNamedUpToTwentyAndThenCounted)
{
    std::string missing;
    // The list names 25 files that the server does not have. Twenty get a log line of their own
    // and the other five share one, while the error still counts all 25.
    for (int i = 0; i < 25; ++i)
        missing += fmt::format("Data\\m{0}.txt\tfiles/Data/m{0}.txt.zlib\t1\t1\r\n", i);
    Publish({}, missing);
    const testbed::LogCapture log;
    RunOnce(Downloader());
    EXPECT_THAT(Downloader().Error().value_or(""), HasSubstr("25 file(s) failed to download"));
    EXPECT_EQ(log.Count("[PACK] fail Data\\m"), 20);
    EXPECT_EQ(log.Count("[PACK] fail 5 more files"), 1);
}

TEST_F(Pack, AFullDiskFailsTheFilesThatCannotBeWrittenButNeverTheBookkeeping)
{
    Publish({{"Data/a.txt", "old"}});
    RunOnce(Downloader());
    Publish({{"Data/a.txt", "new"}});
    {
        // Once the run has emptied the scratch folder, the file's staging place is made one that takes nothing.
        Task<> run = Downloader().Run();
        // One step lets the run empty the scratch folder but does not yet stage the file. A link
        // made before the run would be cleared away.
        run.Step();
        const Path staged = AssetDownloader::InstallRoot() / ".tmp" / PackInstaller::StagingFolder / "Data/a.txt";
        std::filesystem::create_directories(staged.parent_path());
        // On Linux /dev/full can be opened, but every write to it fails with "no space left", so
        // one chosen file meets a full disk while the rest of the disk works.
        std::filesystem::create_symlink("/dev/full", staged);
        testbed::Await(std::move(run));
    }
    EXPECT_THAT(Downloader().Error().value_or(""),
                HasSubstr("1 file(s) failed to download: Data\\a.txt (std::system_error: cannot write"));
    EXPECT_EQ(Installed("Data/a.txt"), "old");

    // The download folder cannot be made: the fetch still reports, and the run ends.
    Task<> run = Downloader().Run();
    run.Step();
    // A plain file now has the name of the scratch folder. This relies on the step before having
    // removed the folder, since a file cannot be written over one.
    Files::Write(AssetDownloader::InstallRoot() / ".tmp", AsBytes("in the way"));
    testbed::Await(std::move(run));
    // The text stops at the bracket because the reason that follows comes from the system.
    EXPECT_THAT(Downloader().Error().value_or(""), HasSubstr("1 file(s) failed to download: Data\\a.txt ("));

    // The record cannot take the line: the file is in place all the same, so the run is done, and the file
    // is fetched again once the record can be written.
    const testbed::LogCapture log;
    const Path record = AssetDownloader::InstallRoot() / "installed.log";
    Files::Remove(record);
    std::filesystem::create_symlink("/dev/full", record);
    RunOnce(Downloader());
    EXPECT_TRUE(Downloader().Done());
    EXPECT_EQ(Downloader().Error(), std::nullopt);
    EXPECT_EQ(Installed("Data/a.txt"), "new");
    EXPECT_EQ(log.Count(fmt::format("[PACK] {} not saved: cannot write", record.string())), 1);
    Files::Remove(record);
    const int fetches = _server.Count("/patch/mobile/files/Data/a.txt.zlib");
    RunOnce(Downloader());
    EXPECT_TRUE(Downloader().Done());
    // The file on disk was right all along, but without a record line the downloader cannot know
    // that and fetches it once more.
    EXPECT_EQ(_server.Count("/patch/mobile/files/Data/a.txt.zlib"), fetches + 1);
}

TEST_F(Pack, AWholePackIsUsedWhenTheDiskIsTooFullToKeepTheList)
{
    Publish({{"Data/a.txt", "a"}});
    RunOnce(Downloader());
    ASSERT_TRUE(AssetDownloader::HasInstalledPack());
    // The list is kept again after every run, through a staging file that the disk cannot take.
    const testbed::LogCapture log;
    const Path list = AssetDownloader::InstallRoot() / "mobile-files.log";
    // The link has the name that Files::Replace uses for its staging file in this process, so the
    // write fails there and the kept list itself is not touched.
    std::filesystem::create_symlink("/dev/full", Path(list) += Staging(""));
    RunOnce(Downloader());
    EXPECT_TRUE(Downloader().Done());
    EXPECT_EQ(Downloader().Error(), std::nullopt);
    EXPECT_EQ(
        log.Count(fmt::format("[PACK] {} not saved: cannot write {}{}", list.string(), list.string(), Staging(""))), 1);
    // The old list is still in place after the failed replacement, and since the server's list did
    // not change, the two are equal.
    EXPECT_TRUE(AssetDownloader::HasInstalledPack());
    EXPECT_EQ(Installed("mobile-files.log"), Files::ReadText(_serverRoot / "patch/mobile/mobile-files.log"));
}

TEST_F(Pack, HostileListsAndStreamsDoNoHarm)
{
    // 64 MiB of zeros shrink to roughly a thousandth, some 65 KB. That is far beyond the 1034
    // bytes allowed for a file of ten bytes, but little for one listed with 3 MiB.
    const std::string bomb(64 << 20, '\0');
    const Bytes squeezed = testing_pack::Compress(bomb);
    _serverRoot.Write("patch/mobile/bomb.zlib", squeezed);
    // The first four extra entries have a path that leaves the install root or a negative size,
    // and they must be dropped before counting. The two bombs are valid entries that fail later,
    // which is why the error speaks of 2 files.
    Publish({{"Data/ok.txt", "fine"}},
            "..\\escape.txt\tfiles/Data/ok.txt.zlib\t4\t0\n"
            "/etc/rooted.txt\tfiles/Data/ok.txt.zlib\t4\t0\n"
            "Data/../../up.txt\tfiles/Data/ok.txt.zlib\t4\t0\n"
            "Data/negative.txt\tfiles/Data/ok.txt.zlib\t-4\t0\n" +
                fmt::format("Data/bomb-small.bin\tbomb.zlib\t10\t{}\n", testing_pack::Crc("0123456789")) +
                fmt::format("Data/bomb-large.bin\tbomb.zlib\t{}\t0\n", 3 << 20));
    const testbed::LogCapture log;
    RunOnce(Downloader());

    EXPECT_EQ(Installed("Data/ok.txt"), "fine");
    // The files download side by side, so either may be the last to fail and be named.
    // The small one's download is far longer than ten bytes can take and is cut off on its way.
    EXPECT_THAT(Downloader().Error(),
                testing::AnyOf("2 file(s) failed to download: Data/bomb-large.bin (inflate/crc). Free some storage "
                               "if the phone is full, then tap Retry.",
                               "2 file(s) failed to download: Data/bomb-small.bin (the download is larger than the "
                               "file it holds). Free some storage if the phone is full, then tap Retry."));
    // Both bomb entries share one address, so two requests mean one for each of them.
    EXPECT_EQ(_server.Count("/patch/mobile/bomb.zlib"), 2) << "a download cut off is not tried again";
    const Path home = Folders::Persistent();
    for (const Path& outside : {home / "escape.txt", home.parent_path() / "up.txt", Path("/etc/rooted.txt")})
        EXPECT_FALSE(Files::IsFile(outside)) << outside;
    EXPECT_FALSE(Files::IsFile(AssetDownloader::InstallRoot() / "Data/negative.txt"));
    EXPECT_FALSE(Files::IsFile(AssetDownloader::InstallRoot() / "Data/bomb-large.bin"));
    EXPECT_THAT(Leftovers(), testing::IsEmpty());
    // Each entry dropped for its path is named once; every failed file is named in each line about it.
    for (const std::string path : {"..\\escape.txt", "/etc/rooted.txt", "Data/../../up.txt"})
        EXPECT_EQ(log.Count(fmt::format("[PACK] mobile-files.log: skipped \"{}\"", path)), 1) << path;
    // A line that is not about a bomb has to be about the list, so a complaint about the good file
    // ok.txt would fail here.
    for (const std::string& line : log.Lines())
        if (line.find("bomb") == std::string::npos)
            EXPECT_THAT(line, testing::HasSubstr("mobile-files.log")) << line;
}

TEST_F(Pack, APageThatIsNoFileListIsNoManifest)
{
    // The server answers with success and a web page, as a Wi-Fi login page would, so only the
    // content can show that this is no list.
    _serverRoot.Write("patch/mobile/mobile-files.log", "<html><body>Sign in to the Wi-Fi</body></html>\n");
    RunOnce(Downloader());
    EXPECT_FALSE(Downloader().Done());
    EXPECT_EQ(Downloader().Error(), "Couldn't reach the download server (the answer is no file list). Check "
                                    "Wi\u2011Fi / mobile data and tap Retry.");

    Publish({{"Data/a.txt", "a"}});
    RunOnce(Downloader());
    ASSERT_TRUE(Downloader().Done());
    // The same kind of answer is harmless once a pack is installed: the run ends as done and the
    // old files stay.
    _serverRoot.Write("patch/mobile/mobile-files.log", "<html>\n");
    RunOnce(Downloader());
    EXPECT_TRUE(Downloader().Done()) << "with a pack installed the game starts offline";
    EXPECT_EQ(Installed("Data/a.txt"), "a");
}

TEST_F(Pack, AnUnreachableServerEndsOfflineOrWithTheReason)
{
    // Nothing has been published yet, so the list itself is answered with 404 and there is no pack
    // to fall back on.
    RunOnce(Downloader());
    EXPECT_EQ(Downloader().Error(),
              "Couldn't reach the download server (HTTP 404). Check Wi\u2011Fi / mobile data and tap Retry.");

    // Comment and blank lines still make a valid list, unlike the web page in the test above, and
    // a run with no entries ends as done.
    _serverRoot.Write("patch/mobile/mobile-files.log", "# nothing yet\n\n");
    RunOnce(Downloader());
    EXPECT_TRUE(Downloader().Done()) << "a list of only comments has nothing to do";
    EXPECT_TRUE(AssetDownloader::HasInstalledPack() ||
                Files::IsFile(AssetDownloader::InstallRoot() / "mobile-files.log"));
}

TEST_F(Pack, ATinyDownloadIsRetriedThreeTimes)
{
    Publish({{"Data/a.txt", "a"}});
    _server.Override("/patch/mobile/files/Data/a.txt.zlib", {.Body = "xy"});
    RunOnce(Downloader());
    // Three is the total number of requests: the first try and two more.
    EXPECT_EQ(_server.Count("/patch/mobile/files/Data/a.txt.zlib"), 3);
    // The transfer itself went well, it just brought two bytes, so the reason given is the status
    // text "Success".
    EXPECT_EQ(Downloader().LastFailedPath(), "Data\\a.txt (Success)");

    _server.Override("/patch/mobile/files/Data/a.txt.zlib", {.Status = 503});
    std::vector<float> before = RunOnce(Downloader());
    EXPECT_EQ(Downloader().LastFailedPath(), "Data\\a.txt (HTTP 503)");
    EXPECT_GT(before.front(), 0) << "a retry's bar starts where the last run's got to";
}

TEST_F(Pack, TheRecordMatchesPathsInAnyCaseButChecksCrcAndLength)
{
    Publish({{"Data/A.txt", "one"}, {"Data/b.txt", "two"}, {"Data/c.txt", "three"}});
    RunOnce(Downloader());
    const Path root = AssetDownloader::InstallRoot();
    // The record is written by hand with three kinds of line ending and three states. The line for
    // A.txt has the right checksum in other letter case and is accepted. The one for b.txt has a
    // wrong checksum, so the file is fetched again.
    Files::Write(root / "installed.log", AsBytes(fmt::format("data/a.TXT\t{}\r\nData/b.txt\t1\rData/c.txt\t{}\n",
                                                             testing_pack::Crc("one"), testing_pack::Crc("three"))));
    // The checksum recorded for c.txt is right, but the file now has four bytes instead of five,
    // so the length must cause the second fetch.
    Files::Write(root / "Data/c.txt", AsBytes("thre"));
    RunOnce(Downloader());
    EXPECT_EQ(_server.Count("/patch/mobile/files/Data/A.txt.zlib"), 1);
    EXPECT_EQ(_server.Count("/patch/mobile/files/Data/b.txt.zlib"), 2);
    EXPECT_EQ(_server.Count("/patch/mobile/files/Data/c.txt.zlib"), 2);
    EXPECT_EQ(Installed("Data/c.txt"), "three");
}

TEST_F(Pack, ShippedExtrasFillOnlyWhatIsMissingOrEmpty)
{
    const testbed::TempFolder assets;
    Folders::SetAssets(assets.Path());
    assets.Write("VEVOZI/Textures/cp_pb_ring.tga", "shipped ring");
    assets.Write("VEVOZI/Textures/cp_pb_flr.tga", "shipped floor");
    assets.Write("VEVOZI/Textures/cp_pa_ring.tga", "shipped pa");
    const Path root = AssetDownloader::InstallRoot();
    // The three shipped files meet three states: one is installed with content and must be kept,
    // one is there but empty and must be filled, and one is missing.
    Files::Write(root / "Textures/cp_pb_ring.tga", AsBytes("installed ring"));
    Files::Write(root / "Textures/cp_pb_flr.tga", {});
    // The staging name of the missing file leads to /dev/full, so its copy fails. The link needs
    // the Textures folder, which is there after the two writes above.
    std::filesystem::create_symlink("/dev/full", root / Staging("Textures/cp_pa_ring.tga"));

    const testbed::LogCapture log;
    testbed::Await(AssetDownloader::MergeBundledExtras());
    Folders::SetAssets({});
    EXPECT_EQ(Installed("Textures/cp_pb_ring.tga"), "installed ring");
    EXPECT_EQ(Installed("Textures/cp_pb_flr.tga"), "shipped floor");
    EXPECT_FALSE(Files::IsFile(root / "Textures/cp_pa_ring.tga")) << "a failed write is skipped";
    EXPECT_TRUE(log.Has("[PACK] extra Textures/cp_pa_ring.tga"));
    // Three of the 12 extras are shipped in this test, which leaves 9 to be reported. The one
    // whose copy failed is not among them, because the build does ship it.
    EXPECT_FALSE(Files::IsFile(root / "Data/effect/premium_basic_catalyst.egp"));
    // What neither the pack nor the build has is said, by name.
    EXPECT_TRUE(log.Has("[PACK] 9 of the 12 extras are neither installed nor shipped with this build: "
                        "Data/effect/premium_basic_catalyst.egp, Data/effect/premium_advance_catalyst.egp, "
                        "Textures/cp_pb_spirit.tga"));
}

} // namespace
} // namespace qel
