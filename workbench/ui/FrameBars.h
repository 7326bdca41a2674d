#pragma once
#include <QObject>

#include <array>
#include <memory>

#include "platform/LockKeys.h"

class QDockWidget;
class QLabel;
class QMainWindow;
class QToolBar;
class QWidget;
class QuorbelActions;

// The main window's bars and its placement: the output bar "DosPrint" at the bottom and the tree
// bar "TreeBar" at the left with their View-menu toggles (and those of the toolbar and status
// bar), the status bar with the caret's line and column, and the window's size, show state and
// bar layout kept in the profile.
class FrameBars : public QObject {
    Q_OBJECT
public:
    // The bars host `output` and `tree`; `window` outlives this object.
    FrameBars(QMainWindow& window, QToolBar* toolBar, QWidget* output, QWidget* tree, const QuorbelActions& actions);

    QDockWidget* OutputBar() const { return m_outputBar; }
    QDockWidget* TreeBar() const { return m_treeBar; }
    QLabel* PositionLabel() const { return m_position; }
    void SetPosition(const QString& text);
    // The status bar's own text while no menu item's prompt covers it: "Ready", or the tool that runs.
    QLabel* StateLabel() const { return m_state; }
    void SetState(const QString& text);

    // The Caps, Num and Scroll lock panes of the status bar: only where the desktop lets the
    // program read the keys (X11), none elsewhere. A pane reads "CAP", "NUM" or "SCRL" while its
    // key is on and stays empty, keeping its width, while it is off.
    bool HasLockKeyPanes() const { return m_lockPanes[0] != nullptr; }
    QString LockKeyText(int pane) const;
    void ShowLockKeys(const platform::LockKeyState& state);

    // Size, show state and bar layout from the profile section "Frame", centred on the screen.
    void RestorePlacement();
    void SavePlacement();

private:
    QDockWidget* MakeBar(const QString& title, QWidget* content, Qt::DockWidgetArea area);

    QMainWindow& m_window;
    QDockWidget* m_outputBar;
    QDockWidget* m_treeBar;
    QLabel* m_position;
    QLabel* m_state;
    std::unique_ptr<platform::LockKeyReader> m_lockKeys;
    std::array<QLabel*, 3> m_lockPanes{};  // caps, num, scroll; null without a reader
};
