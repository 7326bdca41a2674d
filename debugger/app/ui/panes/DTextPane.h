#pragma once
#include <QPointer>

#include <functional>
#include <string>

#include "grlib/ui/GrScrollView.h"

class DFindDialog;
class DebuggerWindow;
class GrTextLines;
class QMenu;

// A text pane of the main window's tabs (Data, Output, View): a scrolling view of one of the
// document's line stores with the search (Find dialog, Find Next, Find Previous), Clear Window and
// the context actions "Add Watch of" and "View Source at". Keys it does not use go on to the command
// bar, so typing anywhere types a command; while the target runs the Output pane instead sends
// typed characters to the target and takes Ctrl keys and Tab before any shortcut, showing a block
// caret where the target's output goes on.
class DTextPane : public GrScrollView {
    Q_OBJECT
public:
    enum class Kind { Data, Output, File };

    DTextPane(DebuggerWindow& window, GrTextLines& store, QWidget* parent = nullptr);
    ~DTextPane() override;

    DebuggerWindow& Window() { return m_window; }
    void SetKind(Kind kind);
    Kind GetKind() const { return m_kind; }
    // The View pane: the viewed file's name, emptied by Clear Window.
    void SetFileName(std::function<std::string&()> name) { m_fileName = std::move(name); }
    // The View pane's status text changed (the main window shows it in its status bar).
    std::function<void(const std::string& text)> statusChanged;

    // The model FIND searches while this pane is the active view.
    GrScrollModel& SearchModel() { return MutableModel(); }
    // The text the context actions work on.
    std::string SelectedText() const;
    const GrCell& RightClickCell() const { return m_rightClick; }
    // The context menu as the right button shows it (the caller owns it).
    QMenu* MakeContextMenu();

    void ClearWindow();
    // Opens the Find dialog unless one exists (there is at most one).
    void OpenFind();
    void FindNext();
    void FindPrevious();
    static DFindDialog* FindDialog();

    // The Output pane's caret: shown while the target runs and the pane has the focus.
    bool CaretShown() const;
    QRect CaretRect() const;
    // The View pane's status text ("Line %i%c in %s"), empty otherwise.
    std::string StatusText() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void SearchAgain(bool forward);
    // A key the Output pane sends to the target; false when it is none.
    bool SendToTarget(QKeyEvent* event);
    void ReportStatus();

    DebuggerWindow& m_window;
    Kind m_kind = Kind::Data;
    GrCell m_rightClick{-1, -1};
    std::function<std::string&()> m_fileName;
    std::string m_lastStatus;
};
