#pragma once
#include <string>

// Reading and writing the lexer definition being edited (LexSettings and the section model).
// Each operation returns 1 on success and 0 on failure; messages ("can't find <file>", "can't
// write in <file>") are shown only with `showMessages`, except "error in section-definition!",
// which is always shown.

// Reads [`section`] of `file` (used as it stands) into LexSettings. 0 for a missing file or one
// without "Version" (no message; nothing changed).
int ReadLexMain(const std::string& file, int showMessages, const std::string& section);
// Writes LexSettings into [`section`] of `file` (used as it stands), "Version" first. Like
// SaveLexFile, it writes the file whole or not at all.
int WriteLexMain(const std::string& file, int showMessages, const std::string& section);

// Reads a whole file (location rule applied): main settings, then the section list and the
// sections with their words. The model is emptied only once the whole section list has been read;
// a missing or zero section count, or an empty section name, leaves it as it was (the main
// settings are applied by then). The words are the word keys present up to a section's count
// (ReadLexSectionValues), however large the count.
int LoadLexFile(const std::string& file, int showMessages, const std::string& mainSection);
// Writes a whole file (location rule applied): main settings, the section list, and each section
// with its words in ListSectionWords order, each word with its own section's help text; a section
// is written with "help" set when its help flag is set or one of its words has a help text. Keys an
// earlier save wrote beyond the new counts stay in the file; readers stop at the counts. The file
// is read once and written once: a value it cannot hold, or a file that may not be written, leaves
// it as it was ("can't write in <file>").
int SaveLexFile(const std::string& file, int showMessages, const std::string& mainSection);
