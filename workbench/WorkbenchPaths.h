#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "workbench/WorkbenchUi.h"

// Where the workbench programs keep their files, and the file test and file dialog both use.
//
// The start directory (AppDir) is the folder that is current when the program starts, with a
// trailing "/". Files named without a leading "/" (lexer, tool and project files) live in the
// folder "ini/" below it; a name with a leading "/" is used as it stands.

// Sets the start directory from the current folder at start-up; "/" is appended unless the
// text already ends in one (the root stays "/"). Tests set it to a folder of their own.
void SetStartDirectory(const std::string& currentFolder);
// The start directory, ending in "/" once set; empty before and after ResetStartDirectory.
const std::string& AppDir();
void ResetStartDirectory();

// The folder of the program (ending in "/"): the shipped lexer and tool files are looked for in
// its "ini/" and in the installed data folder "../share/quorbel/ini/" beside it, for a program
// started in a folder that has none of its own (from the desktop, say). Empty: none.
void SetProgramFolder(const std::string& programFolder);
// The folders that hold the shipped files, in the order they are searched; each ends in "/".
std::vector<std::string> ShippedIniFolders();

// The location rule: `name` unchanged when it starts with "/", else AppDir + "ini/" + name. When
// that file does not exist, the first shipped folder that holds `name` gives it instead; when
// none does, AppDir + "ini/" + name stands (and is what a message names).
std::string IniFilePath(const std::string& name);

// The help page `page` of the workbench programs ("index.htm", "vardel.htm"): in "../doc/quorbel/"
// beside the program folder (the build tree) or in the installed "../share/quorbel/help/"; the
// full path of the first that exists, or "" when neither holds it.
std::string HelpPagePath(const std::string& page);

// The folder whose files the dialogs list: AppDir + "ini/" when it exists, else the first shipped
// folder that exists, else AppDir + "ini/". Ends in "/".
std::string IniFolder();

// True when a search for `name` finds a file or a folder. The last component may hold the wild
// cards "*" (any run of characters) and "?" (one character); every other character, "[" and "]"
// included, stands for itself. A name ending in "/" finds nothing, as a search for a name that
// ends in a separator never does (so the location rule applied to an empty name finds nothing).
bool FileExists(const std::string& name);

// True when `name` matches `pattern`, in which "*" stands for any run of characters and "?" for
// one; every other character stands for itself.
bool MatchesWildCards(std::string_view pattern, std::string_view name);

// The text between the first "(" and the first ")" of `text`; "" when either is missing or
// nothing lies between them.
std::string FilterPattern(const std::string& text);

// The pairs of the file dialog's filter, built from a list of descriptions separated by "|",
// each holding its pattern in parentheses ("LEX-Files (*.ini)|all Files (*.*)"). A text without
// "(" gives the single pair "All Files (*.*)" and "*.*". The pattern "*.*" means every file, which
// on this platform is "*": it is turned into "*" in the pattern and in the description.
std::vector<FileDialogRequest::Filter> FileDialogFilters(const std::string& filter);

// The pairs written as one platform filter text: each description, "|", its pattern, the pairs
// joined by "|" and ended by "||" (untranslated: "LEX-Files (*.ini)|*.ini|all Files (*.*)|*.*||").
std::string PlatformFilterText(const std::string& filter);

// The pairs as a Qt name-filter list: "LEX-Files (*.ini);;all Files (*)", the patterns of an
// entry separated by blanks inside its parentheses.
std::string NameFilterText(const std::vector<FileDialogRequest::Filter>& filters);

// Builds the dialog: an `initialPath` naming an existing file starts in its folder with its name
// proposed; any other path is the start folder. The default extension is that of the first
// pattern of the filter ("ini" for "*.ini"; none for "*").
FileDialogRequest MakeFileDialogRequest(FileDialogRequest::Kind kind, const std::string& title,
                                        const std::string& initialPath, const std::string& filter);

// Runs the dialog through the installed WorkbenchUi: the full path chosen, or "" when the user
// cancels or no interface is installed.
std::string RunFileDialog(FileDialogRequest::Kind kind, const std::string& title, const std::string& initialPath,
                          const std::string& filter);

// The length of the valid UTF-8 sequence that starts at byte `at` of `name` (1 to 4: complete,
// shortest form, no surrogate, nothing above U+10FFFF); 0 for a byte that starts none.
std::size_t Utf8SequenceLength(std::string_view name, std::size_t at);

// True when every byte of `name` belongs to a valid UTF-8 sequence.
bool IsUtf8Name(std::string_view name);

// `name` as a message shows it: valid UTF-8 stays, every other byte is written "\xE9", so a folder
// whose name is not UTF-8 is named without a byte being lost or a character made up.
std::string NameForMessage(std::string_view name);
