#pragma once
#include <QPointer>
#include <QWidget>

#include "syntaxdef/VardelUi.h"
#include "workbench/WorkbenchUi.h"
#include "workbench/ui/WorkbenchFileDialog.h"

class QMessageBox;

// The lexer editor's boxes and file dialogs as real windows over a parent: the engine's message
// boxes and file dialogs (WorkbenchUi) and the dialog's own questions (VardelUi).
class VardelQtUi : public WorkbenchUi, public VardelUi {
public:
    explicit VardelQtUi(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    void ShowMessage(const std::string& text, const std::string& title, Icon icon) override;
    std::string AskFileName(const FileDialogRequest& request) override;
    bool AskYesNo(const std::string& question) override;
    UnsavedAnswer AskUnsavedChanges(const std::string& question) override;
    void ShowBusy(bool busy) override;

private:
    QPointer<QWidget> m_parent;
};

// The boxes and the file dialog VardelQtUi runs, unshown, so tests and the screenshot tour can
// look at them as users see them (a text with tabs as TabbedTextAsTable shows it). The file
// dialog is Quorbel's: a save asks before it creates a file.
QMessageBox* MakeVardelMessageBox(QWidget* parent, const std::string& text, const std::string& title,
                                  WorkbenchUi::Icon icon);
QMessageBox* MakeUnsavedChangesBox(QWidget* parent, const std::string& question);
WorkbenchFileDialog* MakeVardelFileDialog(QWidget* parent, const FileDialogRequest& request);
// `text` with tabs (the help test's "MOV:\t move|...") as a table: each line's text before its
// first tab in the first column, the rest in the second, so that a long line wraps inside its
// column and keeps its indent. Lines without a tab span both columns. In a text whose items are
// parted by two or more blanks (instruction forms), those blanks are kept and a line wraps only
// there, never at a single blank inside an item.
QString TabbedTextAsTable(const QString& text);
// The answer a closed unsaved-changes box gave.
VardelUi::UnsavedAnswer UnsavedAnswerOf(int result);
