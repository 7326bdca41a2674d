#pragma once
#include <string>

#include "debugger/app/dialogs/DListLayout.h"
#include "debugger/app/panes/DTextViewActions.h"
#include "debugger/core/TypedValue.h"
#include "grlib/GrStringHistory.h"

// What the Animate dialog keeps: the last delay (-1 until first used) and step count.
struct AnimateMemory {
    int delayMs = -1;
    unsigned steps = 0;
};

// What EDIT and the "Edit Memory" dialog keep: the last target (address, type and the rest) and
// the dialog's two options.
struct MemoryEditMemory {
    TypedValue target;
    bool skipRead = false;
    bool nextAfterWrite = true;
};

// Everything the debugger's dialogs remember while the program runs, in one place: the
// application owns it, the frame hands it to every dialog model. The histories hold 20 entries,
// most recent first, and are not stored; the list layouts and the source tree's placement are read
// from the profile when their window first opens and stored at exit (StoreAtExit).
class DDialogMemory {
public:
    DDialogMemory();
    DDialogMemory(const DDialogMemory&) = delete;
    DDialogMemory& operator=(const DDialogMemory&) = delete;

    // Every address and expression field: the entry dialogs, the region dialogs' address, the
    // watch and symbol dialogs and Edit Memory's address.
    GrStringHistory& Expressions() { return m_expressions; }
    // The second value after an address: a region's size, OUT's value.
    GrStringHistory& SecondValues() { return m_secondValues; }
    // Copy's destination, Fill's value, Save's file name, Record Commands' file name.
    GrStringHistory& Destinations() { return m_destinations; }
    GrStringHistory& FillValues() { return m_fillValues; }
    GrStringHistory& FileNames() { return m_fileNames; }
    GrStringHistory& RecordFiles() { return m_recordFiles; }
    // The Change Register dialog's values.
    GrStringHistory& RegisterValues() { return m_registerValues; }

    // The list dialogs' layouts (sections "Breakpoint List", "Scope List", "Symbol List") and
    // the "Select Source File" window's placement ("Source List").
    DListLayout& BreakpointList() { return m_breakpointList; }
    DListLayout& ScopeList() { return m_scopeList; }
    DListLayout& SymbolList() { return m_symbolList; }
    DListLayout& SourceTree() { return m_sourceTree; }

    AnimateMemory& Animate() { return m_animate; }
    MemoryEditMemory& MemoryEdit() { return m_memoryEdit; }
    // What FIND and the panes' Find dialog searched for last, its direction and case flag.
    DTextSearch& Search() { return m_search; }
    // The offset text of the LOAD dialog's options page, empty at start.
    std::string& LoadOffsetText() { return m_loadOffsetText; }

    // The layouts that were read this run go back to the profile.
    void StoreAtExit();

private:
    GrStringHistory m_expressions;
    GrStringHistory m_secondValues;
    GrStringHistory m_destinations;
    GrStringHistory m_fillValues;
    GrStringHistory m_fileNames;
    GrStringHistory m_recordFiles;
    GrStringHistory m_registerValues;
    DListLayout m_breakpointList;
    DListLayout m_scopeList;
    DListLayout m_symbolList;
    DListLayout m_sourceTree;
    AnimateMemory m_animate;
    MemoryEditMemory m_memoryEdit;
    DTextSearch m_search;
    std::string m_loadOffsetText;
};
