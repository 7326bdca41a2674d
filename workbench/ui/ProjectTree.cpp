/*
 * Shows a project as a two-level tree: FillTree throws the old items away and builds a root with
 * one child per file, each child carrying its path in kFileRole. A double click reads that path
 * back through FileOf, and an empty result marks the root.
 */
#include "workbench/ui/ProjectTree.h"

#include <QFileIconProvider>
#include <QHeaderView>

#include "workbench/ui/QuorbelText.h"
#include "workbench/ProjectInfo.h"
#include "workbench/ToolRun.h"

namespace {

constexpr int kFileRole = Qt::UserRole;

}  // namespace

QString ProjectFileLabel(const QString& file)
{
    return TextToQt(BareFileName(PathFromQt(file)));
}

ProjectTree::ProjectTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    // The handler below toggles the root itself; with Qt's own expansion left on, one double click
    // would toggle it twice.
    setExpandsOnDoubleClick(false);
    ClearTree();
    addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("unnamed")}));
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString file = FileOf(item);
        if (!file.isEmpty())
            emit OpenFileRequested(file);
        else if (item)
            item->setExpanded(!item->isExpanded());
    });
}

QString ProjectTree::FileOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kFileRole).toString() : QString();
}

void ProjectTree::ClearTree()
{
    clear();
}

void ProjectTree::FillTree(const CProjectInfo& project)
{
    ClearTree();
    QFileIconProvider icons;
    auto* root = new QTreeWidgetItem(QStringList{TextToQt(project.GetName())});
    root->setIcon(0, icons.icon(QFileIconProvider::Folder));
    addTopLevelItem(root);
    std::vector<std::string> files;
    // A closed project, or one whose files cannot be read, shows just the root.
    if (!project.IsOpen() || !project.GetFiles(&files))
        return;
    for (const std::string& file : files) {
        const QString path = PathToQt(file);
        const QString label = ProjectFileLabel(path);
        if (label.isEmpty())
            continue;
        auto* item = new QTreeWidgetItem(QStringList{label});
        item->setData(0, kFileRole, path);
        item->setToolTip(0, NameToShow(file));
        item->setIcon(0, icons.icon(QFileIconProvider::File));
        // Sorted by label without regard to case, as the tree's own sorted insert does.
        int at = 0;
        // Equal labels count as smaller, so a new item goes behind them: "b.c" added to "a.c",
        // "B.c" gets position 2.
        while (at < root->childCount() && root->child(at)->text(0).compare(label, Qt::CaseInsensitive) <= 0)
            ++at;
        root->insertChild(at, item);
    }
    if (!files.empty())
        root->setExpanded(true);
}
