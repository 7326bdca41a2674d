#pragma once
#include <string>

#include "debugger/app/panes/DMemViewModel.h"
#include "debugger/app/panes/DSourceLines.h"
#include "grlib/GrTextLines.h"

class DWatchView;
class FrameUi;

// The text behind the Data, Output, Source and View panes. The frame owns one; the panes draw it.
class CDebrixDoc {
public:
    // Limits of the stores as the panes show them: lines kept, and width in characters.
    static constexpr int kDataLines = 1000;
    static constexpr int kDataWidth = 300;
    static constexpr int kOutputLines = 1000;
    static constexpr int kOutputWidth = 80;
    static constexpr int kSourceWidth = 300;

    // `ui` is what the memory window's model reports through.
    explicit CDebrixDoc(FrameUi& ui);
    // A watch pane that outlives the document is told, so that it no longer reaches it.
    ~CDebrixDoc();
    CDebrixDoc(const CDebrixDoc&) = delete;
    CDebrixDoc& operator=(const CDebrixDoc&) = delete;

    GrTextLines& DataText() { return m_data; }
    GrTextLines& OutputText() { return m_output; }
    DSourceLines& SourceText() { return m_source; }
    // The View pane's text, and the name and extension of the file it shows.
    GrTextLines& FileText() { return m_file; }
    std::string& FileTextName() { return m_fileName; }
    // The memory window's model: MEM, the end of a run and the timed refresh reach it here, with a
    // window or without one.
    DMemViewModel& MemoryView() { return m_memoryView; }
    // The watch pane: the first one made stores itself here; null while there is none.
    DWatchView* WatchPane() const { return m_watchPane; }
    void SetWatchPane(DWatchView* pane) { m_watchPane = pane; }

private:
    GrTextLines m_data;
    GrTextLines m_output;
    DSourceLines m_source;
    GrTextLines m_file;
    std::string m_fileName;
    DMemViewModel m_memoryView;
    DWatchView* m_watchPane = nullptr;
};
