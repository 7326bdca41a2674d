/*
 * Provides a shared base for small entry dialogs and the number, address, port output, command
 * recording and animation dialogs built on it. Derived constructors add rows to the base's form
 * and override Collect() and FieldWidget(). On OK the base calls Collect() to move the entries
 * into the model, asks the model to validate them, and either closes or shows an error and returns
 * to the failing field. The runners at the end call the model's Accept() after the dialog has been
 * destroyed.
 */
#include "debugger/app/ui/dialogs/EntryDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DAnimateDialogModel.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DEntryDialogModels.h"
#include "debugger/app/ui/dialogs/DExpressionCombo.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/core/FrameUi.h"
#include "grlib/GrStrings.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrMessageBoxes.h"

// --- EntryDialog ---

EntryDialog::EntryDialog(DEntryDialogModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(GrTextToQt(model.Caption()));
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    // No stretch: a window whose layout can grow in height opens at least 100 pixels high, which
    // put an empty band between a single field and the buttons.
    layout->addLayout(m_form);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &EntryDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &EntryDialog::reject);
}

void EntryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_focusPlaced)
        return;
    // Focus is placed on the first show alone, so showing the dialog again leaves the user's
    // place. It is done here and not in the constructor because FieldWidget() is virtual and the
    // derived fields do not exist while the base is being constructed.
    m_focusPlaced = true;
    // The first field takes the keys, its text selected so that typing replaces it; the button
    // row, built first, would otherwise take them and the typed text would be lost.
    QWidget* field = FieldWidget(0);
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    // A field is either a line edit itself, as in NumberDialog, or a combo with a line edit inside
    // it, so both cases are tried.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    else if (auto* edit = field->findChild<QLineEdit*>())
        edit->selectAll();
}

void EntryDialog::accept()
{
    // Collect() has to precede Validate(), which checks the model and not the widgets. After a
    // failure the model keeps the rejected entries, and the dialog stays open for correction.
    Collect();
    if (m_model.Validate() == 0) {
        QDialog::accept();
        return;
    }
    QWidget* field = FieldWidget(m_model.FailingField());
    m_errorBox = GrMakeErrorBox(this, m_model.ErrorText());
    m_errorBox->setAttribute(Qt::WA_DeleteOnClose);
    // The box deletes itself on closing, so the pointer is cleared here before it can dangle.
    // Focus moves once the message is gone, because the box holds the keys while it is open.
    connect(m_errorBox, &QDialog::finished, this, [this, field] {
        m_errorBox = nullptr;
        if (field) {
            field->setFocus(Qt::OtherFocusReason);
            if (auto* edit = field->findChild<QLineEdit*>(); edit)
                edit->selectAll();
            else if (auto* line = qobject_cast<QLineEdit*>(field); line)
                line->selectAll();
        }
    });
    // open() returns at once, so accept() ends with the dialog still running and the box modal to
    // it.
    m_errorBox->open();
}

namespace {

QLabel* BuddyLabel(const std::string& text, QWidget* buddy)
{
    auto* label = new QLabel(GrTextToQt(text));
    // The buddy makes the letter after & in the text move focus to the field. The label has no
    // parent yet; it gets one when its row is added to the form.
    label->setBuddy(buddy);
    return label;
}

// A history combo showing its history's entries with `text` in its edit field; with no text the
// field shows the most recent entry, as loading a history combo does.
GrHistoryCombo* HistoryBox(GrStringHistory& history, const std::string& text, QWidget* parent)
{
    auto* box = new GrHistoryCombo(history, parent);
    // Loading also sets the edit field, so it must come before SetText() or it would replace the
    // given text.
    box->LoadFromHistory();
    if (!text.empty())
        box->SetText(text);
    return box;
}

}  // namespace

// --- NumberDialog ---

NumberDialog::NumberDialog(DNumberDialogModel& model, QWidget* parent) : EntryDialog(model, parent), m_model(model)
{
    // The model's text is shown as it stands; checking it as a number is left to Validate() after
    // Collect().
    m_value = new QLineEdit(GrTextToQt(model.valueText), this);
    m_value->selectAll();
    Form()->addRow(BuddyLabel(model.Label(), m_value), m_value);
}

void NumberDialog::Collect()
{
    m_model.valueText = GrTextFromQt(m_value->text());
}

QWidget* NumberDialog::FieldWidget(int)
{
    // With a single field, every index leads to it, both for the first focus and after an error.
    return m_value;
}

// --- AddressDialog ---

AddressDialog::AddressDialog(DAddressDialogModel& model, QWidget* parent) : EntryDialog(model, parent), m_model(model)
{
    m_field = new DExpressionCombo(model.Frame(), model.Memory().Expressions(), this);
    // With no text the field keeps the history's most recent entry.
    if (!model.AddressText().empty())
        m_field->SetText(model.AddressText());
    // m_field is the whole control with its picker button, while m_expression is the combo inside
    // it. The combo is what takes focus and supplies the text.
    m_expression = m_field->Combo();
    const bool expression = model.Form() == DAddressDialogModel::Template::Expression;
    std::string label = expression ? "&Expression:" : "&Address or symbol:";
    // The port dialog's label is chosen here because this row is built before the
    // OutputToPortDialog constructor body runs. The cast is null for a plain address model, which
    // keeps the label picked above.
    if (auto* range = dynamic_cast<DOutputToPortDialogModel*>(&model))
        label = range->FirstLabel();
    Form()->addRow(BuddyLabel(label, m_expression), m_field);
}

QToolButton* AddressDialog::SymbolButton() const
{
    return m_field->PickerButton();
}

void AddressDialog::Collect()
{
    // AddressText() gives access to the model's own string, so this assignment stores the entry
    // there.
    m_model.AddressText() = m_expression->Text();
}

QWidget* AddressDialog::FieldWidget(int)
{
    return m_expression;
}

// --- OutputToPortDialog ---

OutputToPortDialog::OutputToPortDialog(DOutputToPortDialogModel& model, QWidget* parent)
    : AddressDialog(model, parent), m_model(model)
{
    m_second = HistoryBox(model.Memory().SecondValues(), model.secondText, this);
    Form()->addRow(BuddyLabel(model.SecondLabel(), m_second), m_second);
}

void OutputToPortDialog::Collect()
{
    // The base stores the address first; without this call the model would validate the text it
    // had when the dialog opened.
    AddressDialog::Collect();
    m_model.secondText = m_second->Text();
}

QWidget* OutputToPortDialog::FieldWidget(int field)
{
    // The second field is answered here, and any other index, including the one used for the first
    // focus, goes to the address field.
    return field == DOutputToPortDialogModel::kSecondField ? m_second : AddressDialog::FieldWidget(field);
}

// --- RecordCommandsDialog ---

RecordCommandsDialog::RecordCommandsDialog(DRecordCommandsDialogModel& model, DebuggerWindow& window, QWidget* parent)
    : EntryDialog(model, parent), m_model(model), m_window(window)
{
    m_file = HistoryBox(model.Memory().RecordFiles(), model.fileName, this);
    auto* browse = new QPushButton(tr("Browse..."), this);
    connect(browse, &QPushButton::clicked, this, &RecordCommandsDialog::Browse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    // The field side of this row is a layout, which cannot be a buddy, so the label is tied to the
    // combo explicitly.
    Form()->addRow(BuddyLabel("&File:", m_file), fileRow);

    m_breakpoints = new QCheckBox(tr("B&reakpoints"), this);
    m_watches = new QCheckBox(tr("&Watches"), this);
    m_symbols = new QCheckBox(tr("&Symbols"), this);
    m_breakpoints->setChecked(model.breakpoints);
    m_watches->setChecked(model.watches);
    m_symbols->setChecked(model.symbols);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(m_breakpoints);
    boxes->addWidget(m_watches);
    boxes->addWidget(m_symbols);
    Form()->addRow(new QLabel(tr("Write first:")), boxes);
}

void RecordCommandsDialog::Browse()
{
    CMainFrame& frame = m_window.Frame();
    // The request points at the application's own RecordSpec entry and does not copy it, so that
    // entry must last until AskFileName() returns.
    const FrameUi::FileDialogRequest request{"RecordSpec", GrLoadString(StrId::Record), FrameUi::FileDialogKind::Save,
                                             &frame.App().FileDialogs().Spec("RecordSpec")};
    std::string path;
    // A cancelled file dialog leaves the name already in the field alone.
    if (!frame.Ui().AskFileName(request, path))
        return;
    frame.Ui().RepaintNow();
    // Without quotes: the dialog adds them when it issues RECORD.
    m_file->SetText(path);
}

void RecordCommandsDialog::Collect()
{
    // The three flags are stored with the name, so the model has everything it needs when the
    // runner calls Accept() and these widgets are gone.
    m_model.fileName = m_file->Text();
    m_model.breakpoints = m_breakpoints->isChecked();
    m_model.watches = m_watches->isChecked();
    m_model.symbols = m_symbols->isChecked();
}

QWidget* RecordCommandsDialog::FieldWidget(int)
{
    return m_file;
}

// --- AnimateDialog ---

namespace {

// The pictures of the three step buttons: an arrow dropping into braces, an arrow passing over
// them, an arrow dropping onto the letters PC. Drawn in the palette's text colour.
QIcon StepPicture(int kind, const QPalette& palette)
{
    const int size = 48;
    // The pixmap is 96 by 96 pixels with a ratio of 2, so all drawing below uses coordinates from
    // 0 to 48 and stays sharp on dense screens. The ratio is set before the painter is created so
    // that it applies.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette.color(QPalette::ButtonText), 2.5);
    painter.setPen(pen);
    QFont font = painter.font();
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    const QRectF lower(4, 22, size - 8, 24);
    painter.drawText(lower, Qt::AlignCenter, kind == 2 ? QStringLiteral("PC") : QStringLiteral("{ }"));
    QPainterPath arrow;
    if (kind == 1) {
        // The arc runs from the left edge over the braces to (40, 22), and two short strokes from
        // that end point form the arrow head.
        arrow.moveTo(8, 22);
        arrow.cubicTo(14, 2, 34, 2, 40, 22);
        painter.drawPath(arrow);
        painter.drawLine(QPointF(40, 22), QPointF(33, 18));
        painter.drawLine(QPointF(40, 22), QPointF(42, 14));
    } else {
        // The shaft ends at 24 above the letters but at 30 for the braces, where it drops between
        // them. The head strokes go 6 up and 5 to each side, so a tip at (24, 30) has ends at (19,
        // 24) and (29, 24).
        painter.drawLine(QPointF(24, 3), QPointF(24, kind == 2 ? 24 : 30));
        const qreal tip = kind == 2 ? 24 : 30;
        painter.drawLine(QPointF(24, tip), QPointF(19, tip - 6));
        painter.drawLine(QPointF(24, tip), QPointF(29, tip - 6));
    }
    return QIcon(pixmap);
}

}  // namespace

AnimateDialog::AnimateDialog(DAnimateDialogModel& model, QWidget* parent) : EntryDialog(model, parent), m_model(model)
{
    m_delay = new QLineEdit(GrTextToQt(model.delayText), this);
    m_steps = new QLineEdit(GrTextToQt(model.stepsText), this);
    Form()->addRow(BuddyLabel("&Delay (msec, 0 to 59999):", m_delay), m_delay);
    Form()->addRow(BuddyLabel("&Number of steps (0 = until stopped):", m_steps), m_steps);

    const char* labels[3] = {"&Step into functions", "Step &over functions", "Step &instructions"};
    // The index ties three things together: the label, the step and the kind drawn by
    // StepPicture(). Index 2, for instance, is step instructions with the PC picture, so
    // reordering one list means reordering the others.
    const DAnimateDialogModel::Step steps[3] = {DAnimateDialogModel::Step::Into, DAnimateDialogModel::Step::Over,
                                                DAnimateDialogModel::Step::Instructions};
    auto* buttonColumn = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(this);
        button->setIcon(StepPicture(i, palette()));
        button->setIconSize(QSize(48, 48));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(false);
        auto* label = new QLabel(tr(labels[i]), this);
        label->setBuddy(button);
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        row->addWidget(label, 1);
        buttonColumn->addLayout(row);
        // The lambda captures this copy by value, because the steps array is gone once the
        // constructor returns.
        const DAnimateDialogModel::Step step = steps[i];
        connect(button, &QToolButton::clicked, this, [this, step] {
            // The step is chosen before accept(), so the model already knows it when it validates
            // and later issues its command.
            m_model.Choose(step);
            accept();
        });
        m_stepButtons[i] = button;
    }
    Form()->addRow(buttonColumn);
    auto* note = new QLabel(tr(DAnimateDialogModel::kStopText), this);
    note->setWordWrap(true);
    Form()->addRow(note);
    // OK is the first picture button: step into functions.
    disconnect(Buttons(), &QDialogButtonBox::accepted, this, &EntryDialog::accept);
    connect(Buttons(), &QDialogButtonBox::accepted, this, [this] {
        m_model.Choose(DAnimateDialogModel::Step::Into);
        accept();
    });
}

void AnimateDialog::Collect()
{
    m_model.delayText = GrTextFromQt(m_delay->text());
    m_model.stepsText = GrTextFromQt(m_steps->text());
}

QWidget* AnimateDialog::FieldWidget(int field)
{
    // An error in the step count leads to its field; any other index leads to the delay.
    return field == DAnimateDialogModel::kStepsField ? m_steps : m_delay;
}

// --- The runners ---

namespace {

// Runs an entry dialog; OK lets the model issue its command once the dialog has closed.
template <typename Dialog, typename Model, typename... Extra>
bool RunEntry(DialogModel& model, DebuggerWindow& window, Extra&&... extra)
{
    // The cast is unchecked, so each runner must be registered under the id whose requests carry
    // exactly this model type.
    auto& entry = static_cast<Model&>(model);
    bool accepted = false;
    {
        // Extra arguments go between the model and the parent. The inner block destroys the dialog
        // before Accept() runs, which is why the outcome is kept in a variable outside it.
        Dialog dialog(entry, std::forward<Extra>(extra)..., window.Widget());
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        entry.Accept();
    return accepted;
}

bool RunNumber(DialogModel& model, DebuggerWindow& window)
{
    return RunEntry<NumberDialog, DNumberDialogModel>(model, window);
}

bool RunAddress(DialogModel& model, DebuggerWindow& window)
{
    return RunEntry<AddressDialog, DAddressDialogModel>(model, window);
}

bool RunOutputToPort(DialogModel& model, DebuggerWindow& window)
{
    return RunEntry<OutputToPortDialog, DOutputToPortDialogModel>(model, window);
}

bool RunRecordCommands(DialogModel& model, DebuggerWindow& window)
{
    // The first window is for RunEntry itself, and the second is forwarded to the constructor,
    // which needs it for Browse().
    return RunEntry<RecordCommandsDialog, DRecordCommandsDialogModel>(model, window, window);
}

bool RunAnimate(DialogModel& model, DebuggerWindow& window)
{
    return RunEntry<AnimateDialog, DAnimateDialogModel>(model, window);
}

// The lambda is called on the spot, so initialising this constant registers all five runners.
const bool registered = [] {
    debugger_windows::RegisterDialog(DialogId::Number, &RunNumber);
    debugger_windows::RegisterDialog(DialogId::Address, &RunAddress);
    debugger_windows::RegisterDialog(DialogId::OutputToPort, &RunOutputToPort);
    debugger_windows::RegisterDialog(DialogId::RecordCommands, &RunRecordCommands);
    debugger_windows::RegisterDialog(DialogId::Animate, &RunAnimate);
    return true;
}();

}  // namespace
