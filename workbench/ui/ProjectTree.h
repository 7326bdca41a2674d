#pragma once
#include <QTreeWidget>

class CProjectInfo;

// The project tree of the tree bar: a root item with the project's name and, below it, one item
// per project file labelled with its file name and sorted; each file item keeps the file's full
// text. A double click on a file item asks for the file to be opened.
class ProjectTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit ProjectTree(QWidget* parent = nullptr);

    // Rebuilds the tree from `project`; the files only when the project is open.
    void FillTree(const CProjectInfo& project);
    void ClearTree();
    // The full text of the file an item stands for; empty for the root.
    static QString FileOf(const QTreeWidgetItem* item);

signals:
    void OpenFileRequested(const QString& path);
};

// The label of a project file: the text after its last separator when that is not its first
// character, else the whole text.
QString ProjectFileLabel(const QString& file);
