/*
 * Pins down how theIdeSettings and the list of search words pass to and from an ini file on disk.
 * A test writes the file as exact text or starts without one, calls the read and write functions,
 * then compares the global settings, the words or the bytes left behind. The fixture names the
 * settings file before its tests run, and a test that changes the start directory names the file
 * again before reading. The rules for adding a word are checked in memory, without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/IdeSettings.h"
#include "workbench/Profile.h"
#include "workbench/WorkbenchPaths.h"

namespace {

using Words = std::vector<std::string>;

class IdeSettingsFile : public WorkbenchTest {
protected:
    void SetUp() override
    {
        WorkbenchTest::SetUp();
        SetSettingsFile("Quorbel");
    }
};

TEST_F(IdeSettingsFile, FirstStartWritesTheExactSettingsFile)
{
    EXPECT_EQ(SettingsFile(), Folder() + "Quorbel.ini");
    ReadSettings();
    EXPECT_EQ(ReadTextFile(Folder() + "Quorbel.ini"),
              "[Settings]\n"
              "defToolFile=tool.tdf\n"
              "defLexFile=default.ini\n"
              "startPrjFile=\n"
              "FontSize=15\n"
              "FontName=Courier New\n"
              "valid=1\n");
    // ReadSettings loads first and writes afterwards, so without a file valid holds the 0 that was
    // read while the file gets valid=1. The second call loads that 1.
    EXPECT_EQ(theIdeSettings.valid, 0u) << "the value read; the file now says 1";
    ReadSettings();
    EXPECT_EQ(theIdeSettings.valid, 1u);
}

TEST_F(IdeSettingsFile, ReadsWhatIsThereAndKeepsTheFontSizeIn8Bits)
{
    const std::string text = "[Settings]\ndefLexFile=c.ini\nFontSize=300\nFontName=DejaVu Sans Mono\nvalid=1\n";
    WriteTextFile(SettingsFile(), text);
    ReadSettings();
    EXPECT_EQ(theIdeSettings.defLexFile, "c.ini");
    // The text has no defToolFile, so the default stands in memory; with valid=1 the missing key
    // is not added to the file.
    EXPECT_EQ(theIdeSettings.defToolFile, "tool.tdf");
    // Only the low 8 bits of the size are kept: 300 - 256 = 44.
    EXPECT_EQ(theIdeSettings.FontSize, 44);
    EXPECT_EQ(ViewFontSize(theIdeSettings.FontSize), 12);
    EXPECT_EQ(ViewFontSize(40), 8);
    EXPECT_EQ(theIdeSettings.FontName, "DejaVu Sans Mono");
    EXPECT_EQ(ReadTextFile(SettingsFile()), text) << "a valid file is not written at start";
}

TEST_F(IdeSettingsFile, AMissingFolderIsNotReportedAndTheValuesStay)
{
    SetStartDirectory(Folder() + "gone");
    SetSettingsFile("Quorbel");
    ReadSettings();
    EXPECT_EQ(theIdeSettings.defLexFile, "default.ini");
    EXPECT_EQ(WriteSettings(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(IdeSettingsFile, SearchWordsKeepTheirOrderAcrossRuns)
{
    const std::string text = "[SearchWord]\nWord0=a\nWord1=b\nWord2=c\n";
    WriteTextFile(SettingsFile(), text);
    // Several runs are needed to catch an order that flips with each save: a list reversed twice
    // looks right again.
    for (int run = 0; run < 3; ++run) {
        Words words;
        EXPECT_EQ(ReadSearchWords(words), 3);
        EXPECT_EQ(words, (Words{"a", "b", "c"})) << "run " << run;
        WriteSearchWords(words);
        EXPECT_EQ(ReadTextFile(SettingsFile()), text) << "run " << run;
    }
}

TEST_F(IdeSettingsFile, SearchWordsSkipEmptyKeysAndWriteOnlyTheirCount)
{
    WriteTextFile(SettingsFile(), "[SearchWord]\nWord0=a\nWord1=\nWord2=c\nWord9=z\n");
    Words words;
    EXPECT_EQ(ReadSearchWords(words), 3);
    EXPECT_EQ(words, (Words{"a", "c", "z"}));
    AddSearchWord(words, "new");
    WriteSearchWords(words);
    // The four words are renumbered from Word0, so Word1 and Word2 are rewritten in place. Word3
    // is a new key and lands after the section's last one, and the stale Word9=z stays and would
    // be read again.
    EXPECT_EQ(ReadTextFile(SettingsFile()), "[SearchWord]\nWord0=a\nWord1=c\nWord2=z\nWord9=z\nWord3=new\n");
}

TEST(SearchWordList, AddKeepsTenWithoutCaseDuplicates)
{
    struct Case {
        const char* name;
        Words before;
        std::string added;
        Words after;
    };
    const Words ten = {"w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9"};
    const Case cases[] = {
        {"appended at the end", {"a", "b"}, "c", {"a", "b", "c"}},
        {"empty word ignored", {"a"}, "", {"a"}},
        {"same word in other case not added", {"Loop", "b"}, "LOOP", {"Loop", "b"}},
        {"eleventh drops the oldest", ten, "new", {"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "new"}},
        {"a listed word of ten changes nothing", ten, "W5", ten},
    };
    // The search for a duplicate has to come before the limit of ten: W5 matches w5 and changes
    // nothing, whereas making room first would lose w0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Words words = c.before;
        AddSearchWord(words, c.added);
        EXPECT_EQ(words, c.after);
    }
}

// Started in a folder whose name is not UTF-8, the settings file is written there, byte for byte.
TEST_F(IdeSettingsFile, TheSettingsFileIsWrittenInAFolderWhoseNameIsNotUtf8)
{
    const std::string folder = Folder() + "caf\xe9 dir/";
    std::filesystem::create_directories(folder);
    SetStartDirectory(folder);
    SetSettingsFile("Quorbel");
    ReadSettings();
    EXPECT_TRUE(PathExists(folder + "Quorbel.ini"));
    EXPECT_TRUE(ui.messages.empty());
}

// The first write of a settings file that cannot be written tells its caller why, and only it.
TEST_F(IdeSettingsFile, ASettingsFileThatCannotBeWrittenTellsWhy)
{
    SetStartDirectory(Folder() + "gone/");
    SetSettingsFile("Quorbel");
    std::string failure;
    ReadSettings(&failure);
    EXPECT_NE(failure.find("No such file or directory"), std::string::npos) << failure;
    EXPECT_TRUE(ui.messages.empty());

    SetStartDirectory(Folder());
    SetSettingsFile("Quorbel");
    std::string none;
    ReadSettings(&none);
    // A successful first write leaves the caller's string empty.
    EXPECT_EQ(none, "");
    EXPECT_TRUE(PathExists(Folder() + "Quorbel.ini"));
}

}  // namespace
