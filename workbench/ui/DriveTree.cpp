/*
 * Fills a folder tree one level at a time as items open and close, and lets a dialog hand back the
 * folder selected in it. Expanding an item deletes what stands below it and lists the folder
 * again; collapsing drops the level and puts a blank child back. Paths are rebuilt from the texts
 * of an item and its ancestors, so those texts must stay the real names. OpenPath walks down by
 * expanding items and counts on the expansion signal to fill each level before it looks for the
 * next name.
 */
#include "workbench/ui/DriveTree.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "workbench/ui/QuorbelText.h"
#include "platform/ProgramFolder.h"
#include "workbench/DirectoryTree.h"

namespace {

// An item that was never given this value reads as not filled, since an unset QVariant converts to
// false.
constexpr int kFilledRole = Qt::UserRole;

// Row order is kept, so an index found in this list is also the child's index in the item.
std::vector<std::string> ChildTexts(const QTreeWidgetItem* item)
{
    std::vector<std::string> names;
    for (int i = 0; i < item->childCount(); ++i)
        names.push_back(PathFromQt(item->child(i)->text(0)));
    return names;
}

}  // namespace

DriveTree::DriveTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemExpanded, this, &DriveTree::OnExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &DriveTree::OnCollapsed);
}

bool DriveTree::SetRootPath(const QString& root, bool showFiles)
{
    clear();
    m_showFiles = showFiles;
    m_rootPath = root;
    // "/home/a" becomes "/home/a/"; an empty root stays empty, which marks the file system's root
    // for the steps below.
    if (!m_rootPath.isEmpty() && !m_rootPath.endsWith(QLatin1Char('/')))
        m_rootPath += QLatin1Char('/');
    const QString rootPath = m_rootPath.isEmpty() ? QDir::rootPath() : m_rootPath;
    QTreeWidgetItem* item = InsertPathItem(nullptr, rootPath);
    if (item == nullptr)
        return false;
    if (!m_rootPath.isEmpty()) {
        ListChildren(item, rootPath);
    } else if (HasEntries(PathFromQt(rootPath), m_showFiles)) {
        AddPlaceholder(item);
    }
    return true;
}

QTreeWidgetItem* DriveTree::InsertPathItem(QTreeWidgetItem* parent, const QString& path)
{
    const QFileInfo info(path);
    // A null result is not fatal to a listing: ListChildren passes over such an entry, for example
    // a dangling symbolic link, and goes on.
    if (!info.exists()) {
        m_lastFailure = QStringLiteral("Error Gettting SystemFileInfo!");
        return nullptr;
    }
    // A root item shows its whole path ("/", or the folder the tree was given).
    QString text = parent ? PathToQt(ItemText(PathFromQt(path))) : path;
    // "/home/a/" is shown as "/home/a"; the size check keeps "/" itself.
    while (text.size() > 1 && text.endsWith(QLatin1Char('/')))
        text.chop(1);
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setIcon(0, m_icons.icon(info));
    item->setToolTip(0, path);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

void DriveTree::AddPlaceholder(QTreeWidgetItem* item)
{
    item->addChild(new QTreeWidgetItem(QStringList{QString()}));
    item->setData(0, kFilledRole, false);
}

bool DriveTree::IsFilled(const QTreeWidgetItem* item)
{
    return item->data(0, kFilledRole).toBool();
}

// Only appends, so the caller must have emptied the item first or the entries would stand there
// twice.
void DriveTree::ListChildren(QTreeWidgetItem* parent, const QString& path)
{
    const DirectoryLevel level = ListDirectoryLevel(PathFromQt(path), m_showFiles);
    setUpdatesEnabled(false);
    // Override cursors form a stack: a return between here and the restore would leave the wait
    // cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const std::string& folder : level.folders) {
        QTreeWidgetItem* item = InsertPathItem(parent, PathToQt(folder));
        if (item && HasEntries(folder, m_showFiles))
            AddPlaceholder(item);
    }
    for (const std::string& file : level.files)
        InsertPathItem(parent, PathToQt(file));
    parent->setData(0, kFilledRole, true);
    QApplication::restoreOverrideCursor();
    setUpdatesEnabled(true);
}

void DriveTree::OnExpanded(QTreeWidgetItem* item)
{
    // takeChildren only detaches the items, placeholder included; deleting them is left to the
    // caller.
    qDeleteAll(item->takeChildren());
    ListChildren(item, ItemPath(item));
}

void DriveTree::OnCollapsed(QTreeWidgetItem* item)
{
    qDeleteAll(item->takeChildren());
    AddPlaceholder(item);
}

QString DriveTree::ItemPath(const QTreeWidgetItem* item)
{
    std::vector<std::string> texts;
    for (const QTreeWidgetItem* at = item; at != nullptr; at = at->parent())
        texts.insert(texts.begin(), PathFromQt(at->text(0)));
    // The leading :: picks the free function; the plain name would find this member instead.
    return PathToQt(::ItemPath(texts));
}

bool DriveTree::OpenPath(const QString& path)
{
    std::vector<std::string> roots;
    for (int i = 0; i < topLevelItemCount(); ++i)
        roots.push_back(PathFromQt(ItemPath(topLevelItem(i))));
    // Tested before anything is expanded or selected, so a refused path leaves the tree as it was.
    if (!PathIsUnderRoot(PathFromQt(path), roots))
        return false;
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < topLevelItemCount() && item == nullptr; ++i)
        if (PathFromQt(path).rfind(roots[static_cast<std::size_t>(i)], 0) == 0)
            item = topLevelItem(i);
    if (item == nullptr)
        return false;
    const std::string rootPath = PathFromQt(ItemPath(item));
    // The root is a prefix of the path here, so the cut stays in range: root "/" and path
    // "/home/a" leave "home/a", two steps down.
    const std::string below = PathFromQt(path).substr(rootPath.size());
    setUpdatesEnabled(false);
    if (!item->isExpanded())
        item->setExpanded(true);
    for (const std::string& component : PathComponents(below)) {
        // A name that is not in the level ends the walk; the item reached so far is selected and
        // the result is still true.
        const int child = FindChildByName(ChildTexts(item), component);
        if (child < 0)
            break;
        QTreeWidgetItem* next = item->child(child);
        // A level opened before is read afresh.
        if (next->isExpanded())
            next->setExpanded(false);
        // Expanding an item that is already open emits no signal, hence the collapse before it.
        // OnExpanded has run when this returns, so the next turn finds the children listed.
        next->setExpanded(true);
        item = next;
    }
    setCurrentItem(item);
    setUpdatesEnabled(true);
    scrollToItem(item);
    return true;
}

PathSelectDialog::PathSelectDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("PathSelect"));
    m_tree = new DriveTree(this);
    m_pathLabel = new QLabel(this);
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pathLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_pathLabel);
    layout->addWidget(buttons);
    resize(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 55, fontMetrics().height() * 28);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_path = item ? DriveTree::ItemPath(item) : QString();
        m_pathLabel->setText(NameToShow(PathFromQt(m_path)));
        m_pathLabel->setToolTip(m_pathLabel->text());
    });
    // These calls follow the connection above, so the folder selected here already sets m_path and
    // the label.
    m_tree->SetRootPath(QString(), false);
    m_tree->OpenPath(PathToQt(platform::CurrentFolder()));
}
