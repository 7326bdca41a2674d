#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/ProjectInfo.h"
#include "workbench/ToolLine.h"

namespace {

constexpr const char* kPrintWords = "printf '%s\\0'";

// The shells a tool line is tried with: /bin/sh runs the tools; another POSIX shell, when the
// machine has one, shows that the quoting does not lean on one shell's reading.
std::vector<std::string> Shells()
{
    std::vector<std::string> shells = {"/bin/sh"};
    if (PathExists("/bin/bash"))
        shells.push_back("/bin/bash --posix");
    return shells;
}

class ToolLine : public WorkbenchTest {
protected:
    // What `shell` writes on its standard output when it runs `line` in the test's folder, as the
    // tool runner runs it ("<shell> -c <line>").
    std::string ShellOutput(const std::string& line, const std::string& shell = "/bin/sh")
    {
        ::setenv("QUORBEL_TOOL_LINE", line.c_str(), 1);
        const std::string command = "cd '" + Folder() + "' && exec " + shell + " -c \"$QUORBEL_TOOL_LINE\" 2>/dev/null";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::string bytes;
        char buffer[256];
        for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            bytes.append(buffer, n);
        if (pipe)
            ::pclose(pipe);
        return bytes;
    }

    // The words /bin/sh makes of `line` after a printf of each word: what a program would get as
    // its arguments.
    std::vector<std::string> ShellWords(const std::string& line)
    {
        const std::string bytes = ShellOutput(line);
        std::vector<std::string> words;
        for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            words.push_back(bytes.substr(start, end - start));
        return words;
    }

    // Files the values would create if any of them ran as a command.
    std::vector<std::string> Planted() const
    {
        std::vector<std::string> found;
        for (const char* name : {"p", "q", "r", "s", "n", "PWN"})
            if (PathExists(Folder() + name))
                found.push_back(name);
        return found;
    }

    static std::string Line(const std::string& command, const std::string& params, const ToolMacroValues& values)
    {
        std::string line;
        std::string refusal;
        EXPECT_TRUE(ExpandToolLineForShell(command, params, values, line, refusal)) << refusal;
        return line;
    }
};

// Values that run commands when a shell reads them unquoted, in the order of ToolMacroNames.
const ToolMacroValues kHostile = {
    "\ntouch s/",         // %AppDir: a line end first
    "/p'q/",              // %ProjDir: a single quote
    "m\ntouch n",         // %MainFile: a line end inside
    "/a b/$(touch p)/",   // %Path: a blank and a substitution
    "x`touch q`",         // %Title: a backquoted command
    "a51 ;touch r",       // %Ext: a command after a separator
};
const std::string kDocument = "/a b/$(touch p)/x`touch q`.a51 ;touch r";

TEST_F(ToolLine, EveryValueReachesTheToolAsDataWhereverItStands)
{
    struct Case {
        const char* name;
        const char* params;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"unquoted, three values in one word", "-o %Path%Title.%Ext", {"-o", kDocument}},
        {"in double quotes", "\"%Path%Title.%Ext\"", {kDocument}},
        {"in single quotes", "'%Path%Title.%Ext'", {kDocument}},
        {"a single quote in the value", "%ProjDir '%ProjDir'", {"/p'q/", "/p'q/"}},
        {"in a substitution inside double quotes", "\"$(basename %Path%Title.%Ext)\"", {"x`touch q`.a51 ;touch r"}},
        {"in a substitution, unquoted", "$(echo %ProjDir)", {"/p'q/"}},
        {"in backquotes, split as the line asks", "`echo %Title`", {"x`touch", "q`"}},
        {"in backquotes inside double quotes", "\"`echo %Title`\"", {"x`touch q`"}},
        {"a percent that starts no macro", "50% %Title", {"50%", "x`touch q`"}},
        {"after a backslash", "\\%Path", {"/a b/$(touch p)/"}},
        {"a line end first, after a backslash", "\\%AppDir", {"\ntouch s/"}},
        {"a line end first, after a backslash in double quotes", "\"\\%AppDir\"", {"\ntouch s/"}},
        {"a line end in a comment", "%MainFile # %MainFile", {"m\ntouch n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = Line(kPrintWords, c.params, kHostile);
        SCOPED_TRACE(line);
        EXPECT_EQ(ShellWords(line), c.words);
        EXPECT_EQ(Planted(), std::vector<std::string>{});
    }
}

// Every place a tool line can put a macro, with names that would run something if the shell read
// them as code: the name arrives unchanged, or the line is refused with the reason, and nothing
// ever runs.
TEST_F(ToolLine, HostileNamesArriveUnchangedInEveryContextOrTheLineIsRefused)
{
    const std::string names[] = {
        "x$(>PWN).a51",
        "q'$(>PWN)'\"`>PWN`\"}{\\$HOME",
        "~root *?[a] ${HOME} in esac ;;)",
        "EOF",
        "line\n$(>PWN)\nEOF",
        "\tx$(>PWN)",
    };
    const auto never = [](const std::string&) { return false; };
    const auto always = [](const std::string&) { return true; };
    // A here-document cannot hold a line end of a value, nor a line that would end it.
    const auto holdsLineEnd = [](const std::string& name) { return name.find('\n') != std::string::npos; };
    const auto breaksHereDoc = [](const std::string& name) {
        return name.find('\n') != std::string::npos || name == "EOF";
    };
    struct Case {
        const char* name;
        const char* command;
        const char* params;
        std::string output;  // what the line prints, "@" standing for the name
        std::function<bool(const std::string&)> refused;
    };
    const Case cases[] = {
        {"default word in double quotes, quoted again", kPrintWords, "\"${X:-\"%Title\"}\"", "@\\0", never},
        {"default word in double quotes", kPrintWords, "\"${X:-%Title}\"", "@\\0", never},
        {"default word unquoted", kPrintWords, "${X:-%Title}", "@\\0", never},
        {"alternative word in double quotes", "X=1; printf '%s\\0'", "\"${X:+%Title}\"", "@\\0", never},
        {"alternative word in its own quotes", "X=1; printf '%s\\0'", "${X:+\"%Title\"}", "@\\0", never},
        {"a pattern in double quotes matches the name as text", "X=abc; printf '%s\\0'", "\"${X#%Title}\"",
         "abc\\0", never},
        {"a pattern in single quotes in double quotes", "X=abc; printf '%s\\0'", "\"${X%'%Title'}\"", "abc\\0",
         never},
        {"a case subject and pattern", "true;", "case %Title in %Title) printf '%s\\0' \"%Title\";; esac", "@\\0",
         never},
        {"a case pattern in parentheses, in a subshell", "true;",
         "(case %Title in (x|%Title) printf '%s\\0' %Title;; esac)", "@\\0", never},
        {"a case in a substitution in double quotes", kPrintWords,
         "\"$(case %Title in %Title) printf '%s' \"%Title\";; esac)\"", "@\\0", never},
        {"a substitution in double quotes", kPrintWords, "\"$(printf '%s' \"%Title\")\"", "@\\0", never},
        {"a substitution in double quotes, the name unquoted in it", kPrintWords, "\"$(printf '%s' %Title)\"",
         "@\\0", never},
        {"backquotes in double quotes", kPrintWords, "\"`printf '%s' %Title`\"", "@\\0", never},
        {"an assignment, after a tilde", "true;", "X=~%Title; printf '%s\\0' \"$X\"", "~@\\0", never},
        {"a here-document", "cat", "<<EOF\n%Title\nEOF\n", "@\\n", breaksHereDoc},
        {"a quoted here-document", "cat", "<<'EOF'\n%Title\nEOF\n", "@\\n", breaksHereDoc},
        {"a here-document without its tabs", "cat", "<<-EOF\n\tx%Title\n\tEOF\n", "x@\\n", holdsLineEnd},
        {"a here-document in a substitution in double quotes", kPrintWords, "\"$(cat <<EOF\n%Title\nEOF\n)\"",
         "@\\0", breaksHereDoc},
        {"arithmetic", kPrintWords, "$((1 + %Title))", "", always},
        {"arithmetic in double quotes", kPrintWords, "\"$(( $(echo %Title) ))\"", "", always},
        {"the name of a parameter", kPrintWords, "${%Title}", "", always},
        {"a substring of a parameter", "X=abc; printf '%s\\0'", "\"${X:%Title}\"", "", always},
        {"a replacement in a parameter", "X=abc; printf '%s\\0'", "\"${X/b/\"%Title\"}\"", "", always},
        {"right after a dollar", kPrintWords, "\"$%Title\"", "", always},
        {"dollar quotes", kPrintWords, "$'%Title'", "", always},
        {"the delimiter of a here-document", "cat", "<<%Title\nx\n%Title\n", "", always},
        {"backquotes in a parameter in double quotes", kPrintWords, "\"${X:-`printf '%s' %Title`}\"", "", always},
        {"after an escaped quote in backquotes in double quotes", kPrintWords, "\"`printf '%s' \\\"%Title\\\"`\"", "",
         always},
        {"a here-document after a substitution in it", "cat", "<<EOF\n$(true)%Title\nEOF\n", "", always},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            ToolMacroValues values;
            values[4] = name;  // %Title
            std::string line;
            std::string refusal;
            const bool expanded = ExpandToolLineForShell(c.command, c.params, values, line, refusal);
            if (c.refused(name)) {
                EXPECT_FALSE(expanded) << line;
                EXPECT_NE(refusal.find("%Title"), std::string::npos) << refusal;
                EXPECT_EQ(line, "");
                continue;
            }
            ASSERT_TRUE(expanded) << refusal;
            SCOPED_TRACE(line);
            std::string expected;
            for (std::size_t at = 0; at < c.output.size(); ++at) {
                if (c.output[at] == '@')
                    expected += name;
                else if (c.output[at] == '\\' && c.output[at + 1] == '0' && ++at)
                    expected += '\0';
                else if (c.output[at] == '\\' && c.output[at + 1] == 'n' && ++at)
                    expected += '\n';
                else
                    expected += c.output[at];
            }
            for (const std::string& shell : Shells()) {
                SCOPED_TRACE(shell);
                EXPECT_EQ(ShellOutput(line, shell), expected);
                EXPECT_EQ(Planted(), std::vector<std::string>{});
            }
        }
    }
}

TEST_F(ToolLine, ARefusalSaysWhichMacroAndWhereAndAValueThatWouldBreakAHereDocumentToo)
{
    ToolMacroValues values;
    values[3] = "/src/";
    values[4] = "EOF";
    std::string line;
    std::string refusal;
    EXPECT_FALSE(ExpandToolLineForShell("echo", "$((%Path))", values, line, refusal));
    EXPECT_EQ(refusal, "%Path stands in an arithmetic expansion $(( )), where no value can be quoted safely for the shell");
    EXPECT_FALSE(ExpandToolLineForShell("cat", "<<EOF\n%Title\nEOF\n", values, line, refusal));
    EXPECT_EQ(refusal, "the value of %Title would end the here-document it stands in");
    EXPECT_FALSE(ExpandToolLineForShell("cat", "<<EOF\n%Title", values, line, refusal)) << "the last line, unended";
    values[4] = "a\nb";
    EXPECT_FALSE(ExpandToolLineForShell("cat", "<<EOF\n%Title\nEOF\n", values, line, refusal));
    EXPECT_EQ(refusal, "the value of %Title holds a line end, which would change the here-document it stands in");
    // The command is followed, not expanded: a quote it opens holds the params.
    values[4] = "x$(>PWN)";
    ASSERT_TRUE(ExpandToolLineForShell("printf '%s\\0' \"%Title", "%Title\"", values, line, refusal)) << refusal;
    EXPECT_EQ(ShellOutput(line), std::string("%Title x$(>PWN)\0", 16));
    EXPECT_EQ(Planted(), std::vector<std::string>{});
}

TEST_F(ToolLine, OrdinaryValuesStandAsTheyAreAndEmptyOnesAddNothing)
{
    const ToolMacroValues plain = {"/app/", "/prj/", "main", "/prj/src/", "ok", ""};
    struct Case {
        const char* params;
        const char* line;
    };
    const Case cases[] = {
        {"-c %Path%Title.%Ext", "cc -c /prj/src/ok."},
        {"-C %ProjDir %Ext", "cc -C /prj/ "},
        {"\"%Path\" '%Title'", "cc \"/prj/src/\" 'ok'"},
        {"no macro: $(left) as it is", "cc no macro: $(left) as it is"},
        {"; %Title", "cc ; 'ok'"},  // a command word is quoted: it could be a reserved word
        {"2>&1 %Title", "cc 2>&1 ok"},
        {"\\%Ext; %Title", "cc \\; ok"},  // an empty value leaves the "\" to what follows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        EXPECT_EQ(Line("cc", c.params, plain), c.line);
    }
    // As text the values go in unchanged, the Part's expansion.
    EXPECT_EQ(ExpandMacroText("%Path%Title.%Ext", kHostile), kDocument);
}

TEST(ShellSingleQuoted, WritesEveryQuoteOutsideTheQuotes)
{
    EXPECT_EQ(ShellSingleQuoted("it's"), "'it'\\''s'");
    EXPECT_EQ(ShellSingleQuoted(""), "''");
}

}  // namespace
