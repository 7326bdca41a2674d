#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QuorbelView;

// Looks for what Find or Replace looked for last (theSearchState.lastFind) from the caret
// (downwards from the selection's end, upwards from its start), wrapping at the end of the text
// (FindNextWrapping). Found: the match is selected. Not found: "Cannot find string  <text>" and
// false.
bool FindNextInView(QuorbelView& view);

// Find: the text (the selection, or the last text), match case, whole word and the direction.
// "Find Next" (also Enter) stores the options and selects the next match; the dialog stays open
// for the next hit until Cancel or Esc.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    FindDialog(QuorbelView& view, QWidget* parent = nullptr);

    QComboBox* TextBox() const { return m_text; }
    QPushButton* FindNextButton() const { return m_findNext; }

private:
    void FindNext();

    QuorbelView& m_view;
    QComboBox* m_text;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QRadioButton* m_up;
    QPushButton* m_findNext;
};

// Replace: find what and replace with; Find Next selects the next match, Replace replaces the
// selected match and selects the next, Replace All replaces every match and says how many.
class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    ReplaceDialog(QuorbelView& view, QWidget* parent = nullptr);

    QComboBox* TextBox() const { return m_text; }
    QComboBox* ReplacementBox() const { return m_replacement; }
    QPushButton* FindNextButton() const { return m_findNext; }
    QPushButton* ReplaceButton() const { return m_replace; }
    QPushButton* ReplaceAllButton() const { return m_replaceAll; }
    QLabel* StatusLabel() const { return m_status; }

private:
    void TakeOptions();
    bool SelectionIsMatch() const;
    void FindNext();
    void Replace();
    void ReplaceAll();

    QuorbelView& m_view;
    QComboBox* m_text;
    QComboBox* m_replacement;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QPushButton* m_findNext;
    QPushButton* m_replace;
    QPushButton* m_replaceAll;
    QLabel* m_status;
};
