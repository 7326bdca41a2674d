#pragma once
#include <string>

#include "debugger/app/DSourceLines.h"
#include "grlib/GrTextLines.h"

// The text behind the Data, Output and Source panes. The frame owns one; the panes draw it.
class CDebrixDoc {
public:
    // Limits of the stores as the panes show them: lines kept, and width in characters.
    static constexpr int kDataLines = 1000;
    static constexpr int kDataWidth = 300;
    static constexpr int kOutputLines = 1000;
    static constexpr int kOutputWidth = 80;
    static constexpr int kSourceWidth = 300;

    CDebrixDoc();

    GrTextLines& DataText() { return m_data; }
    GrTextLines& OutputText() { return m_output; }
    DSourceLines& SourceText() { return m_source; }
    // The file the View pane shows (VIEW).
    GrTextLines& FileText() { return m_file; }
    std::string& FileTextName() { return m_fileName; }

private:
    GrTextLines m_data;
    GrTextLines m_output;
    DSourceLines m_source;
    GrTextLines m_file;
    std::string m_fileName;
};
