#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/ProjectInfo.h"
#include "workbench/ToolLine.h"

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kPrint = "printf '[%s]'";

// The shells a tool line is tried with: dash, the /bin/sh of Debian, and bash in its POSIX mode,
// the /bin/sh of other systems.
const std::vector<std::vector<std::string>> kShells = {{"/bin/dash"}, {"/bin/bash", "--posix"}};

// Names that run a command when a shell reads them as code, in every way the shell has.
const std::vector<std::string> kHostileNames = {
    "x;>PWN;y",
    "x$(>PWN)y",
    "a[$(>PWN)]",
    "x`>PWN`",
    "q'$(>PWN)'\"`>PWN`\"}{\\$HOME",
    "~root *?[a] ${HOME} in esac ;;)",
    "EOF",
    "line\n$(>PWN)\nEOF",
    "\tx$(>PWN)",
    "-c",
    "\xe2\x82\xac$(>PWN)",  // "€": in Big5 its last byte and a "\" after it make one character
    "\xa4\\$(>PWN)",        // a Big5 character whose second byte is "\"
    "caf\xe9$(>PWN)",       // Latin-1, no UTF-8
};

// Runs `shell` -c `line` in `folder` with `environment` added to this program's, byte for byte;
// returns what it writes on its standard output.
std::string RunShell(const std::vector<std::string>& shell, const std::string& line, const Environment& environment,
                     const std::string& folder)
{
    std::vector<std::string> arguments = shell;
    arguments.push_back("-c");
    arguments.push_back(line);
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& variable : environment)
            replaced = replaced || variable.first == name;
        if (!replaced)
            variables.push_back(text);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0)
        return "(no pipe)";
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addclose(&actions, fds[0]);
    ::posix_spawn_file_actions_addclose(&actions, fds[1]);
    ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (error != 0) {
        ::close(fds[0]);
        return "(not started)";
    }
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return output;
}

class ToolLine : public WorkbenchTest {
protected:
    // Files a value would create if a shell ran it.
    bool Planted() const { return PathExists(Folder() + "PWN"); }

    // The C locale.
    static Environment CLocale() { return {{"LC_ALL", "C"}}; }

    // A Big5 locale made here: a double-byte character set whose second bytes include "\", "`",
    // "$" and more of what the shell reads.
    Environment Big5Locale()
    {
        const std::string locales = Folder() + "locales/";
        std::filesystem::create_directories(locales);
        const std::string make = "localedef -i zh_TW -f BIG5 '" + locales + "zh_TW.BIG5' >/dev/null 2>&1";
        EXPECT_EQ(std::system(make.c_str()), 0) << "localedef cannot make zh_TW.BIG5 (the package locales has its files)";
        const Environment big5 = {{"LOCPATH", locales}, {"LC_ALL", "zh_TW.BIG5"}};
        EXPECT_EQ(RunShell({"/bin/bash", "--posix"}, "locale charmap", big5, Folder()), "BIG5\n");
        return big5;
    }

    void RunTable(const Environment& locale);
};

ToolMacroValues ValuesWithTitle(const std::string& title)
{
    return {"/app/", "/prj/", "main", "/d i r/", title, "c"};
}

// What a line prints, "@" standing for the name.
std::string Expected(const std::string& pattern, const std::string& name)
{
    std::string expected;
    for (char c : pattern)
        expected += c == '@' ? name : std::string(1, c);
    return expected;
}

// Every place a tool line can put a macro where its value is data: through a real dash and bash,
// in the C locale and in Big5, each hostile name arrives byte for byte and runs nothing, and the
// text the shell reads is the same whatever the name holds.
void ToolLine::RunTable(const Environment& locale)
{
    struct Case {
        const char* name;
        const char* command;
        const char* params;
        const char* output;  // "@" stands for the name
    };
    const Case cases[] = {
        {"unquoted", kPrint, "%Title", "[@]"},
        {"in double quotes", kPrint, "\"%Title\"", "[@]"},
        {"in single quotes", kPrint, "'<%Title>'", "[<@>]"},
        {"three macros in one word", kPrint, "%Path%Title.%Ext", "[/d i r/@.c]"},
        {"after a backslash", kPrint, "\\%Title", "[@]"},
        {"after a backslash in double quotes", kPrint, "\"\\%Title\"", "[@]"},
        {"after ${NAME}", kPrint, "${X}%Title", "[@]"},
        {"after $1", "set -- a; printf '[%s]'", "$1%Title", "[a@]"},
        {"a default word", kPrint, "${X:-%Title}", "[@]"},
        {"a default word in double quotes", kPrint, "\"${X:-%Title}\"", "[@]"},
        {"a default word in its own double quotes", kPrint, "\"${X:-\"%Title\"}\"", "[@]"},
        {"an alternative word", "X=1; printf '[%s]'", "\"${X:+%Title}\"", "[@]"},
        {"a pattern, matched as text", "X=abc; printf '[%s]'", "\"${X#%Title}\"", "[abc]"},
        {"a pattern in single quotes", "X=abc; printf '[%s]'", "\"${X%'%Title'}\"", "[abc]"},
        {"an assignment", "true;", "X=%Title; printf '[%s]' \"$X\"", "[@]"},
        {"an assignment after a tilde", "true;", "X=~%Title; printf '[%s]' \"$X\"", "[~@]"},
        {"after a shell's name that starts nothing", "set -- sh", "%Title; printf '[%s]' \"$2\"", "[@]"},
        {"an exported assignment", "true;", "export X=%Title; printf '[%s]' \"$X\"", "[@]"},
        {"a test", "true;", "[ -n %Title ] && test %Title = \"%Title\" && printf '[%s]' %Title", "[@]"},
        {"an assignment for one command", "true;", "X=%Title sh -c 'printf \"[%s]\" \"$X\"'", "[@]"},
        {"a substitution in double quotes", kPrint, "\"$(printf %s %Title)\"", "[@]"},
        {"quoted in a substitution in double quotes", kPrint, "\"$(printf %s \"%Title\")\"", "[@]"},
        {"backquotes in double quotes", kPrint, "\"`printf %s %Title`\"", "[@]"},
        {"a case subject and pattern", "true;", "case %Title in %Title) printf '[%s]' %Title;; esac", "[@]"},
        {"a case in a subshell, patterns in parentheses", "true;",
         "(case %Title in (x|%Title) printf '[%s]' %Title;; esac)", "[@]"},
        {"esac after | is a pattern", kPrint, "\"$(case x in a|esac) ;; x) printf %s %Title;; esac)\"", "[@]"},
        {"a function whose body is a case", kPrint, "\"$(f() case x in x) printf %s %Title;; esac; f)\"", "[@]"},
        {"a here-document", "cat", "<<EOF\n%Title\nEOF\n", "@\n"},
        {"a here-document without its tabs", "cat", "<<-EOF\n\tx%Title\n\tEOF\n", "x@\n"},
        {"a here-document in a substitution in double quotes", kPrint, "\"$(cat <<EOF\n%Title\nEOF\n)\"", "[@]"},
        {"a comment", kPrint, "%Title # %Title", "[@]"},
        {"a redirection", "true;", "printf x >%Title.out; cat -- %Title.out; rm -- %Title.out", "x"},
        {"a parameter of a nested shell", "sh", "-c 'printf \"[%s]\" \"$1\"' sh %Title", "[@]"},
        {"the script of a nested shell after --", "echo 'printf \"[%s]\" \"$1\"' >s.sh; sh", "-- s.sh %Title",
         "[@]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string plainLine;
        std::string refusal;
        ASSERT_TRUE(ExpandToolLineForShell(c.command, c.params, ValuesWithTitle("v"), plainLine, refusal)) << refusal;
        for (const std::string& name : kHostileNames) {
            SCOPED_TRACE(name);
            const ToolMacroValues values = ValuesWithTitle(name);
            std::string line;
            ASSERT_TRUE(ExpandToolLineForShell(c.command, c.params, values, line, refusal)) << refusal;
            SCOPED_TRACE(line);
            EXPECT_EQ(line, plainLine) << "the line depends on the value";
            Environment environment = locale;
            for (const auto& variable : ToolLineEnvironment(values))
                environment.push_back(variable);
            for (const std::vector<std::string>& shell : kShells) {
                SCOPED_TRACE(shell.front());
                EXPECT_EQ(RunShell(shell, line, environment, Folder()), Expected(c.output, name));
                EXPECT_FALSE(Planted());
            }
        }
    }
}

TEST_F(ToolLine, HostileNamesArriveByteForByteWhereverTheLineTakesThemAsData)
{
    RunTable(CLocale());
}

TEST_F(ToolLine, HostileNamesArriveByteForByteInABig5Locale)
{
    RunTable(Big5Locale());
}

// Where the shell reads a value as code again, or no reference to it can stand, the line is
// refused, whatever the value: it never reaches a shell.
TEST_F(ToolLine, AMacroWhereTheShellWouldReadItsValueAsCodeIsRefused)
{
    struct Case {
        const char* command;
        const char* params;
        const char* why;  // a part of the reason
    };
    const Case cases[] = {
        {kPrint, "$((1 + %Title))", "arithmetic"},
        {kPrint, "\"$(( $(echo %Title) ))\"", "arithmetic"},
        {"true;", "(( %Title ))", "arithmetic"},
        {kPrint, "$[%Title]", "arithmetic"},
        {"true;", "let x=%Title", "arithmetic"},
        {"true;", "[[ %Title -eq 0 ]]", "[[ ]]"},
        {"true;", "[[ 1 -lt \"%Title\" ]]", "[[ ]]"},
        {"true;", "[[ -v %Title ]]", "[[ ]]"},
        {"true;", "a[%Title]=1", "array subscript"},
        {"true;", "read %Title", "variable's name"},
        {"true;", "unset %Title", "variable's name"},
        {"true;", "printf -v %Title x", "variable's name"},
        {"true;", "export %Title", "variable's name"},
        {"true;", "local -n x=%Title", "array's assignment"},
        {"true;", "declare -a x=%Title", "array's assignment"},
        {"true;", "declare x=%Title", "array's assignment"},
        {"true;", "readonly x=%Title", "array's assignment"},
        {"true;", "export -a x=%Title", "array's assignment"},
        {"true;", "[ -v \"%Title\" ]", "variable's name"},
        {"test", "\"%Title\" -v", "variable's name"},
        {"eval", "printf %s %Title", "eval"},
        {"eval", "\"printf '[%s]' %Title\"", "eval"},
        {"command eval", "%Title", "eval"},
        {"/bin/sh", "-c \"printf [%s] %Title\"", "-c"},
        {"sh", "-c 'printf [%s] %Title'", "-c"},
        {"bash", "-c 'printf %s \"%Title\"'", "-c"},
        {"sh", "-ec 'printf %s %Title'", "-c"},
        {"sh", "-c \"$(echo %Title)\"", "-c"},
        {"exec sh", "-x -c %Title", "-c"},
        {"sh", "%Title", "options"},
        {"timeout 5 sh", "-c 'printf %s %Title'", "-c"},
        {"exec -a name sh", "-c %Title", "-c"},
        {"trap", "'printf %s %Title' EXIT", "eval"},
        {"alias e=eval\ne", "%Title", "cannot follow"},
        {kPrint, "x\xa4\\ \"%Title\"", "multi-byte"},
        {"sh", "-o errexit %Title", "options"},
        {"sh", "<<EOF\nprintf %s %Title\nEOF\n", "a shell reads"},
        {"true;", "%Title", "command to run"},
        {"true; exec", "%Title", "command to run"},
        {"true; env X=1", "%Title", "command to run"},
        {"true; x=$(", "%Title)", "command to run"},
        {kPrint, "$%Title", "right after a $"},
        {kPrint, "$X%Title", "$NAME"},
        {kPrint, "\"$X%Title\"", "$NAME"},
        {"cat", "<<EOF\n$X%Title\nEOF\n", "$NAME"},
        {kPrint, "${%Title}", "name of a ${...}"},
        {kPrint, "\"${X:%Title}\"", "${...}"},
        {kPrint, "\"${X/b/%Title}\"", "${...}"},
        {kPrint, "$'%Title'", "$'...'"},
        {kPrint, "$'\\'' %Title", "$'...'"},
        {"cat", "<<%Title\nx\n%Title\n", "ends a here-document"},
        {"cat", "<<'EOF'\n%Title\nEOF\n", "end word is quoted"},
        {"cat", "<<EOF\n$(true)%Title\nEOF\n", "after a $( )"},
        {kPrint, "\"$\\\n(printf %s %Title)\"", "backslash before a line end"},
        {"cat", "<\\\n<EOF\n%Title\nEOF\n", "backslash before a line end"},
        {kPrint, "%Title \\\n", "backslash before a line end"},
        {kPrint, "\"`printf %s \\\"%Title\\\"`\"", "backquotes"},
        {kPrint, "\"${X:-`printf %s %Title`}\"", "backquotes"},
        {"cat", "<<< %Title", "cannot follow"},
        {"true;", "case x in (esac) printf %Title;; esac", "cannot follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.params);
        for (const std::string& name : {std::string("x$(>PWN)"), std::string("ok"), std::string()}) {
            std::string line = "left over";
            std::string refusal;
            EXPECT_FALSE(ExpandToolLineForShell(c.command, c.params, ValuesWithTitle(name), line, refusal)) << line;
            EXPECT_EQ(line, "");
            EXPECT_TRUE(refusal.starts_with("%Title stands ")) << refusal;
            EXPECT_NE(refusal.find(c.why), std::string::npos) << refusal;
        }
    }
}

TEST_F(ToolLine, ARefusalSaysWhichMacroAndWhy)
{
    const ToolMacroValues values = ValuesWithTitle("main");
    struct Case {
        const char* command;
        const char* params;
        const char* refusal;
    };
    const Case cases[] = {
        {"echo", "$((%Path))",
         "%Path stands in arithmetic ($(( )), $[ ], (( )) or let), which the shell evaluates, running any $( ) a "
         "value holds"},
        {"sh", "-c \"cc %Path%Title.%Ext\"",
         "%Path stands in the script of a shell's -c, which that shell reads as commands (pass the value as a "
         "parameter after the script: sh -c '... \"$1\"' sh %Title)"},
        {"eval", "cc %MainFile", "%MainFile stands in the arguments of eval, which the shell reads as commands"},
        {"echo", "$X%Ext", "%Ext stands right after $NAME, where it would run into that name"},
    };
    for (const Case& c : cases) {
        std::string line;
        std::string refusal;
        EXPECT_FALSE(ExpandToolLineForShell(c.command, c.params, values, line, refusal));
        EXPECT_EQ(refusal, c.refusal);
    }
}

// The line refers to the variables and holds nothing of the values; an empty value adds nothing,
// as the Part's text expansion has it.
TEST_F(ToolLine, TheLineRefersToTheVariablesAndEmptyValuesAddNothing)
{
    const ToolMacroValues plain = {"/app/", "/prj/", "main", "/prj/src/", "ok", ""};
    struct Case {
        const char* params;
        const char* line;
    };
    const Case cases[] = {
        {"-c %Path%Title.%Ext", "cc -c \"${QUORBEL_PATH}\"\"${QUORBEL_TITLE}\"."},
        {"-C %ProjDir %Ext", "cc -C \"${QUORBEL_PROJDIR}\" "},
        {"\"%Path\" '%Title'", "cc \"${QUORBEL_PATH}\" ''\"${QUORBEL_TITLE}\"''"},
        {"no macro: $(left) as it is", "cc no macro: $(left) as it is"},
        {"2>&1 %MainFile", "cc 2>&1 \"${QUORBEL_MAINFILE}\""},
        {"\\%Ext; x %Title", "cc \\; x \"${QUORBEL_TITLE}\""},  // the "\" takes what follows
        {"\\%Title", "cc \\\n\"${QUORBEL_TITLE}\""},
        {"<<EOF\n%AppDir\nEOF\n", "cc <<EOF\n${QUORBEL_APPDIR}\nEOF\n"},
        {"%Title # %Title", "cc \"${QUORBEL_TITLE}\" # "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        std::string line;
        std::string refusal;
        EXPECT_TRUE(ExpandToolLineForShell("cc", c.params, plain, line, refusal)) << refusal;
        EXPECT_EQ(line, c.line);
    }
    // The command is followed, not expanded: a quote it opens holds the params.
    std::string line;
    std::string refusal;
    ASSERT_TRUE(ExpandToolLineForShell("printf '%s' \"%Title", "%Title\"", plain, line, refusal)) << refusal;
    EXPECT_EQ(line, "printf '%s' \"%Title ${QUORBEL_TITLE}\"");
}

TEST(ToolLineEnvironment, CarriesEveryValueByteForByte)
{
    const ToolMacroValues values = {"/app/", "", "m\nx", "/caf\xe9/", "\xa4\\$(x)", "c"};
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"QUORBEL_APPDIR", "/app/"},   {"QUORBEL_PROJDIR", ""},          {"QUORBEL_MAINFILE", "m\nx"},
        {"QUORBEL_PATH", "/caf\xe9/"}, {"QUORBEL_TITLE", "\xa4\\$(x)"}, {"QUORBEL_EXT", "c"},
    };
    EXPECT_EQ(ToolLineEnvironment(values), expected);
}

TEST(ExpandMacroText, PutsTheValuesInAsTheyStand)
{
    const ToolMacroValues values = {"/app/", "/prj/", "main", "/a b/$(touch p)/", "x`touch q`", "a51 ;touch r"};
    EXPECT_EQ(ExpandMacroText("%Path%Title.%Ext", values), "/a b/$(touch p)/x`touch q`.a51 ;touch r");
    EXPECT_EQ(ExpandMacroText("50% %title %MainFile.hex", values), "50% %title main.hex");
}

}  // namespace
