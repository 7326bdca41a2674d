#pragma once
#include <QDialog>

class DBreakpointDialogModel;
class DebuggerWindow;
class GrSortListCtrl;
class QCheckBox;
class QPushButton;

// "Breakpoints": the list of breakpoints with their buttons, resizable, its layout kept for the run
// and stored at exit.
class BreakpointDialog : public QDialog {
    Q_OBJECT
public:
    BreakpointDialog(DBreakpointDialogModel& model, DebuggerWindow& window, QWidget* parent);
    ~BreakpointDialog() override;

    GrSortListCtrl* List() const { return m_list; }
    QCheckBox* ReuseBox() const { return m_reuse; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* DeleteAllButton() const { return m_deleteAll; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* ViewSourceButton() const { return m_viewSource; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rebuilds the rows and selects row `select` (past the end: the last).
    void Refill(int select);
    void DeleteSelected();
    void DeleteAll();
    void Add();
    void ViewSource();

    DBreakpointDialogModel& m_model;
    DebuggerWindow& m_window;
    GrSortListCtrl* m_list = nullptr;
    QCheckBox* m_reuse = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_deleteAll = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_viewSource = nullptr;
};
