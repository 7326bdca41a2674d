#pragma once
#include <QDialog>
#include <QPointer>

class DTextPane;
class DTextSearch;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The text panes' modeless Find dialog (find only, no whole-word box): its settings start from the
// shared search state, and every Find Next it reports becomes that state; it searches the pane that
// opened it and stays silent when nothing is found.
class DFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit DFindDialog(DTextPane& pane);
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

    QPointer<DTextPane> m_pane;
    // The run's search state, which outlives every window.
    DTextSearch& m_search;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_findNext = nullptr;
    bool m_lastFound = false;
};
