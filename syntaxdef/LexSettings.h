#pragma once
#include <cstdint>
#include <string>

#include "workbench/LexerFileFormat.h"

// The main settings of the lexer definition being edited, held process-wide; every change goes
// through a setter. Colours are lexer colour numbers.

const LexMainValues& LexSettings();

void SetBackground(std::uint8_t colour);
void SetSourceStyle(std::uint8_t colour, int bold);
void SetNumberStyle(std::uint8_t colour, int bold);
void SetSpecialChars(const std::string& text);
void SetSpecialCharsStyle(std::uint8_t colour, int bold);
void SetStringDelimiter(char delimiter);
void SetStringStyle(std::uint8_t colour, int bold);
void SetCharDelimiter(char delimiter);
void SetCharStyle(std::uint8_t colour, int bold);
void SetCommentBlock(const std::string& start, const std::string& end);
void SetCommentLine(const std::string& text);
void SetCommentLine2(const std::string& text);
void SetCommentStyle(std::uint8_t colour, int bold);

// Every value through its setter, in the order of the file.
void SetLexMainValues(const LexMainValues& values);

// The values of a new definition: background black, plain text green, numbers, strings and
// characters white, special characters red, comments middlegray, the 29 special characters,
// quote delimiters, ";" as comment line. The block-comment markers and the second comment line
// are left alone.
void SetLexDefaults();

// What the editor shows when it starts: no block-comment markers, ";" as second comment line,
// then SetLexDefaults.
void StartNewLexDefinition();

// Back to the state before the program set anything: every number 0, every text empty.
void ResetLexSettings();
