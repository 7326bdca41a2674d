/*
 * Runs the project commands for new, open, edit and save against a fake host and checks what they
 * did and in which order. FakeHost turns the calls into lines of a log, and tests compare the
 * whole log, so a step that is added, dropped or moved makes them fail. File dialogs and messages
 * go through the ui object of the base fixture, which hands out prepared answers. The project, the
 * settings and the keyword table are global, so tests that loop over a table of cases reset what
 * the row before left there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/IdeLexer.h"
#include "workbench/IdeSettings.h"
#include "workbench/IdeStartup.h"
#include "workbench/ProjectCommands.h"
#include "workbench/ProjectInfo.h"

namespace {

using Log = std::vector<std::string>;

// Windows as the project commands see them: every call is logged; the answers are set per test.
class FakeHost : public ProjectCommandHost {
public:
    // The one call that leaves no line in the log, so the expected logs do not show when a command
    // asks it.
    bool AnyDocumentModified() override { return modified; }
    bool AskYesNo(const std::string& question) override
    {
        log.push_back("ask: " + question);
        return answerYes;
    }
    // Saving clears the flag, so a close after an accepted offer logs "close"; after a refused one
    // it would log "close, changes lost".
    bool OfferToSaveModified() override
    {
        log.push_back("offer");
        if (saveWhenOffered)
            modified = false;
        return saveWhenOffered;
    }
    // The flag is read before it is cleared, because the log line has to tell whether unsaved
    // changes went with the documents.
    void CloseAllDocuments() override
    {
        log.push_back(modified ? "close, changes lost" : "close");
        modified = false;
    }
    // The name is taken at the time of the call, so "tree: unnamed" and "tree: blink" in one log
    // show the project before and after the dialog.
    void FillProjectTree(const CProjectInfo& project) override { log.push_back("tree: " + project.GetName()); }
    void ClearOutput() override { log.push_back("clear output"); }
    // The edit is made whether the dialog ends with OK or not, so a cancelled command has to drop
    // changes already made to the project it passed in.
    bool RunProjectDialog(CProjectInfo& project, int mode) override
    {
        log.push_back("dialog " + std::to_string(mode));
        if (editInDialog)
            editInDialog(project);
        return dialogOk;
    }
    void ShowMessage(const std::string& text) override { log.push_back("message: " + text); }

    bool modified = false;
    bool answerYes = true;
    bool saveWhenOffered = true;
    bool dialogOk = true;
    // When empty, the dialog returns its answer and changes nothing.
    std::function<void(CProjectInfo&)> editInDialog;
    Log log;
};

class ProjectCommands : public WorkbenchTest {
protected:
    void SetUp() override
    {
        WorkbenchTest::SetUp();
        // A small lexer that loads: it has a Version, a section count and a section_1 naming [k].
        // Its only keyword, mov, tells the tests that this lexer is in use.
        WriteTextFile(IniPath("asm.ini"), "[MAIN]\nVersion=1.00.000\n[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=1\nk_1=mov\n");
        host.editInDialog = [](CProjectInfo& project) {
            project.SetName("blink");
            project.SetLexFile("asm.ini");
        };
    }

    // An open project saved in old.ide.
    void OpenOldProject()
    {
        WriteTextFile(Folder() + "old.ide", "[PROJ]\nVersion=1\nProjName=old\nLexFile=asm.ini\n");
        // A failed ASSERT leaves only this helper, and the calling test runs on. The load does not
        // go through the host, so it adds nothing to host.log.
        ASSERT_EQ(theProject.LoadProject(Folder() + "old.ide"), 1);
    }

    FakeHost host;
};

// The prefix is the one AskYesNo writes, so these strings compare directly with log lines.
const std::string kNewQuestion = std::string("ask: ") + kNewProjectQuestion;
const std::string kOpenQuestion = std::string("ask: ") + kOpenProjectQuestion;

// With a project open and a document modified the question comes first, then the offer; without a
// project only the offer. No or a refused offer ends the command before the tree, the output or
// the documents are touched. Otherwise the documents close only after the dialog, and the tree is
// filled twice, first with the blank project and then with the finished one.
TEST_F(ProjectCommands, NewProjectOffersUnsavedChangesBeforeItClosesThem)
{
    struct Case {
        const char* name;
        bool projectOpen;
        bool modified;
        bool answerYes;
        bool saveWhenOffered;
        // Must not be empty in any row, since the check in the loop reads its last entry.
        Log expected;
    };
    // In the fifth row Yes leads to the offer, the accepted offer clears the modified flag, and
    // the later close therefore logs "close" and not "close, changes lost".
    const Case cases[] = {
        {"nothing modified: no question", false, false, true, true,
         {"tree: unnamed", "dialog 0", "clear output", "close", "tree: blink"}},
        {"no project, a modified document saved", false, true, true, true,
         {"offer", "tree: unnamed", "dialog 0", "clear output", "close", "tree: blink"}},
        {"no project, the offer cancelled", false, true, true, false, {"offer"}},
        {"project open: No ends the command", true, true, false, true, {kNewQuestion}},
        {"project open: Yes, then the offer", true, true, true, true,
         {kNewQuestion, "offer", "tree: unnamed", "dialog 0", "clear output", "close", "tree: blink"}},
        {"project open: Yes, then Cancel", true, true, true, false, {kNewQuestion, "offer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row leaves blink open; without this reset the second row would be asked the
        // question meant for an open project.
        theProject = CProjectInfo();
        if (c.projectOpen)
            OpenOldProject();
        host.log.clear();
        host.modified = c.modified;
        host.answerYes = c.answerYes;
        host.saveWhenOffered = c.saveWhenOffered;
        // Assigned, not appended: rows that stop early do not use their answer, and it would
        // otherwise wait for the next row.
        ui.dialogAnswers = {Folder() + "blink.ide"};
        OnNewProject(host);
        EXPECT_EQ(host.log, c.expected);
        // Only rows that run to the end finish with the tree of blink, so the last log entry
        // decides which project and start file to expect.
        const bool created = c.expected.back() == "tree: blink";
        EXPECT_EQ(theProject.GetName(), created ? "blink" : (c.projectOpen ? "old" : "unnamed"));
        EXPECT_EQ(theIdeSettings.startPrjFile, created ? Folder() + "blink.ide" : "");
        // The third row expects an empty start project and would otherwise find the path that the
        // second row set.
        theIdeSettings.startPrjFile.clear();
    }
}

// The offer is refused, so the command ends without a new project, yet the version changed in
// memory must already be in old.ide: Yes saves the project whatever follows.
TEST_F(ProjectCommands, YesToTheQuestionSavesTheOpenProject)
{
    OpenOldProject();
    theProject.SetVersion("2.00");
    host.modified = true;
    host.saveWhenOffered = false;
    OnNewProject(host);
    EXPECT_NE(ReadTextFile(Folder() + "old.ide").find("Version=2.00"), std::string::npos);
}

TEST_F(ProjectCommands, AFailedSaveOfANewProjectClosesOnlyWhatWasOffered)
{
    host.modified = true;
    ui.dialogAnswers = {""};  // the save dialog is cancelled
    OnNewProject(host);
    // Compared with a successful run, "clear output" is missing and a message comes before the
    // last tree. The close loses nothing, because the accepted offer had cleared the flag.
    EXPECT_EQ(host.log, (Log{"offer", "tree: unnamed", "dialog 0", "close",
                             std::string("message: ") + kNewProjectSaveFailedText, "tree: blink"}));
    // Without a file the project does not count as open, but it keeps what was entered in the
    // dialog.
    EXPECT_EQ(theProject.IsOpen(), 0);
    EXPECT_EQ(theProject.GetName(), "blink");
}

TEST_F(ProjectCommands, OpenProjectOffersUnsavedChangesFirst)
{
    WriteTextFile(Folder() + "other.ide", "[PROJ]\nVersion=1\nProjName=other\nLexFile=asm.ini\n");
    struct Case {
        const char* name;
        bool projectOpen;
        bool modified;
        bool answerYes;
        bool saveWhenOffered;
        Log expected;
        // How many file dialogs the row may show. The dialog comes after the question and the
        // offer, so a row stopped by either expects 0.
        std::size_t openDialogs;
    };
    const Case cases[] = {
        {"nothing modified", false, false, true, true, {"close", "tree: other", "clear output"}, 1},
        {"modified, saved", false, true, true, true, {"offer", "close", "tree: other", "clear output"}, 1},
        {"modified, offer cancelled", false, true, true, false, {"offer"}, 0},
        {"project open: No", true, true, false, true, {kOpenQuestion}, 0},
        {"project open: Yes and saved", true, true, true, true,
         {kOpenQuestion, "offer", "close", "tree: other", "clear output"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theProject = CProjectInfo();
        if (c.projectOpen)
            OpenOldProject();
        host.log.clear();
        host.modified = c.modified;
        host.answerYes = c.answerYes;
        host.saveWhenOffered = c.saveWhenOffered;
        // Emptied for each row, because the size checked below would otherwise include the dialogs
        // of earlier rows.
        ui.dialogs.clear();
        ui.dialogAnswers = {Folder() + "other.ide"};
        OnOpenProject(host);
        EXPECT_EQ(host.log, c.expected);
        EXPECT_EQ(ui.dialogs.size(), c.openDialogs);
    }
}

// A project whose lexer file cannot be read opens whole, coloured by the default lexer, after a
// message that names the lexer file and says what is wrong with it; never half-opened in silence.
TEST_F(ProjectCommands, AProjectWithABrokenLexerOpensWholeAndSaysWhy)
{
    // The fallback for a broken project lexer; its keyword mov is what the last check of the loop
    // looks for.
    theIdeSettings.defLexFile = "asm.ini";
    struct Case {
        const char* name;
        std::string lexer;  // the lexer file's text; none: no file
        std::string says;
    };
    // The message names the first thing that is wrong. In the last row count is 3 and only
    // section_1 and section_3 exist, so section_2 is reported.
    const Case cases[] = {
        {"missing", "", "can't find " + IniPath("broken.ini")},
        {"no version", "[MAIN]\n[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=1\nk_1=while\n",
         "The lexer file " + IniPath("broken.ini") + " is no lexer definition: [MAIN] has no Version."},
        {"no sections", "[MAIN]\nVersion=1.00.000\n",
         "The lexer file " + IniPath("broken.ini") + " has no keyword sections: [SECTIONS] count is missing or 0."},
        {"gap", "[MAIN]\nVersion=1.00.000\n[SECTIONS]\ncount=3\nsection_1=k\nsection_3=k\n[k]\ncount=1\nk_1=while\n",
         "The lexer file " + IniPath("broken.ini") + " has a gap in [SECTIONS]: section_2 is missing or empty, but count is 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row without lexer text needs the file to be absent; remove just returns false when
        // there is nothing to delete.
        std::filesystem::remove(IniPath("broken.ini"));
        if (!c.lexer.empty())
            WriteTextFile(IniPath("broken.ini"), c.lexer);
        WriteTextFile(Folder() + "broken.ide", "[PROJ]\nVersion=1\nProjName=broken\nLexFile=broken.ini\n"
                                               "[TOOLS]\nToolCmd_1=make\n");
        // The row before left mov in the table through the default lexer. Without clearing it, the
        // check for mov would pass even if this load had not applied the default.
        ClearKeywords();
        AddKeyword("while", "", 1, 0);  // a word of the lexer used before
        ui.messages.clear();
        host.log.clear();
        EXPECT_EQ(OpenProjectPath(host, Folder() + "broken.ide"), 1);
        // The whole list is compared, so a second message about the same lexer would fail the test
        // too.
        EXPECT_EQ(ui.MessageTexts(),
                  std::vector<std::string>{c.says + "\n\nThe project's files are coloured by the default lexer instead."});
        EXPECT_EQ(host.log, (Log{"close", "tree: broken", "clear output"}));
        EXPECT_EQ(theProject.GetName(), "broken");
        // Tool numbers start at 0 in the code and at 1 in the file: ToolCmd_1 is tool 0.
        EXPECT_TRUE(theProject.HasToolCommand(0));
        std::string word = "while";
        std::string help;
        EXPECT_EQ(FindKeywordHelp(word, help), 0) << "the words of the lexer before are gone";
        word = "mov";
        EXPECT_EQ(FindKeywordHelp(word, help), 1) << "the default lexer colours";
    }
}

// A project without a lexer file of its own whose default lexer is broken: one message, and the
// built-in definition colours (no keywords).
TEST_F(ProjectCommands, ABrokenDefaultLexerLeavesTheBuiltInDefinition)
{
    // count is 2 but only section_2 is there, so the message names section_1. The word while must
    // not be taken from the section that does exist.
    WriteTextFile(IniPath("gap.ini"), "[MAIN]\nVersion=1.00.000\n[SECTIONS]\ncount=2\nsection_2=k\n[k]\ncount=1\nk_1=while\n");
    theIdeSettings.defLexFile = "gap.ini";
    WriteTextFile(Folder() + "plain.ide", "[PROJ]\nVersion=1\nProjName=plain\nLexFile=\n");
    // Put in by hand so that the empty buckets below prove the old words were removed, not merely
    // that none were added.
    AddKeyword("mov", "", 1, 0);
    EXPECT_EQ(OpenProjectPath(host, Folder() + "plain.ide"), 1);
    EXPECT_EQ(ui.MessageTexts(),
              std::vector<std::string>{"The lexer file " + IniPath("gap.ini") +
                                       " has a gap in [SECTIONS]: section_1 is missing or empty, but count is 2."
                                       "\n\nThe project's files are coloured by the built-in definition instead."});
    for (const auto& bucket : KeywordBuckets())
        EXPECT_TRUE(bucket.empty());
    EXPECT_EQ(theIdeLexer.commentLine, "//");
}

// Opened, restarted with it as the start project, or after Edit Project > OK: the same words.
TEST_F(ProjectCommands, AProjectIsColouredTheSameHoweverItWasOpened)
{
    WriteTextFile(IniPath("c.ini"),
                  "[MAIN]\nVersion=1.00.000\n[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=2\nk_1=while\nk_2=int\n");
    WriteTextFile(Folder() + "c.ide", "[PROJ]\nVersion=1\nProjName=c\nLexFile=c.ini\n");
    theIdeSettings.defLexFile = "asm.ini";
    // Gathers the words of all buckets in sorted order, so the comparison does not depend on which
    // bucket a word falls into: the file lists while before int, the expected list has int first.
    auto words = [] {
        std::vector<std::string> found;
        for (const auto& bucket : KeywordBuckets())
            for (const KeywordEntry& entry : bucket)
                found.push_back(entry.lowerWord);
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> expected{"int", "while"};

    LoadStartupLexer("asm.ini", "tool.tdf");
    ASSERT_EQ(OpenProjectPath(host, Folder() + "c.ide"), 1);
    EXPECT_EQ(words(), expected) << "Open Project";

    // Starts the second route from the startup lexer again; otherwise the words left by Open
    // Project could satisfy the check on their own.
    LoadStartupLexer("asm.ini", "tool.tdf");
    theIdeSettings.startPrjFile = Folder() + "c.ide";
    ASSERT_EQ(OpenStartProject(), StartProject::Loaded);
    EXPECT_EQ(words(), expected) << "start project";

    // OK without a change: the list must stay exactly two words long, so a reload that doubled or
    // lost a word would show.
    host.editInDialog = nullptr;
    OnEditProject(host);
    EXPECT_EQ(words(), expected) << "Edit Project > OK";
}

TEST_F(ProjectCommands, EditProjectChangesTheProjectFileOnlyOnOk)
{
    OpenOldProject();
    const std::string before = ReadTextFile(Folder() + "old.ide");
    // The fake dialog still renames the project to blink before it returns Cancel, so finding
    // "old" afterwards shows that the edit was dropped. The tree is filled again in either case.
    host.dialogOk = false;
    OnEditProject(host);
    EXPECT_EQ(ReadTextFile(Folder() + "old.ide"), before);
    EXPECT_EQ(theProject.GetName(), "old");
    EXPECT_EQ(host.log, (Log{"dialog 1", "tree: old"}));

    host.dialogOk = true;
    host.log.clear();
    OnEditProject(host);
    EXPECT_EQ(theProject.GetName(), "blink");
    // Renaming the project does not move its file, and since the path is known no file dialog
    // appears.
    EXPECT_EQ(theProject.GetPath(), Folder() + "old.ide");
    EXPECT_NE(ReadTextFile(Folder() + "old.ide").find("ProjName=blink"), std::string::npos);
    EXPECT_EQ(host.log, (Log{"dialog 1", "tree: blink"}));
    EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(ProjectCommands, SaveProjectOffersTheDocumentsButGoesOn)
{
    OpenOldProject();
    theProject.SetName("renamed");
    host.modified = true;
    // A refused offer ends New and Open, but here the project is written all the same.
    host.saveWhenOffered = false;
    OnSaveProject(host);
    EXPECT_EQ(host.log, Log{"offer"});
    EXPECT_NE(ReadTextFile(Folder() + "old.ide").find("ProjName=renamed"), std::string::npos);

    ui.dialogAnswers = {Folder() + "copy.ide"};
    OnSaveProjectAs(host);
    // After saving under another name the project belongs to the new file.
    EXPECT_EQ(theProject.GetPath(), Folder() + "copy.ide");
    EXPECT_TRUE(PathExists(Folder() + "copy.ide"));
}

}  // namespace

namespace {

// The project opened or created last is the start project of the next start: the settings file
// says so at once. A project that did not load, or a cancelled dialog, changes nothing.
TEST_F(ProjectCommands, TheProjectOpenedOrCreatedLastBecomesTheStartProject)
{
    SetSettingsFile("Quorbel");
    ReadSettings();
    const std::string settings = Folder() + "Quorbel.ini";
    WriteTextFile(Folder() + "other.ide", "[PROJ]\nVersion=1\nProjName=other\nLexFile=asm.ini\n");

    ASSERT_EQ(OpenProjectPath(host, Folder() + "other.ide"), 1);
    EXPECT_NE(ReadTextFile(settings).find("startPrjFile=" + Folder() + "other.ide"), std::string::npos);

    // Two ways to fail: a path with no file behind it, and an empty path, which brings up the file
    // dialog that is then cancelled. Neither may replace other.ide.
    EXPECT_EQ(OpenProjectPath(host, Folder() + "gone.ide"), 0);
    ui.dialogAnswers = {""};
    EXPECT_EQ(OpenProjectPath(host, ""), 0);
    EXPECT_EQ(theIdeSettings.startPrjFile, Folder() + "other.ide");

    ui.dialogAnswers = {Folder() + "blink.ide"};
    OnNewProject(host);
    EXPECT_EQ(theIdeSettings.startPrjFile, Folder() + "blink.ide");
    EXPECT_NE(ReadTextFile(settings).find("startPrjFile=" + Folder() + "blink.ide"), std::string::npos);

    // What the next start reads.
    theIdeSettings = IdeSettings();
    // The settings were reset to their defaults just before, so the path can only come from the
    // file.
    ReadSettings();
    EXPECT_EQ(theIdeSettings.startPrjFile, Folder() + "blink.ide");
}

}  // namespace

namespace {

// True only when the lookup returns 1; the help text it fills in is ignored.
bool IsKeyword(const char* word)
{
    std::string found = word;
    std::string help;
    return FindKeywordHelp(found, help) == 1;
}

// The lexer chosen in the Project dialog colours at once, and replaces the keywords of the one
// before; a project without a lexer file takes the settings' default lexer, on OK as on opening,
// without a message.
TEST_F(ProjectCommands, TheProjectsLexerOrTheDefaultColoursAtOnce)
{
    WriteTextFile(IniPath("c.ini"),
                  "[MAIN]\nVersion=1.00.000\n[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=1\nk_1=while\n");
    // The default lexer knows only while and asm.ini only mov, so one word tells which of the two
    // is loaded.
    theIdeSettings.defLexFile = "c.ini";
    OpenOldProject();  // asm.ini: mov
    ASSERT_TRUE(IsKeyword("mov"));

    // Replaces the edit from SetUp, so that only the lexer changes and the name stays "old".
    host.editInDialog = [](CProjectInfo& project) { project.SetLexFile("c.ini"); };
    OnEditProject(host);
    EXPECT_TRUE(IsKeyword("while"));
    EXPECT_FALSE(IsKeyword("mov"));

    host.editInDialog = [](CProjectInfo& project) { project.SetLexFile("asm.ini"); };
    OnEditProject(host);
    EXPECT_TRUE(IsKeyword("mov"));
    EXPECT_FALSE(IsKeyword("while"));

    // Saved with an empty LEX-File: opens cleanly, coloured by the default lexer.
    WriteTextFile(Folder() + "nolexer.ide", "[PROJ]\nVersion=1\nProjName=plain\nLexFile=\n");
    ui.messages.clear();
    host.log.clear();
    EXPECT_EQ(OpenProjectPath(host, Folder() + "nolexer.ide"), 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(host.log, (Log{"close", "tree: plain", "clear output"}));
    // The lexer loaded before was asm.ini, so finding while shows that the default was applied.
    EXPECT_TRUE(IsKeyword("while"));
    // The fallback is not written into the project, whose own lexer name stays empty.
    EXPECT_EQ(theProject.GetLexFile(), "");
}

}  // namespace
