#pragma once
#include <QDialog>
#include <QPointer>

#include <array>

#include "syntaxdef/VardelDlgModel.h"
#include "syntaxdef/ui/CAboutDlg.h"
#include "syntaxdef/ui/CSectionViewDlg.h"

class ByteLineEdit;
class CColorCombo;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpacerItem;

// Vardel's main window: a dialog that is the whole program. It shows VardelDlgModel: before each
// button or list choice it copies its controls into the model, runs the model's operation, and
// shows the model again. Closing it (close box, Esc, Enter or Close) asks before unsaved changes
// are lost.
class CVardelDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVardelDlg(VardelUi& ui, QWidget* parent = nullptr);

    VardelDlgModel& Model() { return m_model; }
    // Loads `path` as "Load Lex-File" does once its file dialog named it.
    bool LoadFile(const std::string& path);

    // "View all sections" and the About box, opened without blocking; null while not open.
    CSectionViewDlg* SectionView() const { return m_sectionView; }
    CAboutDlg* AboutBox() const { return m_about; }
    void OpenSectionView();
    void OpenAbout();

    void done(int result) override;

private:
    QWidget* BuildMainSettings();
    QWidget* BuildSections();
    // On a screen too narrow for the section and word buttons beside the controls they work on,
    // puts them under those controls.
    void MoveSectionButtonsUnder();
    // Copies the controls into the model, runs `operation`, shows the model.
    template <typename Operation>
    void Run(Operation operation);
    void ReadControls();
    void ShowModel();
    // The title from the controls as they stand: it marks unsaved changes.
    void ShowTitle();

    VardelDlgModel m_model;
    QPushButton* m_load = nullptr;
    QPushButton* m_save = nullptr;
    std::array<CColorCombo*, kMainStyleCount> m_colours{};
    std::array<QCheckBox*, kMainStyleCount> m_bolds{};
    std::array<ByteLineEdit*, kMainStyleCount> m_texts{};
    CColorCombo* m_sectionColour = nullptr;
    QCheckBox* m_sectionBold = nullptr;
    QPushButton* m_updateSection = nullptr;
    ByteLineEdit* m_sectionName = nullptr;
    QPushButton* m_addSection = nullptr;
    QCheckBox* m_withHelp = nullptr;
    QPushButton* m_view = nullptr;
    QComboBox* m_sections = nullptr;
    QPushButton* m_deleteSection = nullptr;
    QComboBox* m_words = nullptr;
    QPushButton* m_deleteWord = nullptr;
    ByteLineEdit* m_word = nullptr;
    ByteLineEdit* m_help = nullptr;
    QPushButton* m_addWord = nullptr;
    QPushButton* m_updateWord = nullptr;
    QPushButton* m_test = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QGridLayout* m_sectionGrid = nullptr;
    QGridLayout* m_wordGrid = nullptr;
    QLabel* m_hint = nullptr;
    QSpacerItem* m_columnGap = nullptr;
    QPointer<CSectionViewDlg> m_sectionView;
    QPointer<CAboutDlg> m_about;
    bool m_showingModel = false;
};
