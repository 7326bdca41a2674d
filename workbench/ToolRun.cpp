#include "workbench/ToolRun.h"


#include "workbench/AsciiText.h"
#include "workbench/ProjectInfo.h"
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

std::string FromProjectDir(const std::string& path, const std::string& projectDir)
{
    if (path.empty() || path.front() == '/' || projectDir.empty())
        return path;
    return projectDir.back() == '/' ? projectDir + path : projectDir + "/" + path;
}

}  // namespace

ToolRunCheck PrepareToolRun(const CProjectInfo& project, int tool, const std::string& docPath, ToolLaunch& launch)
{
    if (tool < 0 || tool >= kToolCount)
        return ToolRunCheck::NoTool;
    const ToolEntry& entry = project.Tool(tool);
    std::string params = entry.params;
    project.ExpandToolMacros(params, docPath, entry.mainFile);
    if (entry.command.empty()) {
        ShowWorkbenchMessage(kNoCommandText);
        return ToolRunCheck::NoCommand;
    }
    launch.commandLine = entry.command + " " + params;
    launch.workingDirectory = project.GetProjDir();
    launch.updateDocs = entry.updateDocs == 1;
    return ToolRunCheck::Ready;
}

std::string ToolErrorText(const std::string& text, const std::string& systemMessage)
{
    if (systemMessage.empty())
        return text + "\r\nNo status because FormatMessage failed.\r\n";
    return text + "\r\n" + systemMessage + "\r\n";
}

bool ParseToolMessageLine(const std::string& line, int& lineNumber, std::string& name)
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
    std::size_t i = 4;
    while (i < open && IsBlankOrTab(line[i]))
        ++i;
    long long number = 0;
    for (; i < open && IsAsciiDigit(line[i]); ++i)
        number = number < 100000000 ? number * 10 + (line[i] - '0') : number;
    lineNumber = static_cast<int>(number);
    name = std::move(inside);
    return true;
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
    for (const std::string& listed : projectFiles) {
        const std::string file = TrimWhiteSpace(listed);
        if (!file.empty() && EqualsNoCase(BareFileName(file), bare))
            return FromProjectDir(file, projectDir);
    }
    return FromProjectDir(name, projectDir);
}
