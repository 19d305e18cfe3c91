/*
 * Checks the text side of the game data: enciphered string tables, UI words, server messages, the
 * chat filter, INI rows and the quest list. A test writes a plain or enciphered file into the
 * temporary pack and asks GameData for a text by its key. Most lookups answer a missing or
 * unreadable file with a fallback such as the key itself, an empty list or the caller's text. What
 * reaches the log is checked beside the answer, since the fallback alone does not show why it was
 * used.
 */
#include "data/DataFile.h"
#include "gamedata/GameData.h"
#include "gamedata/TextCipher.h"

#include "testbed/pack/TextFileWriter.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class GameDataText : public test::GameDataPack {
protected:
    static Bytes Enciphered(std::string_view text, int version)
    {
        return testbed::EncipherText(text, testbed::TextKeySet::Practice(), version, 5);
    }
};

TEST_F(GameDataText, KeysComeFromTheKeyFile)
{
    // The key built from the key file must equal the one the testbed enciphers with, or the
    // enciphered files in these tests could not be read.
    for (const int version : {1, 3, 5, 7})
        EXPECT_EQ(TextCipher::KeyFor(TextCipherKeys::FromKeyFile(version), version),
                  testbed::TextKeySet::Practice().AesKey(version))
            << version;

    // A key file without one version's entries fails the files of that version only.
    KeyFile::Install(KeyFile::Parse(Keys().Without("TextKeyTable8").Without("TextKeyV5Add").ToJson(), "keys"));
    // The message has to name the missing entry, so that a user can tell which part of the key
    // file is lacking.
    EXPECT_THAT([] { TextCipherKeys::FromKeyFile(8); },
                testing::ThrowsMessage<InvalidData>(testing::HasSubstr("TextKeyTable8")));
    WriteGlogic("ItemStrTable.txt", Enciphered("IN_001_001\tÉpée", 1));
    EXPECT_EQ(GameData::ItemName("IN_001_001"), "Épée");
    // Version 9 still reads although the entries for 5 and 8 are gone.
    WriteGlogic("ItemStrTable.txt", Enciphered("IN_001_001\tÉpée", 9));
    EXPECT_EQ(GameData::ItemName("IN_001_001"), "Épée");
    // Version 5 needs the removed entry, so the name falls back to its key and the log names the
    // entry once.
    WriteGlogic("ItemStrTable.txt", Enciphered("IN_001_001\tÉpée", 5));
    EXPECT_EQ(GameData::ItemName("IN_001_001"), "IN_001_001");
    EXPECT_EQ(_log.Count("TextKeyV5Add"), 1);
}

TEST_F(GameDataText, ATextFileLargerThanAnyDataFileIsRefusedUnread)
{
    const Path path = WriteGlogic("ItemStrTable.txt", "IN_001_001\tÉpée\n");
    // The file grows after WriteGlogic has reset the tables and before the first lookup, so no
    // table read earlier can answer for it.
    std::filesystem::resize_file(path, DataFile::MaxSize + 1);
    EXPECT_THROW(GameData::DecodeTextFile(path), InvalidData);
    // The direct call above throws; the lookup catches the same refusal, logs it and returns the
    // key. Only the lookup adds to the log, hence the count of 1.
    EXPECT_EQ(GameData::ItemName("IN_001_001"), "IN_001_001");
    EXPECT_EQ(_log.Count("more than"), 1);
    // The UI word files too.
    const Path words = WriteGui("gameword.xml", R"(<WORDS><WORD Id="A"><VALUE>a</VALUE></WORD></WORDS>)");
    std::filesystem::resize_file(words, DataFile::MaxSize + 1);
    EXPECT_THAT(GameData::GameWords("A"), IsEmpty());
    EXPECT_EQ(_log.Count("[TEXT] gameword.xml A: "), 1);
}

TEST_F(GameDataText, StringTablesOfEveryCipherVersion)
{
    for (int version = 1; version <= 10; ++version) {
        // The file is overwritten for each version. The second row is looked up, so the line break
        // must survive deciphering too.
        WriteGlogic("ItemStrTable.txt", Enciphered("IN_001_001\tÉpée\nIN_001_002\tBâton", version));
        EXPECT_EQ(GameData::ItemName("IN_001_002"), "Bâton") << version;
    }
    // A plain file passes through the same lookup, and its name may differ in letter case.
    WriteGlogic("crowstrtable.TXT", "CN_001\tGardien du pont\n");
    EXPECT_EQ(GameData::CrowName("CN_001"), "Gardien du pont");
    EXPECT_EQ(GameData::SkillName("SN_001_001"), "SN_001_001");
    // Another key of the same missing table adds no second log line.
    EXPECT_EQ(GameData::SkillName("SN_001_002"), "SN_001_002");
    EXPECT_EQ(_log.Count("[DATA] SkillStrTable.txt"), 1);
}

// The login screen reads UI words before the pack is installed; they must not stay empty afterwards.
TEST_F(GameDataText, UiWordsReadBeforeAnInstallAreReadAgainAfterIt)
{
    EXPECT_THAT(GameData::GameWords("NEWS_TITLE"), IsEmpty());
    WriteGui("gameword.xml",
             R"(<WORDS><WORD Id="NEWS_TITLE"><VALUE>Nouvelles &amp; mises à jour</VALUE></WORD></WORDS>)");
    EXPECT_THAT(GameData::GameWords("NEWS_TITLE"), ElementsAre("Nouvelles & mises à jour"));
    // A UI word file that is not there yet is no cause for a warning.
    EXPECT_FALSE(_log.Has("[TEXT]"));
}

TEST_F(GameDataText, ServerTextsUseTheFileOrTheFallback)
{
    // GOLD has blanks around its text, which are trimmed. BLANK holds nothing else, so it counts
    // as absent and the fallback is used.
    WriteGui("gameintext.xml", R"(<X><SENTENSE Id="GOLD"><VALUE> %d gold for %s </VALUE></SENTENSE>
<SENTENSE Id="BLANK"><VALUE>   </VALUE></SENTENSE>
<SENTENSE Id="WIN"><VALUE>&Eacute;quipe &times;%d &laquo;%s&raquo; &ndash; &alpha;&OElig;&yuml;&diams; &Bogus; &eacute</VALUE></SENTENSE></X>)");
    const std::vector<FormatArg> args = {int64_t{12}, std::string("Mira")};
    EXPECT_EQ(GameData::InText("GOLD", "fallback %d", args), "12 gold for Mira");
    // The fallback is formatted with the same arguments and may use fewer of them: here 12 is
    // taken and the name is left over.
    EXPECT_EQ(GameData::InText("BLANK", "You got %d.", args), "You got 12.");
    EXPECT_EQ(GameData::InText("NONE", "Plain"), "Plain");
    // Every named entity of HTML 4 is resolved, from the Latin-1 letters to the Greek and the symbols.
    EXPECT_EQ(GameData::InText("WIN", "", args), "Équipe ×12 «Mira» – αŒÿ♦ &Bogus; &eacute");
    // The id stands in gameintext.xml, which GameExText does not search.
    EXPECT_THAT(GameData::GameExText("GOLD"), IsEmpty());
}

TEST_F(GameDataText, ChatFilterReadsTheSlangListThroughTheLookup)
{
    // Without a list the text comes back unchanged.
    EXPECT_EQ(GameData::ChatFilter("bad words"), "bad words");
    WriteGlogic("MOBLOGIC1.BIN", Enciphered("[CHAR]\nbad\n", 6));
    // The match ignores letter case, puts one star for each letter and leaves the mark behind the
    // word alone.
    EXPECT_EQ(GameData::ChatFilter("so Bad!"), "so ***!");
    EXPECT_FALSE(_log.Has("[CHAT]"));
}

TEST_F(GameDataText, IniRowsReadEncipheredFiles)
{
    WriteGlogic("PartyFinder.ini", Enciphered("[PARTY_FINDER]\nMAP = 1, 12, 0, Forêt\n", 3));
    const auto rows = GameData::IniRows("partyfinder.ini");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_THAT(rows[0].Values, ElementsAre("1", "12", "0", "Forêt"));
    // Unlike the string tables, a missing INI file is reported to the caller by an exception.
    EXPECT_THROW(GameData::IniRows("absent.ini"), std::exception);
}

TEST_F(GameDataText, QuestListIsFoundUnderEitherFolderSpelling)
{
    EXPECT_EQ(GameData::QuestTitle(12), "Quest #12");
    // The title is the text after the two slashes. Quest 13 has neither file nor title, so it gets
    // the numbered title and an empty file name.
    WriteGlogic("Quest/QUEST.LST", Enciphered("QUEST\t12\tq012.qst // Le pont brisé\nQUEST 13\nQUEST x 1\n", 2));
    EXPECT_EQ(GameData::QuestTitle(12), "Le pont brisé");
    EXPECT_EQ(GameData::QuestFile(12), "q012.qst");
    EXPECT_EQ(GameData::QuestTitle(13), "Quest #13");
    EXPECT_EQ(GameData::QuestFile(13), "");
}

} // namespace
} // namespace qel
