#include "workbench/QuorbelStartup.h"

#include <string_view>
#include <utility>

std::string UntitledNames::Next()
{
    return "Quorbel" + std::to_string(++m_count);
}

namespace {

// Columns: verb, its word in a hand-over message.
constexpr std::pair<ShellVerb, std::string_view> kVerbWords[] = {{ShellVerb::Open, "open"}, {ShellVerb::Print, "print"}};

std::string_view WordOf(ShellVerb verb)
{
    for (const auto& [rowVerb, word] : kVerbWords)
        if (rowVerb == verb)
            return word;
    return {};
}

}  // namespace

std::vector<ShellRequest> CommandLineRequests(const std::vector<std::string>& arguments, const std::string& currentFolder)
{
    std::vector<ShellRequest> requests;
    ShellVerb verb = ShellVerb::Open;
    for (const std::string& argument : arguments) {
        if (argument == "-p" || argument == "--print") {
            verb = ShellVerb::Print;
            continue;
        }
        if (argument.empty() || argument.front() == '-')
            continue;
        if (argument.front() == '/' || currentFolder.empty())
            requests.push_back({verb, argument});
        else
            requests.push_back({verb, currentFolder.back() == '/' ? currentFolder + argument : currentFolder + "/" + argument});
    }
    return requests;
}

std::vector<std::string> CommandLineFiles(const std::vector<std::string>& arguments, const std::string& currentFolder)
{
    std::vector<std::string> files;
    for (const ShellRequest& request : CommandLineRequests(arguments, currentFolder))
        if (request.verb == ShellVerb::Open)
            files.push_back(request.path);
    return files;
}

std::string HandOverMessage(const std::vector<ShellRequest>& requests)
{
    std::string message;
    for (const ShellRequest& request : requests) {
        message += WordOf(request.verb);
        message += '\t' + request.path + '\n';
    }
    return message;
}

std::vector<ShellRequest> ParseHandOverMessage(const std::string& message)
{
    std::vector<ShellRequest> requests;
    std::size_t start = 0;
    while (start < message.size()) {
        std::size_t end = message.find('\n', start);
        if (end == std::string::npos)
            end = message.size();
        const std::string_view line(message.data() + start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab + 1 >= line.size())
            continue;
        for (const auto& [verb, word] : kVerbWords)
            if (line.substr(0, tab) == word)
                requests.push_back({verb, std::string(line.substr(tab + 1))});
    }
    return requests;
}
