/*
 * Draws the Add Watch, Define Symbol, Modify Watched Value and symbol list dialogs over models
 * that hold the data and the rules. The first three copy the model's texts into widgets, and their
 * accept() writes the entries back and closes only if the model reports 0. The symbol list is
 * redrawn from its model by Refill(), and its actions pass row numbers back, so list order and
 * model order must match. Runners at the end are registered per DialogId; they run each dialog
 * modally, and the caller reads the result from the model it passed in.
 */
#include "debugger/app/ui/dialogs/DWatchDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "debugger/app/dialogs/DScopeListModel.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/FrameUi.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/ui/dialogs/DExpressionCombo.h"
#include "debugger/app/ui/dialogs/DialogLayout.h"
#include "grlib/ui/GrColumnFit.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrMessageBoxes.h"

namespace {

// The label starts hidden and is revealed by ShowError(). It wraps, so a long message grows
// downward instead of widening the dialog.
QLabel* MakeErrorLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("errorText"));
    label->setWordWrap(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(0xD0, 0x30, 0x30));
    label->setPalette(colours);
    label->hide();
    return label;
}

void ShowError(QLabel* label, const std::string& text)
{
    label->setText(GrTextToQt(text));
    label->show();
}

// An error shown under the fields speaks of what was entered; once the user edits again it no
// longer applies and goes away.
template <typename Sender, typename Signal>
void HideErrorOnEdit(QLabel* label, Sender* sender, Signal signal)
{
    // QLabel::hide takes no arguments, so signals with different parameters can all be connected
    // here. The text stays in the label until the next ShowError() replaces it.
    QObject::connect(sender, signal, label, &QLabel::hide);
}

QComboBox* MakeDataTypeCombo(QWidget* parent, const std::string& text)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("dataType"));
    combo->setEditable(true);
    // NoInsert keeps Enter from adding a typed type name to the list, which holds just the names
    // from DataTypeNames().
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& name : DataTypeNames())
        combo->addItem(GrTextToQt(name));
    // This follows the loop because the first item added to an empty combo becomes current and
    // puts its own name in the edit field, which would replace the text from the model.
    combo->setEditText(GrTextToQt(text));
    combo->setMinimumContentsLength(16);
    return combo;
}

}  // namespace

// --- Add Watch ---

DAddWatchDialog::DAddWatchDialog(DDefineWatchDialogModel& model, CMainFrame& frame, QWidget* parent)
    : QDialog(parent), m_model(model), m_expression(new DExpressionCombo(frame, this)),
      m_dataType(MakeDataTypeCombo(this, model.dataTypeText)), m_error(MakeErrorLabel(this))
{
    setWindowTitle(tr("Add Watch"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(tr("&Expression:"), m_expression);
    form->addRow(tr("&Data type:"), m_dataType);
    layout->addLayout(form);
    layout->addWidget(m_error);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(model.IsOkEnabled());
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The text is set before textChanged is connected below, so filling the field does not replace
    // the data type that came from the model with one derived from the expression.
    m_expression->SetText(model.expressionText);
    // The datatype follows the expression until the user overwrites it.
    connect(m_expression, &DExpressionCombo::textChanged, this, [this](const QString& text) {
        m_dataType->setEditText(GrTextToQt(ExpressionTypeName(GrTextFromQt(text), false)));
    });
    HideErrorOnEdit(m_error, m_expression, &DExpressionCombo::textChanged);
    HideErrorOnEdit(m_error, m_dataType, &QComboBox::editTextChanged);
    m_expression->Combo()->setFocus();
}

void DAddWatchDialog::accept()
{
    m_model.expressionText = m_expression->Text();
    m_model.dataTypeText = GrTextFromQt(m_dataType->currentText());
    // The model validates what was just stored in it, so both texts must be copied first. A
    // nonzero result leaves the dialog open with the entries untouched, and focus goes to the
    // expression whichever field was at fault.
    if (m_model.Validate() != 0) {
        ShowError(m_error, m_model.ErrorText());
        m_expression->Combo()->setFocus();
        return;
    }
    // Reloading waits until the model has taken the text, since loading a history combo can change
    // what its edit field shows.
    m_expression->Combo()->LoadFromHistory();
    QDialog::accept();
}

// --- Define Symbol ---

DDefineSymbolDialog::DDefineSymbolDialog(DDefineSymbolDialogModel& model, CMainFrame& frame, QWidget* parent)
    : QDialog(parent), m_model(model), m_name(new QLineEdit(this)), m_value(new DExpressionCombo(frame, this)),
      m_dataType(MakeDataTypeCombo(this, model.dataTypeText)), m_kind(new QButtonGroup(this)),
      m_error(MakeErrorLabel(this))
{
    setWindowTitle(tr("Define Symbol"));
    auto* layout = new QVBoxLayout(this);
    auto* scope = new QLabel(GrTextToQt(model.ScopeText()), this);
    scope->setObjectName(QStringLiteral("scope"));
    layout->addWidget(scope);
    auto* form = new QFormLayout;
    m_name->setObjectName(QStringLiteral("name"));
    form->addRow(tr("&Name:"), m_name);
    form->addRow(tr("&Value:"), m_value);
    form->addRow(tr("Data &type:"), m_dataType);
    layout->addLayout(form);
    auto* kinds = new QGroupBox(tr("Symbol kind"), this);
    auto* kindLayout = new QHBoxLayout(kinds);
    const QString titles[] = {tr("&Global"), tr("&Base"), tr("&Function Scope"), tr("Fi&le Scope")};
    // The loop index becomes the button's id in the group, and that id is the value held in
    // model.kind. The order of the titles therefore matters: Function Scope is third, so choosing
    // it stores 2.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(titles[i], kinds);
        m_kind->addButton(button, i);
        kindLayout->addWidget(button);
    }
    // model.kind must be 0 to 3 here, because button() returns null for an id that was not added.
    // With one button checked from the start in an exclusive group, checkedId() in accept() does
    // not return -1.
    m_kind->button(model.kind)->setChecked(true);
    layout->addWidget(kinds);
    layout->addWidget(m_error);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // As in Add Watch, the value goes in before the connection is made, so the model's data type
    // survives the initial fill.
    m_value->SetText(model.valueText);
    connect(m_value, &DExpressionCombo::textChanged, this, [this](const QString& text) {
        m_dataType->setEditText(GrTextToQt(ExpressionTypeName(GrTextFromQt(text), true)));
    });
    // textEdited fires for the user's typing but not for setText(), while the signals used for the
    // other two fields also fire on changes made by code.
    HideErrorOnEdit(m_error, m_name, &QLineEdit::textEdited);
    HideErrorOnEdit(m_error, m_value, &DExpressionCombo::textChanged);
    HideErrorOnEdit(m_error, m_dataType, &QComboBox::editTextChanged);
    m_name->setFocus();
}

void DDefineSymbolDialog::accept()
{
    // The name loses its surrounding blanks before validation, so a name of blanks alone reaches
    // the model as an empty string. The value and data type are passed on without trimming here.
    m_model.nameText = GrTextFromQt(m_name->text().trimmed());
    m_model.valueText = m_value->Text();
    m_model.dataTypeText = GrTextFromQt(m_dataType->currentText());
    m_model.kind = m_kind->checkedId();
    if (m_model.Validate() != 0) {
        ShowError(m_error, m_model.ErrorText());
        // Focus follows the field the model blames. Anything other than Name, a data type error
        // included, sends it to the value.
        if (m_model.ErrorField() == DDefineSymbolDialogModel::Field::Name)
            m_name->setFocus();
        else
            m_value->Combo()->setFocus();
        return;
    }
    QDialog::accept();
}

// --- Modify Watched Value ---

DModifyWatchDialog::DModifyWatchDialog(DModifyWatchDialogModel& model, QWidget* parent)
    : QDialog(parent), m_model(model), m_value(new QLineEdit(this)), m_error(MakeErrorLabel(this))
{
    setWindowTitle(tr("Modify Watched Value"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(GrTextToQt(model.Title()), this);
    title->setObjectName(QStringLiteral("expression"));
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(title);
    auto* form = new QFormLayout;
    m_value->setObjectName(QStringLiteral("value"));
    m_value->setText(GrTextToQt(model.valueText));
    m_value->setMinimumWidth(m_value->fontMetrics().averageCharWidth() * 30);
    form->addRow(tr("&Value:"), m_value);
    auto* type = new QLineEdit(GrTextToQt(model.TypeText()), this);
    type->setObjectName(QStringLiteral("dataType"));
    // The type is shown for information; being disabled, the field takes no input, and accept()
    // does not read it back.
    type->setEnabled(false);
    form->addRow(tr("Data type:"), type);
    layout->addLayout(form);
    layout->addWidget(m_error);
    auto* buttons = new QDialogButtonBox(this);
    // AcceptRole makes a click on Write emit accepted, which runs accept() just as an OK button
    // would.
    QPushButton* write = buttons->addButton(tr("&Write"), QDialogButtonBox::AcceptRole);
    write->setObjectName(QStringLiteral("write"));
    write->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    HideErrorOnEdit(m_error, m_value, &QLineEdit::textEdited);
    // A value that cannot be modified is still displayed, but neither the field nor Write
    // responds, which leaves Cancel as the one working button.
    if (!model.CanModify()) {
        m_value->setEnabled(false);
        write->setEnabled(false);
    }
    m_value->selectAll();
    m_value->setFocus();
}

void DModifyWatchDialog::accept()
{
    m_model.valueText = GrTextFromQt(m_value->text());
    // Write() both checks the text and carries out the change, so a failure at either stage
    // returns nonzero and keeps the dialog open. The text is then selected so that typing replaces
    // it.
    if (m_model.Write() != 0) {
        ShowError(m_error, m_model.ErrorText());
        m_value->setFocus();
        m_value->selectAll();
        return;
    }
    QDialog::accept();
}

// --- Symbols and Select Symbol ---

DSymbolListDialog::DSymbolListDialog(DSymbolListModel& model, DebuggerWindow& window, QWidget* parent)
    : QDialog(parent), m_model(model), m_window(window), m_scope(new QLabel(this)),
      m_showAll(new QCheckBox(tr("Show a&ll (disregard scope)"), this)), m_list(new QTreeWidget(this)),
      m_count(new QLabel(this))
{
    setWindowTitle(model.IsPicking() ? tr("Select Symbol") : tr("Symbols"));
    m_scope->setObjectName(QStringLiteral("scope"));
    m_count->setObjectName(QStringLiteral("count"));
    m_list->setObjectName(QStringLiteral("symbols"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    // Picking yields a single name, so one row can be selected; the Symbols form allows several
    // because its buttons act on a set of rows.
    m_list->setSelectionMode(model.IsPicking() ? QAbstractItemView::SingleSelection
                                               : QAbstractItemView::ExtendedSelection);
    QStringList titles;
    for (int column = 0; column < DSymbolListModel::kColumnCount; ++column)
        titles << GrTextToQt(DSymbolListModel::ColumnTitle(column));
    m_list->setHeaderLabels(titles);
    const int charWidth = m_list->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths are kept in the model as character counts, with two characters added as padding. At 7
    // pixels per digit, a count of 10 gives (10 + 2) * 7 = 84 pixels, and the destructor turns 84
    // back into 10.
    for (int column = 0; column < DSymbolListModel::kColumnCount; ++column)
        m_list->setColumnWidth(column, (m_model.ColumnChars(column) + 2) * charWidth);

    // The header has to be clickable for sectionClicked to fire. Sorting is not enabled on the
    // tree itself: the model sorts and Refill() redraws, which keeps item positions equal to model
    // row numbers.
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSortIndicatorShown(true);
    // The filter lets eventFilter() see Delete and Insert before the tree handles them.
    m_list->installEventFilter(this);
    m_showAll->setObjectName(QStringLiteral("showAll"));
    // The box is set before toggled is connected further down, so this does not trigger a Refill()
    // while the dialog is still being built.
    m_showAll->setChecked(m_model.ShowAll());

    auto* layout = new QVBoxLayout(this);
    // Set Scope sits beside the scope it changes, in both list dialogs, and Enter never runs it.
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(m_scope, 1);
    m_setScope = new QPushButton(tr("Set &Scope..."), this);
    m_setScope->setObjectName(QStringLiteral("setScope"));
    m_setScope->setAutoDefault(false);
    scopeRow->addWidget(m_setScope);
    layout->addLayout(scopeRow);
    layout->addWidget(m_showAll);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_count);
    auto* buttons = new QDialogButtonBox(this);
    connect(m_setScope, &QPushButton::clicked, this, &DSymbolListDialog::SetScope);
    if (model.IsPicking()) {
        buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
        buttons->addButton(QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    } else {
        // m_watch and m_viewSource are assigned in this branch alone and stay null when picking,
        // which is why UpdateButtons() tests its pointer.
        m_watch = buttons->addButton(tr("&Watch"), QDialogButtonBox::ActionRole);
        m_viewSource = buttons->addButton(tr("&View Source"), QDialogButtonBox::ActionRole);
        QPushButton* remove = buttons->addButton(tr("&Delete"), QDialogButtonBox::ActionRole);
        QPushButton* add = buttons->addButton(tr("&Add..."), QDialogButtonBox::ActionRole);
        QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
        dialog_layout::LookAsClose(close);
        m_watch->setObjectName(QStringLiteral("watch"));
        m_viewSource->setObjectName(QStringLiteral("viewSource"));
        remove->setObjectName(QStringLiteral("delete"));
        connect(m_watch, &QPushButton::clicked, this, &DSymbolListDialog::Watch);
        connect(m_viewSource, &QPushButton::clicked, this, &DSymbolListDialog::ViewSource);
        connect(remove, &QPushButton::clicked, this, &DSymbolListDialog::DeleteSelected);
        connect(add, &QPushButton::clicked, this, &DSymbolListDialog::AddSymbol);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        // Watch is enabled or disabled once, by what the model allows, and not by the selection.
        // UpdateButtons() handles View Source.
        m_watch->setEnabled(model.CanWatch());
    }
    layout->addWidget(buttons);
    connect(m_showAll, &QCheckBox::toggled, this, [this](bool on) {
        m_model.SetShowAll(on);
        Refill(0);
    });
    // A header click changes the order in the model first and then rebuilds the list, asking for
    // row 0; the earlier selection is not carried over.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_model.SortBy(column);
        Refill(0);
    });
    // A double click stands for the main action of each form: OK when picking, Watch otherwise.
    // The lambda ignores the item and column because both paths read the selection.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_model.IsPicking())
            accept();
        else
            Watch();
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &DSymbolListDialog::UpdateButtons);
    // The scope text wraps rather than widen the window past a small screen.
    m_scope->setWordWrap(true);
    GrShrinkColumnsToFit(*m_list);
    resize(m_list->header()->length() + 40, 420);
    // The first fill comes last because Refill() ends in UpdateButtons(), which needs the buttons
    // to exist already.
    Refill(0);
}

DSymbolListDialog::~DSymbolListDialog()
{
    // This pairs with GrShrinkColumnsToFit() in the constructor and has to come before the widths
    // are read below. The list still exists at this point, as QWidget deletes its children after
    // this body has finished.
    GrUnfitColumns(*m_list);
    // The widths go back into the shared layout.
    const int charWidth = m_list->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // This reverses the constructor's formula, and the division rounds down: 90 pixels at 7 per
    // digit gives 12 - 2 = 10. The lower limit of 1 keeps a column dragged very narrow from
    // storing zero or a negative count; 14 pixels would otherwise give 0.
    for (int column = 0; column < DSymbolListModel::kColumnCount; ++column)
        m_model.SetColumnChars(column, std::max(1, m_list->columnWidth(column) / charWidth - 2));
}

void DSymbolListDialog::Refill(int row)
{
    // Fill() must run first, since the scope text, rows, sort state and count below are all read
    // from the model after it. It returns the row to select, which may differ from the one
    // requested.
    const int selected = m_model.Fill(row);
    m_scope->setText(GrTextToQt(m_model.ScopeText()));
    m_list->clear();
    for (const DSymbolListModel::Row& entry : m_model.Rows()) {
        QStringList texts;
        for (const std::string& text : entry.texts)
            texts << GrTextToQt(text);
        // Items are appended in model order, so item i shows row i. SelectedRows() and every model
        // call that takes its result depend on this.
        m_list->addTopLevelItem(new QTreeWidgetItem(texts));
    }
    m_list->header()->setSortIndicator(m_model.SortColumn(), m_model.SortDirection() > 0
                                                                           ? Qt::AscendingOrder
                                                                           : Qt::DescendingOrder);
    m_count->setText(GrTextToQt(m_model.CountText()));
    // topLevelItem() returns null for an index outside the list, so an empty list simply ends up
    // with nothing selected.
    if (QTreeWidgetItem* item = m_list->topLevelItem(selected)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
    }
    // Focus returns to the list after each refill, so Delete, Insert and the arrow keys keep
    // working after a button or header click.
    m_list->setFocus();
    UpdateButtons();
}

std::vector<int> DSymbolListDialog::SelectedRows() const
{
    // Scanning from the top gives the numbers in ascending order, whatever order the rows were
    // selected in. They refer to the current fill and go stale at the next Refill().
    std::vector<int> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->isSelected())
            rows.push_back(i);
    }
    return rows;
}

void DSymbolListDialog::UpdateButtons()
{
    if (m_viewSource)
        m_viewSource->setEnabled(m_model.CanViewSource(SelectedRows()));
}

void DSymbolListDialog::Watch()
{
    m_model.WatchRows(SelectedRows());
}

void DSymbolListDialog::ViewSource()
{
    // An empty line means there is no source to show for this selection, and no command is issued.
    // The dialog stays open either way.
    const std::string line = m_model.ViewSourceLine(SelectedRows());
    if (!line.empty())
        m_window.IssueCommand(line);
}

void DSymbolListDialog::DeleteSelected()
{
    // The row numbers are collected before the model deletes anything. DeleteRows() returns the
    // row that Refill() then asks to have selected.
    Refill(m_model.DeleteRows(SelectedRows()));
}

void DSymbolListDialog::AddSymbol()
{
    // The symbol is not put into the list directly. The dialog fills a fresh model, the resulting
    // command is issued, and the refill then reads the symbols again; a cancel leaves list and
    // selection alone.
    DDefineSymbolDialogModel define(m_window.Frame());
    if (!debugger_windows::RunDialog(define, m_window))
        return;
    m_window.IssueCommand(define.CommandLine());
    Refill(0);
}

void DSymbolListDialog::SetScope()
{
    // A new scope can change both the scope text and the rows, so the whole list is refilled. If
    // the scope dialog reports false, nothing is redrawn.
    DScopeListModel scope;
    if (m_window.Frame().Ui().RunDialog(scope))
        Refill(0);
}

void DSymbolListDialog::accept()
{
    // The topmost selected row supplies the qualified name. With nothing selected the dialog still
    // closes as accepted and the result is an empty string, so a caller has to allow for that.
    const std::vector<int> rows = SelectedRows();
    m_model.result = rows.empty() ? std::string() : m_model.QualifiedName(rows.front());
    QDialog::accept();
}

bool DSymbolListDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The keys act in the Symbols form and only while the list has them; when picking, they pass
    // through unchanged. Returning true stops the tree from handling the key as well.
    if (watched == m_list && event->type() == QEvent::KeyPress && !m_model.IsPicking()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            DeleteSelected();
            return true;
        }
        if (key == Qt::Key_Insert) {
            AddSymbol();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// True means OK was accepted by the model, which then holds the validated texts; after a cancel
// the caller gets false.
bool RunAddWatch(DDefineWatchDialogModel& model, DebuggerWindow& window)
{
    DAddWatchDialog dialog(model, window.Frame(), window.Widget());
    return dialog.exec() == QDialog::Accepted;
}

bool RunDefineSymbol(DDefineSymbolDialogModel& model, DebuggerWindow& window)
{
    DDefineSymbolDialog dialog(model, window.Frame(), window.Widget());
    return dialog.exec() == QDialog::Accepted;
}

// True means the value has already been written, since accept() closes the dialog only after
// Write() succeeds.
bool RunModifyWatch(DModifyWatchDialogModel& model, DebuggerWindow& window)
{
    DModifyWatchDialog dialog(model, window.Widget());
    return dialog.exec() == QDialog::Accepted;
}

// The Symbols request of DEFINE and its kin carries nothing: the list is built here.
bool RunSymbols(DSymbolListModel& list, DebuggerWindow& window)
{
    // This form has no OK, so the outcome of exec() says nothing useful and the runner returns
    // true however the dialog was closed.
    DSymbolListDialog dialog(list, window, window.Widget());
    dialog.exec();
    return true;
}

// On true the chosen name is in model.result, which accept() filled.
bool RunSelectSymbol(DSymbolListModel& model, DebuggerWindow& window)
{
    DSymbolListDialog dialog(model, window, window.Widget());
    return dialog.exec() == QDialog::Accepted;
}

// The comma chain runs the five registrations from left to right and ends in true, so initialising
// the constant registers every dialog here.
const bool registered = (debugger_windows::RegisterDialog(DialogId::AddWatch, &RunAddWatch),
                         debugger_windows::RegisterDialog(DialogId::DefineSymbol, &RunDefineSymbol),
                         debugger_windows::RegisterDialog(DialogId::ModifyWatch, &RunModifyWatch),
                         debugger_windows::RegisterDialog(DialogId::Symbols, &RunSymbols),
                         debugger_windows::RegisterDialog(DialogId::SelectSymbol, &RunSelectSymbol), true);

}  // namespace
