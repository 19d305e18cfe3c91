/*
 * Checks the text and byte formats behind a pack install. A downloaded list is parsed into
 * entries, refused paths and a count of content lines, and the installed record maps each path to
 * the checksum last written for it. The last test covers unpacking, where the expected size limits
 * the output and the checksum is tied to a known value.
 */
#include "delivery/PackManifest.h"
#include "delivery/PackInstaller.h"
#include "tests/delivery/PackFixture.h"

namespace qel {
namespace {

using testing::ElementsAre;

TEST(PackManifest, KeepsValidLinesAndSkipsTheRest)
{
    // Columns are path, zip, size and checksum, and any further column is ignored. Numbers must be
    // plain decimal within range: hex digits, a leading space, a minus sign or an overflow drops
    // the line.
    const PackManifest manifest = PackManifest::Parse("# comment\r\n"
                                                      "\n"
                                                      "Data\\a.wld\tz\\a.zlib\t10\t4294967295\textra\r\n"
                                                      "short\tline\t1\n"
                                                      "hex\tz\t1\tABCD\n"
                                                      "big\tz\t99999999999999999999\t1\n"
                                                      "spaced\tz\t 1\t1\n"
                                                      "negative\tz\t-1\t1\n"
                                                      "\tz\t1\t1\n"
                                                      "Data\\..\\..\\up\tz\t1\t1\n"
                                                      "/rooted\tz\t1\t1\n"
                                                      "C:\\drive\tz\t1\t1\n"
                                                      "Installed.LOG\tz\t1\t1\n"
                                                      ".\\mobile-files.log\tz\t1\t1\n"
                                                      ".TMP/x.zlib\tz\t1\t1\n"
                                                      "Data/installed.log\tz\t1\t1\n"
                                                      "Textures/b.dds\tz/b.zlib\t0\t0");
    // The install's own lists and scratch folder are never the list's to write; the same name further in is.
    EXPECT_THAT(manifest.Entries,
                ElementsAre(PackEntry{"Data\\a.wld", "z\\a.zlib", 10, 4294967295u},
                            PackEntry{"Data/installed.log", "z", 1, 1}, PackEntry{"Textures/b.dds", "z/b.zlib", 0, 0}));
    // Comments and blank lines don't count: 3 entries, 7 refused paths and 5 malformed lines make
    // 15.
    EXPECT_EQ(manifest.ContentLines, 15);
    EXPECT_THAT(manifest.Refused, ElementsAre("", "Data\\..\\..\\up", "/rooted", "C:\\drive", "Installed.LOG",
                                              ".\\mobile-files.log", ".TMP/x.zlib"));
    EXPECT_TRUE(manifest.IsFileList());
    // Content without one usable line is not a file list, as when a web page comes back instead,
    // but a list with no content at all is.
    EXPECT_FALSE(PackManifest::Parse("<html>\n<body>").IsFileList());
    EXPECT_TRUE(PackManifest::Parse("# only\n\n").IsFileList());
}

TEST(PackManifest, TheInstalledRecordIsCaseBlindAndTheLastLineWins)
{
    // A lone carriage return ends a line too, so the second path gets 2 and the bad line after it
    // is dropped for its negative number.
    const auto installed = PackManifest::ReadInstalled("Data/A.txt\t1\r\ndata/a.TXT\t2\rbad\t-1\nx\ty\tz\nB\t3");
    EXPECT_EQ(installed.size(), 2u);
    EXPECT_EQ(installed.at("data/a.txt"), 2u);
    EXPECT_EQ(installed.at("b"), 3u);
    EXPECT_EQ(PackManifest::InstalledLine({"Data\\a.txt", "z", 1, 7}), "Data/a.txt\t7\n");
}

TEST(PackInstaller, InflatesNoFurtherThanTheSizeAllows)
{
    const std::string content(100000, 'q');
    const Bytes compressed = testing_pack::Compress(content);
    EXPECT_EQ(AsText(PackInstaller::Inflate(compressed, 100000)), content);
    // One byte past the limit is kept, so the caller can tell content that is too long from
    // content that fits exactly.
    EXPECT_EQ(PackInstaller::Inflate(compressed, 10).size(), 11u);
    EXPECT_LT(PackInstaller::Inflate(ByteSpan(compressed).first(compressed.size() / 2), 100000).size(), 100000u);
    Bytes damaged = compressed;
    // Byte 2 follows the two-byte zlib header. Its low bits now name a reserved block type, so
    // this is corrupt data, unlike the cut-off input above, which just gives less.
    damaged[2] = 0xff;
    EXPECT_THROW(PackInstaller::Inflate(damaged, 100000), InvalidData);
    EXPECT_EQ(PackInstaller::Crc32(AsBytes("123456789")), 0xCBF43926u);
}

} // namespace
} // namespace qel
