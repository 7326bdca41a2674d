/*
 * Turns a project's tool entry into a ToolLaunch and reads the tool's output back into file names
 * and line numbers. PrepareToolRun completes the macro values, lets the shell expansion accept or
 * refuse the line, and then fills the launch; it starts no process itself. For the way back, a
 * caller can get make's folder from MakeDirectoryAt, put it into the message with
 * MessageLineInFolder, parse the result with ParseToolMessageLine and map the name to a file with
 * ResolveToolMessageFile. The functions keep no state between calls, but the macro values depend
 * on the current folder at the moment of the call.
 */
#include "workbench/ToolRun.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "workbench/AsciiText.h"
#include "workbench/ProjectInfo.h"
#include "workbench/ToolLine.h"
#include "workbench/WorkbenchUi.h"

namespace {

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimWhiteSpace(std::string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// An empty `projectDir` leaves a relative path relative; FromFolder below has no such case and
// needs a base that is not empty.
std::string FromProjectDir(const std::string& path, const std::string& projectDir)
{
    if (path.empty() || path.front() == '/' || projectDir.empty())
        return path;
    return projectDir.back() == '/' ? projectDir + path : projectDir + "/" + path;
}

// The current folder, byte for byte; "/" when it cannot be had.
std::string CurrentFolder()
{
    // With the error_code overload a current folder that has been deleted gives an error here, not
    // an exception.
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).native();
    return error || folder.empty() ? std::string("/") : folder;
}

// `path` from the folder `base` (itself a full path) unless it is one already or empty.
std::string FromFolder(const std::string& path, const std::string& base)
{
    // The empty test comes first because front() needs at least one character.
    if (path.empty() || path.front() == '/')
        return path;
    return base.back() == '/' ? base + path : base + "/" + path;
}

}  // namespace

ToolMacroValues ToolMacroValuesFor(const CProjectInfo& project, const std::string& docPath,
                                   const std::string& mainFile)
{
    const std::string current = CurrentFolder();
    const std::string projectFile = FromFolder(project.GetPath(), current);
    const std::size_t slash = projectFile.rfind('/');
    // A project file directly under the root keeps the slash: "/a.prj" gives "/", while "/p/a.prj"
    // gives "/p". A project without a path has no slash and falls back to the current folder.
    const std::string projectFileFolder =
        slash == std::string::npos ? current : projectFile.substr(0, slash == 0 ? 1 : slash);
    const std::string projDir = FromFolder(project.GetProjDir(), projectFileFolder);
    ToolMacroValues values = project.MacroValues(FromFolder(docPath, current), mainFile);
    // The first value is never left empty: without a start folder it becomes the current folder
    // with a slash at its end.
    values[0] = values[0].empty() ? (current.back() == '/' ? current : current + "/") : FromFolder(values[0], current);
    values[1] = projDir;
    // With the project folder "/p", the main file "src/a.c" becomes "/p/src/a.c". The test for an
    // empty folder also keeps FromFolder's need for a base that is not empty.
    values[2] = FromFolder(mainFile, projDir.empty() ? current : projDir);
    return values;
}

// `launch` is complete only when the result is Ready, and its `name` is left as the caller set it.
ToolRunCheck PrepareToolRun(const CProjectInfo& project, int tool, const std::string& docPath, ToolLaunch& launch)
{
    if (tool < 0 || tool >= kToolCount)
        return ToolRunCheck::NoTool;
    const ToolEntry& entry = project.Tool(tool);
    if (entry.command.empty()) {
        ShowWorkbenchMessage(kNoCommandText);
        return ToolRunCheck::NoCommand;
    }
    // The entry's own main file goes in here, so two tools of one project can run with different
    // values.
    const ToolMacroValues values = ToolMacroValuesFor(project, docPath, entry.mainFile);
    std::string refusal;
    if (!ExpandToolLineForShell(entry.command, entry.params, values, launch.commandLine, refusal)) {
        ShowWorkbenchMessage(kToolLineRefusedText + refusal + ".");
        return ToolRunCheck::Refused;
    }
    // This line is for reading only: the values stand in it as plain text, without regard to how a
    // shell would split or read them. What runs is `commandLine`, which needs the environment set
    // on the next line.
    launch.shownLine = entry.command + " " + ExpandMacroText(entry.params, values);
    launch.environment = ToolLineEnvironment(values);
    launch.workingDirectory = values[1];
    // Only the value 1 asks for saving; any other number counts as no.
    launch.updateDocs = entry.updateDocs == 1;
    return ToolRunCheck::Ready;
}

std::string ToolExitText(bool bySignal, int status)
{
    // The leading line end keeps this text off a last output line that the tool did not finish.
    if (bySignal)
        return "\r\nProcess ended by signal " + std::to_string(status) + ".\r\n";
    return std::string(status == 0 ? "\r\nProcess ended" : "\r\nProcess failed") + " with exit status " +
           std::to_string(status) + ".\r\n";
}

std::string ToolErrorText(const std::string& text, const std::string& systemMessage)
{
    if (systemMessage.empty())
        return text + "\r\nNo status because FormatMessage failed.\r\n";
    return text + "\r\n" + systemMessage + "\r\n";
}

namespace {

// Reads the digits of `text` from `at` on; false when there are none. The value stops growing at
// 100,000,000, far beyond any file.
bool ReadNumber(std::string_view text, std::size_t& at, long long& number)
{
    const std::size_t start = at;
    // Digits are still consumed after the value stops growing, so `at` ends behind the whole
    // number. The largest result is 99,999,999 * 10 + 9 = 999,999,999, which is why the callers
    // can cast it to int.
    number = 0;
    for (; at < text.size() && IsAsciiDigit(text[at]); ++at)
        number = number < 100000000 ? number * 10 + (text[at] - '0') : number;
    return at > start;
}

// "Line<n>(<file>)"; `nameAt` is where the name starts in `line`.
bool ParseLineForm(const std::string& line, int& lineNumber, std::string& name, std::size_t& nameAt)
{
    if (line.compare(0, 4, "Line") != 0)
        return false;
    const std::size_t open = line.find('(');
    if (open == std::string::npos || open <= 4)
        return false;
    const std::size_t close = line.find(')', open + 1);
    if (close == std::string::npos)
        return false;
    std::string inside = TrimWhiteSpace(std::string_view(line).substr(open + 1, close - open - 1));
    if (inside.empty())
        return false;
    nameAt = line.find_first_not_of(" \t\r\n\v\f", open + 1);
    std::size_t i = 4;
    while (i < open && IsBlankOrTab(line[i]))
        ++i;
    long long number = 0;
    // The view ends at the parenthesis, so digits of the file name are not read. The result is
    // ignored on purpose: without digits the number stays 0.
    ReadNumber(std::string_view(line).substr(0, open), i, number);
    lineNumber = static_cast<int>(number);
    name = std::move(inside);
    return true;
}

// Where a "file:line:" message starts in `line` and what may follow its line number: make names
// the makefile line of a failed recipe after ": *** [" ("make: *** [Makefile:2: all] Error 1"),
// gcc the chain of includes after "In file included from " and blanks and "from " ("a.h:3," or
// "b.c:1:").
std::string_view FileMessageStart(std::string_view line, std::string_view& endings)
{
    endings = ":";
    const std::size_t recipe = line.find(": *** [");
    // A blank before the marker means more than a program name stands there, so the line is not
    // taken as make's. In "make: *** [Makefile:2: all]" the marker is at 4 and seven characters
    // long, so the text starts at "Makefile".
    if (recipe != std::string_view::npos && line.substr(0, recipe).find(' ') == std::string_view::npos)
        return line.substr(recipe + 7);
    std::string_view unindented = line;
    while (!unindented.empty() && unindented.front() == ' ')
        unindented.remove_prefix(1);
    for (std::string_view prefix : {std::string_view("In file included from "), std::string_view("from ")}) {
        if (unindented.starts_with(prefix)) {
            // A comma ends the line number when gcc names a further includer on the next line, a
            // colon when the chain is complete.
            endings = ",:";
            return unindented.substr(prefix.size());
        }
    }
    return line;
}

// "file:line:" or "file:line:col:": the first ":" followed by digits and an ending ends the name.
bool ParseFileForm(const std::string& line, int& lineNumber, std::string& name, std::size_t& nameAt)
{
    std::string_view endings;
    // The result is a view into `line` itself; the pointer difference that gives `nameAt` below
    // depends on that.
    const std::string_view text = FileMessageStart(line, endings);
    if (text.empty() || IsWhiteSpace(text.front()))
        return false;
    // In "g.c:1:20: error" the colon at 3 is followed by 1 and a colon, so the name is "g.c" and
    // the column is not read. In "C:\a.c:3:" the first colon has no digits after it and the search
    // goes on.
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
        std::size_t at = colon + 1;
        long long number = 0;
        if (!ReadNumber(text, at, number) || at >= text.size() || endings.find(text[at]) == std::string_view::npos)
            continue;
        // A later colon would only lengthen this text, so a ": " inside it rules out the whole
        // line.
        const std::string_view file = text.substr(0, colon);
        // "make: *** ..." or "warning: ..." before it: no file name holds ": ".
        if (file.find(": ") != std::string_view::npos)
            return false;
        lineNumber = static_cast<int>(number);
        name = std::string(file);
        nameAt = static_cast<std::size_t>(text.data() - line.data());
        return true;
    }
    return false;
}

// Both forms write their results only after a full match, so a failed first attempt leaves nothing
// behind for the second.
bool ParseMessage(const std::string& line, int& lineNumber, std::string& name, std::size_t& nameAt)
{
    return ParseLineForm(line, lineNumber, name, nameAt) || ParseFileForm(line, lineNumber, name, nameAt);
}

}  // namespace

bool ParseToolMessageLine(const std::string& line, int& lineNumber, std::string& name)
{
    std::size_t nameAt = 0;
    return ParseMessage(line, lineNumber, name, nameAt);
}

namespace {

// The folder of a make directory line ("make: Entering directory '/x'", "make[1]: Leaving
// directory `/x'"), with `entering` telling which; false for every other line.
bool ParseMakeDirectoryLine(std::string_view line, bool& entering, std::string& folder)
{
    if (!line.starts_with("make"))
        return false;
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos || line.substr(0, colon).find(' ') != std::string_view::npos)
        return false;
    std::string_view rest = line.substr(colon + 2);
    if (rest.starts_with("Entering directory "))
        entering = true;
    else if (rest.starts_with("Leaving directory "))
        entering = false;
    else
        return false;
    // Skips two words, "Entering directory " or "Leaving directory ", to reach the quoted folder.
    // The tests above guarantee both blanks.
    rest = rest.substr(rest.find(' ', rest.find(' ') + 1) + 1);
    // Quoted as 'x' by current make, as `x' by older ones.
    if (rest.size() < 2 || (rest.front() != '\'' && rest.front() != '`') || rest.back() != '\'')
        return false;
    folder = std::string(rest.substr(1, rest.size() - 2));
    return true;
}

bool IsFullPath(const std::string& name)
{
    return (!name.empty() && name.front() == '/') || (name.size() > 2 && name[1] == ':' && name[2] == '\\');
}

}  // namespace

std::string MakeDirectoryAt(const std::string& output, std::size_t lineIndex)
{
    // Works as a stack of open folders. A leaving line closes the innermost one without comparing
    // names, and is ignored when none is open. After entering "/a" and "/a/b" and leaving once,
    // the answer is "/a".
    std::vector<std::string> folders;
    std::size_t start = 0;
    for (std::size_t index = 0; index < lineIndex && start < output.size(); ++index) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string_view line = std::string_view(output).substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        bool entering = false;
        std::string folder;
        if (ParseMakeDirectoryLine(line, entering, folder)) {
            if (entering)
                folders.push_back(folder);
            else if (!folders.empty())
                folders.pop_back();
        }
        // For a last line without a line feed this goes past the end of the output, which ends the
        // loop.
        start = end + 1;
    }
    return folders.empty() ? std::string() : folders.back();
}

std::string MessageLineInFolder(const std::string& line, const std::string& folder)
{
    int lineNumber = 0;
    std::string name;
    std::size_t nameAt = 0;
    if (folder.empty() || !ParseMessage(line, lineNumber, name, nameAt) || IsFullPath(name))
        return line;
    // With the folder "/p", "x.c:3: error" becomes "/p/x.c:3: error", and the folder lands behind
    // the bracket in make's recipe line.
    std::string result = line;
    result.insert(nameAt, folder.back() == '/' ? folder : folder + "/");
    return result;
}

std::string BareFileName(const std::string& name)
{
    const std::size_t separator = name.find_last_of("/\\");
    if (separator == std::string::npos || separator == 0)
        return name;
    return name.substr(separator + 1);
}

std::string ResolveToolMessageFile(const std::string& name, const std::vector<std::string>& projectFiles,
                                   const std::string& projectDir)
{
    const std::string bare = BareFileName(name);
    // Folders are not compared, so when two listed files share a name the earlier one wins. With
    // `projectDir` "/p", the message name "main.c" and the listed " src/Main.c " give
    // "/p/src/Main.c". The file is not checked for existence.
    for (const std::string& listed : projectFiles) {
        const std::string file = TrimWhiteSpace(listed);
        if (!file.empty() && GrEqualNoCase(BareFileName(file), bare))
            return FromProjectDir(file, projectDir);
    }
    return FromProjectDir(name, projectDir);
}
