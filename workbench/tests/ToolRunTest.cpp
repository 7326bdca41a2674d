/*
 * Checks the path of a tool run from a project's settings to a click on one of its messages.
 * PrepareToolRun turns a tool's command and parameters into a launch: a shell line that refers to
 * values through environment variables, the same line as shown to the user, the folder and the
 * environment. Lines that would let the shell treat a value as code are refused with a message.
 * The later tests cover the texts that end a run and the reading of compiler lines, where the
 * folder make has entered and the project's file list decide which file a message means.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/ProjectInfo.h"
#include "workbench/ToolRun.h"
#include "workbench/WorkbenchPaths.h"

namespace {

class ToolRun : public WorkbenchTest {};

TEST_F(ToolRun, PreparesTheCommandLine)
{
    // Tool 0 is complete, tool 1 has no parameters, tool 2 has parameters but no command, and
    // index 3 was never set, which gives one tool for each result checked below.
    CProjectInfo project;
    project.SetProjDir("/prj/");
    project.SetToolField(0, kToolCommand, "sdcc");
    project.SetToolField(0, kToolParams, "-c %Path%Title.%Ext");
    project.SetToolField(0, kToolMainFile, "%Path");
    project.SetToolField(1, kToolCommand, "make");
    project.SetToolField(1, kToolUpdateDocs, "1");
    project.SetToolField(2, kToolParams, "%MainFile");
    project.SetToolField(2, kToolMainFile, "main");

    struct Case {
        const char* name;
        int tool;
        std::string docPath;
        ToolRunCheck check;
        std::string commandLine;
        std::string shownLine;
        bool updateDocs;
    };
    // In the line that runs, each macro becomes a quoted variable reference, while the shown line
    // holds the value itself: /prj/src/ok.c splits into /prj/src/, ok and c. An empty value leaves
    // no reference behind, so the document without a path gives just the dot between title and
    // extension.
    const Case cases[] = {
        {"params expanded", 0, "/prj/src/ok.c", ToolRunCheck::Ready,
         "sdcc -c \"${QUORBEL_PATH}\"\"${QUORBEL_TITLE}\".\"${QUORBEL_EXT}\"", "sdcc -c /prj/src/ok.c", false},
        {"a document never saved", 0, "", ToolRunCheck::Ready, "sdcc -c .", "sdcc -c .", false},
        {"empty params keep the blank", 1, "/prj/a.c", ToolRunCheck::Ready, "make ", "make ", true},
        {"no command", 2, "/prj/a.c", ToolRunCheck::NoCommand, "", "", false},
        {"no such tool", 3, "/prj/a.c", ToolRunCheck::NoTool, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's message list outlives a pass of the loop, so a message from one case would
        // otherwise count in the next.
        ui.messages.clear();
        ToolLaunch launch;
        EXPECT_EQ(PrepareToolRun(project, c.tool, c.docPath, launch), c.check);
        EXPECT_EQ(launch.commandLine, c.commandLine);
        EXPECT_EQ(launch.shownLine, c.shownLine);
        // Only a line that is ready has a folder, flag and environment worth comparing; the two
        // texts above must be empty in the other cases.
        if (c.check == ToolRunCheck::Ready) {
            EXPECT_EQ(launch.workingDirectory, "/prj/");
            EXPECT_EQ(launch.updateDocs, c.updateDocs);
            EXPECT_EQ(launch.environment,
                      ToolLineEnvironment(ToolMacroValuesFor(project, c.docPath, project.Tool(c.tool).mainFile)));
        }
        // A tool without a command is reported to the user, while an index without a tool fails
        // silently.
        const std::vector<std::string> expectedMessages =
            c.check == ToolRunCheck::NoCommand ? std::vector<std::string>{kNoCommandText} : std::vector<std::string>{};
        EXPECT_EQ(ui.MessageTexts(), expectedMessages);
    }
}

// The values go to the tool in its environment byte for byte, UTF-8 or not; the line shown has
// them as text.
TEST_F(ToolRun, TheValuesGoInTheEnvironmentByteForByte)
{
    CProjectInfo project;
    project.SetToolField(0, kToolCommand, "cc");
    project.SetToolField(0, kToolParams, "%Path%Title.%Ext \xc3\xbc");
    ToolLaunch launch;
    // The path holds bytes that are not UTF-8 and a $( ) that a shell would run if it stood in the
    // line. As the content of a variable inside double quotes it is expanded once and not read
    // again as code.
    ASSERT_EQ(PrepareToolRun(project, 0, "/d\xfc/caf\xe9$(>PWN).c", launch), ToolRunCheck::Ready);
    EXPECT_EQ(launch.commandLine, "cc \"${QUORBEL_PATH}\"\"${QUORBEL_TITLE}\".\"${QUORBEL_EXT}\" \xc3\xbc");
    EXPECT_EQ(launch.shownLine, "cc /d\xfc/caf\xe9$(>PWN).c \xc3\xbc");
    // The entries follow the order of the macro values, so the first three belong to the program
    // folder, project folder and main file. Only those made from the document path are compared
    // here.
    const std::vector<std::pair<std::string, std::string>> variables(launch.environment.begin() + 3,
                                                                     launch.environment.end());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"QUORBEL_PATH", "/d\xfc/"}, {"QUORBEL_TITLE", "caf\xe9$(>PWN)"}, {"QUORBEL_EXT", "c"}};
    EXPECT_EQ(variables, expected);
}

// The folder values reach the tool as full paths, so that a word that starts with one can never
// become an option: a project folder stored relative is taken from the project file's folder (and
// the tool runs there), a main file from the project folder, a document from the current folder.
TEST_F(ToolRun, FolderValuesAreFullPaths)
{
    const std::string current = std::filesystem::current_path().string();
    std::filesystem::create_directories(Folder() + "p");
    // The keys in the project file count tools from 1, while PrepareToolRun counts from 0:
    // ToolCmd_1 is tool 0 below.
    WriteTextFile(Folder() + "p/x.ide", "[PROJ]\nProjDir=sub\n[TOOLS]\nToolCmd_1=sh\n"
                                        "ToolParam_1=\"%ProjDir/build.sh\" \"%Title\" %MainFile\n"
                                        "ToolMainfile_1=main\nToolCmd_2=true;\nToolParam_2=%AppDir/bin/tool %Path\n");
    CProjectInfo project;
    project.LoadProject(Folder() + "p/x.ide", ProjectLexer::Ignore);
    // The project keeps the folder as it was stored; it is made a full path only when the macro
    // values are worked out.
    ASSERT_EQ(project.GetProjDir(), "sub");
    ui.messages.clear();

    const ToolMacroValues values = ToolMacroValuesFor(project, "rel/a.c", "main");
    // The project file lies in p/, so sub becomes p/sub and main becomes p/sub/main. The document
    // rel/a.c does not depend on the project: its folder is taken from the current one and keeps
    // its closing slash.
    const ToolMacroValues expected = {AppDir(), Folder() + "p/sub", Folder() + "p/sub/main", current + "/rel/", "a",
                                      "c"};
    EXPECT_EQ(values, expected);

    ToolLaunch launch;
    // The document splits into the title -c and the extension "touch PWN". The line is still
    // accepted because the title comes after the script's name, where sh hands it to the script as
    // an argument and no longer reads options. The message after << is evaluated only if the
    // assertion fails.
    ASSERT_EQ(PrepareToolRun(project, 0, "/d/-c.touch PWN", launch), ToolRunCheck::Ready) << ui.MessageTexts()[0];
    EXPECT_EQ(launch.workingDirectory, Folder() + "p/sub");
    EXPECT_EQ(launch.shownLine, "sh \"" + Folder() + "p/sub/build.sh\" \"-c\" " + Folder() + "p/sub/main");
    EXPECT_EQ(launch.environment, ToolLineEnvironment(ToolMacroValuesFor(project, "/d/-c.touch PWN", "main")));
    ASSERT_EQ(PrepareToolRun(project, 1, "/d/a.c", launch), ToolRunCheck::Ready) << ui.MessageTexts()[0];
    // The quotes close right after the variable, so the fixed text /bin/tool joins the value into
    // one word. After the semicolon that word is the program to start.
    EXPECT_EQ(launch.commandLine, "true; \"${QUORBEL_APPDIR}\"/bin/tool \"${QUORBEL_PATH}\"");

    // Absolute values stay as they are; empty ones stay empty.
    CProjectInfo plain;
    plain.SetProjDir("/prj/");
    const ToolMacroValues stored = ToolMacroValuesFor(plain, "", "/m/main");
    EXPECT_EQ(stored[1], "/prj/");
    EXPECT_EQ(stored[2], "/m/main");
    EXPECT_EQ(stored[3], "");
    // An empty project folder must not turn into the current folder, even though relative values
    // are completed.
    EXPECT_EQ(ToolMacroValuesFor(CProjectInfo(), "", "")[1], "");
}

// A shell behind another program takes its options as a shell does: a value there is refused.
TEST_F(ToolRun, AShellBehindAnotherProgramIsRefusedAValueAmongItsOptions)
{
    CProjectInfo project;
    project.SetToolField(0, kToolCommand, "timeout");
    // With this document the line would become timeout 5 sh -c "touch PWN", and sh would run the
    // extension as a command. Quoting cannot prevent that, since sh receives -c as a proper option
    // either way.
    project.SetToolField(0, kToolParams, "5 sh %Title %Ext");
    ToolLaunch launch;
    EXPECT_EQ(PrepareToolRun(project, 0, "/d/-c.touch PWN", launch), ToolRunCheck::Refused);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    // The message has to offer a form that works: after -- the shell takes no more options, so a
    // title of -c is only a file name.
    EXPECT_NE(ui.MessageTexts()[0].find("sh -- %Title"), std::string::npos) << ui.MessageTexts()[0];
}

// A line in which the shell would read a value as code never runs, and the message says why.
TEST_F(ToolRun, ALineThatWouldRunAValueIsRefused)
{
    CProjectInfo project;
    project.SetToolField(0, kToolCommand, "echo");
    project.SetToolField(0, kToolParams, "$((%Title + 1))");
    ToolLaunch launch;
    EXPECT_EQ(PrepareToolRun(project, 0, "/prj/x$(>PWN).a51", launch), ToolRunCheck::Refused);
    // A refused line is not handed out, so a caller that overlooked the result would find nothing
    // to run.
    EXPECT_EQ(launch.commandLine, "");
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{std::string(kToolLineRefusedText) +
                                                          "%Title stands in arithmetic ($(( )), $[ ], (( )) or let), "
                                                          "which the shell evaluates, running any $( ) a value "
                                                          "holds (compare the value as text instead: [ %Title = 5 ], "
                                                          "or [ %Title -eq 5 ], whose test reads digits only)."});
}

TEST(ToolErrorText, AddsTheSystemMessageOrSaysThereIsNone)
{
    // Both parts end in CR LF. An empty system message is replaced by a fixed sentence, so the
    // second line is present either way.
    EXPECT_EQ(ToolErrorText("Error creating process", "No such file or directory"),
              "Error creating process\r\nNo such file or directory\r\n");
    EXPECT_EQ(ToolErrorText("ReadFile fialed", ""), "ReadFile fialed\r\nNo status because FormatMessage failed.\r\n");
}

// How a run ended, as the output's last line says it: a failure or a stop never reads as success.
TEST(ToolExitText, SaysTheExitStatusOrTheSignal)
{
    // The flag decides what the number means: a signal when it is true, an exit status otherwise.
    // Status 0 reads as ended and another status as failed.
    EXPECT_EQ(ToolExitText(false, 0), "\r\nProcess ended with exit status 0.\r\n");
    EXPECT_EQ(ToolExitText(false, 2), "\r\nProcess failed with exit status 2.\r\n");
    EXPECT_EQ(ToolExitText(true, 9), "\r\nProcess ended by signal 9.\r\n");
    for (const std::string& text : {ToolExitText(false, 1), ToolExitText(true, 15), std::string(kCancelledText)})
        EXPECT_EQ(text.find("success"), std::string::npos) << text;
}

TEST(ToolMessageLine, ReadsLineNumberAndFile)
{
    struct Case {
        const char* name;
        std::string line;
        bool matches;
        int lineNumber;
        std::string file;
    };
    const Case cases[] = {
        {"plain", "Line12(main.a51)", true, 12, "main.a51"},
        {"blanks around number and name", "Line 7 ( /x/Foo.A51 )", true, 7, "/x/Foo.A51"},
        {"text after the parenthesis", "Line3(bad.c): error 20: Undefined identifier 'x'", true, 3, "bad.c"},
        {"no digits", "Line x(a.c)", true, 0, "a.c"},
        {"zero", "Line0(x)", true, 0, "x"},
        {"digits end at the first other character", "Line4a5(x)", true, 4, "x"},
        {"nothing between Line and (", "Line(5)", false, 0, ""},
        {"lower case", "line5(x)", false, 0, ""},
        {"not at the start", " Line5(x)", false, 0, ""},
        {"no closing parenthesis", "Line5(x", false, 0, ""},
        {"empty name", "Line5(   )", false, 0, ""},
        {"tab inside the name's blanks", "Line9(\tsrc/a.c\t)", true, 9, "src/a.c"},
        {"too short", "Line", false, 0, ""},
        // The compilers' own form, as sdcc, sdas8051, gcc and make write it.
        {"sdcc", "/a b/bad.c:3: error 20: Undefined identifier 'x'", true, 3, "/a b/bad.c"},
        {"sdas8051", "bad.asm:2: Error: <o> .org in REL area or directive / mnemonic error", true, 2, "bad.asm"},
        {"gcc with a column", "g.c:1:20: error: 'x' undeclared", true, 1, "g.c"},
        {"make's own line", "Makefile2:2: *** missing separator.  Stop.", true, 2, "Makefile2"},
        {"make's failed recipe", "make: *** [Makefile:2: all] Error 1", true, 2, "Makefile"},
        {"gcc's include chain", "In file included from /usr/include/stdio.h:28,", true, 28, "/usr/include/stdio.h"},
        {"gcc's include chain, further", "                 from x.c:1:", true, 1, "x.c"},
        {"a Windows path", "C:\\src\\a.c:12: warning 85: unused", true, 12, "C:\\src\\a.c"},
        {"a file named Line", "Line.c:4: error", true, 4, "Line.c"},
        {"a line number of a huge size", "a.c:99999999999: x", true, 999999999, "a.c"},
        {"no line number", "a.c:: x", false, 0, ""},
        {"no colon after the number", "a.c:12 x", false, 0, ""},
        {"a message word before", "warning: at 12:30: late", false, 0, ""},
        {"make's other lines", "make: Entering directory '/x'", false, 0, ""},
        {"gcc's source excerpt", "    1 | int main(){ return x; }", false, 0, ""},
        {"linker message", "?ASlink-Warning-Undefined Global '_x' referenced by module 'bad'", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects these start values, so a match that forgets to set one of its results is
        // noticed.
        int lineNumber = -1;
        std::string file = "unchanged";
        ASSERT_EQ(ParseToolMessageLine(c.line, lineNumber, file), c.matches);
        if (c.matches) {
            EXPECT_EQ(lineNumber, c.lineNumber);
            EXPECT_EQ(file, c.file);
        }
    }
}

TEST(ToolMessageLine, NamesRelativeToTheFolderMakeEntered)
{
    const std::string output = "make -C \"/w/a b\"\n"
                               "make: Entering directory '/w/a b'\n"
                               "sdcc -mmcs51 bad.c\n"
                               "bad.c:3: error 20: Undefined identifier 'x'\n"
                               "make[1]: Entering directory `/w/a b/sub'\r\n"
                               "Line4(part.a51)\n"
                               "make[1]: Leaving directory '/w/a b/sub'\n"
                               "make: *** [Makefile:2: all] Error 1\n"
                               "make: Leaving directory '/w/a b'\n"
                               "after.c:1: late\n";
    struct Case {
        const char* name;
        std::size_t lineIndex;
        std::string folder;
        std::string line;  // as a double click hands it on
    };
    const Case cases[] = {
        {"the command line", 0, "", "make -C \"/w/a b\""},
        {"a compiler's message", 3, "/w/a b", "/w/a b/bad.c:3: error 20: Undefined identifier 'x'"},
        {"an inner make, older quotes", 5, "/w/a b/sub", "Line4(/w/a b/sub/part.a51)"},
        {"back in the outer make", 7, "/w/a b", "make: *** [/w/a b/Makefile:2: all] Error 1"},
        {"after make has left", 9, "", "after.c:1: late"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeDirectoryAt(output, c.lineIndex), c.folder);
        std::string line;
        std::istringstream lines(output);
        // The bound is inclusive because indexes start at 0: after lineIndex + 1 reads the wanted
        // line is the one left in the variable.
        for (std::size_t i = 0; i <= c.lineIndex; ++i)
            std::getline(lines, line);
        // An empty folder, as before make starts and after it has left, hands the line on
        // unchanged.
        EXPECT_EQ(MessageLineInFolder(line, c.folder), c.line);
    }
    // Full paths and lines that name no file stay as they are.
    EXPECT_EQ(MessageLineInFolder("/x/a.c:1: e", "/w"), "/x/a.c:1: e");
    // A drive letter marks a full path too, so the folder is not put before it.
    EXPECT_EQ(MessageLineInFolder("C:\\src\\a.c:1: e", "/w"), "C:\\src\\a.c:1: e");
    // Only the name is replaced: the blanks inside the parentheses stay, and a folder that already
    // ends in a slash gets no second one.
    EXPECT_EQ(MessageLineInFolder("Line 2 ( e.c )", "/w/"), "Line 2 ( /w/e.c )");
    EXPECT_EQ(MessageLineInFolder("no message", "/w"), "no message");
}

TEST(ToolMessageLine, FindsTheFileAProjectKnows)
{
    // Two entries differ only in case, so the order of the list shows which one is taken; one
    // entry has blanks around it and one is relative.
    const std::vector<std::string> files = {"  /prj/lib/util.c ", "/prj/src/Main.a51", "/prj/src/main.a51",
                                            "rel/part.c"};
    struct Case {
        const char* name;
        std::string messageFile;
        std::string projectDir;
        std::string expected;
    };
    // Only the last part of the message's name is compared, without regard to case, and the first
    // match in the list wins: /other/MAIN.A51 gives /prj/src/Main.a51. Without a match a relative
    // name is put into the project folder, if there is one. A name whose only separator comes
    // first, such as /util.c, keeps it and so does not match util.c.
    const Case cases[] = {
        {"a bare name finds the project's file", "main.a51", "/prj/", "/prj/src/Main.a51"},
        {"the project's file wins over the name's own folder", "/other/MAIN.A51", "/prj/", "/prj/src/Main.a51"},
        {"project entries are trimmed", "util.c", "/prj/", "/prj/lib/util.c"},
        {"a backslash path from a Windows tool", "C:\\src\\util.c", "/prj/", "/prj/lib/util.c"},
        {"a relative project entry is in the project folder", "part.c", "/prj", "/prj/rel/part.c"},
        {"an unknown absolute name stands", "/x/Foo.A51", "/prj/", "/x/Foo.A51"},
        {"an unknown relative name is in the project folder", "sub/new.c", "/prj/", "/prj/sub/new.c"},
        {"without a project folder a relative name stands", "new.c", "", "new.c"},
        {"a separator at the start is part of the name", "/util.c", "/prj/", "/util.c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveToolMessageFile(c.messageFile, files, c.projectDir), c.expected);
    }
}

}  // namespace
