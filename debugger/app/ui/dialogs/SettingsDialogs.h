#pragma once
#include <QDialog>

class DExtensionsDialogModel;
class DFontAndColorDialogModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Extensions": the four program lines with their Browse buttons, the start-up action and the three
// close-communications flags.
class ExtensionsDialog : public QDialog {
    Q_OBJECT
public:
    ExtensionsDialog(DExtensionsDialogModel& model, QWidget* parent);
    QLineEdit* PathEdit(int path) const { return m_paths[path]; }
    QPushButton* BrowseButton(int path) const { return m_browse[path]; }
    QComboBox* ActionBox() const { return m_action; }
    QCheckBox* CloseBox(int program) const { return m_close[program]; }

    void accept() override;

private:
    void Browse(int path);

    DExtensionsDialogModel& m_model;
    QLineEdit* m_paths[4] = {};
    QPushButton* m_browse[4] = {};
    QComboBox* m_action = nullptr;
    QCheckBox* m_close[3] = {};
};

// "Fonts and Colors": the panes, the chosen one's font and samples, and the buttons that edit them.
class FontAndColorDialog : public QDialog {
    Q_OBJECT
public:
    FontAndColorDialog(DFontAndColorDialogModel& model, QWidget* parent);
    QListWidget* Categories() const { return m_categories; }
    QLabel* FontLabel() const { return m_font; }
    QLabel* Sample(int colour) const { return m_samples[colour - 1]; }
    QPushButton* ColorButton(int colour) const { return m_colorButtons[colour - 1]; }
    QPushButton* FontButton() const { return m_fontButton; }

private:
    void ShowCategory();
    void EditFont();
    void EditColor(int colour);

    DFontAndColorDialogModel& m_model;
    QListWidget* m_categories = nullptr;
    QLabel* m_font = nullptr;
    QLabel* m_samples[3] = {};
    QPushButton* m_fontButton = nullptr;
    QPushButton* m_colorButtons[3] = {};
};
