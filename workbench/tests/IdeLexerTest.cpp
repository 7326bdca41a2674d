/*
 * Checks the path from a lexer file to the colour and help text of a word. Reading applies the
 * [MAIN] values to the global theIdeLexer and puts the words of the keyword sections into buckets,
 * which FindKeyword and FindKeywordHelp then search. Since that state is global, tests that run
 * several files in a row reset the lexer or clear the keywords before each one. The startup tests
 * cover the fallback to the built-in definition and the default tools, and the last ones read the
 * sections without the buckets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/IdeLexer.h"
#include "workbench/IdeStartup.h"
#include "workbench/LexerColours.h"
#include "workbench/LexerFileFormat.h"
#include "workbench/Profile.h"
#include "workbench/ProjectInfo.h"

namespace {

using Words = std::vector<std::string>;

class IdeLexer : public WorkbenchTest {};

Words BucketWords(int bucket)
{
    Words words;
    // Words are copied in bucket order, because the order decides which of two equal words a
    // lookup finds.
    for (const KeywordEntry& entry : KeywordBuckets()[static_cast<std::size_t>(bucket)])
        words.push_back(entry.word);
    return words;
}

// A lexer file with a [MAIN] of `mainKeys` and the given keyword sections.
std::string LexerText(const std::string& mainKeys, const std::string& sections)
{
    return "[MAIN]\nVersion=1.00.000\n" + mainKeys + "\n" + sections;
}

TEST(LexerColourTable, NamesAndValuesAsWritten)
{
    const char* names[] = {"black",     "blue",  "green",    "cyan",  "red",      "mangenta", "yellow",
                           "white",     "darkblue", "darkgreen", "bluegreen", "brown", "purpur", "oliv",
                           "darkgray",  "lightgray", "lightblue", "darkwhite", "middlegray"};
    // The loop below runs to kLexerColourCount, so a different size has to stop the test before
    // names is read past its end.
    ASSERT_EQ(std::size(names), static_cast<std::size_t>(kLexerColourCount));
    for (int i = 0; i < kLexerColourCount; ++i)
        EXPECT_STREQ(kLexerColours[i].name, names[i]);
    EXPECT_EQ(ColourFromNumber(4), MakeRgb(255, 0, 0));
    EXPECT_EQ(ColourFromNumber(16), MakeRgb(166, 202, 240));
    EXPECT_EQ(ColourFromNumber(18), MakeRgb(160, 160, 164));
    EXPECT_EQ(ColourFromNumber(9), MakeRgb(0, 128, 0));
    // The table ends at number 18; 19 and 200 lie beyond it and give the same colour as number 9.
    EXPECT_EQ(ColourFromNumber(19), MakeRgb(0, 128, 0));
    EXPECT_EQ(ColourFromNumber(200), MakeRgb(0, 128, 0));
    EXPECT_EQ(MakeRgb(1, 2, 3), 0x030201u) << "red in the low byte";
}

TEST_F(IdeLexer, BucketsAreDescendingAndAReaddedWordComesFirst)
{
    AddKeyword("anl", "", 1, 0);
    AddKeyword("ADD", "", 1, 0);
    AddKeyword("acall", "", 1, 0);
    AddKeyword("Addc", "", 1, 0);
    AddKeyword("ljmp", "", 1, 0);
    AddKeyword("#pragma", "", 1, 0);
    AddKeyword("", "", 1, 0);
    // The bucket is the place of the first letter in the alphabet, in either case, so "a" is 1 and
    // "l" is 12; a word that starts with no letter goes to 0. Descending order puts "Addc" before
    // "ADD", its prefix. The empty word was not stored, or bucket 0 would hold two entries.
    EXPECT_EQ(BucketWords(1), (Words{"anl", "Addc", "ADD", "acall"}));
    EXPECT_EQ(BucketWords(12), (Words{"ljmp"}));
    EXPECT_EQ(BucketWords(0), (Words{"#pragma"}));

    AddKeyword("add", "again", 4, 1);
    // The new "add" does not replace "ADD" but stands in front of it. The search takes the first
    // match, so the lookup below gets colour 4 and bold from the later call.
    EXPECT_EQ(BucketWords(1), (Words{"anl", "Addc", "add", "ADD", "acall"}));
    int length = 3;
    TextStyle style;
    ASSERT_EQ(FindKeyword("ADD", length, style), 1);
    EXPECT_EQ(style.colour, ColourFromNumber(4));
    EXPECT_EQ(style.bold, 1);
}

TEST_F(IdeLexer, FindKeywordMatchesTheWholeTokenWithoutRegardToCase)
{
    AddKeyword("MOV", "move", 4, 1);
    AddKeyword("#include", "", 2, 0);
    struct Case {
        const char* name;
        const char* text;
        int length;
        int found;
    };
    // The length says how much of the text is the token: "mov a" with length 3 is compared as
    // "mov". The stored word must have that same length, so neither "movx" nor "mo" finds MOV.
    const Case cases[] = {
        {"same case", "MOV", 3, 1},
        {"other case", "mOv", 3, 1},
        {"followed by more text", "mov a", 3, 1},
        {"longer token", "movx", 4, 0},
        {"shorter token", "mo", 2, 0},
        {"bucket 0 searched", "#include", 8, 1},
        {"zero length", "mov", 0, 0},
        {"empty bucket", "nop", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int length = c.length;
        TextStyle style;
        EXPECT_EQ(FindKeyword(c.text, length, style), c.found);
        if (c.found) {
            EXPECT_EQ(length, c.length);
        }
    }
    int length = 3;
    TextStyle style;
    EXPECT_EQ(FindKeyword(nullptr, length, style), 0);
}

TEST_F(IdeLexer, FindKeywordHelpGivesTheWordAsRead)
{
    AddKeyword("MOV", "move a byte", 4, 0);
    AddKeyword("#define", "macro", 4, 0);
    // The word goes in as typed and comes back in its stored spelling, which callers can then
    // show.
    std::string word = "mov";
    std::string help;
    ASSERT_EQ(FindKeywordHelp(word, help), 1);
    EXPECT_EQ(word, "MOV");
    EXPECT_EQ(help, "move a byte");

    word = "#define";
    // A preset text shows that a failed search leaves the help argument alone instead of emptying
    // it.
    help = "untouched";
    EXPECT_EQ(FindKeywordHelp(word, help), 0) << "bucket 0 has no help";
    EXPECT_EQ(help, "untouched");
    word = "";
    EXPECT_EQ(FindKeywordHelp(word, help), 0);
    word = "movx";
    EXPECT_EQ(FindKeywordHelp(word, help), 0);
}

TEST_F(IdeLexer, ShowWordHelpShowsTheStoredWordsText)
{
    AddKeyword("MOV", "move|MOV A,Rn|MOV Rn,A", 4, 0);
    ShowWordHelp("mov");
    ShowWordHelp("movx");
    ShowWordHelp("");
    // Three calls give one message: an unknown word and an empty one stay silent. In the text,
    // each "|" of the stored help starts a new indented line, and the first part follows the word
    // itself.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "MOV:\t move\n\n\t MOV A,Rn\n\t MOV Rn,A");
    EXPECT_EQ(ui.messages[0].title, "help");
    EXPECT_EQ(ui.messages[0].icon, WorkbenchUi::Icon::Information);
}

TEST_F(IdeLexer, ReadsMainAndKeywordSections)
{
    WriteTextFile(IniPath("x.ini"),
                  LexerText("SourceBackground=7\nSourceColor=1\nSourceBold=1\nSpecialChars=,#\nStringDelimiter=\"\n"
                            "CharDelimiter=\nCommentLine=;\nCommentLine2=\nCommentColor=9\n",
                            "[SECTIONS]\ncount=2\nsection_1=opcodes\nsection_2=data\n"
                            "[opcodes]\ncolor=4\nbold=1\ncount=2\nhelp=1\nopcodes_1=MOV\nopcodesHelp_1=move\n"
                            "opcodes_2=NOP\nopcodesHelp_2=nothing\n"
                            "[data]\ncolor=1\ncount=1\nhelp=0\ndata_1=mov\ndataHelp_1=ignored\n"));
    ASSERT_EQ(ReadLexerSections("x.ini", 1, "MAIN"), 1);
    EXPECT_EQ(theIdeLexer.background, ColourFromNumber(7));
    EXPECT_EQ(theIdeLexer.plain.colour, ColourFromNumber(1));
    EXPECT_EQ(theIdeLexer.plain.bold, 1);
    EXPECT_EQ(theIdeLexer.numbers.colour, ColourFromNumber(4)) << "reader default";
    // Blank, carriage return, line feed and tab are appended to the characters from the file, so a
    // definition need not list them to have them count.
    EXPECT_EQ(theIdeLexer.specialChars, ",# \r\n\t");
    EXPECT_EQ(theIdeLexer.stringDelimiter, '"');
    EXPECT_EQ(theIdeLexer.charDelimiter, '\0');
    EXPECT_EQ(theIdeLexer.commentLine, ";");
    EXPECT_EQ(theIdeLexer.commentLine2, "");
    EXPECT_EQ(theIdeLexer.commentBlockStart, "/*");
    EXPECT_EQ(theIdeLexer.comments.colour, ColourFromNumber(9));

    // mov of the later section "data" comes first: every mov, Mov or MOV gets its colour.
    for (const char* text : {"mov", "Mov", "MOV"}) {
        int length = 3;
        TextStyle style;
        ASSERT_EQ(FindKeyword(text, length, style), 1);
        EXPECT_EQ(style.colour, ColourFromNumber(1)) << text;
    }
    std::string word = "nop";
    std::string help;
    ASSERT_EQ(FindKeywordHelp(word, help), 1);
    EXPECT_EQ(help, "nothing");
    word = "MOV";
    ASSERT_EQ(FindKeywordHelp(word, help), 1);
    EXPECT_EQ(word, "mov");
    EXPECT_EQ(help, "") << "a section without help flag reads no help texts";
}

TEST_F(IdeLexer, DefaultSpecialCharsAreTheNewDefinitionSet)
{
    WriteTextFile(IniPath("x.ini"), LexerText("", "[SECTIONS]\ncount=1\nsection_1=a\n[a]\ncount=1\na_1=x\n"));
    ASSERT_EQ(ReadLexerSections("x.ini", 1, "MAIN"), 1);
    EXPECT_EQ(theIdeLexer.specialChars, std::string(kNewDefinitionSpecialChars) + " \r\n\t");
}

TEST_F(IdeLexer, FailedReadsAndTheirMessages)
{
    struct Case {
        const char* name;
        const char* fileText;  // nullptr: no file
        int result;
        bool mainApplied;
        Words messages;
        bool wordAdded;
    };
    // Without Version the reading stops before any [MAIN] value is applied; the later failures
    // leave the [MAIN] values in place although the result is 0. In the case with an empty section
    // name, section "a" is complete, yet its word is not added: an empty name anywhere up to the
    // count rejects them all.
    const Case cases[] = {
        {"missing file", nullptr, 0, false, {"can't find "}, false},
        {"no Version", "[MAIN]\nSourceColor=1\n", 0, false, {}, false},
        {"only MAIN", "[MAIN]\nVersion=1\nSourceColor=1\n", 0, true, {}, false},
        {"count 0", "[MAIN]\nVersion=1\nSourceColor=1\n[SECTIONS]\ncount=0\n", 0, true, {}, false},
        {"empty section name before any word",
         "[MAIN]\nVersion=1\nSourceColor=1\n[SECTIONS]\ncount=2\nsection_1=a\nsection_2=\n[a]\ncount=1\na_1=x\n", 0, true,
         {}, false},
        {"section without words skipped",
         "[MAIN]\nVersion=1\nSourceColor=1\n[SECTIONS]\ncount=2\nsection_1=e\nsection_2=a\n[a]\ncount=1\na_1=x\n", 1, true,
         {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lexer is global, so without the reset the colour applied by one case would still be
        // there in the next and make mainApplied true.
        ResetIdeLexer();
        ui.messages.clear();
        std::filesystem::remove(IniPath("x.ini"));
        if (c.fileText)
            WriteTextFile(IniPath("x.ini"), c.fileText);
        EXPECT_EQ(ReadLexerSections("x.ini", 1, "MAIN"), c.result);
        EXPECT_EQ(theIdeLexer.plain.colour == ColourFromNumber(1), c.mainApplied);
        Words shown = ui.MessageTexts();
        ASSERT_EQ(shown.size(), c.messages.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], c.messages[i] + IniPath("x.ini"));
        // Bucket 24 is that of "x", the one word these files define.
        EXPECT_EQ(!BucketWords(24).empty(), c.wordAdded);
    }
    ui.messages.clear();
    // The file of the last case is still there and readable, so this call succeeds; the one after
    // the removal fails silently.
    EXPECT_EQ(ReadLexerSections("x.ini", 0, "MAIN"), 1);
    std::filesystem::remove(IniPath("x.ini"));
    EXPECT_EQ(ReadLexerSections("x.ini", 0, "MAIN"), 0);
    EXPECT_TRUE(ui.messages.empty()) << "no message without the flag";
}

TEST_F(IdeLexer, MissingDefaultLexerInstallsTheBuiltInDefinition)
{
    AddKeyword("old", "", 1, 0);
    LoadStartupLexer("default.ini", "tool.tdf");
    // Both files are missing, and the lexer is reported before the tools.
    EXPECT_EQ(ui.MessageTexts(), (Words{"can't find " + IniPath("default.ini"), "can't find " + IniPath("tool.tdf")}));
    EXPECT_EQ(theIdeLexer.specialChars, "+-/*=<>!%&|~@#^(){}[].,';\"?: \r\n\t");
    EXPECT_EQ(theIdeLexer.stringDelimiter, '"');
    EXPECT_EQ(theIdeLexer.charDelimiter, '\'');
    EXPECT_EQ(theIdeLexer.commentLine, "//");
    EXPECT_EQ(theIdeLexer.commentLine2, "//");
    EXPECT_EQ(theIdeLexer.special.colour, MakeRgb(255, 0, 0));
    EXPECT_EQ(theIdeLexer.plain.colour, MakeRgb(0, 255, 0));
    EXPECT_EQ(theIdeLexer.comments.colour, MakeRgb(128, 128, 128));
    EXPECT_EQ(theIdeLexer.numbers.colour, MakeRgb(255, 255, 255));
    EXPECT_EQ(theIdeLexer.background, MakeRgb(0, 0, 0));
    // The word added at the start must be gone as well: the built-in definition has no keywords
    // and empties the buckets.
    for (int bucket = 0; bucket < kKeywordBucketCount; ++bucket)
        EXPECT_TRUE(BucketWords(bucket).empty()) << bucket;
}

TEST_F(IdeLexer, AFileWithoutSectionsStillFallsBackAfterItsMainApplied)
{
    WriteTextFile(IniPath("default.ini"), "[MAIN]\nVersion=1\nSourceColor=1\nCommentLine=;\n");
    LoadStartupLexer("default.ini", "tool.tdf");
    // The file set colour 1 and ";", but a read without sections counts as failed, so the built-in
    // definition overwrites both.
    EXPECT_EQ(theIdeLexer.plain.colour, MakeRgb(0, 255, 0));
    EXPECT_EQ(theIdeLexer.commentLine, "//");
}

TEST_F(IdeLexer, StartupReadsTheDefaultToolsIntoTheProject)
{
    theProject.SetName("before");
    WriteTextFile(IniPath("tool.tdf"), "[TOOLS]\nToolName_2=asm\nToolCmd_2=as31\n");
    LoadStartupLexer("default.ini", "tool.tdf");
    // The project starts afresh before the tools are read, which drops the name "before".
    // ToolName_2 is tool 1 here, as the file counts from 1.
    EXPECT_EQ(theProject.GetName(), "unnamed");
    EXPECT_TRUE(theProject.HasToolCommand(1));
    EXPECT_EQ(theProject.Tool(1).name, "asm");
}

}  // namespace

namespace {

TEST_F(IdeLexer, CountsBeyondTheEntriesPresentEndTheReadingThere)
{
    struct Case {
        const char* name;
        const char* sections;
        int result;
        Words words;  // of bucket 13 (m), in bucket order
    };
    // 4294967295 is the largest 32-bit count, and a loop over every number up to it would not end
    // in reasonable time. A gap among words is skipped, but a gap among section names fails the
    // read with no word added. "mul" comes before "mov" because buckets are in descending order.
    const Case cases[] = {
        {"a word count far beyond the words", "[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=4294967295\nk_1=mov\nk_2=mul\n",
         1, {"mul", "mov"}},
        {"a gap among the words", "[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=4000000000\nk_1=mov\nk_3=mul\n", 1,
         {"mul", "mov"}},
        {"one word far out", "[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=4294967295\nk_999999999=mov\n", 1, {"mov"}},
        {"a word beyond 31 bits", "[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=4294967295\nhelp=1\nk_3000000000=mov\n"
         "kHelp_3000000000=move\n", 1, {"mov"}},
        {"a section count far beyond the names", "[SECTIONS]\ncount=4294967295\nsection_1=k\n[k]\ncount=1\nk_1=mov\n", 0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Words of earlier files stay in the buckets until they are cleared, and would be counted
        // here again.
        ClearKeywords();
        WriteTextFile(IniPath("l.ini"), LexerText("", c.sections));
        EXPECT_EQ(ReadLexerSections("l.ini", 1, kLexMainSection), c.result);
        EXPECT_EQ(BucketWords(13), c.words);
        EXPECT_TRUE(ui.messages.empty());
    }
}

}  // namespace

namespace {

// The one reader of the keyword sections that both programs use: it yields the entries the file
// holds, never one per number up to a count.
TEST_F(IdeLexer, TheSectionReaderYieldsTheEntriesPresent)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    WriteTextFile(IniPath("l.ini"), "[SECTIONS]\ncount=4\nsection_1=ops\nsection_2=none\nsection_3=regs\nsection_4=bare\n"
                                    "[ops]\ncount=4294967295\ncolor=4\nbold=1\nhelp=1\nops_1=mov\nopsHelp_1=move\n"
                                    "ops_999999999=mul\nopsHelp_5=stray\n"
                                    "[none]\ncount=0\nnone_1=lost\n"
                                    "[regs]\ncount=5\nregs_5=acc\nregsHelp_5=unread\nregs_2=\n"
                                    "[bare]\ncount=7\nbare_8=far\n");
    std::vector<LexSectionValues> sections;
    ASSERT_EQ(ReadLexSectionValues(ProfileFile("l.ini"), sections), LexSectionsRead::Ok);
    ASSERT_EQ(sections.size(), 2u) << "a section with count 0, or without a word up to its count, is left out";
    EXPECT_EQ(sections[0].name, "ops");
    EXPECT_EQ(sections[0].colour, 4);
    EXPECT_EQ(sections[0].bold, 1);
    EXPECT_EQ(sections[0].help, 1);
    // Help is tied to a word by its number: opsHelp_5 has no ops_5 and is dropped, and word
    // 999999999 has no help and gets an empty text.
    EXPECT_EQ(sections[0].words, (Pairs{{"mov", "move"}, {"mul", ""}}));
    EXPECT_EQ(sections[1].name, "regs");
    // Words come in the order of their numbers, not of their lines: regs_2 stands after regs_5 in
    // the file but is first here. Its empty text is kept as an entry.
    EXPECT_EQ(sections[1].words, (Pairs{{"", ""}, {"acc", ""}})) << "no help texts without \"help\"";

    struct Case {
        const char* name;
        const char* text;
        LexSectionsRead result;
    };
    // A missing name and an empty one give the same result: in the second case section_2 is
    // absent, so the section_99 further on does not help.
    const Case failures[] = {
        {"no count", "[SECTIONS]\nsection_1=ops\n[ops]\ncount=1\nops_1=mov\n", LexSectionsRead::NoSections},
        {"a name missing below the count", "[SECTIONS]\ncount=4294967295\nsection_1=ops\nsection_99=x\n[ops]\ncount=1\n",
         LexSectionsRead::EmptyName},
        {"an empty name", "[SECTIONS]\ncount=1\nsection_1=\n", LexSectionsRead::EmptyName},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        WriteTextFile(IniPath("l.ini"), c.text);
        EXPECT_EQ(ReadLexSectionValues(ProfileFile("l.ini"), sections), c.result);
        // The vector still holds the two sections of the successful read when the first case
        // starts, so a failure has to empty it.
        EXPECT_TRUE(sections.empty());
    }
}

}  // namespace
