#pragma once
#include <string>
#include <vector>

// What Quorbel's start-up decides before any window exists.

// The titles of new documents: "Quorbel1", "Quorbel2", ... Every New the user asks for opens a
// window with the next title; the program opens no empty window at start, so nothing is used up
// before the user's first New.
class UntitledNames {
public:
    std::string Next();

private:
    int m_count = 0;
};

// The files the command line opens (CommandLineRequests' Open requests).
std::vector<std::string> CommandLineFiles(const std::vector<std::string>& arguments, const std::string& currentFolder);

// What the command line, or a second Quorbel handing over its command line, asks for a file.
enum class ShellVerb { Open, Print };
struct ShellRequest {
    ShellVerb verb = ShellVerb::Open;
    std::string path;  // absolute
    bool operator==(const ShellRequest&) const = default;
};

// The requests of the command line in order, each file made absolute from `currentFolder`: the
// files after "-p" or "--print" are printed, the others opened. Other arguments that start with
// "-" are options and name no file.
std::vector<ShellRequest> CommandLineRequests(const std::vector<std::string>& arguments, const std::string& currentFolder);

// The message a second Quorbel sends the running one: an execute string (GrExecuteString, as
// Debrix51 hands over its file) with a group [open("<path>")] or [print("<path>")] per request,
// so a name holding line ends, tabs, quotes or brackets stays one name.
std::string HandOverMessage(const std::vector<ShellRequest>& requests);
// The requests of a message; groups of any other command, or without a name, are ignored.
std::vector<ShellRequest> ParseHandOverMessage(const std::string& message);
