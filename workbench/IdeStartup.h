#pragma once
#include <string>

// The IDE's start-up steps that need no window, and the reset that gives tests a clean process.

// Empties the keywords and reads `lexFile` (with messages); installs the built-in definition when
// that fails. Each lexer so replaces the one before, its keywords included.
void LoadLexerOrBuiltIn(const std::string& lexFile);

// LoadLexerOrBuiltIn(`lexFile`), then resets theProject and reads its tools from `toolFile`
// (with messages).
void LoadStartupLexer(const std::string& lexFile, const std::string& toolFile);

enum class StartProject {
    NotSet,      // no start project in the settings
    NotFound,    // "can't find <name>" was shown
    Loaded,      // theProject holds it, coloured by its lexer (or, after a message saying what is
                 // wrong with that, by the default lexer): the windows close their documents,
                 // fill the project tree and clear the output window
    LoadFailed,  // the project file could not be read; theProject is as it was
};
// Opens the settings' start project when its file exists (the location rule applied, as for
// every project file).
StartProject OpenStartProject();

// Every process-wide state of the workbench engine back to how the program starts: no start
// directory or settings file, default settings, no search words, empty lexer and keywords,
// a default theProject, no search done yet.
void ResetWorkbenchState();
