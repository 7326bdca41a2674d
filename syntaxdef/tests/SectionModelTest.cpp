/*
 * Exercises the section model through its free functions: the order in which sections and words
 * are listed, how upper and lower case are matched, and which names, words and help texts are
 * refused. The model is shared by the whole process and the fixture empties it around each test,
 * so a test creates its sections first and then adds words to them by section name. A refusal
 * shows in the return value; the texts collected in ui.messages tell whether it was also reported
 * or stayed silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SyntaxdefTestSupport.h"
#include "syntaxdef/SectionModel.h"

namespace {

using Texts = std::vector<std::string>;

class SectionModel : public SyntaxdefTest {};

TEST_F(SectionModel, WordsListByBucketThenAscendingWithoutRegardToCase)
{
    // After the name come colour, bold, help flag and a last argument that is 1 for a new section
    // and 0 for an update of an existing one.
    ASSERT_TRUE(AddSection("opcodes", 1, 0, 1, 1));
    for (const char* word : {"ljmp", "ADD", "anl", "Acall", "#include", "_x"})
        ASSERT_TRUE(AddWord("opcodes", word, "", 0)) << word;
    // Words that start with no letter come ahead of the rest. Then acall, add and anl compare in
    // lower case; by plain character codes ADD would precede Acall, since D is below c.
    EXPECT_EQ(Words("opcodes"), (Texts{"#include", "_x", "Acall", "ADD", "anl", "ljmp"}));
    EXPECT_EQ(Words("other"), Texts{}) << "no such section";
}

TEST_F(SectionModel, AddAndUpdateCompareWordsWithoutRegardToCase)
{
    struct Case {
        const char* name;
        Texts stored;  // added first, in this order
        const char* word;
        const char* help;
        // 0 adds a new word, 1 replaces the entry that matches without regard to case, its
        // spelling as well as its help text.
        int update;
        bool result;
        Texts message;
        Texts after;
    };
    const Case cases[] = {
        {"mov twice", {"mov"}, "mov", "new", 0, false, {kWordExists}, {"mov"}},
        {"MOV twice", {"MOV"}, "MOV", "new", 0, false, {kWordExists}, {"MOV"}},
        {"Mov after MOV", {"MOV"}, "Mov", "new", 0, false, {kWordExists}, {"MOV"}},
        {"update of a stored mov", {"mov"}, "MOV", "new", 1, true, {}, {"MOV"}},
        {"update of a stored MOV", {"MOV"}, "mov", "new", 1, true, {}, {"mov"}},
        {"update of one of three", {"ADD", "Mov", "nop"}, "MOV", "new", 1, true, {}, {"ADD", "MOV", "nop"}},
        {"update with an empty bucket", {"add"}, "mov", "new", 1, false, {kWordNotFoundForUpdate}, {"add"}},
        {"empty word refused silently", {"mov"}, "", "new", 0, false, {}, {"mov"}},
        {"line break in a word", {}, "a\nb", "new", 0, false, {kWordBadCharacter}, {}},
        {"carriage return in a help text", {}, "mov", "a\rb", 0, false, {kWordBadCharacter}, {}},
        {"a blank ahead of the word", {}, " mov", "new", 0, false, {kWordBlanks}, {}},
        {"a tab after the word", {"mov"}, "mov\t", "new", 1, false, {kWordBlanks}, {"mov"}},
        {"line break in an updated help text", {"mov"}, "mov", "a\nb", 1, false, {kWordBadCharacter}, {"mov"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one SetUp, so model and messages are emptied here; otherwise AddSection
        // would refuse the second row's s as existing.
        ClearSectionModel();
        ui.messages.clear();
        ASSERT_TRUE(AddSection("s", 1, 0, 1, 1));
        for (const std::string& word : c.stored)
            ASSERT_TRUE(AddWord("s", word, "old", 0));
        EXPECT_EQ(AddWord("s", c.word, c.help, c.update), c.result);
        EXPECT_EQ(ui.MessageTexts(), c.message);
        EXPECT_EQ(Words("s"), c.after);
        // FindWord writes the stored spelling back into its argument, so it needs a string that
        // may change.
        std::string word = c.word;
        std::string help;
        if (c.result && FindWord(word, help)) {
            EXPECT_EQ(help, c.help);
        }
    }
}

TEST_F(SectionModel, AddAndUpdateLookOnlyInTheChosenSection)
{
    AddSection("opcodes", 1, 0, 1, 1);
    AddSection("data", 2, 0, 1, 1);
    ASSERT_TRUE(AddWord("opcodes", "MOV", "the instruction", 0));
    EXPECT_TRUE(AddWord("data", "mov", "the data word", 0)) << "another section's word is no duplicate";
    EXPECT_FALSE(AddWord("data", "nop", "x", 1)) << "nop stands in no section";
    ASSERT_TRUE(AddWord("opcodes", "nop", "nothing", 0));
    EXPECT_FALSE(AddWord("data", "NOP", "x", 1)) << "the word of another section is not updated";
    EXPECT_EQ(ui.MessageTexts(), (Texts{kWordNotFoundForUpdate, kWordNotFoundForUpdate}));
    ASSERT_TRUE(AddWord("DATA", "Mov", "changed", 1));
    EXPECT_EQ(ListSectionEntries("opcodes"),
              (std::vector<WordEntry>{{"opcodes", "MOV", "the instruction"}, {"opcodes", "nop", "nothing"}}));
    EXPECT_EQ(ListSectionEntries("data"), (std::vector<WordEntry>{{"data", "Mov", "changed"}}))
        << "the entry keeps its section's name as stored";
}

TEST_F(SectionModel, EqualWordsKeepTheOrderInWhichTheyCame)
{
    AddSection("a", 1, 0, 1, 1);
    AddSection("b", 2, 0, 1, 1);
    // LoadWord takes Mov beside MOV, where AddWord would report a duplicate; that lets equal words
    // share a section, and their order of arrival then has to hold.
    ASSERT_TRUE(LoadWord("a", "MOV", "first"));
    ASSERT_TRUE(LoadWord("a", "Mov", "second"));
    ASSERT_TRUE(LoadWord("b", "mov", "third"));
    // Blanks around a word are cut off here, whereas AddWord refuses them.
    ASSERT_TRUE(LoadWord("a", " add ", ""));
    EXPECT_EQ(ListSectionEntries("a"),
              (std::vector<WordEntry>{{"a", "add", ""}, {"a", "MOV", "first"}, {"a", "Mov", "second"}}));
    std::string word = "mov";
    std::string help;
    // The search runs across sections and prefers no exact spelling: b's mov matches letter for
    // letter, but a's MOV came earlier.
    ASSERT_EQ(FindWord(word, help), 1);
    EXPECT_EQ(help, "first") << "the word that came first is found first";
    EXPECT_FALSE(LoadWord("b", "mov", "again")) << "a lower-case word the section holds exactly";
    // Nothing is left once the blanks are cut; this refusal is silent, so the one message below
    // comes from the line before.
    EXPECT_FALSE(LoadWord("b", " \t", "blanks only"));
    EXPECT_EQ(ui.MessageTexts(), Texts{kWordExists});
}

TEST_F(SectionModel, FindWord)
{
    AddSection("s", 1, 0, 1, 1);
    AddWord("s", "MOV", "move", 0);
    AddWord("s", "#define", "macro", 0);
    std::string word = "Mov";
    std::string help;
    ASSERT_EQ(FindWord(word, help), 1);
    EXPECT_EQ(word, "MOV");
    EXPECT_EQ(help, "move");
    word = "#define";
    // A value set beforehand shows that a failed search leaves the help text alone.
    help = "untouched";
    EXPECT_EQ(FindWord(word, help), 0) << "bucket 0 is not searched";
    EXPECT_EQ(help, "untouched");
    word = "nop";
    EXPECT_EQ(FindWord(word, help), 0);
    word = "";
    EXPECT_EQ(FindWord(word, help), 0);
}

TEST_F(SectionModel, SectionsKeepTheirOrderAndStyle)
{
    EXPECT_TRUE(AddSection("opcodes", 4, 1, 1, 1));
    EXPECT_TRUE(AddSection("registers", 12, 0, 0, 1));
    EXPECT_TRUE(AddSection("opcodes", 9, 0, 0, 0)) << "update keeps the place";
    EXPECT_EQ(Sections(), (Texts{"opcodes", "registers"}));
    SectionStyle style;
    ASSERT_TRUE(GetSectionStyle("OPCODES", style));
    EXPECT_EQ(style.colour, 9);
    EXPECT_EQ(style.bold, 0);
    EXPECT_EQ(GetSectionHelpFlag("OPCODES"), 0);
    EXPECT_EQ(GetSectionHelpFlag("registers"), 0);
    style = {77, 5};
    EXPECT_FALSE(GetSectionStyle("none", style));
    EXPECT_EQ(style.colour, 77);
    EXPECT_FALSE(AddSection("none", 1, 0, 0, 0));
    EXPECT_TRUE(ui.messages.empty()) << "update of a missing section is silent";
}

// A section name becomes both a heading and the start of its word keys in the file, as in [regs]
// and regs_1. Brackets, an equals sign or a line break would break those up, and MAIN and SECTIONS
// are headings the file uses itself.
TEST_F(SectionModel, NewSectionNamesThatTheFileCouldNotHoldAreRefused)
{
    ASSERT_TRUE(AddSection("Opcodes", 1, 0, 1, 1));
    struct Case {
        const char* name;
        std::string section;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", kSectionNameEmpty},
        {"same name", "Opcodes", kSectionExists},
        {"same name in other case", "opcodes", kSectionExists},
        {"the section list", "SECTIONS", kSectionNameReservedList},
        {"the section list in other case", "Sections", kSectionNameReservedList},
        {"the main section", "MAIN", kSectionNameReservedMain},
        {"the main section in other case", "main", kSectionNameReservedMain},
        {"opening bracket", "a[b", kSectionNameBadCharacter},
        {"closing bracket", "a]b", kSectionNameBadCharacter},
        {"equals sign", "a=b", kSectionNameBadCharacter},
        {"line break", "a\nb", kSectionNameBadCharacter},
        {"carriage return", "a\rb", kSectionNameBadCharacter},
        {"leading blank", " a", kSectionNameBlanks},
        {"trailing blank", "a ", kSectionNameBlanks},
        {"trailing tab", "a\t", kSectionNameBlanks},
        {"semicolon first: its word keys would be comments", ";x", kSectionNameSemicolon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        EXPECT_FALSE(AddSection(c.section, 2, 0, 0, 1));
        EXPECT_EQ(ui.MessageTexts(), Texts{c.message});
        EXPECT_EQ(Sections(), Texts{"Opcodes"});
    }
    EXPECT_TRUE(AddSection("sfr names", 2, 0, 0, 1)) << "a blank inside is fine";
    EXPECT_TRUE(AddSection("x;", 2, 0, 0, 1)) << "a semicolon after the start is fine";
}

TEST_F(SectionModel, DeleteWordDeletesFromTheSectionChosen)
{
    AddSection("opcodes", 1, 0, 1, 1);
    AddSection("data", 2, 0, 1, 1);
    AddWord("opcodes", "MOV", "op", 0);
    AddWord("data", "Mov", "data", 0);
    AddWord("opcodes", "Acall", "", 0);
    AddWord("opcodes", "ADD", "", 0);
    AddWord("opcodes", "anl", "", 0);
    // mov matches data's Mov; MOV in opcodes was added earlier and must survive.
    EXPECT_TRUE(DeleteWord("data", "mov"));
    EXPECT_EQ(Words("opcodes"), (Texts{"Acall", "ADD", "anl", "MOV"}));
    EXPECT_EQ(Words("data"), Texts{});
    EXPECT_FALSE(DeleteWord("data", "mov")) << "none left in data";
    EXPECT_TRUE(DeleteWord("OPCODES", "anl"));
    EXPECT_EQ(Words("opcodes"), (Texts{"Acall", "ADD", "MOV"}));
    EXPECT_FALSE(DeleteWord("opcodes", ""));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SectionModel, DeleteSectionRemovesItsWords)
{
    AddSection("a", 1, 0, 0, 1);
    AddSection("b", 2, 0, 0, 1);
    // Words of b stand between words of a, so the removal has to pass over anl and still reach
    // nop.
    AddWord("a", "add", "", 0);
    AddWord("a", "addc", "", 0);
    AddWord("b", "anl", "", 0);
    AddWord("a", "nop", "", 0);
    EXPECT_TRUE(DeleteSection("A"));
    EXPECT_EQ(Sections(), Texts{"b"});
    EXPECT_EQ(Words("b"), Texts{"anl"});
    std::string word = "add";
    std::string help;
    // Checked through FindWord because it searches across sections, so a word left behind without
    // its section would show up.
    EXPECT_EQ(FindWord(word, help), 0);
    word = "nop";
    EXPECT_EQ(FindWord(word, help), 0);

    // Deleting a section reports its failures, unlike DeleteWord, with separate texts for an empty
    // and an unknown name.
    EXPECT_FALSE(DeleteSection(""));
    EXPECT_FALSE(DeleteSection("a"));
    EXPECT_EQ(ui.MessageTexts(), (Texts{kInvalidSectionName, kSectionNameNotFound}));
    // Having no words to delete counts as success, even when the section does not exist.
    EXPECT_TRUE(DeleteSectionWords("none"));
}

}  // namespace
