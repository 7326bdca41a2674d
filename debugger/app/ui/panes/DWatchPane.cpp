/*
 * Mirrors the document's watch tree in a Qt tree widget and turns keys, mouse acts and menu
 * choices into calls on the watch model. Model changes arrive through a callback that runs
 * FollowModel, which reconciles the items; selection and expansion travel the other way through Qt
 * signals, and m_isFollowing keeps the two directions from feeding each other. Each item carries
 * its entry's address and m_items maps back. The document may go first: the gone callback then
 * nulls both model pointers and empties the widget. The pane class passes on update notices and
 * timer ticks.
 */
#include "debugger/app/ui/panes/DWatchPane.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

#include <unordered_set>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/panes/DWatchItem.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/app/ui/panes/PaneLook.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrStrings.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrPaneFont.h"

namespace {

// Where a widget item keeps the model's entry it shows.
constexpr int kEntryRole = Qt::UserRole + 1;

// Draws changed values in the highlight colour, but not the selected entry of the focused tree
// (the selection colours must stay readable).
class ChangedColourDelegate : public QStyledItemDelegate {
public:
    // The tree is also the QObject parent and so deletes the delegate; setItemDelegate takes no
    // ownership.
    explicit ChangedColourDelegate(DWatchTreeWidget& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first: it fills the option from the index and may set a text colour
        // itself, which would undo the colours below.
        QStyledItemDelegate::initStyleOption(option, index);
        // The selection as every pane draws it: its text readable on the highlight.
        const GrSelectionColors selection = GrReadableSelection(option->palette);
        option->palette.setColor(QPalette::HighlightedText, selection.text);
        option->palette.setColor(QPalette::Highlight, selection.background);
        if (m_tree.IsDrawnChanged(m_tree.itemFromIndex(index)))
            option->palette.setColor(QPalette::Text, m_tree.HighlightColour());
    }

private:
    DWatchTreeWidget& m_tree;
};

constexpr int kTimedRefreshCommand = 33077;

// Shift and Control count as well, so pressing a modifier on its own is not sent to the command
// bar.
bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End:
    case Qt::Key_Home: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

}  // namespace

DWatchTreeWidget::DWatchTreeWidget(DebuggerWindow& window, QWidget* parent)
    : QTreeWidget(parent), m_window(window), m_model(&window.Frame().Document().Watches()),
      m_tree(&window.Frame().Document().WatchTree())
{
    setObjectName(QStringLiteral("watchTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // mouseDoubleClickEvent opens and closes entries itself; with Qt's own handling on as well,
    // one double click would toggle twice.
    setExpandsOnDoubleClick(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setItemDelegate(new ChangedColourDelegate(*this));
    ApplyFontAndColours();
    // Opening an aggregate creates its children the first time; the entry becomes the selected one.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!m_isFollowing && m_model)
            m_model->Expand(EntryOf(item));
    });
    // Closing an entry makes it current, so the selection does not stay on a child that is now
    // hidden.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { setCurrentItem(item); });
    // SelectionToModel reads both the current item and whether it is selected, and either can
    // change alone: deselecting the current entry leaves it current.
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { SelectionToModel(); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionToModel(); });
    m_model->SetTreeChanged([this] { FollowModel(); });
    // An item never outlives its entry: the widget would draw a watch item that is gone.
    m_tree->SetEntryDeleted([this](WatchEntry entry) {
        if (QTreeWidgetItem* item = ItemOf(entry))
            DeleteItem(item);
    });
    // The pointers are nulled before clear(), so a selection signal raised while the items go
    // finds no model and returns.
    m_model->SetGone([this] {
        m_tree->SetEntryDeleted(nullptr);
        m_model = nullptr;
        m_tree = nullptr;
        m_items.clear();
        clear();
    });
    // The document may already hold watches, and no callback reports those.
    FollowModel();
}

// The callbacks capture this, and the document can outlive the widget, so they must be taken back
// here. If the model went first there is nothing left to unhook.
DWatchTreeWidget::~DWatchTreeWidget()
{
    m_isDestroying = true;
    if (!m_model)
        return;
    m_model->SetTreeChanged(nullptr);
    m_model->SetGone(nullptr);
    m_tree->SetEntryDeleted(nullptr);
}

QColor DWatchTreeWidget::HighlightColour() const
{
    return pane_look::HighlightColor(palette(), m_fontAndColour);
}

void DWatchTreeWidget::ApplyFontAndColours()
{
    m_fontAndColour.Load(static_cast<unsigned>(StrId::WatchWindow));
    setFont(GrPaneFont(m_fontAndColour));
    QPalette colours = palette();
    // The pane's own normal colour only where the user chose one; the default follows the desktop.
    if (m_fontAndColour.GetColor(1) != GrFontAndColor::kDefaultNormal)
        colours.setColor(QPalette::Text, GrToQColor(m_fontAndColour.GetColor(1)));
    setPalette(colours);
    // The highlight colour is not in the widget's palette; the delegate asks for it while drawing,
    // so a change of it alone needs this repaint.
    viewport()->update();
}

bool DWatchTreeWidget::IsDrawnChanged(const QTreeWidgetItem* entry) const
{
    const DWatchItem* item = entry && m_model ? m_model->Tree().EntryItem(EntryOf(entry)) : nullptr;
    if (!item || !item->IsChanged())
        return false;
    // All three must hold to suppress the colour: a changed entry that is selected loses it while
    // the tree has the focus and gets it back when the focus moves to the command bar.
    return !(entry == currentItem() && entry->isSelected() && hasFocus());
}

// The address is stored as an integer and returned unchecked, even if its entry is gone.
// FollowChildren therefore only compares it until it matches a live entry.
WatchEntry DWatchTreeWidget::EntryOf(const QTreeWidgetItem* item) const
{
    return item ? reinterpret_cast<WatchEntry>(item->data(0, kEntryRole).value<quintptr>()) : nullptr;
}

// Null for an entry without an item, and for a null entry, which is never a key; FollowModel
// relies on that when nothing is selected.
QTreeWidgetItem* DWatchTreeWidget::ItemOf(WatchEntry entry) const
{
    const auto found = m_items.find(entry);
    return found == m_items.end() ? nullptr : found->second;
}

void DWatchTreeWidget::FollowModel()
{
    if (m_isDestroying || !m_model)
        return;
    // Items made, opened or selected here must not call back into the model.
    const bool wasFollowing = m_isFollowing;
    m_isFollowing = true;
    FollowChildren(nullptr, nullptr);
    DWatchTree& tree = m_model->Tree();
    QTreeWidgetItem* selected = ItemOf(tree.SelectedEntry());
    if (selected && selected != currentItem())
        setCurrentItem(selected);
    // Restored, not cleared, so that a nested call does not lift the guard of the outer one.
    m_isFollowing = wasFollowing;
    viewport()->update();
}

// Reconciles one level and then each entry's children, reusing items so that they keep their
// expanded state. With items A, B, C and entries A, C, D: row 0 keeps A; at row 1 B is deleted and
// C moves up to match; row 2 has no item, so one is made for D. A null parentItem with a null
// parent means the top level.
void DWatchTreeWidget::FollowChildren(QTreeWidgetItem* parentItem, WatchEntry parent)
{
    DWatchTree& tree = m_model->Tree();
    const auto count = [&] { return parentItem ? parentItem->childCount() : topLevelItemCount(); };
    const auto at = [&](int row) { return parentItem ? parentItem->child(row) : topLevelItem(row); };
    std::unordered_set<WatchEntry> entries;
    // Gathered beforehand to tell an item whose entry is gone from one whose entry comes later;
    // without it, inserting an entry before C would delete C's item.
    for (WatchEntry entry = tree.FirstChild(parent); entry; entry = tree.NextSibling(entry))
        entries.insert(entry);
    int row = 0;
    for (WatchEntry entry = tree.FirstChild(parent); entry; entry = tree.NextSibling(entry), ++row) {
        // Entries keep their order: items of entries gone are the only ones in the way.
        while (row < count() && !entries.count(EntryOf(at(row))))
            DeleteItem(at(row));
        QTreeWidgetItem* item = row < count() ? at(row) : nullptr;
        // An item that still differs here belongs to a later entry, so the new one goes in front
        // of it.
        if (!item || EntryOf(item) != entry) {
            item = new QTreeWidgetItem;
            item->setData(0, kEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
            if (parentItem)
                parentItem->insertChild(row, item);
            else
                insertTopLevelItem(row, item);
            m_items[entry] = item;
        }
        const QString text = GrTextToQt(tree.EntryText(entry));
        // Setting only a differing text spares change signals and repaints on refreshes that alter
        // nothing.
        if (item->text(0) != text)
            item->setText(0, text);
        FollowChildren(item, entry);
    }
    // Whatever lies past the last entry is surplus; with no entries row is 0 and the whole level
    // is emptied.
    while (count() > row)
        DeleteItem(at(row));
}

// Covers the whole subtree, because deleting an item deletes its children too and would leave
// dangling pointers in m_items.
void DWatchTreeWidget::Forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    const auto found = m_items.find(EntryOf(item));
    // An entry may have been given a newer item in the meantime; removing the old item must not
    // drop that mapping.
    if (found != m_items.end() && found->second == item)
        m_items.erase(found);
}

void DWatchTreeWidget::DeleteItem(QTreeWidgetItem* item)
{
    Forget(item);
    delete item;
}

// A current item that is not selected counts as no selection, so the model gets null.
void DWatchTreeWidget::SelectionToModel()
{
    if (m_isFollowing || m_isDestroying || !m_model)
        return;
    QTreeWidgetItem* item = currentItem();
    m_model->Tree().SelectEntry(item && item->isSelected() ? EntryOf(item) : nullptr);
}

void DWatchTreeWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (!m_model)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_model->Modify();
        return;
    }
    if (key == Qt::Key_Delete) {
        m_model->DeleteSelected();
        return;
    }
    // The keypad's + and - open and close entries.
    if (IsNavigationKey(key) || ((key == Qt::Key_Plus || key == Qt::Key_Minus) &&
                                 (event->modifiers() & Qt::KeypadModifier))) {
        QTreeWidget::keyPressEvent(event);
        // Shift and Ctrl are the tree's too, even where it leaves them unused.
        event->accept();
        return;
    }
    // Typing reaches the command bar; the tree's own keyboard search stays off.
    m_window.ForwardKeyToCommandBar(event);
}

void DWatchTreeWidget::mousePressEvent(QMouseEvent* event)
{
    // The press does not reach the base class. It only makes the entry under the pointer current,
    // so the menu acts on that one; over empty space the selection stays.
    if (event->button() == Qt::RightButton) {
        if (QTreeWidgetItem* item = itemAt(event->position().toPoint()))
            setCurrentItem(item);
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void DWatchTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item)
        setCurrentItem(item);
    // Modify has the first say; only when it returns false does the double click open or close an
    // entry with children.
    if (m_model && m_model->Modify())
        return;
    if (item && item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
    QTreeWidget::mouseDoubleClickEvent(event);
}

// Needs a live model, which contextMenuEvent checks before calling.
std::unique_ptr<QMenu> DWatchTreeWidget::MakeContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    CMainFrame& frame = m_window.Frame();
    // TargetComm() is asked only after HasCommInterface() has said there is one.
    const bool canRun = DModel::HasCommInterface() && DModel::TargetComm().RunCommOK();
    QAction* modify = menu->addAction(tr("&Modify..."), [this] { m_model->Modify(); });
    modify->setEnabled(m_model->ModifiableSelection() != nullptr && canRun);
    menu->addAction(tr("&Refresh Watches"), [&frame] { frame.ShowWatch(); });
    // "Refresh Watches every %u seconds": the main window's item, its text and check mark current.
    if (QAction* timed = m_window.CommandAction(kTimedRefreshCommand))
        menu->addAction(timed);
    menu->addAction(tr("&Add Watch..."), [&frame] { OpenAddWatchDialog(frame); });
    QAction* remove = menu->addAction(tr("&Delete Watch"), [this] { m_model->DeleteSelected(); });
    remove->setEnabled(m_model->Tree().SelectedEntry() != nullptr);
    menu->addAction(tr("De&lete All Watches"), [this] { m_model->DeleteWatch(nullptr); });
    QAction* locals = menu->addAction(tr("Watch all L&ocals"), [&frame](bool on) {
        frame.App().SetAutoWatchLocals(on);
        if (on)
            frame.ShowWatch();
    });
    locals->setCheckable(true);
    // The handler hangs on triggered, which setChecked does not emit, so showing the current state
    // does not start a refresh.
    locals->setChecked(frame.App().AutoWatchLocals());
    modify->setObjectName(QStringLiteral("modifyWatch"));
    remove->setObjectName(QStringLiteral("deleteWatch"));
    locals->setObjectName(QStringLiteral("watchAllLocals"));
    return menu;
}

void DWatchTreeWidget::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->pos();
    // From the keyboard: at the selected entry's text, else the top-left corner.
    if (event->reason() == QContextMenuEvent::Keyboard || !viewport()->rect().contains(at)) {
        QTreeWidgetItem* item = currentItem();
        at = item ? visualItemRect(item).topLeft() : QPoint(0, 0);
    }
    if (!m_model)
        return;
    std::unique_ptr<QMenu> menu = MakeContextMenu();
    // Items must not be deleted under the menu.
    m_model->SetTimedRefreshAllowed(false);
    menu->exec(viewport()->mapToGlobal(at));
    // exec() runs its own event loop, in which the document can go, so the model is tested again.
    if (!m_isDestroying && m_model)
        m_model->SetTimedRefreshAllowed(true);
}

// The tree belongs to its parent widget; the pane keeps a plain pointer and does not delete it.
DWatchPane::DWatchPane(DebuggerWindow& window, QWidget* parent) : m_tree(new DWatchTreeWidget(window, parent)) {}

void DWatchPane::UpdatePane(const ViewNotice& notice)
{
    if (!m_tree->IsAttached() || !(notice.IsEverything() || notice.What() == ViewNotice::Part::Watches))
        return;
    m_tree->ApplyFontAndColours();
    // A value written through Modify changed texts without a change of the tree's shape.
    m_tree->FollowModel();
}

// Ticks are passed on while the tab is hidden too; the model is told whether the tree is visible.
void DWatchPane::TimerTick()
{
    if (m_tree->IsAttached())
        m_tree->Model().TimedRefresh(m_tree->isVisible());
}

// The initialiser registers the pane during static initialisation; the comma expression merely
// gives the bool a value.
static const bool registered = (debugger_windows::RegisterPane(PaneSlot::Watch,
                                                               [](DebuggerWindow& window, QWidget* parent) {
                                                                   return new DWatchPane(window, parent);
                                                               }),
                                true);
