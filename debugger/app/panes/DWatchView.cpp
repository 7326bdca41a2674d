/*
 * Carries out the watch pane's actions on a tree it holds by reference, leaving the work on single
 * entries to DWatchItem. Quiet changes end in TreeChanged, which tells only the tree listener;
 * ShowSelf also updates the frame's views and calls the shown callback. Two fields carry state
 * between calls: m_localsFunction, so that locals are not added at each refresh, and
 * m_timedRefreshAllowed, which holds the timer back. The tree must outlive this object, whose
 * destructor still deletes entries from it.
 */
#include "debugger/app/panes/DWatchView.h"

#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/panes/DWatchItem.h"
#include "debugger/core/DParser.h"
#include "debugger/core/FrameUi.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrStrings.h"

DWatchView::DWatchView(CMainFrame& frame, DWatchTree& tree) : m_frame(frame), m_tree(tree) {}

DWatchView::~DWatchView()
{
    m_timedRefreshAllowed = false;
    m_treeChanged = nullptr;
    DeleteWatchItems(m_tree, nullptr);
    // The callback is moved into a local first, so it stays alive for the whole call even if it
    // replaces m_gone.
    if (std::function<void()> gone = std::move(m_gone))
        gone();
}

void DWatchView::TreeChanged()
{
    if (m_treeChanged)
        m_treeChanged();
}

void DWatchView::ShowSelf()
{
    // The listener goes first, so a window's tree is up to date before the views update.
    TreeChanged();
    m_frame.UpdateViews(0, this);
    if (m_shown)
        m_shown();
}

int DWatchView::AddWatch(const std::string& expression, const TypedValue& value)
{
    std::unique_ptr<DWatchItem> item;
    if (int rc = DWatchItem::Create(expression, value, 0, false, item); rc != 0)
        return rc;
    if (int rc = DWatchItem::AddToTree(std::move(item), m_tree, nullptr); rc != 0)
        return rc;
    ShowSelf();
    return 0;
}

int DWatchView::AddWatchFromCommand(DParser& parser)
{
    const char* start = parser.String();
    TypedValue value;
    if (int rc = parser.GetTypedValue(&value, false); rc != 0)
        return rc;
    // The expression is the raw text the parser has just consumed, so it must be taken before the
    // options are read. If parsing "x %T" stops at the percent sign, "x " is trimmed to "x".
    std::string expression(start, parser.String());
    while (!expression.empty() && (expression.back() == ' ' || expression.back() == '\t' ||
                                   expression.back() == '\r' || expression.back() == '\n'))
        expression.pop_back();
    while (!parser.IsEmpty()) {
        parser.EatWhite();
        // Tested again because trailing blanks alone would otherwise reach GetInteger as a missing
        // number.
        if (parser.IsEmpty())
            break;
        if (parser.GetChar('%')) {
            int type = 0;
            if (int rc = DModel::TypeTable().ParseType(parser, &type); rc != 0)
                return rc;
            // Only the type index is replaced; with several % options the last one wins.
            value.typeIndex = type;
        } else {
            // A count is accepted for compatibility and has no effect.
            int count = 0;
            if (int rc = parser.GetInteger(&count, 10); rc != 0)
                return rc;
        }
    }
    return AddWatch(expression, value);
}

void DWatchView::DeleteWatch(WatchEntry entry)
{
    // Deleting every watch of an empty pane changes nothing to show; a new program's clean-up does
    // so at every load and must not put an empty Watch tab in front of the Data pane.
    const bool hadWatches = entry != nullptr || m_tree.FirstChild(nullptr) != nullptr;
    DeleteWatchItems(m_tree, entry);
    if (hadWatches)
        ShowSelf();
    else
        TreeChanged();
}

void DWatchView::DeleteSelected()
{
    // The null check matters: DeleteWatch(nullptr) would delete every watch.
    if (WatchEntry selected = m_tree.SelectedEntry())
        DeleteWatch(selected);
}

void DWatchView::RefreshAll()
{
    const int function = m_frame.App().AutoWatchLocals() ? DModel::SourceManager().CurrentFunction() : -1;
    // Passing -1 adds no locals. With 3 stored, a refresh in function 3 passes -1 and one in
    // function 5 passes 5. Switching the option off stores -1, so switching it on again adds the
    // locals anew.
    const int count = RefreshWatchItems(m_tree, function == m_localsFunction ? -1 : function);
    m_localsFunction = function;
    // Automatic locals out of scope may have gone even when nothing is left to show.
    if (count > 0)
        ShowSelf();
    else
        TreeChanged();
}

void DWatchView::RefreshValues()
{
    // m_localsFunction is left alone, so the next RefreshAll still notices a newly entered
    // function.
    RefreshWatchItems(m_tree, -1);
    TreeChanged();
}

void DWatchView::TimedRefresh(bool isVisible)
{
    if (isVisible && m_timedRefreshAllowed)
        RefreshAll();
}

DWatchItem* DWatchView::ModifiableSelection() const
{
    DWatchItem* item = m_tree.EntryItem(m_tree.SelectedEntry());
    return item && item->CanModify() ? item : nullptr;
}

bool DWatchView::Modify()
{
    DWatchItem* item = ModifiableSelection();
    if (!item)
        return false;
    DModifyWatchDialogModel model(*this, *item);
    // Items must not be deleted under the dialog.
    m_timedRefreshAllowed = false;
    // Only TimedRefresh tests the flag; direct calls to RefreshAll or DeleteWatch are not held
    // back.
    m_frame.Ui().RunDialog(model);
    m_timedRefreshAllowed = true;
    return true;
}

void DWatchView::RefreshItem(DWatchItem& item)
{
    item.Refresh(m_tree);
    TreeChanged();
    m_frame.UpdateViews(1, this);
}

void DWatchView::Expand(WatchEntry entry)
{
    if (DWatchItem* item = m_tree.EntryItem(entry))
        item->ExpandChildren(m_tree);
    m_tree.SelectEntry(entry);
    TreeChanged();
}

int DWatchView::RecordCommands(CMainFrame& frame)
{
    for (WatchEntry entry = m_tree.FirstChild(nullptr); entry; entry = m_tree.NextSibling(entry)) {
        if (const DWatchItem* item = m_tree.EntryItem(entry))
            item->RecordCommands(frame);
    }
    frame.Record(GrLoadString(StrId::Watch));
    return 0;
}

std::string DWatchView::FullExpression(WatchEntry entry) const
{
    std::string text;
    // Climbs from the entry to the top, putting each text in front: ".x" under "s" gives "s.x".
    // Items that do not extend the expression are skipped, and a null entry gives an empty string.
    for (WatchEntry at = entry; at; at = m_tree.Parent(at)) {
        if (const DWatchItem* item = m_tree.EntryItem(at); item && item->ExtendsExpression())
            text = item->Expression() + text;
    }
    return text;
}
