/*
 * Builds and runs two modal settings dialogs that edit models owned by the caller. The extensions
 * dialog works on its widgets alone and copies them to the model in accept(), so Cancel leaves the
 * model as it was. The font and colour dialog passes each confirmed choice to its model at once
 * and then redraws through ShowCategory(), so closing it has nothing left to store. Both are
 * reached through run functions that a static initializer registers under their dialog ids.
 */
#include "debugger/app/ui/dialogs/SettingsDialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontInfo>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "debugger/app/dialogs/DSettingsDialogModels.h"
#include "debugger/app/ui/dialogs/DialogLayout.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/ui/GrFileDialog.h"
#include "grlib/ui/GrFontColorDialogs.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrPaneFont.h"

// --- ExtensionsDialog ---

ExtensionsDialog::ExtensionsDialog(DExtensionsDialogModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(tr("Extensions"));
    auto* layout = new QVBoxLayout(this);
    // Titles are matched to paths by position, so their order must follow the path constants of
    // the model. A missing title would leave a null pointer for tr().
    const char* groups[DExtensionsDialogModel::kPathCount] = {"At start-up", "For LOAD", "For EX1", "For EX2"};
    QList<QFormLayout*> forms;
    for (int path = 0; path < DExtensionsDialogModel::kPathCount; ++path) {
        auto* group = new QGroupBox(tr(groups[path]), this);
        auto* form = new QFormLayout(group);
        forms << form;
        m_paths[path] = new QLineEdit(GrTextToQt(model.paths[path]), group);
        m_paths[path]->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
        m_paths[path]->setPlaceholderText(tr("program %1% %2% ..."));
        m_browse[path] = new QPushButton(tr("Browse..."), group);
        // The path is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(m_browse[path], &QPushButton::clicked, this, [this, path] { Browse(path); });
        auto* row = new QHBoxLayout;
        row->addWidget(m_paths[path], 1);
        row->addWidget(m_browse[path]);
        auto* label = new QLabel(tr(DExtensionsDialogModel::PathLabel(path)), group);
        label->setBuddy(m_paths[path]);
        form->addRow(label, row);
        if (path == DExtensionsDialogModel::kStartupPath) {
            m_action = new QComboBox(group);
            // Items are added in the order of the action numbers, so the combo box index is the
            // action itself and accept() can store currentIndex() without a lookup.
            for (int action = 0; action < DExtensionsDialogModel::kActionCount; ++action)
                m_action->addItem(tr(DAppOptions::StartupActionText(action)));
            m_action->setCurrentIndex(model.startupAction);
            auto* actionLabel = new QLabel(tr("&Action:"), group);
            actionLabel->setBuddy(m_action);
            form->addRow(actionLabel, m_action);
        } else {
            // The close flags have no entry for the start-up path, so their index counts from
            // kLoadPath: that path gives 0, the next one 1. accept() relies on the same numbering.
            const int program = path - DExtensionsDialogModel::kLoadPath;
            m_close[program] = new QCheckBox(tr(DExtensionsDialogModel::kCloseCommsLabel), group);
            m_close[program]->setChecked(model.closeComms[program]);
            form->addRow(QString(), m_close[program]);
        }
        layout->addWidget(group);
    }
    // Runs after the loop because the columns can be aligned across the groups only once every
    // form has its rows.
    dialog_layout::AlignFieldColumns(forms);
    // No arg() is applied to this text, so %1% and %9% reach the user literally.
    auto* note = new QLabel(tr("In a program line, %1% to %9% stand for the arguments of the command that runs it."), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ExtensionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExtensionsDialog::reject);
    layout->addWidget(buttons);
}

void ExtensionsDialog::Browse(int path)
{
    // The program's own file dialog, as every other Browse uses: an existing file only; the
    // chosen file's folder becomes current.
    QString current = m_paths[path]->text().trimmed();
    // Quotes are dropped so that QFileInfo sees a plain path: "/opt/my tools/run" in quotes gives
    // the folder /opt/my tools. A bare name such as run gives ".", the current folder.
    current.remove(QLatin1Char('"'));
    GrFileDialogSetup setup;
    setup.isOpen = true;
    setup.title = "Program";
    setup.initialFolder = GrTextFromQt(QFileInfo(current).path());
    setup.filters = {GrFileFilter{"Programs", "*", {"*"}}, GrFileFilter{"All files", "*", {"*"}}};
    setup.filterIndex = 1;
    GrMessageBoxes messages(this);
    GrFileDialog dialog(setup, messages, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString chosen = GrTextToQt(dialog.ChosenPath());
    // The chosen file replaces the whole line, including arguments typed before. A path with a
    // space gets quotes, which the next Browse strips again; /opt/run stays as it is.
    m_paths[path]->setText(chosen.contains(' ') ? '"' + chosen + '"' : chosen);
}

// The only place where this dialog writes to its model. The base accept() comes last, closing the
// dialog with the Accepted result that RunExtensions() reports as true.
void ExtensionsDialog::accept()
{
    for (int path = 0; path < DExtensionsDialogModel::kPathCount; ++path)
        m_model.paths[path] = GrTextFromQt(m_paths[path]->text().trimmed());
    m_model.startupAction = m_action->currentIndex();
    for (int program = 0; program < 3; ++program)
        m_model.closeComms[program] = m_close[program]->isChecked();
    QDialog::accept();
}

// --- FontAndColorDialog ---

FontAndColorDialog::FontAndColorDialog(DFontAndColorDialogModel& model, QWidget* parent)
    : QDialog(parent), m_model(model)
{
    setWindowTitle(tr("Fonts and Colors"));
    auto* layout = new QGridLayout(this);
    auto* listLabel = new QLabel(tr("&Window:"), this);
    m_categories = new QListWidget(this);
    for (int i = 0; i < model.CategoryCount(); ++i)
        m_categories->addItem(GrTextToQt(model.CategoryName(i)));
    listLabel->setBuddy(m_categories);
    m_categories->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Register Window")) * 3 / 2);
    layout->addWidget(listLabel, 0, 0);
    // The list spans rows 1 to 3, beside the font row, the samples and the empty row 3, which
    // takes the spare height so that the samples stay at the top.
    layout->addWidget(m_categories, 1, 0, 3, 1);

    m_font = new QLabel(this);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(m_font, 1);
    m_fontButton = new QPushButton(tr("&Font..."), this);
    fontRow->addWidget(m_fontButton);
    layout->addLayout(fontRow, 1, 1);

    auto* samples = new QGroupBox(tr("Sample"), this);
    auto* sampleLayout = new QGridLayout(samples);
    const char* texts[3] = {DFontAndColorDialogModel::kNormalSample, DFontAndColorDialogModel::kHighlightSample,
                            DFontAndColorDialogModel::kMixedSample};
    const char* buttons[3] = {"&Normal Color...", "&Highlight...", "&Mixed..."};
    for (int i = 0; i < 3; ++i) {
        m_samples[i] = new QLabel(QString::fromLatin1(texts[i]), samples);
        // Without this a label leaves its background unpainted, and the Window colour set in
        // ShowCategory() would not show.
        m_samples[i]->setAutoFillBackground(true);
        m_samples[i]->setFrameShape(QFrame::StyledPanel);
        m_colorButtons[i] = new QPushButton(tr(buttons[i]), samples);
        sampleLayout->addWidget(m_samples[i], i, 0);
        sampleLayout->addWidget(m_colorButtons[i], i, 1);
        // Colours are numbered from 1 in the model calls and from 0 in the widget arrays: the
        // Highlight button, at index 1, edits colour 2.
        const int colour = i + 1;
        connect(m_colorButtons[i], &QPushButton::clicked, this, [this, colour] { EditColor(colour); });
    }
    sampleLayout->setColumnStretch(0, 1);
    layout->addWidget(samples, 2, 1);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);

    auto* box = new QDialogButtonBox(this);
    dialog_layout::LookAsClose(box->addButton(tr("&Close"), QDialogButtonBox::AcceptRole));
    connect(box, &QDialogButtonBox::accepted, this, &FontAndColorDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &FontAndColorDialog::reject);
    layout->addWidget(box, 4, 0, 1, 2);

    connect(m_fontButton, &QPushButton::clicked, this, &FontAndColorDialog::EditFont);
    // Connected before the first row is selected below, so that this selection also reaches the
    // model. Select() must precede ShowCategory(), which reads the model's current category.
    connect(m_categories, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.Select(row);
        ShowCategory();
    });
    m_categories->setCurrentRow(0);
    // Fills the right-hand side even if selecting the row emitted no signal, as with an empty
    // list.
    ShowCategory();
}

void FontAndColorDialog::ShowCategory()
{
    const GrFontAndColor& category = m_model.Current();
    // The font the panes really draw in: a face missing on this desktop gives way to the fixed font.
    const QFont font = GrPaneFont(category);
    const QFontInfo used(font);
    m_font->setText(QStringLiteral(" %1 %2").arg(used.family()).arg(used.pointSize()));
    // The normal colour is offered for every category; the model decides on the other two. A
    // hidden sample takes its button with it, so a colour the category lacks cannot be edited.
    const bool visible[3] = {true, m_model.HighlightVisible(), m_model.MixedVisible()};
    for (int i = 0; i < 3; ++i) {
        m_samples[i]->setFont(font);
        // As the panes draw it: a colour left at its default follows the desktop's theme.
        QPalette colours = m_samples[i]->palette();
        // The colour is worked out from the dialog's palette, not the label's, because the label's
        // palette still holds the colours of the category shown before.
        colours.setColor(QPalette::WindowText, GrPaneTextColor(palette(), category, i + 1));
        // A label paints its background with the Window role, so the Base colour, used behind text
        // in entry fields, is put there.
        colours.setColor(QPalette::Window, palette().color(QPalette::Base));
        m_samples[i]->setPalette(colours);
        m_samples[i]->setVisible(visible[i]);
        m_colorButtons[i]->setVisible(visible[i]);
    }
}

void FontAndColorDialog::EditFont()
{
    GrFontAndColor& category = m_model.Current();
    GrFontDialog dialog(category, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reached only after OK; a cancelled font dialog leaves both the model and the display alone.
    // The redraw also updates the samples, which use the same font.
    m_model.FontChosen(GrTextFromQt(dialog.FaceName()), dialog.PointSize());
    ShowCategory();
}

void FontAndColorDialog::EditColor(int colour)
{
    // The unique_ptr deletes the dialog on every return path. Its parent would otherwise keep it
    // until the settings dialog itself is destroyed, adding one for each click.
    std::unique_ptr<QColorDialog> dialog(GrMakeColorDialog(m_model.Current(), colour, this));
    if (!dialog || dialog->exec() != QDialog::Accepted)
        return;
    const QColor chosen = dialog->selectedColor();
    // QColor gives each component as an int from 0 to 255, so the casts lose nothing. Alpha is not
    // passed on.
    m_model.ColorChosen(colour, GrRgb(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                                      static_cast<uint8_t>(chosen.blue())));
    ShowCategory();
}

namespace {

// The cast is unchecked: it holds only while the Extensions id is run with a
// DExtensionsDialogModel. The same pairing rule applies to RunFontAndColor().
bool RunExtensions(DialogModel& model, DebuggerWindow& window)
{
    ExtensionsDialog dialog(static_cast<DExtensionsDialogModel&>(model), window.Widget());
    return dialog.exec() == QDialog::Accepted;
}

bool RunFontAndColor(DialogModel& model, DebuggerWindow& window)
{
    FontAndColorDialog dialog(static_cast<DFontAndColorDialogModel&>(model), window.Widget());
    dialog.exec();
    // The result of exec() is ignored because the choices are already in the model, however the
    // dialog was closed.
    return true;
}

// Initializing this constant runs the lambda during static initialization, so no explicit call is
// needed, but the object file must be linked into the program for the two ids to be registered.
const bool registered = [] {
    debugger_windows::RegisterDialog(DialogId::Extensions, &RunExtensions);
    debugger_windows::RegisterDialog(DialogId::FontAndColor, &RunFontAndColor);
    return true;
}();

}  // namespace
