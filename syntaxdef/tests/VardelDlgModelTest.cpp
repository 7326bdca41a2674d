// The lexer editor's dialog without widgets: what each button and list does to the controls'
// values, the lists, the current section and word, and the file; when the dialog asks before
// unsaved changes are lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SyntaxdefTestSupport.h"
#include "VardelUiFake.h"
#include "syntaxdef/LexFile.h"
#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"
#include "syntaxdef/VardelDlgModel.h"
#include "workbench/Profile.h"
#include "workbench/WordHelp.h"
#include "workbench/WorkbenchPaths.h"

namespace {

using Texts = std::vector<std::string>;
using Answer = VardelUi::UnsavedAnswer;

// Holds the dialog model under test and the fake that records and answers its questions.
// WithOpcodes and Fresh each build a new model in place of the previous one, so a reference from
// an earlier call must not be used afterwards. Choose and ChooseWord act as a click would: they
// put the index into the controls, then call the handler that reads it.
class VardelDlg : public SyntaxdefTest {
protected:
    // A dialog with the section "opcodes" (colour 1, help) holding mov, ADD and #include.
    VardelDlgModel& WithOpcodes()
    {
        // The model is built after the section and words are in, so they belong to its unchanged
        // state. A test that calls this again has to run ClearSectionModel first, or AddSection
        // and AddWord refuse the names as duplicates.
        AddSection("opcodes", 1, 0, 1, 1);
        AddWord("opcodes", "mov", "move|MOV A,Rn", 0);
        AddWord("opcodes", "ADD", "add", 0);
        AddWord("opcodes", "#include", "a file", 0);
        m_model = std::make_unique<VardelDlgModel>(questions);
        return *m_model;
    }
    VardelDlgModel& Fresh()
    {
        m_model = std::make_unique<VardelDlgModel>(questions);
        return *m_model;
    }
    static void Choose(VardelDlgModel& model, const std::string& section)
    {
        const Texts& items = model.SectionItems();
        const auto found = std::find(items.begin(), items.end(), section);
        // The comparison is exact, so names must be given as stored. ASSERT_NE returns from this
        // helper alone: after a failure the calling test runs on with its former selection.
        ASSERT_NE(found, items.end()) << section;
        model.controls.sectionSelection = static_cast<int>(found - items.begin());
        model.SectionSelected();
    }
    static void ChooseWord(VardelDlgModel& model, const std::string& word)
    {
        const Texts& items = model.WordItems();
        const auto found = std::find(items.begin(), items.end(), word);
        ASSERT_NE(found, items.end()) << word;
        model.controls.wordSelection = static_cast<int>(found - items.begin());
        model.WordSelected();
    }
    static int Colour(const VardelDlgModel& model, MainStyle style)
    {
        return model.controls.colour[RowIndex(style)].number;
    }

    // Declared ahead of m_model: members are destroyed in reverse order, so the fake outlives the
    // model that was constructed with it.
    RecordingVardelUi questions;

private:
    std::unique_ptr<VardelDlgModel> m_model;
};

TEST_F(VardelDlg, AFreshStartShowsANewDefinition)
{
    VardelDlgModel& model = Fresh();
    const struct {
        MainStyle style;
        int colour;
    } colours[] = {
        {MainStyle::Background, 0}, {MainStyle::Source, 2}, {MainStyle::Numbers, 7}, {MainStyle::SpecialChars, 4},
        {MainStyle::String, 7},     {MainStyle::Char, 7},   {MainStyle::Comment, 18},
    };
    for (const auto& c : colours) {
        EXPECT_EQ(Colour(model, c.style), c.colour) << kMainStyleRows[RowIndex(c.style)].label;
        EXPECT_EQ(model.controls.bold[RowIndex(c.style)], 0);
    }
    EXPECT_EQ(model.controls.text[RowIndex(MainStyle::SpecialChars)], "= +-/*=<>!%&|~@#^(){}[].,';\"?");
    EXPECT_EQ(model.controls.text[RowIndex(MainStyle::String)], "\"");
    EXPECT_EQ(model.controls.text[RowIndex(MainStyle::Char)], "'");
    EXPECT_EQ(model.controls.text[RowIndex(MainStyle::Comment)], ";");
    EXPECT_EQ(model.controls.sectionColour.number, 7);
    EXPECT_TRUE(model.SectionItems().empty());
    EXPECT_EQ(model.controls.sectionSelection, -1);
    EXPECT_FALSE(model.WordControlsEnabled());
    EXPECT_EQ(model.Caption(), "Vardel");
    // CommentLine2 has no control in the dialog, so its default is read from the lexer settings.
    EXPECT_EQ(LexSettings().CommentLine2, ";");
    EXPECT_EQ(LexSettings().CommentBlockStart, "");
    EXPECT_FALSE(model.HasUnsavedChanges());
}

TEST_F(VardelDlg, AddingASectionSelectsItAndEnablesTheWordControls)
{
    VardelDlgModel& model = WithOpcodes();
    model.controls.sectionName = "sfr";
    model.controls.sectionColour.number = 4;
    model.controls.sectionBold = 1;
    model.controls.word = "typed";
    ASSERT_TRUE(model.AddNewSection());
    EXPECT_EQ(model.SectionItems(), (Texts{"opcodes", "sfr"}));
    // The new section goes behind opcodes, which holds index 0, and becomes the current one
    // without a call to SectionSelected.
    EXPECT_EQ(model.controls.sectionSelection, 1);
    EXPECT_EQ(model.CurrentSection(), "sfr");
    EXPECT_TRUE(model.WordControlsEnabled());
    EXPECT_TRUE(model.WordItems().empty());
    EXPECT_EQ(model.controls.sectionName, "");
    EXPECT_EQ(model.controls.word, "");
    // The edits for names are emptied, but colour and bold keep 4 and 1, which are now the style
    // of the current section.
    EXPECT_EQ(model.controls.sectionColour.number, 4);
    EXPECT_EQ(model.controls.sectionBold, 1);
    SectionStyle style;
    ASSERT_TRUE(GetSectionStyle("sfr", style));
    EXPECT_EQ(style.colour, 4);
    EXPECT_EQ(style.bold, 1);
}

TEST_F(VardelDlg, MainSettingsNotYetSavedSurviveSectionsAddedAndDeleted)
{
    VardelDlgModel& model = WithOpcodes();
    model.controls.colour[RowIndex(MainStyle::Numbers)].number = 3;
    model.controls.bold[RowIndex(MainStyle::Source)] = 1;
    model.controls.text[RowIndex(MainStyle::Comment)] = "//";
    // A copy, taken after the edits and before the lists change, so that the comparison covers the
    // edited and the untouched rows alike.
    const VardelControls before = model.controls;
    model.controls.sectionName = "sfr";
    ASSERT_TRUE(model.AddNewSection());
    // AddNewSection left sfr selected, so this yes deletes sfr and opcodes stays.
    questions.yesNoAnswers = {true};
    ASSERT_TRUE(model.DeleteSelectedSection());
    EXPECT_EQ(model.controls.colour, before.colour);
    EXPECT_EQ(model.controls.bold, before.bold);
    EXPECT_EQ(model.controls.text, before.text);
    EXPECT_EQ(LexSettings().NumberColor, 7) << "the lexer settings take them only when saved";
}

TEST_F(VardelDlg, ARefusedSectionChangesNothing)
{
    struct Case {
        const char* name;
        std::string sectionName;
        int colour;  // -1: none selected
        Texts messages;
    };
    // The last row has an acceptable name, so the missing colour alone stops it.
    const Case cases[] = {
        {"no name", "", 3, {kSectionNameEmpty}},
        {"a name in other case", "OPCODES", 3, {kSectionExists}},
        {"the section list", "sections", 3, {kSectionNameReservedList}},
        {"no colour", "sfr", -1, {kSelectSectionColour}},
    };
    VardelDlgModel& model = WithOpcodes();
    Choose(model, "opcodes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        model.controls.sectionName = c.sectionName;
        model.controls.sectionColour.number = c.colour;
        EXPECT_FALSE(model.AddNewSection());
        EXPECT_EQ(ui.MessageTexts(), c.messages);
        EXPECT_EQ(model.SectionItems(), Texts{"opcodes"});
        EXPECT_EQ(model.CurrentSection(), "opcodes");
        EXPECT_EQ(model.controls.sectionName, c.sectionName) << "the typed name stays for mending";
    }
}

TEST_F(VardelDlg, UpdatingASectionChangesItsStyleAndLeavesTheLists)
{
    VardelDlgModel& model = WithOpcodes();
    EXPECT_FALSE(model.UpdateSelectedSection()) << "nothing selected: nothing to update";
    EXPECT_TRUE(ui.messages.empty());
    Choose(model, "opcodes");
    // A word is chosen so that the test can see the update leave the current word and its edit
    // alone.
    ChooseWord(model, "ADD");
    model.controls.sectionColour.number = 12;
    model.controls.sectionBold = 1;
    // Choosing the section copied its help flag 1 into controls.withHelp, and the update writes
    // that value back; a cleared value would have turned the flag off.
    ASSERT_TRUE(model.UpdateSelectedSection());
    SectionStyle style;
    ASSERT_TRUE(GetSectionStyle("opcodes", style));
    EXPECT_EQ(style.colour, 12);
    EXPECT_EQ(style.bold, 1);
    EXPECT_EQ(GetSectionHelpFlag("opcodes"), 1) << "the hidden help box kept the section's flag";
    EXPECT_EQ(model.CurrentWord(), "ADD");
    EXPECT_EQ(model.controls.word, "ADD");
    EXPECT_EQ(model.WordItems(), (Texts{"#include", "ADD", "mov"}));
}

TEST_F(VardelDlg, ChoosingTheCurrentSectionAgainChangesNothing)
{
    VardelDlgModel& model = WithOpcodes();
    Choose(model, "opcodes");
    EXPECT_EQ(model.controls.withHelp, 1);
    EXPECT_EQ(model.controls.sectionColour.number, 1);
    // Taking the section afresh would put its colour 1 back over the 5; the typed texts must stay
    // as well.
    model.controls.word = "typed";
    model.controls.help = "help";
    model.controls.sectionColour.number = 5;
    Choose(model, "opcodes");
    EXPECT_EQ(model.controls.word, "typed");
    EXPECT_EQ(model.controls.help, "help");
    EXPECT_EQ(model.controls.sectionColour.number, 5);
}

TEST_F(VardelDlg, ChoosingAWordShowsItAndItsOwnSectionsHelp)
{
    VardelDlgModel& model = WithOpcodes();
    AddSection("data", 2, 0, 1, 1);
    ASSERT_TRUE(AddWord("data", "ADD", "data add", 0));  // stored before the opcode's ADD
    // AddSection and AddWord went past the dialog, so Refresh is needed before its list offers the
    // new section.
    model.Refresh();
    Choose(model, "opcodes");
    ChooseWord(model, "mov");
    EXPECT_EQ(model.controls.word, "mov");
    EXPECT_EQ(model.controls.help, "move|MOV A,Rn");
    // FindWord passes over #include, which lies in bucket 0, and for ADD returns the match that
    // was stored first. The dialog must therefore look the word up within its section.
    ChooseWord(model, "#include");
    EXPECT_EQ(model.controls.help, "a file") << "a word without a letter first shows its help too";
    ChooseWord(model, "ADD");
    EXPECT_EQ(model.controls.help, "add") << "the opcode's own help, not the one found first";
    Choose(model, "data");
    ChooseWord(model, "ADD");
    EXPECT_EQ(model.controls.help, "data add");
}

TEST_F(VardelDlg, AddUpdateAndDeleteAWord)
{
    VardelDlgModel& model = WithOpcodes();
    Choose(model, "opcodes");

    model.controls.word = "anl";
    model.controls.help = "and";
    ASSERT_TRUE(model.AddWordFromEdits());
    EXPECT_EQ(model.WordItems(), (Texts{"#include", "ADD", "anl", "mov"}));
    // The list runs #include, ADD, anl, mov, so anl has index 2. It is highlighted but not chosen:
    // the current word is set by WordSelected, and it stays empty until then.
    EXPECT_EQ(model.controls.wordSelection, 2) << "the new word is selected";
    EXPECT_EQ(model.CurrentWord(), "");

    // UpdateWordFromEdits goes by the typed word and needs no chosen one.
    model.controls.word = "anl";
    model.controls.help = "logical and";
    ASSERT_TRUE(model.UpdateWordFromEdits());
    EXPECT_EQ(ListSectionEntries("opcodes")[2], (WordEntry{"opcodes", "anl", "logical and"}));

    model.controls.word = "mov";
    EXPECT_FALSE(model.AddWordFromEdits());
    EXPECT_EQ(ui.MessageTexts(), Texts{kWordExists});

    ChooseWord(model, "ADD");
    model.controls.word = "anl";  // typed, not chosen: the chosen word is the one deleted
    ASSERT_TRUE(model.DeleteSelectedWord());
    EXPECT_EQ(model.WordItems(), (Texts{"#include", "anl", "mov"}));
    EXPECT_EQ(model.controls.word, "");
    EXPECT_EQ(model.controls.help, "");
    EXPECT_EQ(model.CurrentWord(), "");
    EXPECT_EQ(model.controls.wordSelection, -1);
    EXPECT_FALSE(model.DeleteSelectedWord()) << "no word chosen since";
}

TEST_F(VardelDlg, AWordNeedsACurrentSection)
{
    VardelDlgModel& model = WithOpcodes();
    // The list holds opcodes, but Choose was not called, so no section is current.
    model.controls.word = "orphan";
    EXPECT_FALSE(model.AddWordFromEdits());
    EXPECT_FALSE(model.UpdateWordFromEdits());
    std::string word = "orphan";
    std::string help;
    EXPECT_EQ(FindWord(word, help), 0);
}

TEST_F(VardelDlg, DeletingASectionAsksFirst)
{
    VardelDlgModel& model = WithOpcodes();
    AddSection("data", 2, 0, 0, 1);
    AddWord("data", "db", "", 0);
    model.Refresh();
    EXPECT_FALSE(model.DeleteSelectedSection());
    EXPECT_TRUE(questions.questions.empty()) << "no current section: no question";

    Choose(model, "data");
    // The fake is told to answer no: the question is recorded, and both the list and the current
    // section stay as they were.
    questions.yesNoAnswers = {false};
    EXPECT_FALSE(model.DeleteSelectedSection());
    EXPECT_EQ(questions.questions, Texts{"Delete complete section ?"});
    EXPECT_EQ(model.SectionItems(), (Texts{"opcodes", "data"}));
    EXPECT_EQ(model.CurrentSection(), "data");

    questions.yesNoAnswers = {true};
    ASSERT_TRUE(model.DeleteSelectedSection());
    EXPECT_EQ(model.SectionItems(), Texts{"opcodes"});
    // No neighbour is selected in place of the deleted section, which is why the word controls go
    // off although opcodes is still listed.
    EXPECT_EQ(model.CurrentSection(), "");
    EXPECT_FALSE(model.WordControlsEnabled());
    EXPECT_EQ(Words("data"), Texts{});
}

// SectionViewText reads the section model directly, so no dialog is built. Sections appear in
// order of creation and words in listed order, MOV before nop although nop was added first. A tab
// divides word from help and stays when the help is empty, as in mov; an empty line closes each
// section.
TEST_F(VardelDlg, TheSectionViewText)
{
    AddSection("opcodes", 1, 0, 1, 1);
    AddSection("empty", 1, 0, 0, 1);
    AddSection("data", 2, 0, 1, 1);
    AddWord("opcodes", "nop", "no operation", 0);
    AddWord("opcodes", "MOV", "move|MOV A,Rn", 0);
    AddWord("data", "#db", "a byte", 0);
    AddWord("data", "mov", "", 0);
    EXPECT_EQ(SectionViewText(),
              "[ opcodes ]\r\nMOV\tmove|MOV A,Rn\r\nnop\tno operation\r\n\r\n"
              "[ empty ]\r\n\r\n"
              "[ data ]\r\n#db\ta byte\r\nmov\t\r\n\r\n");
    ClearSectionModel();
    EXPECT_EQ(SectionViewText(), "");
}

TEST_F(VardelDlg, TheHelpTestShowsTheEditsAsTheIdeWould)
{
    VardelDlgModel& model = WithOpcodes();
    Choose(model, "opcodes");
    struct Case {
        const char* name;
        std::string word;
        std::string help;
    };
    const Case cases[] = {
        {"one piece", "mov", "move"},
        {"three pieces", "mov", "move|MOV A,Rn|MOV Rn,A"},
        {"an empty word", "", "help"},
        {"a word the model does not hold", "xyz", "typed only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row looks at messages[0], so the message of the row before must be gone; the last
        // row's message remains for the check after the loop.
        ui.messages.clear();
        model.controls.word = c.word;
        model.controls.help = c.help;
        model.TestHelpText();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, WordHelpText(c.word, c.help));
        EXPECT_EQ(ui.messages[0].title, "help");
        EXPECT_EQ(ui.messages[0].icon, WorkbenchUi::Icon::Information);
    }
    // The rows compare against WordHelpText itself; this one literal pins the format, a colon, a
    // tab and a blank between word and help.
    EXPECT_EQ(ui.messages[0].text, "xyz:\t typed only");
}

TEST_F(VardelDlg, SaveWritesTheControlsValues)
{
    VardelDlgModel& model = WithOpcodes();
    model.controls.colour[RowIndex(MainStyle::Numbers)].number = 11;
    model.controls.bold[RowIndex(MainStyle::Numbers)] = 1;
    model.controls.colour[RowIndex(MainStyle::Background)].number = -1;
    model.controls.text[RowIndex(MainStyle::String)] = "";
    // A delimiter is one character: of the two typed, the backquote is saved and the x dropped.
    model.controls.text[RowIndex(MainStyle::Char)] = "`x";
    model.controls.text[RowIndex(MainStyle::Comment)] = "//";
    // The fake file dialog returns this path; with no answer queued it acts as cancelled, which
    // the second half uses.
    ui.dialogAnswers = {IniPath("saved.ini")};
    ASSERT_TRUE(model.Save());
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(ui.dialogs[0].title, "save Lex");
    EXPECT_EQ(ui.dialogs[0].startFolder, Folder() + "ini/") << "where the lexer files are";
    EXPECT_EQ(ui.dialogs[0].proposedName, "") << "nothing loaded or saved yet";
    EXPECT_EQ(model.Caption(), IniPath("saved.ini"));
    EXPECT_EQ(questions.busyCalls, (std::vector<bool>{true, false}));
    const std::string file = IniPath("saved.ini");
    EXPECT_EQ(ProfileGetString(file, "MAIN", "NumberColor", ""), "11");
    EXPECT_EQ(ProfileGetString(file, "MAIN", "NumberBold", ""), "1");
    EXPECT_EQ(ProfileGetString(file, "MAIN", "SourceBackground", ""), "0") << "no colour chosen saves 0";
    // The fallback x tells a key stored with an empty value from a missing key.
    EXPECT_EQ(ProfileGetString(file, "MAIN", "StringDelimiter", "x"), "");
    EXPECT_EQ(ProfileGetString(file, "MAIN", "CharDelimiter", ""), "`");
    EXPECT_EQ(ProfileGetString(file, "MAIN", "CommentLine", ""), "//");
    EXPECT_EQ(ProfileGetString(file, "MAIN", "CommentLine2", ""), ";");
    // Word keys count from 1 in listed order: #include is 1, ADD 2 and mov 3.
    EXPECT_EQ(ProfileGetString(file, "opcodes", "opcodes_3", ""), "mov");
    EXPECT_FALSE(model.HasUnsavedChanges());

    ui.dialogAnswers.clear();
    // An edit after the save, so that the cancelled attempt can be seen to leave it unsaved.
    model.controls.bold[RowIndex(MainStyle::Source)] = 1;
    EXPECT_FALSE(model.Save()) << "the file dialog cancelled";
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[1].startFolder, Folder() + "ini/");
    EXPECT_EQ(ui.dialogs[1].proposedName, "saved.ini") << "the file saved last is proposed";
    EXPECT_EQ(model.Caption(), IniPath("saved.ini"));
    EXPECT_TRUE(model.HasUnsavedChanges());
}

TEST_F(VardelDlg, LoadShowsTheFile)
{
    // CharDelimiter has a key without a value, NumberColor lies outside the colours on offer, and
    // regs_2 has no help key.
    WriteTextFile(IniPath("l.ini"), "[MAIN]\nVersion=1\nSourceColor=5\nSourceBold=1\nCharDelimiter=\nCommentLine=#\n"
                                    "NumberColor=40\n[SECTIONS]\ncount=1\nsection_1=regs\n"
                                    "[regs]\ncolor=3\ncount=2\nhelp=1\nregs_1=r0\nregsHelp_1=first\nregs_2=r1\n");
    VardelDlgModel& model = WithOpcodes();
    // This edit marks the dialog as changed, so Load asks and needs the Discard below; 13 also
    // differs from the default 7, which shows where the number after loading came from.
    model.controls.colour[RowIndex(MainStyle::Numbers)].number = 13;
    ui.dialogAnswers = {IniPath("l.ini")};
    questions.unsavedAnswers = {Answer::Discard};
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(ui.dialogs[0].kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(ui.dialogs[0].title, "open Lex");
    EXPECT_EQ(ui.dialogs[0].startFolder, Folder() + "ini/");
    EXPECT_EQ(model.Caption(), IniPath("l.ini"));
    EXPECT_EQ(model.SectionItems(), Texts{"regs"});
    EXPECT_EQ(Colour(model, MainStyle::Source), 5);
    EXPECT_EQ(model.controls.bold[RowIndex(MainStyle::Source)], 1);
    EXPECT_EQ(model.controls.text[RowIndex(MainStyle::Char)], "");
    EXPECT_EQ(model.controls.text[RowIndex(MainStyle::Comment)], "#");
    EXPECT_EQ(Colour(model, MainStyle::Numbers), 13) << "a colour the list does not hold leaves the selection";
    // The unchanged state is taken from the controls after loading, so Numbers counts as unchanged
    // with 13 although the file says 40.
    EXPECT_FALSE(model.HasUnsavedChanges()) << "what is shown is what was loaded";
    Choose(model, "regs");
    EXPECT_EQ(model.WordItems(), (Texts{"r0", "r1"}));

    ui.dialogAnswers.clear();
    EXPECT_FALSE(model.Save());
    EXPECT_EQ(ui.dialogs.back().startFolder, Folder() + "ini/");
    EXPECT_EQ(ui.dialogs.back().proposedName, "l.ini") << "the loaded file is proposed";
}

// A lexer loaded from the files shipped with the program is saved into the user's own "ini"
// folder: the dialog proposes it there (its folder still to be made when there is none), never
// over the shipped file. A file of the user's own is proposed where it is.
TEST_F(VardelDlg, AShippedFileIsProposedInTheUsersOwnFolder)
{
    const std::string bin = Folder() + "prefix/bin/";
    std::filesystem::create_directories(bin + "ini");
    // The program folder gets a copy of the shipped file, so that a save gone astray would hit the
    // copy and the comparison further down would show it.
    WriteTextFile(bin + "ini/sdcc.ini", ReadTextFile(ShippedIniPath("sdcc.ini")));
    SetProgramFolder(bin);
    // remove takes a folder only while it is empty and throws otherwise, so nothing may be written
    // to ini before this.
    std::filesystem::remove(Folder() + "ini");
    VardelDlgModel& model = Fresh();
    ASSERT_TRUE(model.LoadFile(bin + "ini/sdcc.ini"));

    // The user's folder is offered first: not wanted, the dialog starts in the start directory.
    questions.yesNoAnswers = {false};
    // Save fails in both rounds because no file dialog answer is queued; what counts is the folder
    // the dialog starts in.
    EXPECT_FALSE(model.Save());
    EXPECT_EQ(questions.questions, std::vector<std::string>{OwnIniFolderQuestion(Folder() + "ini/")});
    EXPECT_FALSE(std::filesystem::exists(Folder() + "ini"));
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].startFolder, Folder());
    EXPECT_EQ(ui.dialogs[0].proposedName, "sdcc.ini");
    // Wanted: made, and the dialog starts there.
    questions.yesNoAnswers = {true};
    // The refusal was not remembered: the folder is still missing, so the question comes again,
    // and saying yes creates it even though the save is then cancelled.
    EXPECT_FALSE(model.Save());
    EXPECT_TRUE(std::filesystem::is_directory(Folder() + "ini"));
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[1].startFolder, Folder() + "ini/");
    EXPECT_EQ(ui.dialogs[1].proposedName, "sdcc.ini");
    EXPECT_EQ(questions.questions.size(), 2u);

    ui.dialogAnswers = {IniPath("sdcc.ini")};
    ASSERT_TRUE(model.Save());
    EXPECT_EQ(ReadTextFile(bin + "ini/sdcc.ini"), ReadTextFile(ShippedIniPath("sdcc.ini"))) << "the shipped file";
    ui.dialogs.clear();
    EXPECT_FALSE(model.Save());
    EXPECT_EQ(ui.dialogs.at(0).startFolder, Folder() + "ini/");
    EXPECT_EQ(ui.dialogs.at(0).proposedName, "sdcc.ini") << "now the user's own file";

    // Without a file of the user's folder, a new definition starts there, not in the shipped one.
    VardelDlgModel& fresh = Fresh();
    ui.dialogs.clear();
    EXPECT_FALSE(fresh.Save());
    EXPECT_EQ(ui.dialogs.at(0).startFolder, Folder() + "ini/");
    // remove_all, since the folder now holds the saved sdcc.ini.
    std::filesystem::remove_all(Folder() + "ini");
    ui.dialogs.clear();
    EXPECT_FALSE(fresh.Save());
    EXPECT_EQ(ui.dialogs.at(0).startFolder, Folder());
}

TEST_F(VardelDlg, AFileWithoutSectionsLeavesTheDialogAsItWas)
{
    WriteTextFile(IniPath("main.ini"), "[MAIN]\nVersion=1\nSourceColor=5\nCommentLine2=//\n[SECTIONS]\ncount=0\n");
    VardelDlgModel& model = WithOpcodes();
    // count=0 makes the load fail, but by then the MAIN values have gone into the lexer settings;
    // the controls and the caption are not touched.
    EXPECT_FALSE(model.LoadFile(IniPath("main.ini")));
    EXPECT_EQ(LexSettings().SourceColor, 5) << "the main settings took the file's values";
    EXPECT_EQ(Colour(model, MainStyle::Source), 2) << "the dialog still shows the old ones";
    EXPECT_EQ(model.Caption(), "Vardel");
    // Saving writes the controls over the settings they show, so SourceColor goes back from 5 to
    // 2, while CommentLine2 passes through from the settings.
    ASSERT_TRUE(model.SaveFile(IniPath("out.ini")));
    EXPECT_EQ(ProfileGetString(IniPath("out.ini"), "MAIN", "SourceColor", ""), "2");
    EXPECT_EQ(ProfileGetString(IniPath("out.ini"), "MAIN", "CommentLine2", ""), "//")
        << "the markers without a control keep the values read last";
}

TEST_F(VardelDlg, WhatCountsAsAnUnsavedChange)
{
    struct Case {
        const char* name;
        // The edits capture nothing, so a plain function pointer holds them; Choose and ChooseWord
        // are static and can be called from them without a fixture object.
        void (*edit)(VardelDlgModel&);
        bool changed;
    };
    // Changes are judged by comparing what would be saved, not by noting edits. A colour set to 3
    // and back to 2 is therefore no change, nor is a second character in a delimiter, since the
    // first is all that is saved; text waiting in the word or section name edit does not count
    // either.
    const Case cases[] = {
        {"nothing", [](VardelDlgModel&) {}, false},
        {"a colour", [](VardelDlgModel& m) { m.controls.colour[RowIndex(MainStyle::Comment)].number = 3; }, true},
        {"a bold box", [](VardelDlgModel& m) { m.controls.bold[RowIndex(MainStyle::Char)] = 1; }, true},
        {"the special characters", [](VardelDlgModel& m) { m.controls.text[RowIndex(MainStyle::SpecialChars)] = "+"; },
         true},
        {"a changed delimiter edit that keeps its first character",
         [](VardelDlgModel& m) { m.controls.text[RowIndex(MainStyle::String)] = "\"x"; }, false},
        {"a colour changed and changed back",
         [](VardelDlgModel& m) {
             m.controls.colour[RowIndex(MainStyle::Source)].number = 3;
             m.controls.colour[RowIndex(MainStyle::Source)].number = 2;
         },
         false},
        {"a word typed but not added", [](VardelDlgModel& m) { m.controls.word = "typed"; }, false},
        {"a section name typed but not added", [](VardelDlgModel& m) { m.controls.sectionName = "typed"; }, false},
        {"a section chosen", [](VardelDlgModel& m) { Choose(m, "opcodes"); }, false},
        {"a section added",
         [](VardelDlgModel& m) {
             m.controls.sectionName = "sfr";
             m.AddNewSection();
         },
         true},
        {"a section's colour updated",
         [](VardelDlgModel& m) {
             // Choose comes first: it loads the section's own colour, 1, and would overwrite a 9
             // set before it.
             Choose(m, "opcodes");
             m.controls.sectionColour.number = 9;
             m.UpdateSelectedSection();
         },
         true},
        {"a word added",
         [](VardelDlgModel& m) {
             Choose(m, "opcodes");
             m.controls.word = "nop";
             m.AddWordFromEdits();
         },
         true},
        {"a help text updated",
         [](VardelDlgModel& m) {
             Choose(m, "opcodes");
             // Likewise ChooseWord fills the help edit from the model, so the new help text has to
             // be typed after it.
             ChooseWord(m, "mov");
             m.controls.help = "other";
             m.UpdateWordFromEdits();
         },
         true},
        {"a word added and deleted again",
         [](VardelDlgModel& m) {
             Choose(m, "opcodes");
             m.controls.word = "nop";
             m.AddWordFromEdits();
             // Adding leaves no current word, and DeleteSelectedWord deletes the current one, so
             // nop has to be chosen first.
             ChooseWord(m, "nop");
             m.DeleteSelectedWord();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // WithOpcodes adds the same section and words for each row, and rows before may have left
        // an sfr or nop behind.
        ClearSectionModel();
        VardelDlgModel& model = WithOpcodes();
        c.edit(model);
        EXPECT_EQ(model.HasUnsavedChanges(), c.changed);
    }
}

TEST_F(VardelDlg, UnsavedChangesAreSavedDiscardedOrKept)
{
    struct Case {
        const char* name;
        bool changed;
        std::vector<Answer> answers;
        // {file} is replaced below by the full path of keep.ini; an empty text means that the file
        // dialog is cancelled.
        Texts fileDialogAnswers;
        bool mayGoOn;
        int questionsAsked;
        bool fileWritten;
    };
    const Case cases[] = {
        {"nothing changed", false, {}, {}, true, 0, false},
        {"cancel", true, {Answer::Cancel}, {}, false, 1, false},
        {"discard", true, {Answer::Discard}, {}, true, 1, false},
        {"save", true, {Answer::Save}, {"{file}"}, true, 1, true},
        {"save, then the file dialog cancelled", true, {Answer::Save}, {""}, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSectionModel();
        // A file left by another row would look like a save by this one. Removing a missing file
        // is no error.
        std::filesystem::remove(IniPath("keep.ini"));
        questions.questions.clear();
        questions.unsavedAnswers.assign(c.answers.begin(), c.answers.end());
        ui.dialogAnswers.clear();
        for (const std::string& answer : c.fileDialogAnswers)
            ui.dialogAnswers.push_back(answer == "{file}" ? IniPath("keep.ini") : answer);
        VardelDlgModel& model = WithOpcodes();
        // The edit comes after the model is built, so it differs from the state recorded then.
        if (c.changed)
            model.controls.bold[RowIndex(MainStyle::Source)] = 1;
        // A save whose file dialog is cancelled has saved nothing, so ConfirmDiscard must answer
        // no, just as for Cancel; otherwise the caller would drop the changes.
        EXPECT_EQ(model.ConfirmDiscard(), c.mayGoOn);
        EXPECT_EQ(static_cast<int>(questions.questions.size()), c.questionsAsked);
        if (c.questionsAsked) {
            EXPECT_EQ(questions.questions[0], kUnsavedChangesQuestion);
        }
        EXPECT_EQ(PathExists(IniPath("keep.ini")), c.fileWritten);
        if (c.fileWritten) {
            EXPECT_EQ(ProfileGetString(IniPath("keep.ini"), "MAIN", "SourceBold", ""), "1");
        }
    }
}

TEST_F(VardelDlg, LoadAsksBeforeUnsavedChangesAreLost)
{
    WriteTextFile(IniPath("l.ini"),
                  "[MAIN]\nVersion=1\n[SECTIONS]\ncount=1\nsection_1=regs\n[regs]\ncount=1\nregs_1=r0\n");
    VardelDlgModel& model = WithOpcodes();
    Choose(model, "opcodes");
    model.controls.word = "nop";
    // The word goes into the section model at once, but not into a file, which makes it an unsaved
    // change.
    model.AddWordFromEdits();
    // Queued once for two loads: the first is stopped before the file dialog opens, so the path is
    // still there for the second.
    ui.dialogAnswers = {IniPath("l.ini")};
    questions.unsavedAnswers = {Answer::Cancel};
    EXPECT_FALSE(model.Load());
    EXPECT_TRUE(ui.dialogs.empty()) << "cancelled before the file dialog";
    EXPECT_EQ(Words("opcodes"), (Texts{"#include", "ADD", "mov", "nop"}));
    questions.unsavedAnswers = {Answer::Discard};
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.SectionItems(), Texts{"regs"});
}

TEST_F(VardelDlg, HelpTextsTypedForANewSectionSurviveTheFile)
{
    VardelDlgModel& model = Fresh();
    model.controls.sectionName = "sfr";
    ASSERT_TRUE(model.AddNewSection());
    EXPECT_EQ(GetSectionHelpFlag("sfr"), 0) << "the hidden help box is clear for a new section";
    model.controls.word = "ACC";
    model.controls.help = "accumulator";
    ASSERT_TRUE(model.AddWordFromEdits());
    // The section's flag is 0, yet the help text has to reach the file and come back with the
    // word.
    ASSERT_TRUE(model.SaveFile(IniPath("sfr.ini")));
    // With the model emptied, the entry compared below can have come only from the file.
    ClearSectionModel();
    ASSERT_TRUE(model.LoadFile(IniPath("sfr.ini")));
    EXPECT_EQ(ListSectionEntries("sfr"), (std::vector<WordEntry>{{"sfr", "ACC", "accumulator"}}));
}

}  // namespace
