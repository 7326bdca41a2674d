/*
 * Puts the process-wide section model and lexer settings back to their starting state before and
 * after each test; the base class is set up first and torn down last.
 */
#include "SyntaxdefTestSupport.h"

#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"

void SyntaxdefTest::SetUp()
{
    WorkbenchTest::SetUp();
    ClearSectionModel();
    ResetLexSettings();
}

void SyntaxdefTest::TearDown()
{
    ClearSectionModel();
    ResetLexSettings();
    WorkbenchTest::TearDown();
}

std::vector<std::string> SyntaxdefTest::Words(const std::string& section)
{
    std::vector<std::string> words;
    ListSectionWords(section, words);
    return words;
}

std::vector<std::string> SyntaxdefTest::Sections()
{
    std::vector<std::string> names;
    ListSections(names);
    return names;
}
