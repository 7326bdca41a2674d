/*
 * Builds two modal dialogs over a CProjectInfo that the caller passes by reference: one for a
 * whole project, one for its tools. The constructors copy the project's values into widgets, the
 * button handlers change widgets or working state, and accept() writes the fields back. The
 * project dialog keeps its source files in m_files and the opening field values in m_start until
 * OK. Tool changes take another path: EditTools and CopyTools put them into m_project at once,
 * because FillToolList draws its rows from there.
 */
#include "workbench/ui/ProjectDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "grlib/ui/GrColumnFit.h"
#include "grlib/ui/GrFitScrollArea.h"
#include "workbench/ui/DriveTree.h"
#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ProjectInfo.h"
#include "workbench/WorkbenchPaths.h"

namespace {

// The buddy ties the label to its field: an "&" in the text becomes an Alt shortcut that moves the
// focus to `field`. `parent` owns the label until a layout places it.
QLabel* Buddy(const QString& text, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

// The least height of the dialog's two lists, in lines.
constexpr int kLeastListRows = 4;

// Sizes given in letters follow the widget's font: at 7 pixels for an "x", a count of 90 gives 630
// pixels.
int CharWidth(const QWidget* widget, int count)
{
    return widget->fontMetrics().horizontalAdvance(QLatin1Char('x')) * count;
}

}  // namespace

// m_start is taken once and stays unchanged while the dialog is open, as TakeFields compares the
// widgets with it to find the fields the user left alone.
ProjectDialog::ProjectDialog(CProjectInfo& project, int mode, QWidget* parent)
    : QDialog(parent), m_project(project), m_mode(mode), m_files(project.Files()), m_start(ProjectDialogStart(project))
{
    setWindowTitle(TextToQt(ProjectDialogCaption(project, mode)));
    const ProjectDialogFields& fields = m_start;
    if (!IsUtf8Name(fields.projectDir))
        ShowWorkbenchMessage("The project folder " + NameForMessage(fields.projectDir) +
                             " is not UTF-8 text: its path field shows the other bytes escaped and keeps the folder "
                             "as long as the field is not changed.");

    m_name = new QLineEdit(TextToQt(fields.name), this);
    m_version = new QLineEdit(TextToQt(fields.version), this);
    m_lexFile = new QComboBox(this);
    m_lexFile->setEditable(true);
    // The policy concerns only entries the user types into the box. The addItem calls below
    // append, so the files stand in the order DirectoryListing returns them.
    m_lexFile->setInsertPolicy(QComboBox::InsertAlphabetically);
    for (const std::string& entry : DirectoryListing(IniFolder(), "*.ini"))
        m_lexFile->addItem(TextToQt(entry));
    // This has to follow the loop: the first item added to an empty combo box becomes the current
    // one and would leave its name in the edit field. The text set here need not be among the
    // listed files.
    m_lexFile->setEditText(TextToQt(fields.lexFile));
    m_mask = new QLineEdit(TextToQt(fields.fileMask), this);
    // The bytes and their shown form are a pair and change together, here and in SelectPath.
    // TakeFields relies on m_pathShown being exactly what was put into the field for m_pathBytes.
    m_pathBytes = fields.projectDir;
    m_pathShown = NameToShow(m_pathBytes);
    m_path = new QLineEdit(m_pathShown, this);
    m_pathButton = MakeBrowseButton(QStringLiteral("select the project path"), this);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_pathButton);

    auto* form = new QFormLayout;
    // The letters N, V, L, M and P here and A, D, T and C on the buttons below are all different.
    // A new label needs a free one, since Alt with a shared letter no longer leads straight to one
    // widget.
    form->addRow(Buddy(QStringLiteral("Project&name:"), m_name, this), m_name);
    form->addRow(Buddy(QStringLiteral("Project-&Version:"), m_version, this), m_version);
    form->addRow(Buddy(QStringLiteral("&LEX-File:"), m_lexFile, this), m_lexFile);
    form->addRow(Buddy(QStringLiteral("File&Mask:"), m_mask, this), m_mask);
    // The field part of this row is a layout with two widgets, so the buddy has to be named
    // explicitly: Alt+P goes to the edit, not to the browse button.
    form->addRow(Buddy(QStringLiteral("Project-&Path:"), m_path, this), pathRow);

    m_fileList = new QListWidget(this);
    // Four rows at least: with the tools' list below, the dialog then fits a small screen.
    m_fileList->setMinimumHeight(fontMetrics().height() * kLeastListRows);
    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(m_add);
    fileButtons->addWidget(m_delete);
    fileButtons->addStretch();
    auto* files = new QGroupBox(QStringLiteral("source-files:"), this);
    auto* filesLayout = new QHBoxLayout(files);
    filesLayout->addWidget(m_fileList, 1);
    filesLayout->addLayout(fileButtons);

    m_tools = new QTreeWidget(this);
    m_tools->setRootIsDecorated(false);
    m_tools->setUniformRowHeights(true);
    m_tools->setMinimumHeight(fontMetrics().height() * kLeastListRows);
    QStringList titles;
    for (const char* title : kToolColumnTitles)
        titles << QString::fromLatin1(title);
    m_tools->setHeaderLabels(titles);
    m_editTools = new QPushButton(QStringLiteral("edit &Tools"), this);
    m_copyTools = new QPushButton(QStringLiteral("&copy Tool-setting from project"), this);
    auto* toolButtons = new QHBoxLayout;
    toolButtons->addWidget(m_editTools);
    toolButtons->addWidget(m_copyTools);
    toolButtons->addStretch();
    auto* tools = new QGroupBox(QStringLiteral("Tools:"), this);
    auto* toolsLayout = new QVBoxLayout(tools);
    toolsLayout->addWidget(m_tools, 1);
    toolsLayout->addLayout(toolButtons);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(TextToQt(ProjectDialogOkText(mode)), QDialogButtonBox::AcceptRole);
    // Enter in a line edit presses this button, while a push button that has the focus takes Enter
    // for itself.
    m_ok->setDefault(true);
    buttons->addButton(QStringLiteral("Abort"), QDialogButtonBox::RejectRole);
    // accept() is virtual, so this connection ends in ProjectDialog::accept, which stores the
    // fields before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(files, 1);
    layout->addWidget(tools, 1);
    layout->addWidget(buttons);

    connect(m_add, &QPushButton::clicked, this, &ProjectDialog::AddFile);
    connect(m_delete, &QPushButton::clicked, this, &ProjectDialog::DeleteFile);
    connect(m_pathButton, &QPushButton::clicked, this, &ProjectDialog::SelectPath);
    connect(m_editTools, &QPushButton::clicked, this, &ProjectDialog::EditTools);
    connect(m_copyTools, &QPushButton::clicked, this, &ProjectDialog::CopyTools);

    FillFileList();
    FillToolList();
    // The list is still hidden here, so FillToolList has skipped its GrFitColumnsNow step; that
    // step runs only for later refills.
    GrShrinkColumnsToFit(*m_tools);
    // The height comes from the layout's size hint and therefore has to be asked for after every
    // widget is in place.
    resize(CharWidth(this, 90), sizeHint().height());
}

// QDialog's own handler would turn Esc into reject(), so the key is taken here and marked as
// accepted, which also keeps it from travelling on to a parent widget.
void ProjectDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc neither cancels nor closes the dialog: only Abort does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The braces fill the result by position: name, version, mask, folder, lexer file. The path is
// compared with m_pathShown instead of m_start because SelectPath may have replaced the folder
// since the dialog opened.
ProjectDialogFields ProjectDialog::TakeFields() const
{
    // A field left as it was shown keeps the bytes it was shown for: OK without a change rewrites
    // nothing, also a name that is not UTF-8.
    return {KeptBytes(m_name->text(), TextToQt(m_start.name), m_start.name),
            KeptBytes(m_version->text(), TextToQt(m_start.version), m_start.version),
            KeptBytes(m_mask->text(), TextToQt(m_start.fileMask), m_start.fileMask),
            KeptBytes(m_path->text(), m_pathShown, m_pathBytes),
            KeptBytes(m_lexFile->currentText(), TextToQt(m_start.lexFile), m_start.lexFile)};
}

// Row n of the list is entry n of m_files, which DeleteFile depends on; sorting the widget would
// break that. Clearing also drops the selection.
void ProjectDialog::FillFileList()
{
    m_fileList->clear();
    for (const std::string& file : m_files.Entries())
        m_fileList->addItem(PathToQt(file));
}

// Rebuilds the rows from m_project and then sets the column widths again, so it has to be called
// after each change to the project's tools.
void ProjectDialog::FillToolList()
{
    m_tools->clear();
    for (int tool = 0; tool < kToolCount; ++tool) {
        QStringList cells;
        for (const std::string& cell : ToolRowTexts(m_project, tool))
            cells << TextToQt(cell);
        // A tool that is not set shows an empty row, not its update flag's "0" alone.
        const bool unset = std::all_of(cells.begin(), cells.end() - 1, [](const QString& cell) { return cell.isEmpty(); });
        // The test stops one short of the last cell, which holds the flag: a row "", "", "0"
        // counts as unset and loses its "0", while "make", "", "0" keeps it. ToolRowTexts has to
        // return at least one cell for this.
        if (unset)
            cells.back().clear();
        auto* row = new QTreeWidgetItem(cells);
        // The tooltip gives the whole text of a cell that its column cuts off.
        for (int column = 0; column < cells.size(); ++column)
            row->setToolTip(column, cells[column]);
        m_tools->addTopLevelItem(row);
    }
    std::vector<int> widths;
    const std::vector<std::string> titles(std::begin(kToolColumnTitles), std::end(kToolColumnTitles));
    const std::vector<std::uint8_t> percents(std::begin(kToolColumnPercents), std::end(kToolColumnPercents));
    // Until the dialog is laid out the viewport does not have its real width, so 86 letters serve
    // as the lower bound. With a viewport of 98 pixels and a 7 pixel "x" the shares are taken of
    // 602.
    const int width = std::max(m_tools->viewport()->width(), CharWidth(this, 86));
    // The widths are used only when the result is 0; with another result the columns stay as they
    // are.
    if (ListColumnWidths(titles, percents, width, widths) == 0)
        for (std::size_t i = 0; i < widths.size(); ++i)
            m_tools->setColumnWidth(static_cast<int>(i), widths[i]);
    // Into the list as it is shown now, on a small screen narrower than the shares above.
    if (m_tools->isVisible())
        GrFitColumnsNow(*m_tools);
}

// Mask and folder come from the fields as they stand now, so a change typed a moment ago already
// steers the file dialog, although m_project does not know it yet.
void ProjectDialog::AddFile()
{
    const ProjectDialogFields fields = TakeFields();
    const AddFileDialogSetup setup = AddSourceFileDialog(fields.fileMask, fields.projectDir);
    const std::string file = RunFileDialog(FileDialogRequest::Kind::Open, "add source-file", setup.startFolder, setup.filter);
    // An empty name means nothing was chosen, and Add is then not called. When Add returns false
    // the list is left as it is, with its selection.
    if (!file.empty() && m_files.Add(file))
        FillFileList();
}

void ProjectDialog::DeleteFile()
{
    // A list view that takes the focus can have a current row with nothing selected, so the row
    // index alone does not show that the user picked a file. Without a current row the index is
    // -1.
    const int row = m_fileList->currentRow();
    if (row < 0 || m_fileList->selectedItems().isEmpty())
        return;
    m_files.Remove(row);
    FillFileList();
}

void ProjectDialog::SelectPath()
{
    PathSelectDialog dialog(this);
    QuorbelPrompts* prompts = CurrentPrompts();
    const int result = prompts ? prompts->ExecDialog(dialog) : dialog.exec();
    // A chosen folder replaces both members and the field. As the field then equals m_pathShown,
    // TakeFields returns m_pathBytes and not a conversion of the displayed text; typing over it
    // afterwards ends that.
    if (result == QDialog::Accepted && !dialog.Path().isEmpty()) {
        m_pathBytes = PathFromQt(dialog.Path());
        m_pathShown = NameToShow(m_pathBytes);
        m_path->setText(m_pathShown);
    }
}

// The tools are edited on a copy, so leaving the inner dialog with Abort needs no undoing. On OK
// the copy goes back into m_project at once; field texts and m_files live outside the project
// until accept() and are not affected.
void ProjectDialog::EditTools()
{
    CProjectInfo edited;
    edited.CopyFrom(m_project);
    ToolsDialog dialog(edited, this);
    QuorbelPrompts* prompts = CurrentPrompts();
    const int result = prompts ? prompts->ExecDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    m_project.CopyFrom(edited);
    FillToolList();
}

// The tools are read directly into m_project, without a working copy, and the rows are redrawn
// only when the call reports success.
void ProjectDialog::CopyTools()
{
    if (CopyToolsFromProjectFile(m_project))
        FillToolList();
}

// Storing comes before QDialog::accept, so that a caller that sees Accepted finds the project
// complete.
void ProjectDialog::accept()
{
    ApplyProjectDialog(TakeFields(), m_files, m_project);
    QDialog::accept();
}

// Makes one box of fields per tool and keeps the widgets in m_fields under the tool's index. That
// array has three elements and is indexed without a check, so kToolCount must not be larger.
ToolsDialog::ToolsDialog(CProjectInfo& project, QWidget* parent) : QDialog(parent), m_project(project)
{
    setWindowTitle(QStringLiteral("Edit Tools"));
    auto* toolsBox = new QGroupBox(QStringLiteral("Tools"), this);
    // The three tools scroll inside the box on a screen too small for all of them.
    auto* toolsContent = new QWidget;
    auto* toolsLayout = new QVBoxLayout(toolsContent);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* firstBox = nullptr;
    for (int tool = 0; tool < kToolCount; ++tool) {
        ToolFields& f = m_fields[static_cast<std::size_t>(tool)];
        auto* box = new QGroupBox(QStringLiteral("Tool%1").arg(tool + 1), toolsContent);
        if (!firstBox)
            firstBox = box;
        // `value` starts empty, so a field for which GetToolField writes nothing is shown as an
        // empty text.
        auto text = [&](int field) {
            std::string value;
            project.GetToolField(tool, field, value);
            return TextToQt(value);
        };
        f.name = new QLineEdit(text(kToolName), box);
        f.command = new QLineEdit(text(kToolCommand), box);
        f.params = new QLineEdit(text(kToolParams), box);
        f.mainFile = new QLineEdit(text(kToolMainFile), box);
        f.updateDocs = new QCheckBox(QStringLiteral("Update Documents"), box);
        // Only the value 1 ticks the box. Any other value shows as unticked, and OK then stores it
        // as "0".
        f.updateDocs->setChecked(project.Tool(tool).updateDocs == 1);
        f.browseCommand = MakeBrowseButton(QStringLiteral("open Command (Tool%1)").arg(tool + 1), box);
        f.browseMainFile = MakeBrowseButton(QStringLiteral("open Mainfile (Tool%1)").arg(tool + 1), box);
        f.command->setMinimumWidth(CharWidth(this, 40));
        // Long texts show from their start.
        for (QLineEdit* edit : {f.name, f.command, f.params, f.mainFile})
            edit->setCursorPosition(0);

        // Every field ends on the browse buttons' right edge; the update flag below them.
        auto* grid = new QGridLayout(box);
        grid->addWidget(Buddy(QStringLiteral("Name:"), f.name, box), 0, 0);
        grid->addWidget(f.name, 0, 1, 1, 2);
        grid->addWidget(Buddy(QStringLiteral("Command:"), f.command, box), 1, 0);
        grid->addWidget(f.command, 1, 1);
        grid->addWidget(f.browseCommand, 1, 2);
        grid->addWidget(Buddy(QStringLiteral("Params:"), f.params, box), 2, 0);
        grid->addWidget(f.params, 2, 1, 1, 2);
        grid->addWidget(Buddy(QStringLiteral("MainFile:"), f.mainFile, box), 3, 0);
        grid->addWidget(f.mainFile, 3, 1);
        grid->addWidget(f.browseMainFile, 3, 2);
        grid->addWidget(f.updateDocs, 4, 1, 1, 2);
        grid->setColumnStretch(1, 1);
        toolsLayout->addWidget(box);

        // `tool` is captured by value because the click comes long after the loop variable is
        // gone; the handlers find their widgets again through m_fields.
        connect(f.browseCommand, &QPushButton::clicked, this, [this, tool] { BrowseCommand(tool); });
        connect(f.browseMainFile, &QPushButton::clicked, this, [this, tool] { BrowseMainFile(tool); });
    }

    // The first box's height hint is read after the loop, when its grid is filled. It also needs
    // at least one tool, since firstBox is null otherwise.
    auto* toolsArea = new GrFitScrollArea(toolsContent, firstBox->sizeHint().height(), toolsBox);
    toolsArea->setObjectName(QStringLiteral("tools"));
    auto* toolsBoxLayout = new QVBoxLayout(toolsBox);
    toolsBoxLayout->addWidget(toolsArea);

    auto* help = new QLabel(QString::fromLatin1(kToolMacroHelp), this);
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    help->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QStringLiteral("Abort"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(toolsBox, 1);
    row->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

// Starts from the command now in the field, stored or not, and writes the choice back to that
// field alone; the project changes only in accept(). An empty result leaves the field as it was.
void ToolsDialog::BrowseCommand(int tool)
{
    ToolFields& f = m_fields[static_cast<std::size_t>(tool)];
    const ToolBrowse browse = ToolCommandBrowse(m_project, tool, PathFromQt(f.command->text()));
    const std::string chosen = RunFileDialog(FileDialogRequest::Kind::Open, browse.title, browse.start, browse.filter);
    if (!chosen.empty())
        f.command->setText(PathToQt(chosen));
}

// Works like BrowseCommand, except that the file dialog's setup depends only on the tool's index
// and the current text, not on the project.
void ToolsDialog::BrowseMainFile(int tool)
{
    ToolFields& f = m_fields[static_cast<std::size_t>(tool)];
    const ToolBrowse browse = ToolMainFileBrowse(tool, PathFromQt(f.mainFile->text()));
    const std::string chosen = RunFileDialog(FileDialogRequest::Kind::Open, browse.title, browse.start, browse.filter);
    if (!chosen.empty())
        f.mainFile->setText(PathToQt(chosen));
}

void ToolsDialog::accept()
{
    for (int tool = 0; tool < kToolCount; ++tool) {
        const ToolFields& f = m_fields[static_cast<std::size_t>(tool)];
        // A field left as it was shown keeps its bytes.
        auto kept = [&](int field, const QLineEdit* edit) {
            std::string start;
            m_project.GetToolField(tool, field, start);
            return KeptBytes(edit->text(), TextToQt(start), start);
        };
        // kept() compares with what m_project holds at that moment, so all four values are
        // collected before the first SetToolField below begins to change it.
        const std::string command = kept(kToolCommand, f.command);
        const std::string name = kept(kToolName, f.name);
        const std::string params = kept(kToolParams, f.params);
        const std::string mainFile = kept(kToolMainFile, f.mainFile);
        m_project.SetToolField(tool, kToolCommand, command);
        m_project.SetToolField(tool, kToolName, name);
        m_project.SetToolField(tool, kToolParams, params);
        m_project.SetToolField(tool, kToolMainFile, mainFile);
        m_project.SetToolField(tool, kToolUpdateDocs, f.updateDocs->isChecked() ? "1" : "0");
    }
    QDialog::accept();
}
