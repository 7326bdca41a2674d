#pragma once
#include <QWidget>
#include <string>

class DDialogContext;
class DSymbolButton;
class GrHistoryCombo;
class GrStringHistory;
class QToolButton;

// The expression field of the debugger's dialogs: an editable combo box over a history (the shared
// expression history unless another is given), and the symbol button beside it. The dialog
// validates the text through its model and saves it to the history on OK.
class DExpressionCombo : public QWidget {
    Q_OBJECT
public:
    DExpressionCombo(DDialogContext& frame, QWidget* parent);
    DExpressionCombo(DDialogContext& frame, GrStringHistory& history, QWidget* parent);

    std::string Text() const;
    void SetText(const std::string& text);
    // Runs Select Symbol; on OK the text becomes the chosen symbol's qualified name. True then.
    bool PickSymbol();
    GrHistoryCombo* Combo() const { return m_combo; }
    QToolButton* PickerButton() const;

signals:
    // The text was edited, a history entry chosen or a symbol picked.
    void textChanged(const QString& text);

private:
    GrHistoryCombo* m_combo;
    DSymbolButton* m_picker;
};
