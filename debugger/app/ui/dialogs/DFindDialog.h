#pragma once
#include <QDialog>
#include <QPointer>

class DTextSearch;
class GrScrollView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The text panes' modeless Find dialog (find only, no whole-word box): its settings start from the
// shared search state, and every Find Next it reports becomes that state; it searches the pane that
// opened it (a text pane or the source pane) and stays silent when nothing is found. There is at
// most one at a time.
class DFindDialog : public QDialog {
    Q_OBJECT
public:
    // Opens the dialog over `view` on the run's search state unless one is open already; the open
    // one either way.
    static DFindDialog* Open(GrScrollView& view, DTextSearch& search);
    // The open dialog; null when none is.
    static DFindDialog* Current();

    DFindDialog(GrScrollView& view, DTextSearch& search);
    ~DFindDialog() override;

    QLineEdit* TextEdit() const { return m_text; }
    QCheckBox* MatchCase() const { return m_matchCase; }
    QRadioButton* Up() const { return m_up; }
    QRadioButton* Down() const { return m_down; }
    QPushButton* FindNextButton() const { return m_findNext; }
    // What the last Find Next gave.
    bool LastFound() const { return m_lastFound; }

private:
    void FindNext();

    QPointer<GrScrollView> m_view;
    // The run's search state, which outlives every window.
    DTextSearch& m_search;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_findNext = nullptr;
    bool m_lastFound = false;
};
