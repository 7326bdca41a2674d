#pragma once
#include <QPixmap>

#include <string>

#include "debugger/core/ViewNotice.h"
#include "grlib/ui/GrScrollView.h"

class DebuggerWindow;
class DSourceViewModel;
class QMenu;

// The source pane: the source-line store in character cells, with the program-counter and
// breakpoint markers right after the address column, a double click in the address column that
// toggles a breakpoint, and the line commands of its context menu. Scrolling, positions, markers
// and menu rules are DSourceViewModel's; this widget measures, paints and hands events on.
class DSourceView : public GrScrollView {
    Q_OBJECT
public:
    // Marker images are this many pixels each way.
    static constexpr int kMarkerSize = 10;

    DSourceView(DebuggerWindow& window, QWidget* parent = nullptr);

    GrTextLines* TextLines() override;
    DSourceViewModel& SourceModel() const { return m_model; }

    // The document changed (see DebuggerPane::UpdatePane).
    void UpdatePane(const ViewNotice& notice);
    // The pixel rectangle of a marker on store line `line`; `shifted` one marker further right.
    QRect MarkerRect(int line, bool shifted) const;
    // The context menu for the cell the model holds, with each item's state; the caller runs it.
    QMenu* BuildContextMenu(QWidget* parent);
    // The text "Add Watch of" and "View Source at" name: the selection, else the word under the
    // context cell.
    std::string ContextText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DebuggerWindow& m_window;
    DSourceViewModel& m_model;
    QPixmap m_pcMarker;
    QPixmap m_breakMarker;  // drawn again when the palette's red changes
    QColor m_breakRed;
};
