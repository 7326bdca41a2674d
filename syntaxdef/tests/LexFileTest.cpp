#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SyntaxdefTestSupport.h"
#include "syntaxdef/LexFile.h"
#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"
#include "workbench/Profile.h"

namespace {

using Texts = std::vector<std::string>;

class LexFile : public SyntaxdefTest {
protected:
    // A small definition: the editor's new definition with two sections.
    static void MakeDefinition()
    {
        StartNewLexDefinition();
        SetSourceStyle(0, 1);
        AddSection("opcodes", 1, 1, 1, 1);
        AddSection("regs", 12, 0, 0, 1);
        AddWord("opcodes", "MOV", "move|MOV A,Rn", 0);
        AddWord("opcodes", "nop", "nothing", 0);
        AddWord("regs", "ACC", "", 0);
    }

    struct Definition {
        LexMainValues main;
        std::vector<std::string> sections;
        std::vector<std::vector<WordEntry>> words;
        std::vector<int> helpFlags;
        bool operator==(const Definition&) const = default;
    };
    static Definition Current()
    {
        Definition d;
        d.main = LexSettings();
        ListSections(d.sections);
        for (const std::string& name : d.sections) {
            d.words.push_back(ListSectionEntries(name));
            d.helpFlags.push_back(GetSectionHelpFlag(name));
        }
        return d;
    }
};

TEST_F(LexFile, ANewDefinitionIsWrittenInTheFormatsOrder)
{
    MakeDefinition();
    ASSERT_EQ(SaveLexFile("new.ini", 1, "MAIN"), 1);
    EXPECT_EQ(ReadTextFile(IniPath("new.ini")),
              "[MAIN]\nVersion=1.00.000\nSourceBackground=0\nSourceColor=0\nSourceBold=1\nNumberColor=7\nNumberBold=0\n"
              "SpecialChars== +-/*=<>!%&|~@#^(){}[].,';\"?\nSpecialCharsColor=4\nSpecialCharsBold=0\n"
              "StringDelimiter=\"\nStringColor=7\nStringBold=0\nCharDelimiter='\nCharColor=7\nCharBold=0\n"
              "CommentBlockStart=\nCommentBlockEnd=\nCommentLine=;\nCommentLine2=;\nCommentColor=18\nCommentBold=0\n"
              "\n[SECTIONS]\ncount=2\nsection_1=opcodes\nsection_2=regs\n"
              "\n[opcodes]\ncolor=1\nbold=1\ncount=2\nhelp=1\n"
              "opcodes_1=MOV\nopcodesHelp_1=move|MOV A,Rn\nopcodes_2=nop\nopcodesHelp_2=nothing\n"
              "\n[regs]\ncolor=12\nbold=0\ncount=1\nhelp=0\nregs_1=ACC\nregsHelp_1=\n");
}

TEST_F(LexFile, SaveThenLoadGivesTheSameDefinition)
{
    MakeDefinition();
    SetCommentBlock("/*", "*/");
    SetCharDelimiter('\0');
    SetSpecialChars("\xA7,;");
    AddWord("regs", "#x", "", 0);
    const Definition saved = Current();
    ASSERT_EQ(SaveLexFile("d.ini", 1, "MAIN"), 1);
    ClearSectionModel();
    ResetLexSettings();
    ASSERT_EQ(LoadLexFile("d.ini", 1, "MAIN"), 1);
    EXPECT_EQ(Current(), saved);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LexFile, AWordInTwoSectionsKeepsEachSectionsHelp)
{
    AddSection("opcodes", 1, 0, 1, 1);
    AddSection("data", 2, 0, 1, 1);
    AddWord("opcodes", "MOV", "the instruction", 0);
    AddWord("data", "Mov", "the data word", 0);
    AddWord("data", "#dw", "a word of data", 0);
    ASSERT_EQ(SaveLexFile("d.ini", 1, "MAIN"), 1);
    EXPECT_EQ(ProfileGetString("d.ini", "opcodes", "opcodesHelp_1", ""), "the instruction");
    EXPECT_EQ(ProfileGetString("d.ini", "data", "dataHelp_2", ""), "the data word");
    EXPECT_EQ(ProfileGetString("d.ini", "data", "dataHelp_1", ""), "a word of data")
        << "a word without a letter first keeps its help too";
    ClearSectionModel();
    ASSERT_EQ(LoadLexFile("d.ini", 1, "MAIN"), 1);
    EXPECT_EQ(ListSectionEntries("data"),
              (std::vector<WordEntry>{{"data", "#dw", "a word of data"}, {"data", "Mov", "the data word"}}));
}

TEST_F(LexFile, StaleKeysSurviveAndLoadingStopsAtTheCounts)
{
    MakeDefinition();
    AddSection("gone", 3, 0, 0, 1);
    AddWord("gone", "zz", "", 0);
    AddWord("opcodes", "add", "a", 0);
    ASSERT_EQ(SaveLexFile("d.ini", 1, "MAIN"), 1);
    DeleteSection("gone");
    DeleteWord("opcodes", "nop");
    AddSection("empty", 4, 0, 0, 1);
    const Definition saved = Current();
    ASSERT_EQ(SaveLexFile("d.ini", 1, "MAIN"), 1);
    const std::string text = ReadTextFile(IniPath("d.ini"));
    EXPECT_NE(text.find("opcodes_3=nop\n"), std::string::npos);
    EXPECT_NE(text.find("[gone]\ncolor=3\nbold=0\ncount=1\nhelp=0\ngone_1=zz\n"), std::string::npos);
    EXPECT_NE(text.find("section_3=empty\n"), std::string::npos);
    EXPECT_NE(text.find("[empty]\ncolor=4\nbold=0\ncount=0\n"), std::string::npos);

    ClearSectionModel();
    ASSERT_EQ(LoadLexFile("d.ini", 1, "MAIN"), 1);
    Definition loaded = Current();
    EXPECT_EQ(loaded.sections, (Texts{"opcodes", "regs"})) << "a section without words is gone";
    EXPECT_EQ(Words("opcodes"), (Texts{"add", "MOV"}));
    EXPECT_EQ(loaded.main, saved.main);
}

TEST_F(LexFile, ASectionWhoseWordsCarryHelpTextsIsSavedWithItsHelpFlag)
{
    AddSection("typed", 1, 0, 0, 1);
    AddSection("plain", 2, 0, 0, 1);
    AddWord("typed", "nop", "", 0);
    AddWord("typed", "mov", "move", 0);
    AddWord("plain", "acc", "", 0);
    ASSERT_EQ(SaveLexFile("h.ini", 1, "MAIN"), 1);
    EXPECT_EQ(ProfileGetString("h.ini", "typed", "help", ""), "1");
    EXPECT_EQ(ProfileGetString("h.ini", "plain", "help", ""), "0");
    ClearSectionModel();
    ASSERT_EQ(LoadLexFile("h.ini", 1, "MAIN"), 1);
    EXPECT_EQ(ListSectionEntries("typed"), (std::vector<WordEntry>{{"typed", "mov", "move"}, {"typed", "nop", ""}}));
}

TEST_F(LexFile, ASectionWithoutHelpFlagLoadsNoHelpTexts)
{
    WriteTextFile(IniPath("h.ini"), "[MAIN]\nVersion=1\n[SECTIONS]\ncount=1\nsection_1=s\n"
                                    "[s]\ncount=1\nhelp=0\ns_1=mov\nsHelp_1=kept in the file only\n");
    ASSERT_EQ(LoadLexFile("h.ini", 1, "MAIN"), 1);
    EXPECT_EQ(ListSectionEntries("s"), (std::vector<WordEntry>{{"s", "mov", ""}}));
}

TEST_F(LexFile, FailuresAndTheirMessages)
{
    const std::string mainOnly = "[MAIN]\nVersion=1\nSourceColor=9\n";
    struct Case {
        const char* name;
        const char* fileText;  // nullptr: no file
        int result;
        bool mainApplied;
        Texts messages;  // "{path}" stands for the file's full path
        bool modelKept;
    };
    const Case cases[] = {
        {"missing file", nullptr, 0, false, {"can't find {path}"}, true},
        {"no Version", "[MAIN]\nSourceColor=9\n", 0, false, {}, true},
        {"only MAIN", "[MAIN]\nVersion=1\nSourceColor=9\n", 0, true, {}, true},
        {"count 0", "[MAIN]\nVersion=1\nSourceColor=9\n[SECTIONS]\ncount=0\nsection_1=x\n", 0, true, {}, true},
        {"empty section name",
         "[MAIN]\nVersion=1\nSourceColor=9\n[SECTIONS]\ncount=2\nsection_1=a\n[a]\ncount=1\na_1=x\n", 0, true,
         {"error in section-definition!"}, true},
        {"a duplicate lower-case word is dropped",
         "[MAIN]\nVersion=1\nSourceColor=9\n[SECTIONS]\ncount=1\nsection_1=a\n[a]\ncount=2\na_1=x\na_2=x\n", 1, true,
         {"word exist!"}, false},
        {"a section named like another in other case",
         "[MAIN]\nVersion=1\nSourceColor=9\n[SECTIONS]\ncount=2\nsection_1=a\nsection_2=A\n[a]\ncount=1\na_1=x\n", 1,
         true, {"section exists!"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSectionModel();
        ResetLexSettings();
        ui.messages.clear();
        AddSection("before", 1, 0, 0, 1);
        std::filesystem::remove(IniPath("f.ini"));
        if (c.fileText)
            WriteTextFile(IniPath("f.ini"), c.fileText);
        EXPECT_EQ(LoadLexFile("f.ini", 1, "MAIN"), c.result);
        EXPECT_EQ(LexSettings().SourceColor == 9, c.mainApplied);
        Texts expected;
        for (std::string message : c.messages) {
            if (const auto at = message.find("{path}"); at != std::string::npos)
                message.replace(at, 6, IniPath("f.ini"));
            expected.push_back(message);
        }
        EXPECT_EQ(ui.MessageTexts(), expected);
        EXPECT_EQ(Sections() == Texts{"before"}, c.modelKept);
    }
    ui.messages.clear();
    WriteTextFile(IniPath("f.ini"), "[MAIN]\nVersion=1\n[SECTIONS]\ncount=2\nsection_1=a\n");
    EXPECT_EQ(LoadLexFile("f.ini", 0, "MAIN"), 0);
    EXPECT_EQ(ui.MessageTexts(), Texts{"error in section-definition!"}) << "shown even without the flag";
    ui.messages.clear();
    EXPECT_EQ(LoadLexFile("none.ini", 0, "MAIN"), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LexFile, AnUnwritableFileIsReported)
{
    MakeDefinition();
    const std::string inMissingFolder = Folder() + "missing/x.ini";
    EXPECT_EQ(SaveLexFile(inMissingFolder, 1, "MAIN"), 0);
    EXPECT_EQ(ui.MessageTexts(), Texts{"can't write in " + inMissingFolder});
    ui.messages.clear();
    EXPECT_EQ(SaveLexFile(inMissingFolder, 0, "MAIN"), 0);
    EXPECT_TRUE(ui.messages.empty());

    AddWord("opcodes", "bad", "two\nlines", 0);
    EXPECT_EQ(SaveLexFile("x.ini", 1, "MAIN"), 0) << "a help text the file cannot hold is no success";
    EXPECT_EQ(ui.MessageTexts(), Texts{"can't write in " + IniPath("x.ini")});
}

TEST_F(LexFile, ReadLexMainTakesTheNameAsItStands)
{
    WriteTextFile(IniPath("m.ini"), "[MAIN]\nVersion=1\nNumberColor=300\nStringDelimiter=\nCharDelimiter=`x\n");
    EXPECT_EQ(ReadLexMain("m.ini", 1, "MAIN"), 0) << "no location rule here";
    ASSERT_EQ(ReadLexMain(IniPath("m.ini"), 1, "MAIN"), 1);
    EXPECT_EQ(LexSettings().NumberColor, 44) << "kept in 8 bits";
    EXPECT_EQ(LexSettings().StringDelimiter, '\0');
    EXPECT_EQ(LexSettings().CharDelimiter, '`');
    EXPECT_EQ(LexSettings().SpecialChars, "+-/*=<>!%&|~@#^(){}[].,';\"?") << "the reader's 27 characters";
    EXPECT_EQ(LexSettings().SourceColor, 10);
    EXPECT_EQ(LexSettings().CommentLine2, "//");
}

TEST_F(LexFile, TheShippedLexersAreExactlyWhatTheEditorWrites)
{
    for (const char* name : {"default.ini", "sdcc.ini"}) {
        SCOPED_TRACE(name);
        ClearSectionModel();
        ResetLexSettings();
        std::filesystem::remove(IniPath(name));
        ASSERT_EQ(LoadLexFile(ShippedIniPath(name), 1, "MAIN"), 1);
        ASSERT_EQ(SaveLexFile(name, 1, "MAIN"), 1);
        EXPECT_EQ(ReadTextFile(IniPath(name)), ReadTextFile(ShippedIniPath(name)));
        EXPECT_TRUE(ui.messages.empty());
    }
}

}  // namespace
