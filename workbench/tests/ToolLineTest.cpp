#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/ProjectInfo.h"
#include "workbench/ToolLine.h"

namespace {

class ToolLine : public WorkbenchTest {
protected:
    // The words /bin/sh makes of `line`: what a program would get as its arguments.
    std::vector<std::string> ShellWords(const std::string& line)
    {
        const std::string command = "cd '" + Folder() + "' && printf '%s\\0' " + line;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::string bytes;
        char buffer[256];
        for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            bytes.append(buffer, n);
        if (pipe)
            ::pclose(pipe);
        std::vector<std::string> words;
        for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            words.push_back(bytes.substr(start, end - start));
        return words;
    }

    // Files the values would create if any of them ran as a command.
    std::vector<std::string> Planted() const
    {
        std::vector<std::string> found;
        for (const char* name : {"p", "q", "r", "s", "n"})
            if (PathExists(Folder() + name))
                found.push_back(name);
        return found;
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
        const std::string line = ExpandMacroText(c.params, kHostile, MacroQuoting::ForShell);
        SCOPED_TRACE(line);
        EXPECT_EQ(ShellWords(line), c.words);
        EXPECT_EQ(Planted(), std::vector<std::string>{});
    }
}

TEST_F(ToolLine, OrdinaryValuesStandAsTheyAreAndEmptyOnesAddNothing)
{
    const ToolMacroValues plain = {"/app/", "/prj/", "main", "/prj/src/", "ok", ""};
    struct Case {
        const char* params;
        const char* line;
    };
    const Case cases[] = {
        {"-c %Path%Title.%Ext", "-c /prj/src/ok."},
        {"-C %ProjDir %Ext", "-C /prj/ "},
        {"\"%Path\" '%Title'", "\"/prj/src/\" 'ok'"},
        {"no macro: $(left) as it is", "no macro: $(left) as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        EXPECT_EQ(ExpandMacroText(c.params, plain, MacroQuoting::ForShell), c.line);
    }
    // As text the values go in unchanged, the Part's expansion.
    EXPECT_EQ(ExpandMacroText("%Path%Title.%Ext", kHostile, MacroQuoting::AsText), kDocument);
}

TEST(ShellSingleQuoted, WritesEveryQuoteOutsideTheQuotes)
{
    EXPECT_EQ(ShellSingleQuoted("it's"), "'it'\\''s'");
    EXPECT_EQ(ShellSingleQuoted(""), "''");
}

}  // namespace
