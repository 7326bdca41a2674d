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

// The files named on the command line, each made absolute from `currentFolder`; arguments that
// start with "-" are options and name no file.
std::vector<std::string> CommandLineFiles(const std::vector<std::string>& arguments, const std::string& currentFolder);
