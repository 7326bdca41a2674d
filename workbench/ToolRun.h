#pragma once
#include <string>
#include <utility>
#include <vector>

#include "workbench/ToolLine.h"

class CProjectInfo;

// The Tool command: what runs for tool 0, 1 or 2 of a project, the texts the run writes into the
// output window, and the reading of the message lines a double click opens.

// One run as the windows start it: "/bin/sh -c <commandLine>" in `workingDirectory` (empty: the
// program's own current folder) with `environment` added to the program's own, its standard input
// the null device, its standard output and standard error merged into the output window.
struct ToolLaunch {
    std::string name;         // what the status bar calls the run: the tool's name
    std::string commandLine;  // the command, a blank, the params with each macro a reference to its variable
    std::string shownLine;    // what the output window shows: the command, a blank, the params with the values
    // The variables that carry the values of the macros to the shell, byte for byte.
    std::vector<std::pair<std::string, std::string>> environment;
    std::string workingDirectory;  // the project directory, a full path (empty: none)
    bool updateDocs = false;       // offer the modified documents for saving first
};

enum class ToolRunCheck {
    Ready,
    NoTool,     // the tool number is not 0..2
    NoCommand,  // "error: please check parameters" was shown
    Refused,    // a macro stands where the shell would read its value as code: kToolLineRefusedText was shown
};

// The values of the macros for a run: those of CProjectInfo::MacroValues, with %AppDir, %ProjDir,
// %MainFile and %Path full paths (a word that starts with one can never be an option): a project
// folder stored relative is taken from the project file's folder, a relative main file from the
// project folder, a relative document or start folder from the current folder. An empty project
// folder, main file or document stays empty.
ToolMacroValues ToolMacroValuesFor(const CProjectInfo& project, const std::string& docPath,
                                   const std::string& mainFile);

// Builds the run of `tool` of `project` for the document at `docPath` ("" for none or a document
// never saved): only the params are expanded. The values of the macros go to the shell in its
// environment (ToolLineEnvironment) and the command line refers to them (ExpandToolLineForShell);
// the line shown is command + " " + the params expanded as text, the blank there even when the
// params are empty. A line with a macro where the shell would read its value as code does not run:
// the message says which and why.
ToolRunCheck PrepareToolRun(const CProjectInfo& project, int tool, const std::string& docPath, ToolLaunch& launch);

inline constexpr const char* kNoCommandText = "error: please check parameters";
inline constexpr const char* kToolLineRefusedText = "error: the tool does not run: ";
inline constexpr const char* kNoOutputWindowText = "error: can't get pointer to outputwindow";
inline constexpr const char* kCreateProcessFailedText = "Error creating process";
inline constexpr const char* kReadFailedText = "ReadFile fialed";
// The end of the output after Stop: the tool was ended, which is no success.
inline constexpr const char* kCancelledText = "\r\nCancelled.\r\n\r\nProcess stopped.\r\n";
inline constexpr const char* kTerminateFailedText = "Error terminating process.";

// The end of the output of a tool that ended by itself: its exit status ("Process ended with exit
// status 0.", "Process failed with exit status 2."), or the signal that ended it (`bySignal`, its
// number in `status`).
std::string ToolExitText(bool bySignal, int status);

// The text of a run failure: `text`, a line end and the system's message, or "No status because
// FormatMessage failed." when there is none; it ends with a line end either way.
std::string ToolErrorText(const std::string& text, const std::string& systemMessage);

// A message line of a tool that names a file and a line, in one of two forms:
// - "Line", the line number, "(", the file name, ")" ("Line12(main.a51)", "Line 7 ( /x/Foo.A51 )").
//   "Line" is case-sensitive and at least one character must stand between it and the first "(";
//   the name is trimmed of white space and never empty.
// - the file name, ":", the line number, ":" (sdcc, sdas8051, make: "/x/bad.c:3: error 20: ..."),
//   or with a column ("g.c:1:20: error: ..."): the first ":" followed by digits and ":" ends the
//   name, which must not start with white space or hold ": ". Also make's failed recipe
//   ("make: *** [Makefile:2: all] Error 1") and gcc's include chain ("In file included from
//   a.h:3," and its indented "from b.c:1:" lines).
// False for every other line. `lineNumber` is counted from 1 as written (0 when no digits follow
// the blanks of the first form).
bool ParseToolMessageLine(const std::string& line, int& lineNumber, std::string& name);

// The folder make was working in at line `lineIndex` (from 0) of a tool's output: the folder of
// the innermost "make: Entering directory '...'" (or "make[2]: ...") above it that no matching
// "Leaving directory" has closed; "" when there is none. make -C prints these, and the names in
// the messages between them are relative to that folder.
std::string MakeDirectoryAt(const std::string& output, std::size_t lineIndex);

// `line` with `folder` put before the file name it names when that name is relative (a full path
// or a name from a Windows tool, "C:\...", stays); `line` itself when it names no file or
// `folder` is empty.
std::string MessageLineInFolder(const std::string& line, const std::string& folder);

// The file name part of `name`: the text after its last "/" or "\" (tools may print either),
// when that separator is not its first character; else `name` itself.
std::string BareFileName(const std::string& name);

// The file a message names: the first of the project's files (in list order, each trimmed) whose
// file name part equals that of `name` without regard to ASCII case, else `name` itself. A
// relative path is taken from `projectDir`, where the tool ran, when that is set.
std::string ResolveToolMessageFile(const std::string& name, const std::vector<std::string>& projectFiles,
                                   const std::string& projectDir);

// A double click takes at most this many characters of the line under the pointer.
inline constexpr std::size_t kMessageLineLimit = 2000;
