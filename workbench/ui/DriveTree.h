#pragma once
#include <QDialog>
#include <QFileIconProvider>
#include <QTreeWidget>

class QLabel;

// The directory tree of the machine: one root, "/", or a folder of the caller's choice. A level is
// read only when its item is opened (and read afresh each time); until then an item that has
// something below it carries one empty placeholder child, so it shows an expand button.
class DriveTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DriveTree(QWidget* parent = nullptr);

    // Shows the folder `root` (filled at once), or with an empty root the file system's root.
    bool SetRootPath(const QString& root, bool showFiles);
    // Opens the tree down to `path` and selects the deepest item reached; false (nothing changed)
    // when the path is not an existing folder under the root.
    bool OpenPath(const QString& path);
    // The full path of an item, ending with "/".
    static QString ItemPath(const QTreeWidgetItem* item);
    // True when the item has been filled (its level read).
    static bool IsFilled(const QTreeWidgetItem* item);

    const QString& LastFailure() const { return m_lastFailure; }

private:
    QTreeWidgetItem* InsertPathItem(QTreeWidgetItem* parent, const QString& path);
    void ListChildren(QTreeWidgetItem* parent, const QString& path);
    void AddPlaceholder(QTreeWidgetItem* item);
    void OnExpanded(QTreeWidgetItem* item);
    void OnCollapsed(QTreeWidgetItem* item);

    bool m_showFiles = false;
    QString m_rootPath;
    QString m_lastFailure;
    QFileIconProvider m_icons;
};

// PathSelect: the directory tree (folders only) opened at the current folder and, below it, the
// selected folder's path. OK ends it; the caller reads Path().
class PathSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit PathSelectDialog(QWidget* parent = nullptr);

    // The selected folder, ending with "/"; empty when none was selected.
    const QString& Path() const { return m_path; }
    DriveTree* Tree() const { return m_tree; }

private:
    DriveTree* m_tree;
    QLabel* m_pathLabel;
    QString m_path;
};
