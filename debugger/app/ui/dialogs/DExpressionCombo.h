#pragma once
#include <QWidget>
#include <string>

class CMainFrame;
class GrHistoryCombo;
class QToolButton;

// The expression field of the debugger's dialogs: an editable combo box over the shared
// expression history, and a small button that picks a symbol from the symbol list. The dialog
// validates the text through its model and saves it to the history on OK.
class DExpressionCombo : public QWidget {
    Q_OBJECT
public:
    DExpressionCombo(CMainFrame& frame, QWidget* parent);

    std::string Text() const;
    void SetText(const std::string& text);
    // Runs Select Symbol; on OK the text becomes the chosen symbol's qualified name. True then.
    bool PickSymbol();
    GrHistoryCombo* Combo() const { return m_combo; }
    QToolButton* PickerButton() const { return m_picker; }

signals:
    // The text was edited, a history entry chosen or a symbol picked.
    void textChanged(const QString& text);

private:
    CMainFrame& m_frame;
    GrHistoryCombo* m_combo;
    QToolButton* m_picker;
};
