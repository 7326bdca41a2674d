#pragma once
#include <QDialog>

class DebuggerWindow;
class QTreeWidget;
class QTreeWidgetItem;

// "Select Source File": one modeless window of the program's source files with their functions.
// Choosing a file shows it in the source pane; choosing a function issues SOURCE for it.
class DSourceFileTree : public QDialog {
    Q_OBJECT
public:
    // Opens the window (once: a second call only gives its tree the keyboard focus).
    static DSourceFileTree* Open(DebuggerWindow& window);
    // Closes it when it is open (the source manager's file list changed).
    static void CloseIfOpen();
    // The open window, or null.
    static DSourceFileTree* Instance();

    QTreeWidget* Tree() const { return m_tree; }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DSourceFileTree(DebuggerWindow& window, QWidget* parent);
    void Fill();
    void Chosen(QTreeWidgetItem* item);
    // Copies the window's place and size into the dialogs' memory (stored at exit).
    void KeepPlacement();

    DebuggerWindow& m_window;
    QTreeWidget* m_tree;
};
