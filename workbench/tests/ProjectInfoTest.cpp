/*
 * Tests CProjectInfo directly: expanding tool macros, writing and reading project files, the tool
 * and file lists, the file dialogs and opening the start project. A project given by a bare name
 * is kept in the ini folder, while a full path is used as it stands, which is why tests save
 * "p.ide" and read IniPath("p.ide"). Saving changes an existing file in place and keeps what it
 * does not set, and several tests compare the exact bytes. Loading also brings in the project's
 * lexer, so tests that expect no message write a lexer file first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/IdeLexer.h"
#include "workbench/IdeSettings.h"
#include "workbench/IdeStartup.h"
#include "workbench/ProjectInfo.h"
#include "workbench/WorkbenchPaths.h"

namespace {

using Files = std::vector<std::string>;

// Adds a ready lexer to the base fixture. Its one keyword, mov, shows in the keyword tests whether
// the lexer was applied.
class ProjectFile : public WorkbenchTest {
protected:
    // A lexer file the projects can name, so that loading succeeds.
    void WriteLexer(const std::string& name)
    {
        WriteTextFile(IniPath(name), "[MAIN]\nVersion=1.00.000\n[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=1\nk_1=mov\n");
    }
};

TEST_F(ProjectFile, ExpandToolMacros)
{
    CProjectInfo project;
    project.SetProjDir("/prj/");
    struct Case {
        const char* name;
        std::string params;
        std::string docPath;
        std::string mainFile;
        std::string expected;
    };
    // Macros are replaced in one pass from left to right. In "%%Ext" with "/a.b" the first percent
    // starts no macro and stays, then %Ext gives "b", so the result is "%b". A main file named
    // "%Path" comes out as "%Path", because inserted text is not scanned. For "/src/a.b.c" the
    // title ends at the first point: title "a", extension "b.c", path "/src/".
    const Case cases[] = {
        {"no macro", "-l file.asm", "/src/main.a51", "", "-l file.asm"},
        {"empty", "", "/src/main.a51", "", ""},
        {"a percent that starts no macro is kept", "50% %Title", "/src/main.a51", "", "50% main"},
        {"macro names are case-sensitive", "%title %Title", "/src/main.a51", "", "%title main"},
        {"path ends with a slash", "%Path%Title.%Ext", "/src/main.a51", "", "/src/main.a51"},
        {"extension after the first point", "%Title|%Ext|%Path", "/src/a.b.c", "", "a|b.c|/src/"},
        {"no extension", "%Title|%Ext|", "/src/Makefile", "", "Makefile||"},
        {"no document", "[%Path%Title.%Ext]", "", "", "[.]"},
        {"document without a folder", "%Path|%Title", "main.c", "", "|main"},
        {"main file", "%MainFile.hex", "", "prog", "prog.hex"},
        {"values are not scanned again", "%MainFile", "/src/x.c", "%Path", "%Path"},
        {"project directory", "-C %ProjDir", "", "", "-C /prj/"},
        {"start directory", "%AppDir", "", "", "{AppDir}"},
        {"percent at the end", "100%", "", "", "100%"},
        {"double percent", "%%Ext", "/a.b", "", "%b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is expanded in place, so a copy is passed and the table stays as it is.
        std::string params = c.params;
        project.ExpandToolMacros(params, c.docPath, c.mainFile);
        std::string expected = c.expected;
        // The result for %AppDir is the test's own folder, so the marker in the table is exchanged
        // for it before comparing.
        if (expected == "{AppDir}")
            expected = Folder();
        EXPECT_EQ(params, expected);
    }
}

TEST_F(ProjectFile, SaveThenLoadGivesTheSameProject)
{
    // Loading reads the lexer named in the project, so the file must exist before the project is
    // loaded back.
    WriteLexer("p.ini");
    CProjectInfo saved;
    saved.SetVersion("2.00");
    saved.SetName("blink");
    saved.SetFileMask("C-Files (*.c)|all Files (*.*)");
    saved.SetProjDir("/home/u/blink/");
    saved.SetLexFile("p.ini");
    saved.AddFile("/home/u/blink/main.c");
    // Bytes above 0x7F must come back unchanged. The letter e is written as \x65 because a hex
    // escape takes in all hex digits that follow it, so a plain e would become part of the escape
    // before it.
    saved.AddFile("/home/u/blink/Gr\xFC\xDF\x65.c");
    // The three tools get different names and commands, only tool 1 has a main file and only tool
    // 2 has updateDocs off, so values stored under the wrong tool number show up.
    for (int tool = 0; tool < kToolCount; ++tool) {
        saved.SetToolField(tool, kToolName, "tool " + std::to_string(tool));
        saved.SetToolField(tool, kToolCommand, "cmd" + std::to_string(tool));
        saved.SetToolField(tool, kToolParams, "%Path%Title.%Ext -x");
        saved.SetToolField(tool, kToolMainFile, tool == 1 ? "main" : "");
        saved.SetToolField(tool, kToolUpdateDocs, tool == 2 ? "0" : "1");
    }
    ASSERT_EQ(saved.SaveProject("blink.ide"), 1);
    // Saving is enough to make a project open; it need not have been loaded.
    EXPECT_EQ(saved.IsOpen(), 1);

    CProjectInfo loaded;
    EXPECT_EQ(loaded.LoadProject("blink.ide"), 1);
    EXPECT_EQ(loaded.GetVersion(), "2.00");
    EXPECT_EQ(loaded.GetName(), "blink");
    EXPECT_EQ(loaded.GetFileMask(), saved.GetFileMask());
    EXPECT_EQ(loaded.GetProjDir(), "/home/u/blink/");
    EXPECT_EQ(loaded.GetLexFile(), "p.ini");
    EXPECT_EQ(loaded.Files(), saved.Files());
    for (int tool = 0; tool < kToolCount; ++tool)
        EXPECT_EQ(loaded.Tool(tool), saved.Tool(tool)) << tool;
    // The path is kept as it was given, although the file itself lies in the ini folder.
    EXPECT_EQ(loaded.GetPath(), "blink.ide");
    EXPECT_EQ(loaded.IsOpen(), 1);

    const std::string head = "[PROJ]\nVersion=2.00\nProjName=blink\nFileMask=C-Files (*.c)|all Files (*.*)\n"
                             "ProjDir=/home/u/blink/\nLexFile=p.ini\n";
    // Only the first section is compared here; the limit is the length of head, so the tools and
    // files that follow do not matter.
    EXPECT_EQ(ReadTextFile(IniPath("blink.ide")).substr(0, head.size()), head);
}

// A nearly empty project shows the defaults and the full layout: all fifteen tool keys are written
// even when empty, tool 0 appears with the suffix _1, and count stands before the files.
TEST_F(ProjectFile, TheFileHasItsKeysInOrder)
{
    CProjectInfo project;
    project.SetToolField(0, kToolCommand, "sdcc");
    project.AddFile("a.c");
    ASSERT_EQ(project.SaveProject("p.ide"), 1);
    EXPECT_EQ(ReadTextFile(IniPath("p.ide")),
              "[PROJ]\nVersion=1.00.000\nProjName=unnamed\nFileMask=A51 & INC-Files (*.a51;*.inc)|all Files (*.*)\n"
              "ProjDir=\nLexFile=\n\n"
              "[TOOLS]\n"
              "ToolName_1=\nToolCmd_1=sdcc\nToolParam_1=\nToolMainfile_1=\nToolUpdateDocs_1=0\n"
              "ToolName_2=\nToolCmd_2=\nToolParam_2=\nToolMainfile_2=\nToolUpdateDocs_2=0\n"
              "ToolName_3=\nToolCmd_3=\nToolParam_3=\nToolMainfile_3=\nToolUpdateDocs_3=0\n\n"
              "[FILES]\ncount=1\nfile_1=a.c\n");
}

// The flag follows from whether the key is there as well as from its value: missing gives 0, while
// present gives 1 unless the value is "0".
TEST_F(ProjectFile, ToolUpdateDocsEmptyMissingAndSet)
{
    // The third tool has a name but no ToolUpdateDocs key, which makes it the missing case.
    WriteTextFile(IniPath("t.tdf"),
                  "[TOOLS]\nToolUpdateDocs_1=\nToolUpdateDocs_2=yes\nToolName_3=x\n");
    CProjectInfo project;
    ReadToolDefs("t.tdf", "TOOLS", &project, true);
    EXPECT_EQ(project.Tool(0).updateDocs, 1) << "present and empty";
    EXPECT_EQ(project.Tool(1).updateDocs, 1) << "yes";
    EXPECT_EQ(project.Tool(2).updateDocs, 0) << "missing";
    // The flag of this tool was 1 after the first read, so a result of 0 shows that a second read
    // into the same project overwrites it.
    WriteTextFile(IniPath("t.tdf"), "[TOOLS]\nToolUpdateDocs_1=0\n");
    ReadToolDefs("t.tdf", "TOOLS", &project, true);
    EXPECT_EQ(project.Tool(0).updateDocs, 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ProjectFile, AMissingToolFileLeavesTheToolsAndSaysSo)
{
    CProjectInfo project;
    project.SetToolField(0, kToolCommand, "keep");
    // The last argument decides whether a missing file is reported: false stays silent, true gives
    // the message. The tools keep their values either way.
    ReadToolDefs("none.tdf", "TOOLS", &project, false);
    EXPECT_TRUE(ui.messages.empty());
    ReadToolDefs("none.tdf", "TOOLS", &project, true);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"can't find " + IniPath("none.tdf")}));
    EXPECT_EQ(project.Tool(0).command, "keep");
}

// Tool numbers run from 0 to 2. For a wrong tool or field number, reading returns false and leaves
// the output string alone, and writing does nothing.
TEST_F(ProjectFile, ToolFieldsByNumber)
{
    CProjectInfo project;
    std::string out = "unchanged";
    EXPECT_FALSE(project.GetToolField(3, kToolName, out));
    EXPECT_FALSE(project.GetToolField(-1, kToolName, out));
    EXPECT_FALSE(project.GetToolField(0, 5, out));
    EXPECT_EQ(out, "unchanged");
    project.SetToolField(3, kToolName, "x");
    project.SetToolField(0, 7, "x");
    // Still equal to a fresh entry, so the write to field 7 did not land in another field of tool
    // 0.
    EXPECT_EQ(project.Tool(0), ToolEntry{});
    struct Case {
        const char* value;
        int flag;
    };
    // Only the exact text "0" switches the flag off. "00" and the empty text count as 1, and
    // reading the field back gives "0" or "1", not the text that was set.
    for (const Case& c : {Case{"0", 0}, Case{"1", 1}, Case{"", 1}, Case{"00", 1}, Case{"no", 1}}) {
        project.SetToolField(1, kToolUpdateDocs, c.value);
        ASSERT_TRUE(project.GetToolField(1, kToolUpdateDocs, out));
        EXPECT_EQ(out, c.flag ? "1" : "0") << c.value;
    }
    EXPECT_FALSE(project.HasToolCommand(2));
    project.SetToolField(2, kToolCommand, "make");
    EXPECT_TRUE(project.HasToolCommand(2));
    // The number just past the last tool gives false, so callers need no range check of their own.
    EXPECT_FALSE(project.HasToolCommand(3));
}

TEST_F(ProjectFile, AddFileAndCopyFromDropDuplicates)
{
    CProjectInfo project;
    EXPECT_FALSE(project.AddFile(""));
    EXPECT_TRUE(project.AddFile("main.a51"));
    // Names are compared without regard to case. A duplicate still returns true, because the file
    // is in the list; only an empty name returns false.
    EXPECT_TRUE(project.AddFile("MAIN.A51"));
    EXPECT_TRUE(project.AddFile("util.a51"));
    EXPECT_EQ(project.Files(), (Files{"main.a51", "util.a51"}));
    EXPECT_FALSE(project.GetFiles(nullptr));
    // The list passed in is replaced, not added to, so "stale" must be gone.
    Files out = {"stale"};
    EXPECT_TRUE(project.GetFiles(&out));
    EXPECT_EQ(out, project.Files());

    WriteLexer("p.ini");
    // Loading takes the entries as they stand up to count: the duplicate and the empty one stay,
    // and file_5 is left out because count is 4. CopyFrom then drops A.C as a repeat of a.c, and
    // the empty entry, which leaves two files.
    WriteTextFile(IniPath("twice.ide"),
                  "[PROJ]\nProjName=t\nLexFile=p.ini\n[TOOLS]\nToolCmd_1=as31\n[FILES]\ncount=4\nfile_1=a.c\nfile_2=A.C\n"
                  "file_3=\nfile_4=b.c\nfile_5=beyond count\n");
    CProjectInfo loaded;
    EXPECT_EQ(loaded.LoadProject("twice.ide"), 1);
    EXPECT_EQ(loaded.Files(), (Files{"a.c", "A.C", "", "b.c"}));
    CProjectInfo copy;
    copy.CopyFrom(loaded);
    EXPECT_EQ(copy.Files(), (Files{"a.c", "b.c"}));
    EXPECT_EQ(copy.GetName(), "t");
    // The copy takes over the path and the open state too, so it belongs to the same project file.
    EXPECT_EQ(copy.GetPath(), "twice.ide");
    EXPECT_EQ(copy.IsOpen(), 1);
    EXPECT_EQ(copy.Tool(0).command, "as31");
}

TEST_F(ProjectFile, AShorterSaveLeavesStaleKeysThatLoadingIgnores)
{
    WriteLexer("p.ini");
    CProjectInfo project;
    project.SetLexFile("p.ini");
    for (const char* file : {"1.c", "2.c", "3.c", "4.c", "5.c"})
        project.AddFile(file);
    ASSERT_EQ(project.SaveProject("p.ide"), 1);
    project.ClearFiles();
    for (const char* file : {"a.c", "b.c", "c.c"})
        project.AddFile(file);
    // The second save writes count=3 and file_1 to file_3 into the existing file. file_4 and
    // file_5 are not removed, so a reader must stop at count.
    ASSERT_EQ(project.SaveProject("p.ide"), 1);
    const std::string text = ReadTextFile(IniPath("p.ide"));
    EXPECT_NE(text.find("file_4=4.c\nfile_5=5.c\n"), std::string::npos);
    CProjectInfo loaded;
    loaded.LoadProject("p.ide");
    EXPECT_EQ(loaded.Files(), (Files{"a.c", "b.c", "c.c"}));
}

TEST_F(ProjectFile, LoadingAMissingFileGivesAnOpenEmptyProject)
{
    CProjectInfo project;
    project.SetToolField(0, kToolCommand, "gone after reset");
    // The load returns 0 but has already emptied the project and marked it open. The name becomes
    // "" and not the "unnamed" of a fresh project, because the missing keys are read as empty.
    EXPECT_EQ(project.LoadProject("none.ide"), 0);
    EXPECT_EQ(project.IsOpen(), 1);
    EXPECT_EQ(project.GetName(), "");
    EXPECT_EQ(project.GetLexFile(), "");
    EXPECT_EQ(project.GetVersion(), "");
    EXPECT_EQ(project.Tool(0), ToolEntry{});
    // With an empty lexer name the path ends at the folder, which is why the message names "ini/"
    // and no file.
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"can't find " + Folder() + "ini/"}))
        << "the lexer reader's message about the empty lexer name";
}

// Only the project's lexer colours it: the words of the lexer loaded before are gone, however
// the project is loaded. Reading a project only for its tools leaves the colouring alone.
TEST_F(ProjectFile, LoadingReplacesTheKeywordsOfTheLexerBefore)
{
    WriteLexer("p.ini");
    WriteTextFile(IniPath("p.ide"), "[PROJ]\nLexFile=p.ini\n");
    struct Case {
        const char* name;
        ProjectLexer lexer;
        bool nopStays;
        bool movAdded;
    };
    // With Ignore the project is read, but the keyword table stays as it was: nop remains and mov
    // is not added. With Apply it is the other way round.
    const Case cases[] = {
        {"applied", ProjectLexer::Apply, false, true},
        {"tools only", ProjectLexer::Ignore, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearKeywords();
        // Stands for the lexer used before, and is put in again for each row because Apply removes
        // it.
        AddKeyword("nop", "", 1, 0);
        CProjectInfo temporary;
        EXPECT_EQ(temporary.LoadProject("p.ide", c.lexer), 1);
        int length = 3;
        TextStyle style;
        EXPECT_EQ(FindKeyword("nop", length, style), c.nopStays ? 1 : 0);
        // Set again so that both lookups start with 3, the length of the word.
        length = 3;
        EXPECT_EQ(FindKeyword("mov", length, style), c.movAdded ? 1 : 0);
    }
}

// A project file that is not there is not loaded: the record stays as it was.
TEST_F(ProjectFile, OpeningAMissingProjectFileChangesNothing)
{
    CProjectInfo project;
    project.SetName("kept");
    // Unlike LoadProject, this call finds out that the file is missing before it resets anything,
    // so the name stays and the project is not marked open.
    EXPECT_EQ(project.OpenProjectFile(Folder() + "gone.ide"), 0);
    EXPECT_EQ(project.GetName(), "kept");
    EXPECT_EQ(project.IsOpen(), 0);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"can't find " + Folder() + "gone.ide"}));
}

TEST_F(ProjectFile, SaveFailuresAreReported)
{
    CProjectInfo project;
    // The folder does not exist and saving does not create it, so the save fails and the project
    // stays closed.
    const std::string inMissingFolder = Folder() + "missing/p.ide";
    EXPECT_EQ(project.SaveProject(inMissingFolder), 0);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"error: can't save " + inMissingFolder + "\n\nplease try again."}));
    EXPECT_EQ(project.IsOpen(), 0);

    ui.messages.clear();
    // A value takes up one line in the file, so a name with a line break cannot be stored and the
    // whole save has to fail, with a single message.
    project.SetName("line\nbreak");
    EXPECT_EQ(project.SaveProject("p.ide"), 0) << "a later write that fails is no success";
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ReadTextFile(IniPath("p.ide")).find("break"), std::string::npos);
}

// A project file whose name holds a line break or a tab would become the start project in the
// settings file: neither saved nor opened under that name, with the reason.
TEST_F(ProjectFile, AProjectNameWithALineBreakOrATabIsRefused)
{
    for (const std::string name : {"a\nb.ide", "a\tb.ide"}) {
        SCOPED_TRACE(name);
        ui.messages.clear();
        const std::string path = Folder() + name;
        CProjectInfo project;
        project.SetName("kept");
        // The name is refused after the dialog has returned it, so a name picked by the user gets
        // the same check as one passed in.
        ui.dialogAnswers.push_back(path);
        EXPECT_EQ(project.SaveProjectAs(true), 0);
        EXPECT_FALSE(PathExists(path));
        EXPECT_EQ(project.GetPath(), "");
        // The file is created directly, so that opening is refused because of the name and not
        // because the file is missing.
        WriteTextFile(path, "[PROJ]\nProjName=odd\n");
        EXPECT_EQ(project.OpenProjectFile(path), 0);
        EXPECT_EQ(project.GetName(), "kept");
        // One message from the save and one from the open, with the same text for the same path.
        EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{FileNameRefusal(path), FileNameRefusal(path)}));
    }
}

TEST_F(ProjectFile, SaveProjectAsAsksForANameWhenNeeded)
{
    CProjectInfo project;
    project.SetName("demo");
    // The save dialog starts in the project directory.
    project.SetProjDir(Folder());
    // No answer has been queued, which the dialog treats as cancelled. That is no error, so no
    // message may appear.
    EXPECT_EQ(project.SaveProjectAs(false), 0) << "no path and the dialog cancelled";
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "save IDE-project (demo)");
    EXPECT_EQ(ui.dialogs[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(ui.dialogs[0].startFolder, Folder());
    EXPECT_EQ(NameFilterText(ui.dialogs[0].filters), "IDE-Files (*.ide);;all files (*)");
    EXPECT_FALSE(PathExists(IniPath("demo.ide")));
    EXPECT_TRUE(ui.messages.empty());

    ui.dialogAnswers.push_back(Folder() + "demo.ide");
    // With true the dialog is shown in any case and has a different title; with false it is shown
    // only while the project has no path.
    EXPECT_EQ(project.SaveProjectAs(true), 1);
    EXPECT_EQ(ui.dialogs.back().title, "save IDE-project as ...");
    EXPECT_EQ(project.GetPath(), Folder() + "demo.ide");
    EXPECT_TRUE(PathExists(Folder() + "demo.ide"));

    project.SetName("renamed");
    EXPECT_EQ(project.SaveProjectAs(false), 1);
    EXPECT_EQ(ui.dialogs.size(), 2u) << "the path is known: no dialog";
}

TEST_F(ProjectFile, OpenProjectFileAsksWhenGivenNoName)
{
    WriteLexer("p.ini");
    WriteTextFile(IniPath("p.ide"), "[PROJ]\nProjName=picked\nLexFile=p.ini\n");
    CProjectInfo project;
    // An empty name means that the user is asked. The first dialog is cancelled and leaves the
    // project closed; the second has an answer and loads it.
    EXPECT_EQ(project.OpenProjectFile(""), 0);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "open IDE-project");
    EXPECT_EQ(ui.dialogs[0].startFolder, Folder());
    EXPECT_EQ(project.IsOpen(), 0);
    ui.dialogAnswers.push_back(IniPath("p.ide"));
    EXPECT_EQ(project.OpenProjectFile(""), 1);
    EXPECT_EQ(project.GetName(), "picked");
}

TEST_F(ProjectFile, StartProject)
{
    struct Case {
        const char* name;
        std::string startPrjFile;
        StartProject expected;
        std::size_t messages;
    };
    WriteLexer("p.ini");
    WriteTextFile(IniPath("good.ide"), "[PROJ]\nProjName=good\nLexFile=p.ini\n");
    WriteTextFile(Folder() + "nolexer.ide", "[PROJ]\nProjName=nolexer\nLexFile=none.ini\n");
    // The row whose project names a missing lexer falls back to this one. It has to be readable
    // for the message to be only about none.ini.
    WriteLexer(theIdeSettings.defLexFile);
    const Case cases[] = {
        {"none set", "", StartProject::NotSet, 0},
        {"missing", "gone.ide", StartProject::NotFound, 1},
        {"bare name in ini/", "good.ide", StartProject::Loaded, 0},
        {"full path, lexer missing", Folder() + "nolexer.ide", StartProject::Loaded, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        // The project is global, and the row after the loaded one must not find it still open.
        theProject = CProjectInfo();
        theIdeSettings.startPrjFile = c.startPrjFile;
        EXPECT_EQ(OpenStartProject(), c.expected);
        EXPECT_EQ(ui.messages.size(), c.messages);
        // A project is open afterwards exactly when loading was at least tried; an unset or
        // missing start project leaves the fresh one closed.
        EXPECT_EQ(theProject.IsOpen(), c.expected == StartProject::Loaded || c.expected == StartProject::LoadFailed);
    }
    // The messages checked here are those of the last row, so the row with the missing lexer has
    // to stay at the end of the table.
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind with position 0 can only match at the start, so this tests the beginning of the
    // message and leaves the rest open.
    EXPECT_EQ(ui.messages[0].text.rfind("can't find " + IniPath("none.ini") + "\n\n", 0), 0u) << ui.messages[0].text;
}

}  // namespace

namespace {

// What a save writes over project files a user may have: CR LF line ends, comments, sections in
// another order, keys missing, more files than now, no line end at the end. The bytes are those
// the IDE has always written over such files.
TEST_F(ProjectFile, SavingOverAnExistingFileWritesTheseBytes)
{
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    // Existing keys are changed where they stand and missing ones follow at the end of their
    // section. In the first file ToolCmd_2 stays first in [TOOLS] and loses "make", because the
    // project has no second command, and file_3=z.c remains beyond count=2. New lines take the
    // line ends of the file. In the second file the unfinished last line is ended first, and the
    // missing sections are added after a blank line.
    const Case cases[] = {
        {"CR LF file with a comment, its sections in another order and more files",
         "; blink\r\n[FILES]\r\ncount=3\r\nfile_1=x.c\r\nfile_2=y.c\r\nfile_3=z.c\r\n\r\n[PROJ]\r\nProjName=old\r\n"
         "Version=0.1\r\n[TOOLS]\r\nToolCmd_2=make\r\n",
         "; blink\r\n[FILES]\r\ncount=2\r\nfile_1=a.c\r\nfile_2=b.c\r\nfile_3=z.c\r\n\r\n[PROJ]\r\nProjName=blink\r\n"
         "Version=1.00.000\r\nFileMask=A51 & INC-Files (*.a51;*.inc)|all Files (*.*)\r\nProjDir=/w/\r\nLexFile=\r\n"
         "[TOOLS]\r\nToolCmd_2=\r\nToolName_1=\r\nToolCmd_1=sdcc\r\nToolParam_1=\r\nToolMainfile_1=\r\n"
         "ToolUpdateDocs_1=1\r\nToolName_2=\r\nToolParam_2=\r\nToolMainfile_2=\r\nToolUpdateDocs_2=0\r\n"
         "ToolName_3=\r\nToolCmd_3=\r\nToolParam_3=\r\nToolMainfile_3=\r\nToolUpdateDocs_3=0\r\n"},
        {"LF file without a line end at its end",
         "[PROJ]\nVersion=1.00.000",
         "[PROJ]\nVersion=1.00.000\nProjName=blink\nFileMask=A51 & INC-Files (*.a51;*.inc)|all Files (*.*)\n"
         "ProjDir=/w/\nLexFile=\n\n[TOOLS]\nToolName_1=\nToolCmd_1=sdcc\nToolParam_1=\nToolMainfile_1=\n"
         "ToolUpdateDocs_1=1\nToolName_2=\nToolCmd_2=\nToolParam_2=\nToolMainfile_2=\nToolUpdateDocs_2=0\n"
         "ToolName_3=\nToolCmd_3=\nToolParam_3=\nToolMainfile_3=\nToolUpdateDocs_3=0\n\n"
         "[FILES]\ncount=2\nfile_1=a.c\nfile_2=b.c\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProjectInfo project;
        project.SetName("blink");
        project.SetProjDir("/w/");
        project.SetToolField(0, kToolCommand, "sdcc");
        project.SetToolField(0, kToolUpdateDocs, "1");
        project.AddFile("a.c");
        project.AddFile("b.c");
        // Written anew for each row, so that the save meets the row's bytes and not the result of
        // the row before.
        WriteTextFile(IniPath("p.ide"), c.before);
        ASSERT_EQ(project.SaveProject("p.ide"), 1);
        EXPECT_EQ(ReadTextFile(IniPath("p.ide")), c.after);
    }
}

}  // namespace

namespace {

TEST_F(ProjectFile, TheFilesAreTheEntriesPresentWhateverTheCount)
{
    WriteLexer("p.ini");
    struct Case {
        const char* name;
        const char* files;
        Files expected;
    };
    // An entry counts when its number is present and not above count, and the result is ordered by
    // number. In the fourth row 1, 2 and 4294967295 give "", "b" and "z": an empty value is an
    // entry, a skipped number is not. Loading has to go by the entries in the file, since stepping
    // through all numbers up to a count of 4294967295 would take over four billion steps.
    const Case cases[] = {
        {"a count far beyond the files", "count=4294967295\nfile_1=a.c\nfile_2=b.c\n", {"a.c", "b.c"}},
        {"a gap: a number the file skips is no entry", "count=3000000000\nfile_1=a.c\nfile_3=c.c\n", {"a.c", "c.c"}},
        {"one entry far out", "count=4294967295\nfile_999999999=x\n", {"x"}},
        {"the largest number, entries out of order", "count=4294967295\nfile_4294967295=z\nfile_2=b\nfile_1=\n",
         {"", "b", "z"}},
        {"a count below the files", "count=1\nfile_1=a.c\nfile_2=b.c\n", {"a.c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTextFile(IniPath("p.ide"), std::string("[PROJ]\nLexFile=p.ini\n[FILES]\n") + c.files);
        CProjectInfo project;
        EXPECT_EQ(project.LoadProject("p.ide"), 1);
        EXPECT_EQ(project.Files(), c.expected);
    }
}

TEST_F(ProjectFile, AFailedSaveLeavesTheOldFileWhole)
{
    CProjectInfo project;
    project.AddFile("a.c");
    ASSERT_EQ(project.SaveProject("p.ide"), 1);
    const std::string before = ReadTextFile(IniPath("p.ide"));
    const std::string refused = "error: can't save p.ide\n\nplease try again.";

    project.AddFile("b.c");
    // This value is written after most of the others, so the test shows that the keys before it do
    // not reach the file either when a later one fails.
    project.SetToolField(2, kToolParams, "two\nlines");
    EXPECT_EQ(project.SaveProject("p.ide"), 0) << "a value the file cannot hold, late in the save";
    EXPECT_EQ(ReadTextFile(IniPath("p.ide")), before);

    // Made valid again, so that the next save can fail only because of the file's permissions. The
    // added b.c is still in the project, and a save that got through would change the file.
    project.SetToolField(2, kToolParams, "");
    // permissions replaces all the bits by default, so reading by the owner is the only right
    // left.
    std::filesystem::permissions(IniPath("p.ide"), std::filesystem::perms::owner_read);
    EXPECT_EQ(project.SaveProject("p.ide"), 0) << "a file nobody may write";
    EXPECT_EQ(ReadTextFile(IniPath("p.ide")), before);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{refused, refused}));
}

}  // namespace
