#pragma once
#include <QFileDialog>
#include <QTimer>

#include <string>

#include "grlib/GrFileDialogSpec.h"

class GrMessageUi;
class QComboBox;
class QLineEdit;

// The file dialog a command opens when it is given no file, set up from its dialog memory
// (GrFileDialogSpec): the filters (a pattern the user typed before comes first), the folder, the
// file name and the chosen filter.
// OK follows the engine's rules (GrCheckFileNameOnOk): a name without extension takes the chosen
// filter's, an open dialog refuses a missing file with the engine's message and stays open, a
// save dialog asks before it overwrites. A typed pattern ("*.abc") filters the list and is
// offered again next time. The boxes go through `messages`, so tests answer them.
class GrFileDialog : public QFileDialog {
    Q_OBJECT
public:
    GrFileDialog(const GrFileDialogSetup& setup, GrMessageUi& messages, QWidget* parent = nullptr);

    // After OK: the accepted file's full path.
    const std::string& ChosenPath() const { return m_chosenPath; }
    // The chosen filter as the dialog memory counts it: 1-based in the filter list, 0 for the
    // typed pattern.
    int ChosenFilterIndex() const;
    // The typed pattern, or else the chosen filter's patterns: what the dialog memory keeps.
    std::string PatternInEffect() const;

    QLineEdit* FileNameEdit() const;
    QComboBox* FilterBox() const;

    void accept() override;
    // Accepted with a file: its folder becomes the process's current folder.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Widens the list's columns and the places bar to their texts, and the dialog with them.
    void FitColumns();
    // The patterns of the filter at position `position` of the dialog's list.
    std::string PatternsAt(int position) const;
    int SelectedPosition() const;
    void SetFilterList(int selectPosition);
    // Chooses the first filter that lists a file of this name, one that takes every file last.
    void SelectFilterFor(const QString& name);
    void Refuse();

    GrMessageUi& m_messages;
    bool m_isOpen;
    std::vector<GrFileFilter> m_filters;
    std::string m_customPattern;  // shown first when not empty
    std::string m_chosenPath;
    QTimer m_fitColumns;
};

// Runs a spec's dialog (modal) and records the outcome in the spec (GrFileDialogSpec::Finish).
// True on OK with the chosen file in `path`.
bool GrRunFileDialog(GrFileDialogSpec& spec, bool isOpen, unsigned titleId, GrMessageUi& messages,
                     QWidget* parent, std::string& path);

// The configuration-file list of a combo box: each entry shows a file's title with its file name
// attached; the entry that GrConfigFile::FillList selected is selected.
void GrFillConfigCombo(QComboBox& combo, const std::string& baseFolder, const std::string& extension,
                       const std::string& selectName);
// The file name of the selected entry; empty when none is selected.
std::string GrSelectedConfigFile(const QComboBox& combo);
