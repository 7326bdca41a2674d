/*
 * Edits a copy of the settings, taken when the dialog is made, and hands it back only when OK
 * finds the font size in range. The face and the filter flag go into m_fields as they change,
 * while the file names, the project and the size stay in their widgets until Fields() gathers
 * them. FillFaceList rebuilds the face list with its signals blocked and then refreshes the
 * preview itself. The sample is drawn through CodeFont, with the face and size chosen so far.
 */
#include "workbench/ui/SettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "grlib/ui/GrPaneFont.h"
#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/IdeSettings.h"
#include "workbench/WorkbenchPaths.h"

namespace {

// A size box whose arrows keep to 7..31 while typing may go beyond, so OK can refuse it.
class FontSizeBox : public QSpinBox {
public:
    // setValue clamps to the range, so the wide one also shows a size from the settings unchanged:
    // a stored 40 appears as 40, not as 31.
    explicit FontSizeBox(QWidget* parent) : QSpinBox(parent) { setRange(0, 999); }
    // Arrow buttons, keys and the wheel all step through here; the base class would step within
    // 0..999 instead.
    void stepBy(int steps) override { setValue(StepFontSize(value(), steps)); }

protected:
    StepEnabled stepEnabled() const override
    {
        // The two limits are tested apart, so a value outside the range can still step back
        // towards it: at 45 only down is enabled, at 3 only up.
        StepEnabled enabled = StepNone;
        if (value() < kMaxFontSize)
            enabled |= StepUpEnabled;
        if (value() > kMinFontSize)
            enabled |= StepDownEnabled;
        return enabled;
    }
};

// The list offers the files found at this moment, but the box takes any text, so a current name
// that is not among them is kept. NoInsert stops Enter from adding typed text to the list.
QComboBox* MakeFileCombo(const std::string& pattern, const std::string& current, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& entry : DirectoryListing(IniFolder(), pattern))
        combo->addItem(TextToQt(entry));
    // Set after the items: adding the first item to an empty combo selects it, which would replace
    // this text.
    combo->setEditText(TextToQt(current));
    combo->setMinimumContentsLength(24);
    return combo;
}

}  // namespace

std::vector<FontFamily> MachineFontFamilies()
{
    std::vector<FontFamily> families;
    // Private families are those the system keeps for its own interface; Qt asks that they not be
    // offered for choice.
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families.push_back({TextFromQt(family), QFontDatabase::isFixedPitch(family)});
    return families;
}

QString EditorFaceName(const std::string& face)
{
    // The family the desktop's fixed font resolves to ("monospace" is only an alias).
    const QString desktopFixed = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    return TextToQt(EffectiveFaceName(face, MachineFontFamilies(), TextFromQt(desktopFixed)));
}

QFont CodeFont(const QString& face, int pointSize)
{
    return GrPaneFont(face.toStdString(), pointSize);
}

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent), m_fields(SettingsDialogStart(theIdeSettings))
{
    // The stored face gives way to the one the editor really shows before the list is filled, so
    // OK passes that name on even when the face was not touched.
    m_fields.faceName = TextFromQt(EditorFaceName(m_fields.faceName));
    setWindowTitle(QStringLiteral("Edit Settings"));
    m_lexFile = MakeFileCombo("*.ini", m_fields.lexFile, this);
    m_toolFile = MakeFileCombo("*.tdf", m_fields.toolFile, this);
    m_startProject = new QLineEdit(TextToQt(m_fields.startProject), this);
    m_startProject->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
    m_browse = MakeBrowseButton(QStringLiteral("select default project"), this);
    auto* projectRow = new QHBoxLayout;
    projectRow->addWidget(m_startProject, 1);
    projectRow->addWidget(m_browse);

    auto* files = new QGroupBox(QStringLiteral("Files"), this);
    auto* filesForm = new QFormLayout(files);
    auto* lexLabel = new QLabel(QStringLiteral("default &LexFile:"), files);
    // A form row given a ready-made label gets no buddy by itself; without this the underlined
    // letter would not move the focus to the box.
    lexLabel->setBuddy(m_lexFile);
    auto* toolLabel = new QLabel(QStringLiteral("default &ToolFile:"), files);
    toolLabel->setBuddy(m_toolFile);
    auto* projectLabel = new QLabel(QStringLiteral("default &ProjectFile:"), files);
    projectLabel->setBuddy(m_startProject);
    filesForm->addRow(lexLabel, m_lexFile);
    filesForm->addRow(toolLabel, m_toolFile);
    filesForm->addRow(projectLabel, projectRow);

    m_size = new FontSizeBox(this);
    m_size->setValue(m_fields.fontSize);
    m_size->setSuffix(QStringLiteral(" pixel"));
    m_face = new QComboBox(this);
    m_face->setMinimumContentsLength(24);
    m_filter = new QCheckBox(QStringLiteral("use Font-&Filter"), this);
    m_filter->setChecked(m_fields.fontFilter);
    auto* font = new QGroupBox(QStringLiteral("Font"), this);
    auto* fontForm = new QFormLayout(font);
    auto* sizeLabel = new QLabel(QStringLiteral("font&size (7..31):"), font);
    sizeLabel->setBuddy(m_size);
    auto* faceLabel = new QLabel(QStringLiteral("font &name:"), font);
    faceLabel->setBuddy(m_face);
    fontForm->addRow(sizeLabel, m_size);
    fontForm->addRow(faceLabel, m_face);
    fontForm->addRow(QString(), m_filter);

    auto* preview = new QGroupBox(QStringLiteral("preview"), this);
    m_preview = new QLabel(QStringLiteral("example"), preview);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumHeight(fontMetrics().height() * 4);
    auto* previewLayout = new QVBoxLayout(preview);
    previewLayout->addWidget(m_preview);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QStringLiteral("Abort"), QDialogButtonBox::RejectRole);
    // accept is virtual, so this reaches the override below with its size check. Abort goes
    // straight to reject and leaves the settings alone.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(files);
    layout->addWidget(font);
    layout->addWidget(preview, 1);
    layout->addWidget(buttons);

    // Connected only after the widgets hold their starting values, so setting those does not run
    // the handlers while m_preview is still unset.
    connect(m_browse, &QPushButton::clicked, this, &SettingsDialog::Browse);
    connect(m_filter, &QCheckBox::toggled, this, [this](bool on) {
        // Stored first, because FillFaceList reads the flag from m_fields.
        m_fields.fontFilter = on;
        FillFaceList();
    });
    connect(m_face, &QComboBox::currentTextChanged, this, [this](const QString& face) {
        // An empty text, as a combo without a selection reports, leaves the last chosen face in
        // the fields.
        if (!face.isEmpty())
            m_fields.faceName = TextFromQt(face);
        UpdatePreview();
    });
    connect(m_size, &QSpinBox::valueChanged, this, &SettingsDialog::UpdatePreview);
    // Comes last: it needs the face box, the size box and the preview label.
    FillFaceList();
}

void SettingsDialog::FillFaceList()
{
    const FaceList list = BuildFaceList(MachineFontFamilies(), m_fields.fontFilter, m_fields.faceName);
    // Without the blocker the first item added would become current, and the handler would write
    // that family over the chosen face. Blocking also silences the selection made below, hence the
    // direct call of UpdatePreview.
    const QSignalBlocker blocker(m_face);
    m_face->clear();
    for (const std::string& name : list.names)
        m_face->addItem(TextToQt(name));
    m_face->setCurrentIndex(list.selected);
    UpdatePreview();
    // With no prompts set the message is dropped. During construction it comes up before the
    // dialog itself is shown.
    if (!list.message.empty() && CurrentPrompts())
        CurrentPrompts()->ShowMessage(list.message, "", WorkbenchUi::Icon::Information);
}

// A size that OK would refuse is drawn at the smallest allowed one: 20 gives a sample of 20, but a
// typed 45 gives one of 7.
void SettingsDialog::UpdatePreview()
{
    // The sample shows what the views will draw.
    m_preview->setFont(
        CodeFont(TextToQt(m_fields.faceName), IsFontSizeInRange(m_size->value()) ? m_size->value() : kMinFontSize));
}

void SettingsDialog::Browse()
{
    const std::string path = RunFileDialog(FileDialogRequest::Kind::Open, "select default project", "", "projects (*.ide)");
    // An empty path leaves the typed project as it is; a chosen one only changes the edit's text,
    // which Fields() reads later.
    if (!path.empty())
        m_startProject->setText(PathToQt(path));
}

SettingsDialogFields SettingsDialog::Fields() const
{
    // Starts from m_fields because the face and the filter flag are kept current there. The size
    // is copied unchecked and may be anything from 0 to 999.
    SettingsDialogFields fields = m_fields;
    fields.lexFile = TextFromQt(m_lexFile->currentText());
    fields.toolFile = TextFromQt(m_toolFile->currentText());
    fields.startProject = PathFromQt(m_startProject->text());
    fields.fontSize = m_size->value();
    return fields;
}

void SettingsDialog::accept()
{
    const SettingsDialogFields fields = Fields();
    if (!IsFontSizeInRange(fields.fontSize)) {
        if (CurrentPrompts())
            CurrentPrompts()->ShowMessage(kFontSizeRangeText, "", WorkbenchUi::Icon::Warning);
        // The dialog stays open, with the refused number selected so that typing replaces it.
        m_size->setFocus();
        m_size->selectAll();
        return;
    }
    // Stored before the dialog closes, so the caller finds the new values in theIdeSettings as
    // soon as it sees the dialog accepted.
    ApplySettingsDialog(fields, theIdeSettings);
    QDialog::accept();
}
