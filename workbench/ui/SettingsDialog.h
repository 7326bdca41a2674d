#pragma once
#include <QFont>
#include <QDialog>

#include "workbench/DialogModels.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Edit Settings": the default lexer and tool files (the ini folder's files), the start project,
// the editor's font size (7..31) and face, with a preview. OK stores the fields into the settings
// in use; the caller writes them. The face list shows this machine's fixed-pitch families while
// "use Font-Filter" is ticked, every family otherwise.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // The face list again; tells through the prompts when the face is not in it. The dialog
    // fills it once as it is made.
    void FillFaceList();
    // The fields as they stand.
    SettingsDialogFields Fields() const;

    void accept() override;

    QComboBox* LexerBox() const { return m_lexFile; }
    QComboBox* ToolBox() const { return m_toolFile; }
    QLineEdit* ProjectEdit() const { return m_startProject; }
    QPushButton* BrowseButton() const { return m_browse; }
    QSpinBox* SizeBox() const { return m_size; }
    QComboBox* FaceBox() const { return m_face; }
    QCheckBox* FilterBox() const { return m_filter; }
    QLabel* Preview() const { return m_preview; }

private:
    void UpdatePreview();
    void Browse();

    SettingsDialogFields m_fields;
    QComboBox* m_lexFile;
    QComboBox* m_toolFile;
    QLineEdit* m_startProject;
    QPushButton* m_browse;
    QSpinBox* m_size;
    QComboBox* m_face;
    QCheckBox* m_filter;
    QLabel* m_preview;
};

// The font families of this machine, with whether each is fixed-pitch.
std::vector<FontFamily> MachineFontFamilies();
// The face the editor shows for the setting `face` (EffectiveFaceName on this machine).
QString EditorFaceName(const std::string& face);
// The font of every view that shows code: `face` at `pointSize`, or, when that face does not
// draw fixed-pitch here, the desktop's fixed font made sure to be fixed-pitch, the fallback the
// debugger's panes take (GrPaneFont).
QFont CodeFont(const QString& face, int pointSize);
