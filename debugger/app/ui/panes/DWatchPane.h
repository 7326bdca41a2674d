#pragma once
#include <QTreeWidget>
#include <memory>
#include <unordered_map>

#include "debugger/app/panes/DWatchTree.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/GrFontAndColor.h"

class DWatchView;

// The watch pane's tree widget: it draws the document's watch tree (CDebrixDoc::Watches), one
// widget item per entry, following every change of that tree; keys and mouse acts go to the
// watch model. Values that changed since the previous refresh are drawn in the pane's highlight
// colour, except on the selected entry while the tree has the focus.
class DWatchTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    DWatchTreeWidget(DebuggerWindow& window, QWidget* parent);
    ~DWatchTreeWidget() override;

    // The document's watch model; only while the frame lives (IsAttached).
    DWatchView& Model() { return *m_model; }
    bool IsAttached() const { return m_model != nullptr; }
    // The pane's font and colours ("Watch Window").
    void ApplyFontAndColours();
    // Changed values: the chosen highlight colour, or a red that reads on the tree's palette.
    QColor HighlightColour() const;
    // True when the entry's value changed and it is drawn in the highlight colour now.
    bool IsDrawnChanged(const QTreeWidgetItem* entry) const;
    // The context menu's actions, built fresh each time it opens (enabled as the model says).
    std::unique_ptr<QMenu> MakeContextMenu();
    // Makes the widget's items what the model's tree holds: texts, order, entries come and gone,
    // and the model's selected entry as the current item.
    void FollowModel();

    // The model's entry behind a widget item (null for none), and back.
    WatchEntry EntryOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(WatchEntry entry) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FollowChildren(QTreeWidgetItem* parentItem, WatchEntry parent);
    void DeleteItem(QTreeWidgetItem* item);
    void Forget(QTreeWidgetItem* item);
    // The current item as the model's selected entry.
    void SelectionToModel();

    DebuggerWindow& m_window;
    // Null once the frame and its document are gone.
    DWatchView* m_model;
    DMemoryWatchTree* m_tree;
    std::unordered_map<WatchEntry, QTreeWidgetItem*> m_items;
    GrFontAndColor m_fontAndColour{2};
    bool m_isDestroying = false;
    bool m_isFollowing = false;
};

// The Watch tab: the tree widget as a pane of the main window.
class DWatchPane : public DebuggerPane {
public:
    DWatchPane(DebuggerWindow& window, QWidget* parent);
    QWidget* Widget() override { return m_tree; }
    void UpdatePane(const ViewNotice& notice) override;
    void TimerTick() override;
    DWatchTreeWidget& Tree() { return *m_tree; }

private:
    DWatchTreeWidget* m_tree;
};
