#pragma once
#include <memory>

#include "grlib/GrFontAndColor.h"
#include "grlib/GrStringHistory.h"
#include "grlib/GrTextLines.h"
#include "grlib/ui/GrPersistentFrame.h"

class GrHistoryCombo;
class GrScrollView;
class GrSortListCtrl;
class GrViewMaster;
class QSplitter;

// The foundation widgets in one main window, filled with sample content: a source-like scroll
// view with the three colours and a selection, a tabbed container of two text panes, a sortable
// symbol list and a wide table (scrolled by the strip bar), and a history combo as command bar.
class GalleryWindow : public GrPersistentFrame {
    Q_OBJECT
public:
    GalleryWindow();
    ~GalleryWindow() override;

    GrScrollView* SourceView() const { return m_sourceView; }
    GrViewMaster* Master() const { return m_master; }
    GrSortListCtrl* SymbolList() const { return m_symbols; }
    GrHistoryCombo* CommandBox() const { return m_command; }
    GrFontAndColor& SourceColours() { return m_sourceColours; }
    GrStringHistory& CommandHistory() { return m_history; }
    int SymbolTab() const { return m_symbolTab; }
    int OutputTab() const { return m_outputTab; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillStores();

    GrTextLines m_source;
    GrTextLines m_data;
    GrTextLines m_output;
    GrFontAndColor m_sourceColours{3};
    GrFontAndColor m_dataColours{2};
    GrStringHistory m_history;
    GrScrollView* m_sourceView = nullptr;
    GrViewMaster* m_master = nullptr;
    GrSortListCtrl* m_symbols = nullptr;
    GrHistoryCombo* m_command = nullptr;
    QSplitter* m_splitter = nullptr;
    int m_symbolTab = -1;
    int m_outputTab = -1;
};
