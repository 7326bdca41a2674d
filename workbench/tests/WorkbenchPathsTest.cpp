/*
 * Checks where the program looks for its files and how it asks the user for one. A bare ini name
 * is searched in the start folder first, then beside the program, then in the installed data
 * folder, while a full path is taken as it is. The start and program folders are settings shared
 * by the whole process, so tests that change them put them back. The rest covers wildcards, the
 * filter texts and start folders of file dialogs, and the display of names that are not UTF-8.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/Profile.h"
#include "workbench/WorkbenchPaths.h"

namespace {

class WorkbenchPaths : public WorkbenchTest {};

TEST(StartDirectory, EndsInOneSlash)
{
    struct Case {
        const char* name;
        const char* current;
        const char* expected;
    };
    const Case cases[] = {
        {"folder gets a slash", "/home/user/work", "/home/user/work/"},
        {"folder with a slash keeps it", "/home/user/work/", "/home/user/work/"},
        {"root stays the root", "/", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStartDirectory(c.current);
        EXPECT_EQ(AppDir(), c.expected);
    }
    // The root already ends in a slash, so joining must not give //ini/.
    SetStartDirectory("/");
    EXPECT_EQ(IniFilePath("default.ini"), "/ini/default.ini");
    // The start folder outlives this test, which has no fixture to restore it, so it is reset by
    // hand.
    ResetStartDirectory();
}

TEST_F(WorkbenchPaths, NamesWithoutALeadingSlashLiveInIni)
{
    EXPECT_EQ(IniFilePath("default.ini"), Folder() + "ini/default.ini");
    EXPECT_EQ(IniFilePath("sub/x.ini"), Folder() + "ini/sub/x.ini");
    EXPECT_EQ(IniFilePath("/x/y.ini"), "/x/y.ini");

    // Two files share a name but differ in content, so the value read back proves which folder was
    // used.
    WriteTextFile(IniPath("default.ini"), "[A]\nwhere=ini folder\n");
    WriteTextFile(Folder() + "default.ini", "[A]\nwhere=start folder\n");
    EXPECT_EQ(ProfileGetString("default.ini", "A", "where", ""), "ini folder");
    EXPECT_EQ(ProfileGetString(Folder() + "default.ini", "A", "where", ""), "start folder");
}

// A program started in a folder without its own ini files (from the desktop, say) finds the
// shipped ones beside it or in the installed data folder; files of its own come first.
TEST_F(WorkbenchPaths, ShippedFilesBesideTheProgramServeWhereTheStartFolderHasNone)
{
    const std::string bin = Folder() + "prefix/bin/";
    const std::string beside = bin + "ini/";
    const std::string installed = Folder() + "prefix/share/quorbel/ini/";
    SetProgramFolder(Folder() + "prefix/bin");
    // The list is built from the program folder alone: neither folder exists yet at this point.
    // The second one keeps its ../ unresolved, which is why the expected paths below contain it
    // too.
    EXPECT_EQ(ShippedIniFolders(), (std::vector<std::string>{beside, bin + "../share/quorbel/ini/"}));
    EXPECT_EQ(IniFolder(), Folder() + "ini/");

    std::filesystem::create_directories(beside);
    std::filesystem::create_directories(installed);
    // Each file is placed to test one step of the search: own.ini also lies beside the program,
    // tool.tdf lies in both shipped folders, and sdcc.ini only in the installed one.
    WriteTextFile(IniPath("own.ini"), "");
    WriteTextFile(beside + "own.ini", "");
    WriteTextFile(beside + "tool.tdf", "");
    WriteTextFile(installed + "tool.tdf", "");
    WriteTextFile(installed + "sdcc.ini", "");
    struct Case {
        const char* name;
        std::string file;
        std::string expected;
    };
    const Case cases[] = {
        {"the start folder's own file first", "own.ini", IniPath("own.ini")},
        {"beside the program next", "tool.tdf", beside + "tool.tdf"},
        {"the installed data folder last", "sdcc.ini", bin + "../share/quorbel/ini/sdcc.ini"},
        {"found nowhere: the start folder's name", "missing.ini", IniPath("missing.ini")},
        {"a full path stands", "/x/tool.tdf", "/x/tool.tdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IniFilePath(c.file), c.expected);
    }

    // Without an ini/ folder of its own the dialogs list the shipped one.
    std::filesystem::remove_all(Folder() + "ini");
    // Nothing is remembered between calls: as each folder is deleted, the next one in the order
    // takes over at once.
    EXPECT_EQ(IniFolder(), beside);
    std::filesystem::remove_all(beside);
    EXPECT_EQ(IniFolder(), bin + "../share/quorbel/ini/");
    EXPECT_EQ(IniFilePath("tool.tdf"), bin + "../share/quorbel/ini/tool.tdf");

    // An empty program folder means there are no shipped folders, so tool.tdf is no longer found
    // although the installed copy still exists, and the start folder's name is returned.
    SetProgramFolder("");
    EXPECT_EQ(ShippedIniFolders(), std::vector<std::string>{});
    EXPECT_EQ(IniFilePath("tool.tdf"), IniPath("tool.tdf"));
}

TEST_F(WorkbenchPaths, FileExistsWithWildCards)
{
    std::filesystem::create_directories(Folder() + "sub");
    WriteTextFile(Folder() + "main.a51", "");
    WriteTextFile(Folder() + "[x].txt", "");
    struct Case {
        const char* name;
        std::string pattern;
        bool expected;
    };
    // A star or question mark can match files and folders alike, and a question mark stands for
    // exactly one character: ma?n.a51 fits main.a51, but ma?.a51 does not. Brackets are ordinary
    // characters, so a file really named [x].txt can be found. A trailing slash makes even an
    // existing folder count as not found.
    const Case cases[] = {
        {"plain file", Folder() + "main.a51", true},
        {"missing file", Folder() + "main.c", false},
        {"folder", Folder() + "sub", true},
        {"folder with a trailing slash", Folder() + "sub/", false},
        {"star", Folder() + "*.a51", true},
        {"star matching nothing", Folder() + "*.asm", false},
        {"question mark", Folder() + "ma?n.a51", true},
        {"question mark is one character", Folder() + "ma?.a51", false},
        {"star matches a folder too", Folder() + "su*", true},
        {"brackets stand for themselves", Folder() + "[x].*", true},
        {"bracket is no character class", Folder() + "[m]ain.a51", false},
        {"empty name", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileExists(c.pattern), c.expected);
    }
}

TEST(FilterPatternText, TakesTheTextBetweenTheParentheses)
{
    // The result is empty unless a closing parenthesis comes after an opening one, so callers get
    // no error for a description without a pattern.
    EXPECT_EQ(FilterPattern("LEX-Files (*.ini)"), "*.ini");
    EXPECT_EQ(FilterPattern("A51 & INC-Files (*.a51;*.inc)"), "*.a51;*.inc");
    EXPECT_EQ(FilterPattern("no parentheses"), "");
    EXPECT_EQ(FilterPattern("nothing between ()"), "");
    EXPECT_EQ(FilterPattern("only open ("), "");
    EXPECT_EQ(FilterPattern(") before ("), "");
}

TEST(FileDialogFilterText, TranslatesEveryDescription)
{
    struct Case {
        const char* name;
        const char* filter;
        const char* platformText;
        const char* nameFilters;
    };
    // Bars divide the descriptions in the input. The platform text repeats each pattern after its
    // description and ends in two bars. The name filters are joined by two semicolons, put blanks
    // between patterns, and turn *.* into *, since *.* would hide names without a dot there. A
    // filter without parentheses falls back to all files.
    const Case cases[] = {
        {"one description", "projects (*.ide)", "projects (*.ide)|*.ide||", "projects (*.ide)"},
        {"no parentheses", "anything", "All Files (*.*)|*.*||", "All Files (*)"},
        {"two descriptions", "LEX-Files (*.ini)|all Files (*.*)", "LEX-Files (*.ini)|*.ini|all Files (*.*)|*.*||",
         "LEX-Files (*.ini);;all Files (*)"},
        {"three descriptions", "A (*.a)|B (*.b)|C (*.c)", "A (*.a)|*.a|B (*.b)|*.b|C (*.c)|*.c||",
         "A (*.a);;B (*.b);;C (*.c)"},
        {"several patterns", "A51 & INC-Files (*.a51;*.inc)|all Files (*.*)",
         "A51 & INC-Files (*.a51;*.inc)|*.a51;*.inc|all Files (*.*)|*.*||", "A51 & INC-Files (*.a51 *.inc);;all Files (*)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformFilterText(c.filter), c.platformText);
        EXPECT_EQ(NameFilterText(FileDialogFilters(c.filter)), c.nameFilters);
    }
}

TEST_F(WorkbenchPaths, FileDialogStartsFromTheInitialPath)
{
    WriteTextFile(Folder() + "p.ide", "");
    struct Case {
        const char* name;
        std::string initialPath;
        std::string startFolder;
        std::string proposedName;
    };
    // What exists on disk decides the meaning: p.ide was written above, so it is split into folder
    // and name, while q.ide looks the same but is passed on whole as the folder.
    const Case cases[] = {
        {"existing file proposed", Folder() + "p.ide", Folder(), "p.ide"},
        {"missing file is taken as a folder", Folder() + "q.ide", Folder() + "q.ide", ""},
        {"folder", Folder(), Folder(), ""},
        {"folder without a slash", Folder() + "ini", Folder() + "ini", ""},
        {"empty: the platform chooses", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileDialogRequest request =
            MakeFileDialogRequest(FileDialogRequest::Kind::Open, "t", c.initialPath, "projects (*.ide)");
        EXPECT_EQ(request.startFolder, c.startFolder);
        EXPECT_EQ(request.proposedName, c.proposedName);
    }
}

TEST(FileDialogRequestText, DefaultExtensionIsThatOfTheFirstPattern)
{
    // Only the first pattern of the first description counts. *.* names no particular extension,
    // so nothing would be added to the name typed by the user.
    EXPECT_EQ(MakeFileDialogRequest(FileDialogRequest::Kind::Save, "", "", "LEX-Files (*.ini)|all Files (*.*)")
                  .defaultExtension,
              "ini");
    EXPECT_EQ(MakeFileDialogRequest(FileDialogRequest::Kind::Save, "", "", "A (*.a51;*.inc)").defaultExtension, "a51");
    EXPECT_EQ(MakeFileDialogRequest(FileDialogRequest::Kind::Save, "", "", "all (*.*)").defaultExtension, "");
    EXPECT_EQ(MakeFileDialogRequest(FileDialogRequest::Kind::Save, "", "", "none").defaultExtension, "");
}

TEST_F(WorkbenchPaths, RunFileDialogAsksTheInterface)
{
    // One answer is queued for two calls: the first takes it, and the second finds none and
    // returns an empty name, as after a cancel.
    ui.dialogAnswers.push_back("/x/chosen.ini");
    EXPECT_EQ(RunFileDialog(FileDialogRequest::Kind::Save, "save Lex", Folder(), "LEX-Files (*.ini)|all Files (*.*)"),
              "/x/chosen.ini");
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(ui.dialogs[0].title, "save Lex");
    EXPECT_EQ(ui.dialogs[0].startFolder, Folder());
    EXPECT_EQ(RunFileDialog(FileDialogRequest::Kind::Open, "", "", ""), "") << "cancelled";
    // Without an interface the call must return as if cancelled, since there is nobody to ask.
    SetWorkbenchUi(nullptr);
    EXPECT_EQ(RunFileDialog(FileDialogRequest::Kind::Open, "", "", ""), "") << "no windows: cancelled";
}

TEST(NamesThatAreNotUtf8, AreShownWithTheirOtherBytesEscaped)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
        std::string shown;
    };
    // Bytes are escaped one by one, and only those outside a valid sequence, so C3 A9 E9 keeps its
    // first two bytes and shows the third as \xE9. Overlong forms, surrogates and F4 90 80 80,
    // which would be U+110000, count as invalid throughout.
    const Case cases[] = {
        {"ASCII", "/src/main.c", true, "/src/main.c"},
        {"UTF-8 stays", "/home/caf\xc3\xa9/main.c", true, "/home/caf\xc3\xa9/main.c"},
        {"four-byte UTF-8 stays", "\xf0\x9f\x98\x80", true, "\xf0\x9f\x98\x80"},
        {"Latin-1 byte", "/work/caf\xe9 dir/", false, "/work/caf\\xE9 dir/"},
        {"sequence cut short", "a\xc3", false, "a\\xC3"},
        {"overlong form", "\xc0\xaf", false, "\\xC0\\xAF"},
        {"surrogate", "\xed\xa0\x80", false, "\\xED\\xA0\\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},
        {"UTF-8 beside a stray byte", "\xc3\xa9\xe9", false, "\xc3\xa9\\xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsUtf8Name(c.bytes), c.utf8);
        EXPECT_EQ(NameForMessage(c.bytes), c.shown);
    }
}

// A file dialog reads every name as UTF-8: asked to start in a folder whose name is not, it starts
// in the nearest folder above that is, and the user is told which folder could not be shown.
TEST_F(WorkbenchPaths, AFileDialogCannotShowAFolderThatIsNotUtf8AndSaysSo)
{
    // The byte E9 makes this one part of the path invalid. The folder sub below it is plain ASCII
    // but cannot be reached without it, so the dialog has to start above both.
    const std::string folder = Folder() + "caf\xe9 dir/";
    std::filesystem::create_directories(folder + "sub");
    WriteTextFile(folder + "sub/main.c", "x");
    ui.dialogAnswers.push_back("/x/chosen.c");
    EXPECT_EQ(RunFileDialog(FileDialogRequest::Kind::Open, "Open", folder + "sub/main.c", "all (*.*)"), "/x/chosen.c");
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].startFolder, Folder());
    // The file exists and its own name is valid UTF-8, so it is still proposed although its folder
    // is not the one shown.
    EXPECT_EQ(ui.dialogs[0].proposedName, "main.c");
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message gives the full path that was asked for, with the byte escaped so that the text
    // itself is valid UTF-8.
    EXPECT_NE(ui.messages[0].text.find(Folder() + "caf\\xE9 dir/sub/main.c"), std::string::npos) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find("not UTF-8"), std::string::npos) << ui.messages[0].text;

    // A UTF-8 folder goes to the dialog as it is, without a word.
    EXPECT_EQ(RunFileDialog(FileDialogRequest::Kind::Open, "Open", Folder(), "all (*.*)"), "");
    EXPECT_EQ(ui.dialogs.back().startFolder, Folder());
    // The count is still that of the first call, which shows that the second one added no message.
    EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
