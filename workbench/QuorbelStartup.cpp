#include "workbench/QuorbelStartup.h"

std::string UntitledNames::Next()
{
    return "Quorbel" + std::to_string(++m_count);
}

std::vector<std::string> CommandLineFiles(const std::vector<std::string>& arguments, const std::string& currentFolder)
{
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        if (argument.empty() || argument.front() == '-')
            continue;
        if (argument.front() == '/' || currentFolder.empty())
            files.push_back(argument);
        else
            files.push_back(currentFolder.back() == '/' ? currentFolder + argument : currentFolder + "/" + argument);
    }
    return files;
}
