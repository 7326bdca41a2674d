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

    // The values of a table's run: folders that exist under the test's folder, `name` as %Title.
    ToolMacroValues TableValues(const std::string& name) const
    {
        return {Folder() + "app/", Folder() + "prj", Folder() + "prj/main", Folder() + "d i r/", name, "c"};
    }

    // The programs and scripts the table's lines start, each printing "[", its first parameter or
    // its own path, and "]".
    void MakeTablePrograms()
    {
        std::filesystem::create_directories(Folder() + "prj");
        std::filesystem::create_directories(Folder() + "app/bin");
        std::filesystem::create_directories(Folder() + "d i r");
        WriteTextFile(Folder() + "prj/build.sh", "printf '[%s]' \"$1\"\n");
        WriteTextFile(Folder() + "app/bin/tool", "#!/bin/sh\nprintf '[%s]' \"$1\"\n");
        std::filesystem::permissions(Folder() + "app/bin/tool", std::filesystem::perms::owner_all);
        for (const std::string& name : kHostileNames)
            WriteTextFile(Folder() + "d i r/" + name + ".c", "printf '[%s]' \"$0\"\n");
    }

    // What a line prints: "@" stands for the name, "#" for the test's folder.
    std::string Expected(const std::string& pattern, const std::string& name) const
    {
        std::string expected;
        for (char c : pattern)
            expected += c == '@' ? name : c == '#' ? Folder() : std::string(1, c);
        return expected;
    }

    // `big5`: the locale reads double-byte characters, so that lines with UTF-8 text are left out.
    void RunTable(const Environment& locale, bool big5);
    void RunRefusedTable(const Environment& locale);
};

ToolMacroValues ValuesWithTitle(const std::string& title)
{
    return {"/app/", "/prj/", "main", "/d i r/", title, "c"};
}

// Every place a tool line can put a macro where its value is data: through a real dash and bash,
// in the C locale and in Big5, each hostile name arrives byte for byte and runs nothing, and the
// text the shell reads is the same whatever the name holds.
void ToolLine::RunTable(const Environment& locale, bool big5)
{
    MakeTablePrograms();
    struct Case {
        const char* name;
        const char* command;
        const char* params;
        const char* output;  // "@" stands for the name, "#" for the test's folder
        bool inBig5 = true;
    };
    const Case cases[] = {
        {"unquoted", kPrint, "%Title", "[@]"},
        {"in double quotes", kPrint, "\"%Title\"", "[@]"},
        {"in single quotes", kPrint, "'<%Title>'", "[<@>]"},
        {"three macros in one word", kPrint, "%Path%Title.%Ext", "[#d i r/@.c]"},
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
        // A word that starts with text other than "-", or with a folder macro, is never an option
        // nor a name a value chooses.
        {"a script in the project folder, quoted", "sh", "\"%ProjDir/build.sh\" \"%Title\"", "[@]"},
        {"a script in the project folder", "bash", "%ProjDir/build.sh %Title", "[@]"},
        {"a script in the project folder behind another program", "nice sh", "%ProjDir/build.sh %Title", "[@]"},
        {"the document's script after an option", "sh", "-e %Path%Title.%Ext", "[#d i r/@.c]"},
        {"a script named after a path", "cd \"$QUORBEL_PATH\" && sh", "./%Title.%Ext", "[./@.c]"},
        {"a program in the program's folder", "true;", "%AppDir/bin/tool %Path%Title", "[#d i r/@]"},
        {"UTF-8 text before a brace", kPrint, "\"${X:-/home/\xe7\x94\xa8\xe6\x88\xb7}%Title\"",
         "[/home/\xe7\x94\xa8\xe6\x88\xb7@]", false},
    };
    for (const Case& c : cases) {
        if (big5 && !c.inBig5)
            continue;
        SCOPED_TRACE(c.name);
        std::string plainLine;
        std::string refusal;
        ASSERT_TRUE(ExpandToolLineForShell(c.command, c.params, TableValues("v"), plainLine, refusal)) << refusal;
        for (const std::string& name : kHostileNames) {
            SCOPED_TRACE(name);
            const ToolMacroValues values = TableValues(name);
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
    RunTable(CLocale(), false);
}

TEST_F(ToolLine, HostileNamesArriveByteForByteInABig5Locale)
{
    RunTable(Big5Locale(), true);
}

TEST_F(ToolLine, HostileNamesArriveByteForByteInAUtf8Locale)
{
    RunTable({{"LC_ALL", "C.UTF-8"}}, false);
}

// Lines users write for their tools run, whatever the names: the refusals leave them alone.
TEST_F(ToolLine, OrdinaryLinesAreAccepted)
{
    const std::pair<const char*, const char*> lines[] = {
        {"sdcc", "-mmcs51 --debug -o \"%Path\" \"%Path%Title.%Ext\""},
        {"as31", "-l \"%Path%Title.%Ext\""},
        {"make", "-C \"%Path\""},
        {"make", "-C \"%Path\" 2>&1 | tee build.log"},
        {"make", "-f %ProjDir/Makefile MAIN=%MainFile"},
        {"sdcc", "-mmcs51 %Path%Title.%Ext && packihx %Title.ihx > %Title.hex"},
        {"cd", "\"%Path\" && make"},
        {"cd", "%Path; sh ./build.sh %Title"},
        {"echo", "%Title | grep -q x && echo yes"},
        {"find", "%Path -name '*.c' | xargs grep -n main"},
        {"bash", "-c 'cd \"$1\" && make' bash %Path"},
        {"timeout", "60 make -C %Path"},
        {"nice", "-n 10 make -C %ProjDir"},
        {"env", "LANG=C make %Title.hex"},
        {"sudo", "%AppDir/bin/flash %Path%Title.hex"},
        {"xterm", "-e sh -c 'less \"$1\"' sh %Path%Title.%Ext"},
        {"srec_cat", "%Path%Title.ihx -intel -o %Path%Title.bin -binary"},
        {"s51", "-t 8051 %Path%Title.ihx < /dev/null"},
        {"test", "-f %Path%Title.hex && echo ok"},
        {"[ -n \"%Title\" ] &&", "make %Title"},
        {"if", "[ -f %Path%Title.ihx ]; then echo yes; else echo no; fi"},
        {"true;", "X=%Title; echo \"$X\""},
        {"set -- sh", "%Title; echo \"$2\""},
        {"echo x > s.sh; sh", "s.sh %Title"},
        {"sh", "-- %Title"},
        {"sh", "%ProjDir/build.sh %Title %Ext"},
        {"sh", "\"%ProjDir/build.sh\" \"%Title\""},
        {"bash", "%ProjDir/build.sh %Title"},
        {"sh", "-e %Path%Title.sh"},
        {"dash", "%AppDir/scripts/go.sh \"%Path%Title.%Ext\""},
        {"true;", "%AppDir/bin/tool %Path"},
        {"true;", "%ProjDir/tools/check %Title"},
        {"echo", "\"${X:-/home/\xe7\x94\xa8\xe6\x88\xb7}%Title\""},
    };
    for (const auto& [command, params] : lines) {
        SCOPED_TRACE(std::string(command) + " " + params);
        for (const std::string& name : kHostileNames) {
            std::string line;
            std::string refusal;
            EXPECT_TRUE(ExpandToolLineForShell(command, params, TableValues(name), line, refusal)) << refusal;
        }
    }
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
        {"trap", "'printf %s %Title' EXIT", "arguments of trap"},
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

// Lines in which a shell would still read a value as code, by a road other than the place the
// macro stands in: behind another program that starts a shell, through a pipe or a file into a
// shell, through a command an expansion names, a variable a shell reads as code, or a variable bash
// evaluates as arithmetic. Each is refused whatever the value; and each is a real danger: the line
// as it would run, the macros referred to by their variables, runs a crafted name in dash or bash.
void ToolLine::RunRefusedTable(const Environment& locale)
{
    struct Case {
        const char* command;
        const char* params;
        const char* why;     // a part of the reason
        const char* hazard;  // the line with references, as it would run; null: not shown here
        const char* title;   // the crafted values that run there
        const char* ext;
    };
    const char* const index = "a[$(>PWN)]";  // runs where bash evaluates it as arithmetic
    const Case cases[] = {
        // A shell behind another program: its options are a shell's options all the same.
        {"timeout 5 sh", "%Title %Ext", "options of a shell", "timeout 5 sh \"${QUORBEL_TITLE}\" \"${QUORBEL_EXT}\"",
         "-c", ">PWN"},
        {"nice bash", "%Title %Ext", "options of a shell", "nice bash \"${QUORBEL_TITLE}\" \"${QUORBEL_EXT}\"", "-c",
         ">PWN"},
        {"env X=1", "sh %Title %Ext", "options of a shell", "env X=1 sh \"${QUORBEL_TITLE}\" \"${QUORBEL_EXT}\"",
         "-c", ">PWN"},
        {"command", "sh -e %Title %Ext", "options of a shell",
         "command sh -e \"${QUORBEL_TITLE}\" \"${QUORBEL_EXT}\"", "-c", ">PWN"},
        {"stdbuf -o0 sh", "-x %Title %Ext", "options of a shell",
         "stdbuf -o0 sh -x \"${QUORBEL_TITLE}\" \"${QUORBEL_EXT}\"", "-c", ">PWN"},
        {"xargs sh", "%Title %Ext </dev/null", "options of a shell",
         "xargs sh \"${QUORBEL_TITLE}\" \"${QUORBEL_EXT}\" </dev/null", "-c", ">PWN"},
        {"timeout 5 sh", "%ProjDir %Title %Ext", "options of a shell", nullptr, "", ""},
        {"true;", "%Title %Ext", "command to run", nullptr, "", ""},
        // A pipe into a shell.
        {"printf '%s\\n'", "%Title | sh", "pipes text into a shell", "printf '%s\\n' \"${QUORBEL_TITLE}\" | sh",
         ">PWN", ""},
        {"echo", "%Title | bash", "pipes text into a shell", "echo \"${QUORBEL_TITLE}\" | bash", ">PWN", ""},
        {"printf '%s\\n'", "%Title | xargs sh -c", "pipes text into a shell",
         "printf '%s\\n' \"${QUORBEL_TITLE}\" | xargs sh -c", ">PWN", ""},
        {"echo", "%Title | (cat >/dev/null; sh)", "pipes text into a shell", nullptr, "", ""},
        {"cat", "<<E | sh\n%Title\nE\n", "a shell reads", "cat <<E | sh\n${QUORBEL_TITLE}\nE\n", ">PWN", ""},
        {"sh", "-s <<E\n%Title\nE\n", "a shell reads", "sh -s <<E\n${QUORBEL_TITLE}\nE\n", ">PWN", ""},
        // A command named by an expansion.
        {"X=eval;", "$X %Title", "named by an expansion", "X=eval; $X \"${QUORBEL_TITLE}\"", ">PWN", ""},
        {"${SHELL:-sh}", "-c %Title", "named by an expansion", "${SHELL:-sh} -c \"${QUORBEL_TITLE}\"", ">PWN", ""},
        {"\"$SHELL\"", "-c %Title", "named by an expansion", "\"$SHELL\" -c \"${QUORBEL_TITLE}\"", ">PWN", ""},
        // A variable a shell reads as code.
        {"true;", "BASH_ENV=%Title bash -c :", "reads as commands", "BASH_ENV=\"${QUORBEL_TITLE}\" bash -c :",
         "$(>PWN)", ""},
        {"true;", "ENV=%Title sh -ic :", "reads as commands", nullptr, "", ""},
        {"true;", "PS4=%Title; set -x; :", "reads as commands", "PS4=\"${QUORBEL_TITLE}\"; set -x; :", "$(>PWN)",
         ""},
        {"true;", "PS1=%Title", "reads as commands", nullptr, "", ""},
        {"true;", "export PS2=%Title", "reads as commands", nullptr, "", ""},
        {"true;", "PROMPT_COMMAND=%Title bash -i", "reads as commands", nullptr, "", ""},
        {"true;", ": \"${PS4:=%Title}\"; set -x; :", "reads as commands", nullptr, "", ""},
        // A file the line writes and then runs.
        {"echo", "%Title > s.sh; sh s.sh", "writes a file", "echo \"${QUORBEL_TITLE}\" > s.sh; sh s.sh", ">PWN", ""},
        {"echo", "%Title >s.sh && . ./s.sh", "writes a file", "echo \"${QUORBEL_TITLE}\" >s.sh && . ./s.sh", ">PWN",
         ""},
        {"echo", "%Title | tee s.sh >/dev/null; bash <s.sh", "writes a file",
         "echo \"${QUORBEL_TITLE}\" | tee s.sh >/dev/null; bash <s.sh", ">PWN", ""},
        // bash evaluating a value as arithmetic where nothing at the assignment says so.
        {"declare -i X;", "X=%Title", "as arithmetic", "declare -i X; X=\"${QUORBEL_TITLE}\"", index, ""},
        {"declare -i X;", "X+=%Title", "as arithmetic", "declare -i X; X+=\"${QUORBEL_TITLE}\"", index, ""},
        {"true;", "X=%Title; declare -i X", "as arithmetic", nullptr, "", ""},
        {"declare -i X;", "read X <<E\n%Title\nE\n", "as arithmetic", "declare -i X; read X <<E\n${QUORBEL_TITLE}\nE\n",
         index, ""},
        {"declare -i X;", "printf -v X %s %Title", "as arithmetic",
         "declare -i X; printf -v X %s \"${QUORBEL_TITLE}\"", index, ""},
        {"declare -i X;", "for X in %Title; do :; done", "as arithmetic",
         "declare -i X; for X in \"${QUORBEL_TITLE}\"; do :; done", index, ""},
        {"declare -i X;", ": \"${X:=%Title}\"", "as arithmetic", "declare -i X; : \"${X:=\"${QUORBEL_TITLE}\"}\"",
         index, ""},
        {"declare -n R;", "R=%Title; : \"$R\"", "as arithmetic", "declare -n R; R=\"${QUORBEL_TITLE}\"; : \"$R\"",
         index, ""},
        {"true;", "RANDOM=%Title", "as arithmetic", "RANDOM=\"${QUORBEL_TITLE}\"", index, ""},
        {"true;", "OPTIND=%Title", "as arithmetic", "OPTIND=\"${QUORBEL_TITLE}\"", index, ""},
        {"true;", "HISTCMD=%Title", "as arithmetic", "HISTCMD=\"${QUORBEL_TITLE}\"", index, ""},
        {"true;", "SRANDOM=%Title", "as arithmetic", "SRANDOM=\"${QUORBEL_TITLE}\"", index, ""},
        {"true;", "SECONDS=%Title", "as arithmetic", nullptr, "", ""},
        {"true;", "LINENO=%Title", "as arithmetic", nullptr, "", ""},
        {"printf", "-v%Title %s x", "variable's name", "printf -v\"${QUORBEL_TITLE}\" %s x", index, ""},
        {"printf", "%Ext -v %Title x", "variable's name", "printf  -v \"${QUORBEL_TITLE}\" x", index, ""},
        {"compgen", "-W %Title x", "compgen", "compgen -W \"${QUORBEL_TITLE}\" x", "$(>PWN)", ""},
        {"compgen", "-C %Title x", "compgen", "compgen -C \"${QUORBEL_TITLE}\" x", ">PWN", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.params);
        for (const std::string& name : {std::string("x$(>PWN)"), std::string("ok"), std::string(), std::string("-c")}) {
            std::string line = "left over";
            std::string refusal;
            EXPECT_FALSE(ExpandToolLineForShell(c.command, c.params, TableValues(name), line, refusal)) << line;
            EXPECT_EQ(line, "");
            EXPECT_NE(refusal.find(" stands "), std::string::npos) << refusal;
            EXPECT_NE(refusal.find(c.why), std::string::npos) << refusal;
        }
        if (c.hazard == nullptr)
            continue;
        ToolMacroValues values = TableValues(c.title);
        values[5] = c.ext;
        Environment environment = locale;
        environment.emplace_back("SHELL", "/bin/sh");
        for (const auto& variable : ToolLineEnvironment(values))
            environment.push_back(variable);
        bool planted = false;
        for (const std::vector<std::string>& shell : kShells) {
            RunShell(shell, c.hazard, environment, Folder());
            planted = planted || Planted();
            std::filesystem::remove(Folder() + "PWN");
        }
        EXPECT_TRUE(planted) << "the line runs nothing in dash or bash: " << c.hazard;
    }
}

TEST_F(ToolLine, LinesThatHandAValueToAShellAnotherWayAreRefused)
{
    RunRefusedTable(CLocale());
}

TEST_F(ToolLine, LinesThatHandAValueToAShellAnotherWayAreRefusedInABig5Locale)
{
    RunRefusedTable(Big5Locale());
}

// Whether a line is refused, and how the shell reads what follows a macro, never depend on the
// values: not on what they hold, nor on whether they are empty.
TEST_F(ToolLine, TheVerdictIsTheSameForEmptyValues)
{
    struct Case {
        const char* command;
        const char* params;
        const char* output;  // for a value "v" and for an empty one, as "v|"
    };
    const Case cases[] = {
        {"case x in", "\\%Title) printf A;; x) printf B;; esac", "B|"},
        {"printf '[%s]'", "\\%Title; printf '(%s)' x", "[v](x)|[](x)"},
        {"printf '[%s]'", "\"\\%Title|\"", "[v|]|[|]"},
        {"sh", "%ProjDir/build.sh %Title", "[v]|[]"},
        {"printf '[%s]'", "%Title#x", "[v#x]|[#x]"},
        {"cat", "<<M\n%TitleM\n%Title\nM\n", "vM\nv\n|M\n\n"},
    };
    MakeTablePrograms();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.params);
        std::string outputs;
        for (const std::string& name : {std::string("v"), std::string()}) {
            ToolMacroValues values = TableValues(name);
            std::string line;
            std::string refusal;
            ASSERT_TRUE(ExpandToolLineForShell(c.command, c.params, values, line, refusal)) << refusal;
            Environment environment = CLocale();
            for (const auto& variable : ToolLineEnvironment(values))
                environment.push_back(variable);
            const std::string dash = RunShell(kShells[0], line, environment, Folder());
            EXPECT_EQ(RunShell(kShells[1], line, environment, Folder()), dash);
            outputs += (outputs.empty() ? "" : "|") + dash;
        }
        EXPECT_EQ(outputs, c.output);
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
         "value holds (compare the value as text instead: [ %Path = 5 ], or [ %Path -eq 5 ], whose test reads "
         "digits only)"},
        {"sh", "-c \"cc %Path%Title.%Ext\"",
         "%Path stands in the script of a shell's -c, which that shell reads as commands (pass the value as a "
         "parameter after the script: sh -c '... \"$1\"' sh %Path)"},
        {"eval", "cc %MainFile",
         "%MainFile stands in the arguments of eval, which the shell reads as commands (pass the value as a "
         "parameter: set -- %MainFile; eval 'printf %s \"$1\"')"},
        {"echo", "$X%Ext", "%Ext stands right after $NAME, where it would run into that name (write the name in "
                           "braces: ${NAME}%Ext)"},
        {"timeout 5 sh", "%Title %Ext",
         "%Title stands among the options of a shell that the line starts, where a value such as -c would make "
         "that shell read a word as commands (end the options first: sh -- %Title, or start the word with a path: "
         "sh ./%Title)"},
        {"trap", "\"rm %Title\" EXIT",
         "%Title stands in the arguments of trap, whose action the shell reads as commands when the signal comes "
         "(give the value to a variable and refer to it in single quotes: X=%Title; trap 'rm -f -- \"$X\"' EXIT)"},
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
        // The "\" before an empty value goes with it, as before one that is not empty, so that
        // what follows is read alike.
        {"\\%Ext; x %Title", "cc \\\n; x \"${QUORBEL_TITLE}\""},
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
