#pragma once
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"

// A clean process for the lexer editor's engine: the workbench state of WorkbenchTest, an empty
// section model and cleared main settings.
class SyntaxdefTest : public WorkbenchTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The words of a section as ListSectionWords gives them.
    static std::vector<std::string> Words(const std::string& section);
    static std::vector<std::string> Sections();
};
