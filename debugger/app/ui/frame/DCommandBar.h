#pragma once
#include <QToolBar>

#include <functional>
#include <string>

#include "debugger/app/frame/DCommandHistory.h"

class QComboBox;
class QKeyEvent;
class QToolButton;

// The command bar: the command box, where the user types commands, with the history of the lines
// typed (DCommandHistory) as its drop-down list, and the Execute and Cancel buttons. Enter hands the
// line to `issue` after it went into the history and the box was cleared; Esc clears the box. Keys
// the box does not take for itself (scroll keys held with Alt or Ctrl while it is empty) go to
// `scrollKey` first, which returns true when it used them.
class DCommandBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kDefaultBoxWidth = 200;
    // Pixels of the drop-down list.
    static constexpr int kDefaultDropHeight = 200;

    explicit DCommandBar(QWidget* parent = nullptr);

    QComboBox* Box() const { return m_box; }
    QToolButton* ExecuteButton() const { return m_execute; }
    QToolButton* CancelButton() const { return m_cancel; }
    const DCommandHistory& History() const { return m_history; }

    std::string Text() const;
    void SetText(const std::string& text);
    void SetBoxWidth(int pixels);
    // The drop-down list shows as many history lines as fit into `pixels` (at least one).
    void SetDropHeight(int pixels);

    // Enter and the Execute button: takes the box's text; an empty box does nothing.
    void DoIt();
    // Esc and the Cancel button: clears the box.
    void CancelLine();

    std::function<void(const std::string& line)> issue;
    std::function<void()> cancelled;
    std::function<bool(QKeyEvent* event)> scrollKey;
    // The user clicked into the bar or its box.
    std::function<void()> clicked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();

    DCommandHistory m_history;
    QComboBox* m_box = nullptr;
    QToolButton* m_execute = nullptr;
    QToolButton* m_cancel = nullptr;
};
