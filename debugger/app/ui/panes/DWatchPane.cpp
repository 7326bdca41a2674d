#include "debugger/app/ui/panes/DWatchPane.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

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

// A tree entry that owns its watch item (none for a placeholder); deleting the entry deletes its
// subtree's entries and so their items.
class WatchTreeItem : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;
    explicit WatchTreeItem(std::unique_ptr<DWatchItem> item) : QTreeWidgetItem(kType), m_item(std::move(item)) {}
    DWatchItem* Item() const { return m_item.get(); }

private:
    std::unique_ptr<DWatchItem> m_item;
};

DWatchItem* ItemOfEntry(const QTreeWidgetItem* entry)
{
    if (!entry || entry->type() != WatchTreeItem::kType)
        return nullptr;
    return static_cast<const WatchTreeItem*>(entry)->Item();
}

// Draws changed values in the highlight colour, but not the selected entry of the focused tree
// (the selection colours must stay readable).
class ChangedColourDelegate : public QStyledItemDelegate {
public:
    explicit ChangedColourDelegate(DWatchTreeWidget& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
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

DWatchTreeWidget::DWatchTreeWidget(DebuggerWindow& window, QWidget* parent) : QTreeWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("watchTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setItemDelegate(new ChangedColourDelegate(*this));
    ApplyFontAndColours();
    m_model = std::make_unique<DWatchView>(window.Frame(), *this);
    // Opening an aggregate creates its children the first time; the entry becomes the selected one.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* entry) {
        m_model->Expand(EntryOf(entry));
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* entry) { setCurrentItem(entry); });
}

DWatchTreeWidget::~DWatchTreeWidget()
{
    m_isDestroying = true;
    m_model.reset();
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
    viewport()->update();
}

bool DWatchTreeWidget::IsDrawnChanged(const QTreeWidgetItem* entry) const
{
    const DWatchItem* item = ItemOfEntry(entry);
    if (!item || !item->IsChanged())
        return false;
    return !(entry == currentItem() && entry->isSelected() && hasFocus());
}

WatchEntry DWatchTreeWidget::InsertEntry(WatchEntry parent, const std::string& text, std::unique_ptr<DWatchItem> item)
{
    auto* entry = new WatchTreeItem(std::move(item));
    entry->setText(0, GrTextToQt(text));
    if (parent)
        ItemOf(parent)->addChild(entry);
    else
        addTopLevelItem(entry);
    return EntryOf(entry);
}

void DWatchTreeWidget::SetEntryText(WatchEntry entry, const std::string& text)
{
    if (entry)
        ItemOf(entry)->setText(0, GrTextToQt(text));
}

std::string DWatchTreeWidget::EntryText(WatchEntry entry) const
{
    return entry ? GrTextFromQt(ItemOf(entry)->text(0)) : std::string();
}

DWatchItem* DWatchTreeWidget::EntryItem(WatchEntry entry) const
{
    return ItemOfEntry(ItemOf(entry));
}

WatchEntry DWatchTreeWidget::FirstChild(WatchEntry parent) const
{
    if (!parent)
        return topLevelItemCount() > 0 ? EntryOf(topLevelItem(0)) : nullptr;
    QTreeWidgetItem* item = ItemOf(parent);
    return item->childCount() > 0 ? EntryOf(item->child(0)) : nullptr;
}

WatchEntry DWatchTreeWidget::NextSibling(WatchEntry entry) const
{
    if (!entry)
        return nullptr;
    QTreeWidgetItem* item = ItemOf(entry);
    if (QTreeWidgetItem* parent = item->parent()) {
        const int next = parent->indexOfChild(item) + 1;
        return next < parent->childCount() ? EntryOf(parent->child(next)) : nullptr;
    }
    const int next = indexOfTopLevelItem(item) + 1;
    return next < topLevelItemCount() ? EntryOf(topLevelItem(next)) : nullptr;
}

WatchEntry DWatchTreeWidget::Parent(WatchEntry entry) const
{
    return entry ? EntryOf(ItemOf(entry)->parent()) : nullptr;
}

void DWatchTreeWidget::DeleteEntry(WatchEntry entry)
{
    delete ItemOf(entry);
}

void DWatchTreeWidget::SelectEntry(WatchEntry entry)
{
    if (entry)
        setCurrentItem(ItemOf(entry));
}

WatchEntry DWatchTreeWidget::SelectedEntry() const
{
    QTreeWidgetItem* item = currentItem();
    return item && item->isSelected() ? EntryOf(item) : nullptr;
}

void DWatchTreeWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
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
    if (m_model->Modify())
        return;
    if (item && item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
    QTreeWidget::mouseDoubleClickEvent(event);
}

std::unique_ptr<QMenu> DWatchTreeWidget::MakeContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    CMainFrame& frame = m_window.Frame();
    const bool canRun = DModel::HasCommInterface() && DModel::TargetComm().RunCommOK();
    QAction* modify = menu->addAction(tr("&Modify..."), [this] { m_model->Modify(); });
    modify->setEnabled(m_model->ModifiableSelection() != nullptr && canRun);
    menu->addAction(tr("&Refresh Watches"), [&frame] { frame.ShowWatch(); });
    // "Refresh Watches every %u seconds": the main window's item, its text and check mark current.
    if (QAction* timed = m_window.CommandAction(kTimedRefreshCommand))
        menu->addAction(timed);
    menu->addAction(tr("&Add Watch..."), [&frame] { OpenAddWatchDialog(frame); });
    QAction* remove = menu->addAction(tr("&Delete Watch"), [this] { m_model->DeleteSelected(); });
    remove->setEnabled(SelectedEntry() != nullptr);
    menu->addAction(tr("De&lete All Watches"), [this] { m_model->DeleteWatch(nullptr); });
    QAction* locals = menu->addAction(tr("Watch all L&ocals"), [&frame](bool on) {
        frame.App().SetAutoWatchLocals(on);
        if (on)
            frame.ShowWatch();
    });
    locals->setCheckable(true);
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
    std::unique_ptr<QMenu> menu = MakeContextMenu();
    // Items must not be deleted under the menu.
    m_model->SetTimedRefreshAllowed(false);
    menu->exec(viewport()->mapToGlobal(at));
    if (!m_isDestroying)
        m_model->SetTimedRefreshAllowed(true);
}

DWatchPane::DWatchPane(DebuggerWindow& window, QWidget* parent) : m_tree(new DWatchTreeWidget(window, parent)) {}

void DWatchPane::UpdatePane(int, const void* changed)
{
    if (changed && changed != &m_tree->Model())
        return;
    m_tree->ApplyFontAndColours();
}

void DWatchPane::TimerTick()
{
    m_tree->Model().TimedRefresh(m_tree->isVisible());
}

static const bool registered = (debugger_windows::RegisterPane(PaneSlot::Watch,
                                                               [](DebuggerWindow& window, QWidget* parent) {
                                                                   return new DWatchPane(window, parent);
                                                               }),
                                true);
