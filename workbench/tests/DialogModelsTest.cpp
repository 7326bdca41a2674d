/*
 * Checks the decisions behind the workbench dialogs through plain function calls, without opening
 * a window. Settings, font families, projects and small files go in, and the fields, lists and
 * texts a dialog would show come out and are compared. The fixture tests write their files below
 * Folder() or IniPath() and read messages and file dialog requests back from the recording `ui`,
 * which they clear between steps whose entries they count. The face tests work only on the family
 * lists they are handed, so installed fonts do not matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/DialogModels.h"
#include "workbench/IdeLexer.h"
#include "workbench/ProjectInfo.h"
#include "workbench/WorkbenchPaths.h"

namespace {

using Names = std::vector<std::string>;

class DialogModels : public WorkbenchTest {};

TEST_F(DialogModels, ListsIniFilesAndFolders)
{
    std::filesystem::create_directories(IniPath("old"));
    for (const char* name : {"sdcc.ini", "Default.ini", "tool.tdf", "notes.txt"})
        WriteTextFile(IniPath(name), "");
    // The mask applies to files alone: the folder "old" is listed in brackets ahead of them
    // although it does not match "*.ini". The next call leaves out the final "/" of the folder and
    // still reads it.
    EXPECT_EQ(DirectoryListing(Folder() + "ini/", "*.ini"), (Names{"[old]", "Default.ini", "sdcc.ini"}));
    EXPECT_EQ(DirectoryListing(Folder() + "ini", "*.tdf"), (Names{"[old]", "tool.tdf"}));
    EXPECT_EQ(DirectoryListing(Folder() + "missing/", "*.ini"), Names{});
}

TEST_F(DialogModels, SettingsDialogStartsFromTheSettings)
{
    IdeSettings settings;
    settings.FontSize = 44;  // a stored 300 kept in 8 bits
    settings.FontName = "";
    const SettingsDialogFields fields = SettingsDialogStart(settings);
    // A size out of range is not cut to the nearest bound: 44 is shown as 12 and 40, further down,
    // as 8, in both cases 32 less and inside the accepted 7 to 31.
    EXPECT_EQ(fields.fontSize, 12);
    EXPECT_EQ(fields.faceName, "Courier New");
    EXPECT_TRUE(fields.fontFilter);
    settings.FontSize = 40;
    EXPECT_EQ(SettingsDialogStart(settings).fontSize, 8);
}

TEST_F(DialogModels, FontSizeRule)
{
    EXPECT_FALSE(IsFontSizeInRange(6));
    EXPECT_TRUE(IsFontSizeInRange(7));
    EXPECT_TRUE(IsFontSizeInRange(31));
    EXPECT_FALSE(IsFontSizeInRange(32));
    // A step beyond a bound stops at the bound: 30 + 5 = 35 gives 31, and 8 - 5 = 3 gives 7.
    EXPECT_EQ(StepFontSize(30, 5), 31);
    EXPECT_EQ(StepFontSize(8, -5), 7);
    EXPECT_EQ(StepFontSize(12, 1), 13);
    // The initializer is positional and starts with three texts, so swapping two of those members
    // in the struct would still compile; distinct values let the checks below notice it.
    SettingsDialogFields fields{"a.ini", "b.tdf", "/p/x.ide", 9, "DejaVu Sans Mono", true};
    IdeSettings settings;
    ApplySettingsDialog(fields, settings);
    EXPECT_EQ(settings.defLexFile, "a.ini");
    EXPECT_EQ(settings.defToolFile, "b.tdf");
    EXPECT_EQ(settings.startPrjFile, "/p/x.ide");
    EXPECT_EQ(settings.FontSize, 9);
    EXPECT_EQ(settings.FontName, "DejaVu Sans Mono");
}

TEST_F(DialogModels, FaceList)
{
    const std::vector<FontFamily> families = {
        {"DejaVu Sans", false}, {"DejaVu Sans Mono", true}, {"Liberation Mono", true}, {"Noto Serif", false}};
    struct Case {
        const char* name;
        bool filter;
        std::string face;
        Names names;
        int selected;
        std::string message;
    };
    // With the filter on, a face that is not among the fixed ones is inserted at its sorted place
    // and selected there: Courier New at 0, Noto Serif at 2. With the filter off nothing is added,
    // so a missing face leaves the selection at -1. The first case matches without regard to case,
    // and the list keeps the family's own spelling.
    const Case cases[] = {
        {"fixed face, filter on", true, "liberation mono", {"DejaVu Sans Mono", "Liberation Mono"}, 1, ""},
        {"missing face, filter on: added", true, "Courier New", {"Courier New", "DejaVu Sans Mono", "Liberation Mono"},
         0, "Font:\t\"Courier New\" not found in fixed fonts \n\t--> added in ComboBox"},
        {"proportional face, filter on: added", true, "Noto Serif",
         {"DejaVu Sans Mono", "Liberation Mono", "Noto Serif"}, 2,
         "Font:\t\"Noto Serif\" not found in fixed fonts \n\t--> added in ComboBox"},
        {"filter off lists all", false, "Noto Serif",
         {"DejaVu Sans", "DejaVu Sans Mono", "Liberation Mono", "Noto Serif"}, 3, ""},
        {"missing face, filter off", false, "Courier New",
         {"DejaVu Sans", "DejaVu Sans Mono", "Liberation Mono", "Noto Serif"}, -1,
         "Font:\t\"Courier New\" not found\n\t--> select a font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FaceList list = BuildFaceList(families, c.filter, c.face);
        EXPECT_EQ(list.names, c.names);
        EXPECT_EQ(list.selected, c.selected);
        EXPECT_EQ(list.message, c.message);
    }
}

TEST_F(DialogModels, SourceFileListIsSortedAndRefusesPrefixes)
{
    SourceFileList list({"/src/b.a51", "", "/src/A.inc"});
    EXPECT_EQ(list.Entries(), (Names{"/src/A.inc", "/src/b.a51"}));
    struct Case {
        const char* name;
        std::string file;
        bool added;
    };
    // The cases share one list and must run in this order: the refusals need the "/src/main.a51"
    // that the first case adds. A name is refused when an entry begins with it, not when it begins
    // with an entry, so "/src/main.a51x" is still taken.
    const Case cases[] = {
        {"a new file", "/src/main.a51", true},
        {"an entry begins with it", "/src/main.a5", false},
        {"an entry begins with it, other case", "/SRC/MAIN.A5", false},
        {"the same file again", "/src/MAIN.A51", false},
        {"a longer name is not a prefix", "/src/main.a51x", true},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.Add(c.file), c.added);
    }
    EXPECT_EQ(list.Entries(), (Names{"/src/A.inc", "/src/b.a51", "/src/main.a51", "/src/main.a51x"}));
    list.Remove(1);
    // Index 9 lies beyond the three entries left by the removal before it, and the list stays as
    // it is.
    list.Remove(9);
    EXPECT_EQ(list.Entries(), (Names{"/src/A.inc", "/src/main.a51", "/src/main.a51x"}));
}

// A name with a line break or a tab would break the project file and the menus: refused where it
// is added, with a message that says why, and never taken into a project.
TEST_F(DialogModels, NamesWithALineBreakOrATabAreRefusedWithAReason)
{
    struct Case {
        const char* name;
        std::string file;
        std::string says;  // "" when the name is taken
    };
    const Case cases[] = {
        {"plain", "/src/main.a51", ""},
        {"blank inside", "/src/my main.a51", ""},
        {"line feed", "/src/a\nb.a51", "The file name \"/src/a\\nb.a51\" holds a line break"},
        {"carriage return", "/src/a\rb.a51", "The file name \"/src/a\\rb.a51\" holds a line break"},
        {"tab", "/src/a\tb.a51", "The file name \"/src/a\\tb.a51\" holds a tab"},
        {"both", "/src/\ta\n.a51", "The file name \"/src/\\ta\\n.a51\" holds a line break and a tab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const bool refused = !c.says.empty();
        // rfind from position 0 tests only whether the refusal begins with the expected text. An
        // empty expectation matches any text, so the next check is what proves that an accepted
        // name gives no refusal.
        EXPECT_EQ(FileNameRefusal(c.file).rfind(c.says, 0), 0u);
        EXPECT_EQ(FileNameRefusal(c.file).empty(), !refused);
        SourceFileList list;
        EXPECT_EQ(list.Add(c.file), !refused);
        EXPECT_EQ(list.Entries().empty(), refused);
        // FileNameRefusal has run twice by now, so exactly one message means that it only builds
        // the text and that Add shows it.
        ASSERT_EQ(ui.messages.size(), refused ? 1u : 0u);
        if (refused)
            EXPECT_EQ(ui.messages[0].text, FileNameRefusal(c.file));
        CProjectInfo project;
        EXPECT_EQ(project.AddFile(c.file), !refused);
        EXPECT_EQ(project.Files().empty(), refused);
    }
}

TEST_F(DialogModels, ProjectDialogOkStoresSortedFilesWithoutDuplicates)
{
    CProjectInfo project;
    project.AddFile("/src/z.a51");
    // A project file that listed one file twice, in two cases.
    WriteTextFile(Folder() + "p.ide", "[PROJ]\nProjName=p\n[FILES]\ncount=3\nfile_1=/s/main.a51\nfile_2=/s/b.c\nfile_3=/s/MAIN.A51\n");
    project.LoadProject(Folder() + "p.ide");
    // Loading replaces the z.a51 added before, and keeps both spellings of main.a51. They become
    // one entry only in the SourceFileList built next, which is why three files turn into two
    // after the dialog is applied.
    ASSERT_EQ(project.Files().size(), 3u);
    const SourceFileList list(project.Files());
    ProjectDialogFields fields = ProjectDialogStart(project);
    EXPECT_EQ(fields.name, "p");
    fields.version = "2.0";
    fields.projectDir = "/s/";
    ApplyProjectDialog(fields, list, project);
    EXPECT_EQ(project.Files().size(), 2u);
    EXPECT_EQ(project.Files()[0], "/s/b.c");
    EXPECT_TRUE(GrEqualNoCase(project.Files()[1], "/s/main.a51"));
    EXPECT_EQ(project.GetVersion(), "2.0");
    EXPECT_EQ(project.GetProjDir(), "/s/");
}

TEST_F(DialogModels, ProjectDialogTexts)
{
    CProjectInfo project;
    project.SetName("blink");
    EXPECT_EQ(ProjectDialogCaption(project, 1), "edit 'blink'");
    EXPECT_EQ(ProjectDialogCaption(project, 0), "new project");
    EXPECT_EQ(ProjectDialogOkText(1), "OK");
    EXPECT_EQ(ProjectDialogOkText(0), "Create");
    project.SetToolField(1, kToolName, "make");
    project.SetToolField(1, kToolUpdateDocs, "1");
    EXPECT_EQ(ToolRowTexts(project, 1), (Names{"make", "", "", "", "1"}));
}

TEST_F(DialogModels, AddDialogUsesTheMaskWhenItIsLongEnough)
{
    const AddFileDialogSetup withMask = AddSourceFileDialog("A51 (*.a51)", "/prj/");
    EXPECT_EQ(withMask.filter, "A51 (*.a51)");
    EXPECT_EQ(withMask.startFolder, "/prj/");
    // For this short mask both values change: the filter becomes the one for all files, and the
    // start folder is dropped as well.
    const AddFileDialogSetup shortMask = AddSourceFileDialog("*.", "/prj/");
    EXPECT_EQ(shortMask.filter, "all files (*.*)");
    EXPECT_EQ(shortMask.startFolder, "");
}

TEST_F(DialogModels, ListColumnWidths)
{
    const std::vector<std::string> titles(std::begin(kToolColumnTitles), std::end(kToolColumnTitles));
    const std::vector<std::uint8_t> percents(std::begin(kToolColumnPercents), std::end(kToolColumnPercents));
    std::vector<int> widths;
    // The five widths add up to 500, which is 20 less than the width passed in.
    EXPECT_EQ(ListColumnWidths(titles, percents, 520, widths), 0);
    EXPECT_EQ(widths, (std::vector<int>{75, 100, 150, 100, 75}));
    // Each failure has its own code: 2 for no columns, 3 for one title against two percentages, 4
    // for percentages that add up to 90 instead of 100. The vector still holds five widths from
    // the first call, so the final check also shows that a failure empties it.
    EXPECT_EQ(ListColumnWidths({}, {}, 520, widths), 2);
    EXPECT_EQ(ListColumnWidths({"a"}, {50, 50}, 520, widths), 3);
    EXPECT_EQ(ListColumnWidths({"a", "b"}, {50, 40}, 520, widths), 4);
    EXPECT_TRUE(widths.empty());
}

TEST_F(DialogModels, CopyToolsFromAProjectFile)
{
    WriteTextFile(IniPath("asm.ini"), "[MAIN]\nVersion=1.00.000\n[SECTIONS]\ncount=1\nsection_1=k\n[k]\ncount=1\nk_1=mov\n");
    WriteTextFile(Folder() + "src.ide",
                  "[PROJ]\nLexFile=asm.ini\n[TOOLS]\nToolName_1=as31\nToolCmd_1=as31\nToolParam_1=-l x\n"
                  "ToolUpdateDocs_1=1\nToolName_3=make\nToolCmd_3=make\n");
    CProjectInfo target;
    target.SetToolField(1, kToolCommand, "old");
    // Only one answer is queued and the first call uses it up, so the dialogs of the second call
    // are cancelled.
    ui.dialogAnswers = {Folder() + "src.ide"};
    ASSERT_TRUE(CopyToolsFromProjectFile(target));
    EXPECT_EQ(ToolRowTexts(target, 0), (Names{"as31", "as31", "-l x", "", "1"}));
    // Copying replaces the whole row: the source has no second tool, so the "old" command set
    // above is gone. The file numbers tools from 1 and the calls from 0, so ToolName_3 arrives in
    // row 2.
    EXPECT_EQ(ToolRowTexts(target, 1), (Names{"", "", "", "", "0"}));
    EXPECT_EQ(ToolRowTexts(target, 2), (Names{"make", "make", "", "", "0"}));
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "copy Tool-settings from");

    // Both dialogs cancelled: the tools stay.
    ui.dialogs.clear();
    EXPECT_FALSE(CopyToolsFromProjectFile(target));
    // Cancelling the first dialog leads to a second one that asks for a project; only when that is
    // cancelled too does the copy give up.
    EXPECT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[1].title, "open IDE-project");
    EXPECT_EQ(ToolRowTexts(target, 0)[0], "as31");
}

TEST_F(DialogModels, ToolBrowseStartsAtTheCommandOrTheProject)
{
    CProjectInfo project;
    project.SetProjDir("/prj/");
    EXPECT_EQ(ToolCommandBrowse(project, 0, "").start, "/prj/");
    EXPECT_EQ(ToolCommandBrowse(project, 2, "/usr/bin/sdcc").start, "/usr/bin/sdcc");
    // The tool index counts from 0 and the title from 1, so index 2 is shown as Tool3.
    EXPECT_EQ(ToolCommandBrowse(project, 2, "").title, "open Command (Tool3)");
    EXPECT_EQ(ToolMainFileBrowse(1, "/prj/main").title, "open Mainfile (Tool2)");
    EXPECT_EQ(ToolMainFileBrowse(1, "/prj/main").start, "/prj/main");
}

}  // namespace

namespace {

// Where the default face is not installed, the desktop's fixed-pitch face stands in for it; a
// face the user chose is kept, installed or not, so that its loss is reported.
TEST(EffectiveFace, TheDefaultFallsBackToTheDesktopsFixedFace)
{
    const std::vector<FontFamily> debian = {{"DejaVu Sans", false}, {"DejaVu Sans Mono", true}};
    // The lower-case spelling is deliberate: the default counts as installed in any case, and the
    // result keeps the spelling that was asked for.
    const std::vector<FontFamily> withCourier = {{"DejaVu Sans Mono", true}, {"courier new", true}};
    struct Case {
        const char* name;
        std::string face;
        std::vector<FontFamily> families;
        std::string expected;
    };
    // Every case passes DejaVu Sans Mono as the desktop's face. Where the families lack it,
    // another fixed face is taken, and not simply the first listed, since Liberation Mono wins
    // over the Noto Mono before it. With no fixed face to turn to, the default name stays.
    const Case cases[] = {
        {"default missing", "Courier New", debian, "DejaVu Sans Mono"},
        {"default in other case, missing", "COURIER NEW", debian, "DejaVu Sans Mono"},
        {"no face set", "", debian, "DejaVu Sans Mono"},
        {"default installed", "Courier New", withCourier, "Courier New"},
        {"chosen face installed", "DejaVu Sans", debian, "DejaVu Sans"},
        {"chosen face gone", "Lucida Console", debian, "Lucida Console"},
        {"desktop face not a listed fixed face", "Courier New", {{"Noto Mono", true}, {"Liberation Mono", true}},
         "Liberation Mono"},
        {"no fixed face at all", "Courier New", {{"DejaVu Sans", false}}, "Courier New"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EffectiveFaceName(c.face, c.families, "DejaVu Sans Mono"), c.expected);
    }
    // The dialog then finds the face in its list and has nothing to report.
    const FaceList list = BuildFaceList(debian, true, EffectiveFaceName("Courier New", debian, "DejaVu Sans Mono"));
    EXPECT_EQ(list.message, "");
    // A selection of -1 would turn into a huge index here, and at() then throws instead of reading
    // outside the list.
    EXPECT_EQ(list.names.at(static_cast<std::size_t>(list.selected)), "DejaVu Sans Mono");
}

}  // namespace
