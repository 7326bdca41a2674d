#pragma once
#include <string>
#include <vector>

class QuorbelMainWindow;

// Quorbel's start-up.

// Before the main window: the start directory from `currentFolder`, the settings file named after
// the program (`programName` + ".ini" in the start directory), the settings, the search words, the
// default lexer and the default tools. A settings file that cannot be written is named in a message
// that says why.
void InitialiseWorkbench(const std::string& currentFolder, const std::string& programName);

// After the main window shows: the start project (opened as Open Project opens one; "can't find
// <name>" when it is missing), then the files named on the command line, so that a start project
// never closes them again. No empty window opens.
void OpenStartDocuments(QuorbelMainWindow& window, const std::vector<std::string>& files);
