/*
 * Keeps one modeless window listing source files with their functions beneath, and acts as soon as
 * the current entry changes. Open creates the window and the QPointer to it turns null once it is
 * deleted, which follows closing. The tree is filled once, from a temporary model; a later change
 * of the source manager's file list closes the window through a callback that Open sets and done()
 * clears. Its placement goes into the dialogs' memory when it is closed or when its parent is
 * closing.
 */
#include "debugger/app/ui/dialogs/DSourceFileTree.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DSourceTreeModel.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DModel.h"

namespace {

QPointer<DSourceFileTree> s_instance;

}  // namespace

DSourceFileTree* DSourceFileTree::Instance()
{
    return s_instance.data();
}

DSourceFileTree* DSourceFileTree::Open(DebuggerWindow& window)
{
    if (!s_instance) {
        s_instance = new DSourceFileTree(window, window.Widget());
        // A changed file list closes the window, so that it never shows files that are gone.
        if (DSourceManager* manager = CurrentSourceManager())
            manager->SetFileListChanged([] { DSourceFileTree::CloseIfOpen(); });
        s_instance->show();
    }
    s_instance->raise();
    s_instance->activateWindow();
    s_instance->m_tree->setFocus(Qt::OtherFocusReason);
    return s_instance.data();
}

// reject leads to done(), so the placement is kept and the callback cleared just as when the user
// closes the window.
void DSourceFileTree::CloseIfOpen()
{
    if (s_instance)
        s_instance->reject();
}

DSourceFileTree::DSourceFileTree(DebuggerWindow& window, QWidget* parent)
    : QDialog(parent), m_window(window), m_tree(new QTreeWidget(this))
{
    setWindowTitle(tr("Select Source File"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setObjectName("sourceFileTree");
    // Filled before the signals are connected, so nothing that happens to the current entry
    // meanwhile counts as a choice.
    Fill();
    // Expanding or collapsing an entry selects it.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { m_tree->setCurrentItem(item); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { m_tree->setCurrentItem(item); });
    // Being current is the choice, so arrow keys and the two handlers above choose an entry just
    // as a click does. Clicking the entry that is already current does nothing more.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { Chosen(item); });

    if (parent)
        parent->installEventFilter(this);
    DListLayout& stored = m_window.Frame().DialogMemory().SourceTree();
    stored.Load();
    const DWindowPlacement& placement = stored.placement;
    // Without a remembered size the window opens at 260 by 320 and its position is left to the
    // window system.
    if (placement.HasSize())
        setGeometry(placement.x, placement.y, placement.width, placement.height);
    else
        resize(260, 320);
}

// Files and functions keep their index in the same role, so the number alone does not tell them
// apart; the level does. Index 3 on a top-level item means file 3, on a child item function 3, and
// Chosen decides by the parent.
void DSourceFileTree::Fill()
{
    DSourceTreeModel model;
    model.Fill();
    for (const DSourceTreeModel::File& file : model.Files()) {
        auto* fileItem = new QTreeWidgetItem(m_tree, {QString::fromStdString(file.name)});
        fileItem->setData(0, Qt::UserRole, file.index);
        for (const DSourceTreeModel::Function& function : file.functions) {
            auto* item = new QTreeWidgetItem(fileItem, {QString::fromStdString(function.name)});
            item->setData(0, Qt::UserRole, function.index);
        }
    }
}

void DSourceFileTree::Chosen(QTreeWidgetItem* item)
{
    // The signal passes null when no entry is current any more, for example when the tree is
    // emptied.
    if (!item)
        return;
    const int index = item->data(0, Qt::UserRole).toInt();
    if (!item->parent())
        DSourceTreeModel::ChooseFile(m_window.Frame(), index);
    else
        m_window.IssueCommand(DSourceTreeModel::FunctionCommand(index));
}

void DSourceFileTree::KeepPlacement()
{
    // geometry() leaves out the window frame, as setGeometry in the constructor does, so the
    // window does not creep with each reopening.
    const QRect frame = geometry();
    m_window.Frame().DialogMemory().SourceTree().placement = {frame.x(), frame.y(), frame.width(), frame.height()};
}

bool DSourceFileTree::eventFilter(QObject* watched, QEvent* event)
{
    // The main window closes while this stays open until the program ends: the place is taken
    // now, before the settings are stored at exit. (Not on its hiding: that comes also from its
    // destructor, when the frame is gone.)
    if (watched == parent() && event->type() == QEvent::Close)
        KeepPlacement();
    return QDialog::eventFilter(watched, event);
}

// accept, reject and the close button all pass through here. The placement is taken first, before
// QDialog hides the window.
void DSourceFileTree::done(int result)
{
    KeepPlacement();
    if (DSourceManager* manager = CurrentSourceManager())
        manager->SetFileListChanged({});
    QDialog::done(result);
}
