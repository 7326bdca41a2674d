#pragma once
#include <functional>
#include <string>

#include "debugger/app/panes/DWatchTree.h"
#include "debugger/core/TypedValue.h"

class CMainFrame;
class DParser;
class DWatchItem;

// The watch pane's model: the user's watches as the top level of a watch tree, their opened
// elements and members below. It adds, deletes, modifies and refreshes watches, adds the locals
// of the current function when "Watch all Locals" is on, and records the watches. The document
// holds the frame's one over an in-memory tree (CDebrixDoc::Watches); the window's tree widget
// draws that tree and forwards the user's acts here.
class DWatchView {
public:
    DWatchView(CMainFrame& frame, DWatchTree& tree);
    ~DWatchView();
    DWatchView(const DWatchView&) = delete;
    DWatchView& operator=(const DWatchView&) = delete;

    // A new top-level watch, read at once; the pane comes to the front. 0 or the creation error.
    int AddWatch(const std::string& expression, const TypedValue& value);
    // WATCH expression [%type] [count]: the parser's error, or AddWatch's result.
    int AddWatchFromCommand(DParser& parser);
    // The entry (top-level or child) with its subtree, or with null every watch.
    void DeleteWatch(WatchEntry entry);
    void DeleteSelected();
    // Re-reads every watch, deletes automatic locals out of scope and adds the locals of a
    // function newly entered (once per entry into it).
    void RefreshAll();
    // Re-reads every watch after the user wrote the target (a byte, a register): the pane shows
    // the new values but stays where it is, behind the pane the user typed in.
    void RefreshValues();
    // The timer's refresh: only while the pane is visible and no dialog or menu of it is open.
    void TimedRefresh(bool isVisible);
    bool TimedRefreshAllowed() const { return m_timedRefreshAllowed; }
    void SetTimedRefreshAllowed(bool allowed) { m_timedRefreshAllowed = allowed; }
    // Opens the Modify Watched Value dialog for the selected entry when its item can be modified;
    // true when the dialog was shown.
    bool Modify();
    // The item of the selected entry that Modify would open, or null.
    DWatchItem* ModifiableSelection() const;
    // Reads one item again after its value was written (Modify Watched Value).
    void RefreshItem(DWatchItem& item);
    // Opens an entry: its children are created the first time; it becomes the selected entry.
    void Expand(WatchEntry entry);
    // Every watch's lines, then "WATCH" alone, through the frame's record file. 0.
    int RecordCommands(CMainFrame& frame);

    DWatchTree& Tree() { return m_tree; }
    CMainFrame& Frame() { return m_frame; }
    // The function whose locals were added last; -1 for none.
    int LocalsFunction() const { return m_localsFunction; }
    // Called whenever the pane shows something new (after the frame's update): the headless
    // runner prints the tree there.
    void SetShown(std::function<void()> shown) { m_shown = std::move(shown); }
    // Called after every change of the tree, shown or quiet (a refresh, an entry opened, a watch
    // deleted): a window's tree follows it there.
    void SetTreeChanged(std::function<void()> changed) { m_treeChanged = std::move(changed); }
    // Called once as the model goes with its frame, after its watches: a window that may outlive
    // the frame (a floating tab closes last) stops reaching it there.
    void SetGone(std::function<void()> gone) { m_gone = std::move(gone); }

    // The expression of an entry with those of all its ancestors before it ("s.x", "a[3]").
    std::string FullExpression(WatchEntry entry) const;

private:
    // The pane updates itself as the changed object: the Watch tab comes to the front.
    void ShowSelf();
    void TreeChanged();

    CMainFrame& m_frame;
    DWatchTree& m_tree;
    int m_localsFunction = -1;
    bool m_timedRefreshAllowed = true;
    std::function<void()> m_shown;
    std::function<void()> m_treeChanged;
    std::function<void()> m_gone;
};
