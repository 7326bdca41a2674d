/*
 * Keeps one process-wide set of main lexer settings, which the dialog reads through a const
 * reference and changes through small setters. Bulk changes, such as a new definition or values
 * taken from the dialog, are built from those same setters; only the reset replaces the whole
 * struct at once. Nothing is checked here: a colour number or text is stored as given, so range
 * checks belong to the callers.
 */
#include "syntaxdef/LexSettings.h"

namespace {

LexMainValues Cleared()
{
    LexMainValues values;
    values.SourceColor = 0;
    values.NumberColor = 0;
    values.SpecialChars.clear();
    values.SpecialCharsColor = 0;
    values.StringDelimiter = '\0';
    values.StringColor = 0;
    values.CharDelimiter = '\0';
    values.CharColor = 0;
    values.CommentBlockStart.clear();
    values.CommentBlockEnd.clear();
    values.CommentLine.clear();
    values.CommentLine2.clear();
    values.CommentColor = 0;
    return values;
}

// Filled while this file's statics are initialised, so a static initialiser in another file must
// not count on it being ready.
LexMainValues g_settings = Cleared();

}  // namespace

// The reference stays live: a setter called later changes what the holder sees. Copy the struct to
// keep a snapshot, as MainValuesFromControls does.
const LexMainValues& LexSettings()
{
    return g_settings;
}

void SetBackground(std::uint8_t colour)
{
    g_settings.SourceBackground = colour;
}

void SetSourceStyle(std::uint8_t colour, int bold)
{
    g_settings.SourceColor = colour;
    g_settings.SourceBold = bold;
}

void SetNumberStyle(std::uint8_t colour, int bold)
{
    g_settings.NumberColor = colour;
    g_settings.NumberBold = bold;
}

void SetSpecialChars(const std::string& text)
{
    g_settings.SpecialChars = text;
}

void SetSpecialCharsStyle(std::uint8_t colour, int bold)
{
    g_settings.SpecialCharsColor = colour;
    g_settings.SpecialCharsBold = bold;
}

void SetStringDelimiter(char delimiter)
{
    g_settings.StringDelimiter = delimiter;
}

void SetStringStyle(std::uint8_t colour, int bold)
{
    g_settings.StringColor = colour;
    g_settings.StringBold = bold;
}

void SetCharDelimiter(char delimiter)
{
    g_settings.CharDelimiter = delimiter;
}

void SetCharStyle(std::uint8_t colour, int bold)
{
    g_settings.CharColor = colour;
    g_settings.CharBold = bold;
}

void SetCommentBlock(const std::string& start, const std::string& end)
{
    g_settings.CommentBlockStart = start;
    g_settings.CommentBlockEnd = end;
}

void SetCommentLine(const std::string& text)
{
    g_settings.CommentLine = text;
}

void SetCommentLine2(const std::string& text)
{
    g_settings.CommentLine2 = text;
}

void SetCommentStyle(std::uint8_t colour, int bold)
{
    g_settings.CommentColor = colour;
    g_settings.CommentBold = bold;
}

// SaveFile hands the dialog's values over through this call before writing, so a field added to
// LexMainValues needs a line here or its edited value never reaches the settings.
void SetLexMainValues(const LexMainValues& v)
{
    SetBackground(v.SourceBackground);
    SetSourceStyle(v.SourceColor, v.SourceBold);
    SetNumberStyle(v.NumberColor, v.NumberBold);
    SetSpecialChars(v.SpecialChars);
    SetSpecialCharsStyle(v.SpecialCharsColor, v.SpecialCharsBold);
    SetStringDelimiter(v.StringDelimiter);
    SetStringStyle(v.StringColor, v.StringBold);
    SetCharDelimiter(v.CharDelimiter);
    SetCharStyle(v.CharColor, v.CharBold);
    SetCommentBlock(v.CommentBlockStart, v.CommentBlockEnd);
    SetCommentLine(v.CommentLine);
    SetCommentLine2(v.CommentLine2);
    SetCommentStyle(v.CommentColor, v.CommentBold);
}

void SetLexDefaults()
{
    SetBackground(0);
    SetSourceStyle(2, 0);
    SetNumberStyle(7, 0);
    SetSpecialCharsStyle(4, 0);
    SetSpecialChars(kNewDefinitionSpecialChars);
    SetStringStyle(7, 0);
    SetStringDelimiter('"');
    SetCharStyle(7, 0);
    SetCharDelimiter('\'');
    SetCommentStyle(18, 0);
    SetCommentLine(";");
}

// SetLexDefaults leaves two setters out; with them called here, each setter runs once and nothing
// of an earlier definition survives.
void StartNewLexDefinition()
{
    SetCommentLine2(";");
    SetCommentBlock("", "");
    SetLexDefaults();
}

void ResetLexSettings()
{
    g_settings = Cleared();
}
