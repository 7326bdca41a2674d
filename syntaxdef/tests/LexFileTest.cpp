/*
 * Checks that the lexer definition in memory, made of the main settings and the section model,
 * survives being written to an ini file and read back, and pins down the exact bytes, messages and
 * results on the way. Settings and model are shared state outside the tests, so a test that loads
 * after a save first clears what it wants to see restored; otherwise leftovers could pass for
 * loaded data. Bare file names given to load and save land in the lexer folder that IniPath()
 * names, and the messages shown are collected in `ui`.
 */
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

// Supplies the small definition that many tests save and a snapshot of everything in memory that a
// file should preserve.
class LexFile : public SyntaxdefTest {
protected:
    // A small definition: the editor's new definition with two sections.
    static void MakeDefinition()
    {
        StartNewLexDefinition();
        SetSourceStyle(0, 1);
        // After the name come colour, bold and help flag, as the written file shows: opcodes gets
        // color=1, bold=1 and help=1, regs gets color=12, bold=0 and help=0.
        AddSection("opcodes", 1, 1, 1, 1);
        AddSection("regs", 12, 0, 0, 1);
        AddWord("opcodes", "MOV", "move|MOV A,Rn", 0);
        AddWord("opcodes", "nop", "nothing", 0);
        AddWord("regs", "ACC", "", 0);
    }

    // A copy of the settings and the section model that can be compared as one value. `words` and
    // `helpFlags` run parallel to `sections`: entry i of each belongs to section i.
    struct Definition {
        LexMainValues main;
        std::vector<std::string> sections;
        std::vector<std::vector<WordEntry>> words;
        std::vector<int> helpFlags;
        bool operator==(const Definition&) const = default;
    };
    // Takes the snapshot by value, so it stays valid when the model is cleared afterwards.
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
    // Pins the whole text of a file that did not exist before, including the empty line between
    // sections. In the SpecialChars line the first = separates key and value and the second is
    // already the first special character. Each word is followed by its help key, even when the
    // help is empty.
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
    // These values are the awkward ones for a text file: a delimiter that is not set, a byte above
    // 127, and a word that does not start with a letter.
    SetCommentBlock("/*", "*/");
    SetCharDelimiter('\0');
    SetSpecialChars("\xA7,;");
    AddWord("regs", "#x", "", 0);
    const Definition saved = Current();
    ASSERT_EQ(SaveLexFile("d.ini", 1, "MAIN"), 1);
    // Both halves of the definition are emptied, so whatever Current() finds after the load came
    // from the file.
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
    // Words are numbered in list order, not in the order they were added: #dw sorts before Mov, so
    // Mov gets number 2 although it was added first. MOV and Mov differ only in case, yet each
    // section keeps its own help.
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
    // The first save leaves three opcodes (add, MOV, nop) and a section `gone` in the file. The
    // second save then has fewer words to write over them.
    ASSERT_EQ(SaveLexFile("d.ini", 1, "MAIN"), 1);
    DeleteSection("gone");
    DeleteWord("opcodes", "nop");
    AddSection("empty", 4, 0, 0, 1);
    const Definition saved = Current();
    ASSERT_EQ(SaveLexFile("d.ini", 1, "MAIN"), 1);
    const std::string text = ReadTextFile(IniPath("d.ini"));
    // A save overwrites keys and adds them but removes none. The count drops to 2 while
    // opcodes_3=nop stays, and [gone] stays as a block that no section_N names any more, since
    // section_3 now says `empty`.
    EXPECT_NE(text.find("opcodes_3=nop\n"), std::string::npos);
    EXPECT_NE(text.find("[gone]\ncolor=3\nbold=0\ncount=1\nhelp=0\ngone_1=zz\n"), std::string::npos);
    EXPECT_NE(text.find("section_3=empty\n"), std::string::npos);
    EXPECT_NE(text.find("[empty]\ncolor=4\nbold=0\ncount=0\n"), std::string::npos);

    ClearSectionModel();
    ASSERT_EQ(LoadLexFile("d.ini", 1, "MAIN"), 1);
    Definition loaded = Current();
    // The load stops at count=2, so the leftover nop does not come back. The section `empty` is in
    // the list of names, but it has no words and so is not created; this is no error, and the load
    // still returns 1.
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
    // The section was added with help flag 0, but one of its words has a help text, so the save
    // writes 1. With a 0 in the file the next load would skip the texts and "move" would be lost.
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
    // One file to load and what must be true afterwards; the result and the effects on settings
    // and model are separate, because a failed load may already have applied [MAIN].
    struct Case {
        const char* name;
        const char* fileText;  // nullptr: no file
        int result;
        bool mainApplied;
        Texts messages;  // "{path}" stands for the file's full path
        bool modelKept;
    };
    // The order of the steps shows in the results. Without Version nothing is applied; with it the
    // main values are taken even if the sections then fail. A missing section name is noticed
    // before the old model is given up. Duplicate words and sections only bring a message: the
    // load goes on, returns 1 and replaces the model.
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
        // This section is the probe for modelKept: if it is still the only one after the load, the
        // model was left alone.
        AddSection("before", 1, 0, 0, 1);
        std::filesystem::remove(IniPath("f.ini"));
        if (c.fileText)
            WriteTextFile(IniPath("f.ini"), c.fileText);
        EXPECT_EQ(LoadLexFile("f.ini", 1, "MAIN"), c.result);
        // Files that set SourceColor use 9, so this value tells whether [MAIN] reached the
        // settings.
        EXPECT_EQ(LexSettings().SourceColor == 9, c.mainApplied);
        Texts expected;
        for (std::string message : c.messages) {
            // The full path is known only at run time, so the table holds a placeholder; 6 is the
            // length of "{path}".
            if (const auto at = message.find("{path}"); at != std::string::npos)
                message.replace(at, 6, IniPath("f.ini"));
            expected.push_back(message);
        }
        EXPECT_EQ(ui.MessageTexts(), expected);
        EXPECT_EQ(Sections() == Texts{"before"}, c.modelKept);
    }
    ui.messages.clear();
    // The count says 2 but section_2 is missing. The second argument is 0 here: it silences the
    // message about a missing file, but not this one.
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
    // A name with a folder is used as it stands, and the save does not create the folder.
    const std::string inMissingFolder = Folder() + "missing/x.ini";
    EXPECT_EQ(SaveLexFile(inMissingFolder, 1, "MAIN"), 0);
    EXPECT_EQ(ui.MessageTexts(), Texts{"can't write in " + inMissingFolder});
    ui.messages.clear();
    EXPECT_EQ(SaveLexFile(inMissingFolder, 0, "MAIN"), 0);
    EXPECT_TRUE(ui.messages.empty());

    ui.messages.clear();
    ASSERT_EQ(SaveLexFile("x.ini", 1, "MAIN"), 1);
    const std::string before = ReadTextFile(IniPath("x.ini"));
    // The new word makes the file differ from `before` if even a part of the save were written.
    // The line feed in the special characters is what the format cannot hold, as a value ends with
    // its line.
    AddWord("opcodes", "zz", "", 0);
    SetSpecialChars("two\nlines");
    EXPECT_EQ(SaveLexFile("x.ini", 1, "MAIN"), 0) << "a value the file cannot hold is no success";
    EXPECT_EQ(ui.MessageTexts(), Texts{"can't write in " + IniPath("x.ini")});
    EXPECT_EQ(ReadTextFile(IniPath("x.ini")), before) << "and nothing of the save reaches the file";
}

TEST_F(LexFile, ReadLexMainTakesTheNameAsItStands)
{
    // The three values test the conversions: 300 is 256 + 44 and leaves 44 in 8 bits, an empty
    // delimiter gives '\0' instead of a default, and of `x only the first character counts.
    WriteTextFile(IniPath("m.ini"), "[MAIN]\nVersion=1\nNumberColor=300\nStringDelimiter=\nCharDelimiter=`x\n");
    // Unlike LoadLexFile, this function does not look in the lexer folder for a bare name, so the
    // same file is found only by its full path.
    EXPECT_EQ(ReadLexMain("m.ini", 1, "MAIN"), 0) << "no location rule here";
    ASSERT_EQ(ReadLexMain(IniPath("m.ini"), 1, "MAIN"), 1);
    EXPECT_EQ(LexSettings().NumberColor, 44) << "kept in 8 bits";
    EXPECT_EQ(LexSettings().StringDelimiter, '\0');
    EXPECT_EQ(LexSettings().CharDelimiter, '`');
    EXPECT_EQ(LexSettings().SpecialChars, "+-/*=<>!%&|~@#^(){}[].,';\"?") << "the reader's 27 characters";
    // SourceColor and CommentLine2 are missing from the file, so these are the reader's defaults;
    // a new definition has other ones, 0 and ";".
    EXPECT_EQ(LexSettings().SourceColor, 10);
    EXPECT_EQ(LexSettings().CommentLine2, "//");
}

TEST_F(LexFile, TheShippedLexersAreExactlyWhatTheEditorWrites)
{
    for (const char* name : {"default.ini", "sdcc.ini"}) {
        SCOPED_TRACE(name);
        ClearSectionModel();
        ResetLexSettings();
        // The target has to be absent, because saving over an old file keeps its order, comments
        // and stale keys, and the comparison would then depend on them.
        std::filesystem::remove(IniPath(name));
        ASSERT_EQ(LoadLexFile(ShippedIniPath(name), 1, "MAIN"), 1);
        ASSERT_EQ(SaveLexFile(name, 1, "MAIN"), 1);
        EXPECT_EQ(ReadTextFile(IniPath(name)), ReadTextFile(ShippedIniPath(name)));
        EXPECT_TRUE(ui.messages.empty());
    }
}

}  // namespace

// What a save writes over files a user may have: other programs' sections and comments, CR LF
// line ends, keys in another order or missing, words beyond the counts, no line end at the end.
// The bytes are those the editor has always written over such files.
TEST_F(LexFile, SavingOverAnExistingFileWritesTheseBytes)
{
    // `before` is the file on disk, `after` the exact bytes once the definition of
    // MakeDefinition() has been saved over it.
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    // Keys already present are changed in their place, and missing ones follow the last key of
    // their section, before a closing comment or empty line. Text left of the = stays, so "Version
    // = " keeps its blank there, while blanks and quotes around the old value go. A changed line
    // keeps its own line end; an added one takes that of the file's first line. Missing sections
    // are appended after an empty line.
    const Case cases[] = {
        {"CR LF file with a comment, a foreign section and stale words",
         "; made by hand\r\n[MAIN]\r\nCommentColor=3\r\nVersion=0.9\r\nOwnKey=kept\r\n\r\n[SECTIONS]\r\ncount=3\r\n"
         "section_1=regs\r\nsection_2=old\r\nsection_3=opcodes\r\n[other]\r\nx = 1\r\n[opcodes]\r\ncount=4\r\n"
         "opcodes_1=MOV\r\nopcodes_2=nop\r\nopcodes_3=ret\r\nopcodes_4=zz\r\n; end of opcodes\r\n",
         "; made by hand\r\n[MAIN]\r\nCommentColor=18\r\nVersion=1.00.000\r\nOwnKey=kept\r\nSourceBackground=0\r\n"
         "SourceColor=0\r\nSourceBold=1\r\nNumberColor=7\r\nNumberBold=0\r\n"
         "SpecialChars== +-/*=<>!%&|~@#^(){}[].,';\"?\r\nSpecialCharsColor=4\r\nSpecialCharsBold=0\r\n"
         "StringDelimiter=\"\r\nStringColor=7\r\nStringBold=0\r\nCharDelimiter='\r\nCharColor=7\r\nCharBold=0\r\n"
         "CommentBlockStart=\r\nCommentBlockEnd=\r\nCommentLine=;\r\nCommentLine2=;\r\nCommentBold=0\r\n\r\n"
         "[SECTIONS]\r\ncount=2\r\nsection_1=opcodes\r\nsection_2=regs\r\nsection_3=opcodes\r\n[other]\r\nx = 1\r\n"
         "[opcodes]\r\ncount=2\r\nopcodes_1=MOV\r\nopcodes_2=nop\r\nopcodes_3=ret\r\nopcodes_4=zz\r\ncolor=1\r\n"
         "bold=1\r\nhelp=1\r\nopcodesHelp_1=move|MOV A,Rn\r\nopcodesHelp_2=nothing\r\n; end of opcodes\r\n\r\n"
         "[regs]\r\ncolor=12\r\nbold=0\r\ncount=1\r\nhelp=0\r\nregs_1=ACC\r\nregsHelp_1=\r\n"},
        {"LF file without a line end at its end, quoted and blank-padded values",
         "[MAIN]\nVersion = \"1.00.000\"\n  SourceColor = 5  \n[regs]\ncolor=3\nregs_1='A'",
         "[MAIN]\nVersion =1.00.000\n  SourceColor =0\nSourceBackground=0\nSourceBold=1\nNumberColor=7\n"
         "NumberBold=0\nSpecialChars== +-/*=<>!%&|~@#^(){}[].,';\"?\nSpecialCharsColor=4\nSpecialCharsBold=0\n"
         "StringDelimiter=\"\nStringColor=7\nStringBold=0\nCharDelimiter='\nCharColor=7\nCharBold=0\n"
         "CommentBlockStart=\nCommentBlockEnd=\nCommentLine=;\nCommentLine2=;\nCommentColor=18\nCommentBold=0\n"
         "[regs]\ncolor=12\nregs_1=ACC\nbold=0\ncount=1\nhelp=0\nregsHelp_1=\n\n"
         "[SECTIONS]\ncount=2\nsection_1=opcodes\nsection_2=regs\n\n"
         "[opcodes]\ncolor=1\nbold=1\ncount=2\nhelp=1\nopcodes_1=MOV\nopcodesHelp_1=move|MOV A,Rn\nopcodes_2=nop\n"
         "opcodesHelp_2=nothing\n"},
        {"mixed line ends take the first line's style for added lines",
         "[MAIN]\r\nVersion=1\n[SECTIONS]\ncount=0\r\n",
         "[MAIN]\r\nVersion=1.00.000\nSourceBackground=0\r\nSourceColor=0\r\nSourceBold=1\r\nNumberColor=7\r\n"
         "NumberBold=0\r\nSpecialChars== +-/*=<>!%&|~@#^(){}[].,';\"?\r\nSpecialCharsColor=4\r\nSpecialCharsBold=0\r\n"
         "StringDelimiter=\"\r\nStringColor=7\r\nStringBold=0\r\nCharDelimiter='\r\nCharColor=7\r\nCharBold=0\r\n"
         "CommentBlockStart=\r\nCommentBlockEnd=\r\nCommentLine=;\r\nCommentLine2=;\r\nCommentColor=18\r\n"
         "CommentBold=0\r\n[SECTIONS]\ncount=2\r\nsection_1=opcodes\r\nsection_2=regs\r\n\r\n"
         "[opcodes]\r\ncolor=1\r\nbold=1\r\ncount=2\r\nhelp=1\r\nopcodes_1=MOV\r\nopcodesHelp_1=move|MOV A,Rn\r\n"
         "opcodes_2=nop\r\nopcodesHelp_2=nothing\r\n\r\n"
         "[regs]\r\ncolor=12\r\nbold=0\r\ncount=1\r\nhelp=0\r\nregs_1=ACC\r\nregsHelp_1=\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSectionModel();
        ResetLexSettings();
        // Every case saves the same definition, so the differences between the results come from
        // the old file alone.
        MakeDefinition();
        WriteTextFile(IniPath("old.ini"), c.before);
        ASSERT_EQ(SaveLexFile("old.ini", 1, "MAIN"), 1);
        EXPECT_EQ(ReadTextFile(IniPath("old.ini")), c.after);
    }
}

namespace {

TEST_F(LexFile, CountsBeyondTheEntriesPresentEndTheReadingThere)
{
    struct Case {
        const char* name;
        const char* sections;
        int result;
        Texts words;      // of section k
        Texts messages;
    };
    // Counts near 4294967295 would mean billions of lookups if the load tried each number in turn,
    // so it has to go by the entries present. Gaps among words are skipped: k_1 and k_3 give two
    // words. The number 3000000000 does not fit in a signed 32-bit integer and must still be
    // found. Section names are stricter, as a missing section_2 is an error.
    const Case cases[] = {
        {"a word count far beyond the words", "[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=4294967295\nk_1=mov\nk_2=mul\n",
         1, {"mov", "mul"}, {}},
        {"a gap among the words", "[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=4000000000\nk_1=mov\nk_3=mul\n", 1,
         {"mov", "mul"}, {}},
        {"one word far out", "[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=4294967295\nk_999999999=mov\n", 1,
         {"mov"}, {}},
        {"a word beyond 31 bits", "[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=4294967295\nk_3000000000=mov\n", 1,
         {"mov"}, {}},
        {"a section count far beyond the names", "[SECTIONS]\ncount=4294967295\nsection_1=k\n[k]\ncount=1\nk_1=mov\n", 0,
         {}, {"error in section-definition!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSectionModel();
        ui.messages.clear();
        WriteTextFile(IniPath("l.ini"), std::string("[MAIN]\nVersion=1\n") + c.sections);
        EXPECT_EQ(LoadLexFile("l.ini", 1, "MAIN"), c.result);
        // In the last case the load fails and no section k exists, which gives an empty list here.
        EXPECT_EQ(Words("k"), c.words);
        EXPECT_EQ(ui.MessageTexts(), c.messages);
    }
}

TEST_F(LexFile, EqualWordsKeepTheirOrderAcrossSaves)
{
    // MOV and Mov are equal except for case, so only the order in the file decides which comes
    // first. Sorting moves add to number 1, and the pair becomes 2 and 3 with MOV still ahead.
    const std::string text = "[MAIN]\nVersion=1.00.000\n[SECTIONS]\ncount=1\nsection_1=k\n"
                             "[k]\ncount=3\nhelp=1\nk_1=MOV\nkHelp_1=first\nk_2=Mov\nkHelp_2=second\nk_3=add\nkHelp_3=\n";
    WriteTextFile(IniPath("l.ini"), text);
    ASSERT_EQ(LoadLexFile("l.ini", 1, "MAIN"), 1);
    ASSERT_EQ(SaveLexFile("l.ini", 1, "MAIN"), 1);
    const std::string once = ReadTextFile(IniPath("l.ini"));
    EXPECT_NE(once.find("k_2=MOV\nkHelp_2=first\nk_3=Mov\nkHelp_3=second\n"), std::string::npos) << once;
    ClearSectionModel();
    ASSERT_EQ(LoadLexFile("l.ini", 1, "MAIN"), 1);
    ASSERT_EQ(SaveLexFile("l.ini", 1, "MAIN"), 1);
    // The second round must change nothing. If equal words swapped places on each load or save,
    // the file would differ every time.
    EXPECT_EQ(ReadTextFile(IniPath("l.ini")), once);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LexFile, WhatTheFileCannotHoldIsCleanedAsItLoads)
{
    // Two values contain a lone CR, which is dropped on loading: ";\r;" becomes ";;" and "a\rb"
    // becomes "ab". In section ;x the key ;x_1 begins with a semicolon and so counts as a comment
    // line; the section is left without words and is not created.
    WriteTextFile(IniPath("l.ini"), "[MAIN]\nVersion=1\nCommentLine=;\r;\n[SECTIONS]\ncount=2\nsection_1=;x\nsection_2=k\n"
                                    "[;x]\ncount=1\n;x_1=lost\n[k]\ncount=1\nhelp=1\nk_1=mov\nkHelp_1=a\rb\n");
    ASSERT_EQ(LoadLexFile("l.ini", 1, "MAIN"), 1);
    EXPECT_EQ(ui.MessageTexts(), Texts{}) << "the section ;x holds no word the file could give";
    EXPECT_EQ(Sections(), Texts{"k"});
    EXPECT_EQ(ListSectionEntries("k"), (std::vector<WordEntry>{{"k", "mov", "ab"}}));
    EXPECT_EQ(LexSettings().CommentLine, ";;");
    EXPECT_EQ(SaveLexFile("l.ini", 1, "MAIN"), 1) << "what was loaded can be saved";
}

TEST_F(LexFile, AFileNobodyMayWriteIsNotReplaced)
{
    MakeDefinition();
    ASSERT_EQ(SaveLexFile("r.ini", 1, "MAIN"), 1);
    const std::string before = ReadTextFile(IniPath("r.ini"));
    // On POSIX systems replacing a file by renaming another over it needs rights on the folder
    // only. This test holds the save to the permissions of the file itself.
    std::filesystem::permissions(IniPath("r.ini"), std::filesystem::perms::owner_read);
    // Gives the save something new to write, so that unchanged bytes prove it did not get through.
    AddWord("opcodes", "ret", "", 0);
    EXPECT_EQ(SaveLexFile("r.ini", 1, "MAIN"), 0);
    EXPECT_EQ(ui.MessageTexts(), Texts{"can't write in " + IniPath("r.ini")});
    EXPECT_EQ(ReadTextFile(IniPath("r.ini")), before);
}

}  // namespace
