/*
 * Turns command line arguments into open and print requests, and carries such requests to another
 * instance as one message. CommandLineRequests builds the list, HandOverMessage writes it as text,
 * and ParseHandOverMessage reads it back through the same verb table. It also numbers the names of
 * untitled documents.
 */
#include "workbench/QuorbelStartup.h"

#include <string_view>
#include <utility>

#include "grlib/GrExecuteString.h"

std::string UntitledNames::Next()
{
    return "Quorbel" + std::to_string(++m_count);
}

namespace {

// Columns: verb, its word in a hand-over message.
constexpr std::pair<ShellVerb, std::string_view> kVerbWords[] = {{ShellVerb::Open, "open"}, {ShellVerb::Print, "print"}};

// A verb without a row in kVerbWords gives an empty word, so a new verb needs a row there to
// survive the hand-over.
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
    // The verb holds until changed, and nothing sets it back: "a.txt -p b.txt" opens the first
    // file and prints the second.
    ShellVerb verb = ShellVerb::Open;
    for (const std::string& argument : arguments) {
        if (argument == "-p" || argument == "--print") {
            verb = ShellVerb::Print;
            continue;
        }
        // Other options are dropped here, so this test must follow the one for the print option.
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
    for (const ShellRequest& request : requests)
        message += GrExecuteString(std::string(WordOf(request.verb)), request.path);
    return message;
}

std::vector<ShellRequest> ParseHandOverMessage(const std::string& message)
{
    std::vector<ShellRequest> requests;
    for (const GrExecuteGroup& group : GrParseExecuteString(message)) {
        if (!group.hasArgument || group.argument.empty())
            continue;
        // A command that matches no row adds no request.
        for (const auto& [verb, word] : kVerbWords)
            if (group.command == word)
                requests.push_back({verb, group.argument});
    }
    return requests;
}
