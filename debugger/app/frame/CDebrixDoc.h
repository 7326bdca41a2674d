#pragma once
#include <string>

#include "debugger/app/panes/DMemViewModel.h"
#include "debugger/app/panes/DRegisterPaneModel.h"
#include "debugger/app/panes/DSourceLines.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/app/panes/DWatchTree.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/core/ViewNotice.h"
#include "grlib/GrTextLines.h"

class DPaneContext;
class FrameUi;

// What the panes show: the text behind the Data, Output, Source and View panes, and the models of
// the source pane, the memory window, the register row and the watch tree. The frame owns one; the panes draw it,
// with a window or without one (the headless runner and the tests read the same models).
class CDebrixDoc {
public:
    // Limits of the stores as the panes show them: lines kept, and width in characters.
    static constexpr int kDataLines = 1000;
    static constexpr int kDataWidth = 300;
    static constexpr int kOutputLines = 1000;
    static constexpr int kOutputWidth = 80;
    static constexpr int kSourceWidth = 300;

    // `frame` owns the document (the watch model issues through it); `ui` is what the memory
    // window's model reports through. Neither is used before the frame is built.
    CDebrixDoc(DPaneContext& frame, FrameUi& ui);
    CDebrixDoc(const CDebrixDoc&) = delete;
    CDebrixDoc& operator=(const CDebrixDoc&) = delete;

    GrTextLines& DataText() { return m_data; }
    GrTextLines& OutputText() { return m_output; }
    DSourceLines& SourceText() { return m_source; }
    // The source pane's position, scrolling and line actions over the source store.
    DSourceViewModel& SourceView() { return m_sourceView; }
    // The View pane's text, and the name and extension of the file it shows.
    GrTextLines& FileText() { return m_file; }
    std::string& FileTextName() { return m_fileName; }
    // The memory window's model: MEM, the end of a run and the timed refresh reach it here.
    DMemViewModel& MemoryView() { return m_memoryView; }
    // The register row: its cells follow every notice of the register set (ViewsChanged).
    DRegisterPaneModel& RegisterRow() { return m_registerRow; }
    // The watch pane's model and the tree its items live in; WATCH, the end of a run and the
    // timed refresh reach them here.
    DWatchView& Watches() { return m_watches; }
    DMemoryWatchTree& WatchTree() { return m_watchTree; }

    // A notice of a changed part (FrameUi::UpdateViews), before any pane hears it: the models that
    // follow that part read it now, so every pane draws the same values.
    void ViewsChanged(const ViewNotice& notice);

private:
    GrTextLines m_data;
    GrTextLines m_output;
    DSourceLines m_source;
    DSourceViewModel m_sourceView;
    GrTextLines m_file;
    std::string m_fileName;
    DMemViewModel m_memoryView;
    DRegisterPaneModel m_registerRow;
    // The tree outlives the model that deletes its items.
    DMemoryWatchTree m_watchTree;
    DWatchView m_watches;
};
