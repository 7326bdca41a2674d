#pragma once
#include <QTreeWidget>
#include <memory>

#include "debugger/app/panes/DWatchTree.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/GrFontAndColor.h"

class DWatchView;

// The watch pane's tree widget, and the watch tree the engine's items live in: each entry is a
// tree-widget item that owns its watch item. Keys and mouse acts go to the pane's model
// (DWatchView); values that changed since the previous refresh are drawn in the pane's highlight
// colour, except on the selected entry while the tree has the focus.
class DWatchTreeWidget : public QTreeWidget, public DWatchTree {
    Q_OBJECT
public:
    DWatchTreeWidget(DebuggerWindow& window, QWidget* parent);
    ~DWatchTreeWidget() override;

    DWatchView& Model() { return *m_model; }
    // The pane's font and colours ("Watch Window").
    void ApplyFontAndColours();
    // Changed values: the chosen highlight colour, or a red that reads on the tree's palette.
    QColor HighlightColour() const;
    // True when the entry's value changed and it is drawn in the highlight colour now.
    bool IsDrawnChanged(const QTreeWidgetItem* entry) const;
    // The context menu's actions, built fresh each time it opens (enabled as the model says).
    std::unique_ptr<QMenu> MakeContextMenu();

    // DWatchTree over the widget's items.
    WatchEntry InsertEntry(WatchEntry parent, const std::string& text, std::unique_ptr<DWatchItem> item) override;
    void SetEntryText(WatchEntry entry, const std::string& text) override;
    std::string EntryText(WatchEntry entry) const override;
    DWatchItem* EntryItem(WatchEntry entry) const override;
    WatchEntry FirstChild(WatchEntry parent) const override;
    WatchEntry NextSibling(WatchEntry entry) const override;
    WatchEntry Parent(WatchEntry entry) const override;
    void DeleteEntry(WatchEntry entry) override;
    void SelectEntry(WatchEntry entry) override;
    WatchEntry SelectedEntry() const override;

    static WatchEntry EntryOf(QTreeWidgetItem* item) { return reinterpret_cast<WatchEntry>(item); }
    static QTreeWidgetItem* ItemOf(WatchEntry entry) { return reinterpret_cast<QTreeWidgetItem*>(entry); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DebuggerWindow& m_window;
    std::unique_ptr<DWatchView> m_model;
    GrFontAndColor m_fontAndColour{2};
    bool m_isDestroying = false;
};

// The Watch tab: the tree widget as a pane of the main window.
class DWatchPane : public DebuggerPane {
public:
    DWatchPane(DebuggerWindow& window, QWidget* parent);
    QWidget* Widget() override { return m_tree; }
    void UpdatePane(int hint, const void* changed) override;
    void TimerTick() override;
    DWatchTreeWidget& Tree() { return *m_tree; }

private:
    DWatchTreeWidget* m_tree;
};
