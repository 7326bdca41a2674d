/*
 * Builds three modal dialogs, for changing a register, editing memory and working on a memory
 * region, and registers a runner for each dialog id. Each dialog works on a model it holds by
 * reference. The register and region dialogs write their texts back on OK, and the region dialog
 * stays open when its model refuses them. The memory editor instead passes edits and button
 * actions to its model as they happen and redraws itself from the model after each one, with a
 * flag that stops the redraw from counting as an edit.
 */
#include "debugger/app/ui/dialogs/MemoryDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "debugger/app/dialogs/DChangeRegisterDialogModel.h"
#include "debugger/app/dialogs/DebuggerFileDialogs.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/FrameUi.h"
#include "grlib/GrStrings.h"
#include "debugger/app/dialogs/DMemoryEditModel.h"
#include "debugger/app/dialogs/DMemoryRegionDialogModel.h"
#include "debugger/app/ui/dialogs/DSymbolButton.h"
#include "debugger/app/ui/dialogs/DialogLayout.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/panes/PaneLook.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/target/DModel.h"
#include "grlib/GrStringHistory.h"

namespace {

// Reads the text as UTF-8, the encoding toStdString() writes, so texts can go to a widget and back
// and still compare equal.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QComboBox* HistoryCombo(const std::vector<std::string>& items, const std::string& text, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Enter must not add the typed text to the list: the entries come from the model's history
    // alone.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(20);
    for (const std::string& item : items)
        box->addItem(Q(item));
    // Set after the items, because the first item added to an empty combo box becomes current and
    // puts its own text into the edit field.
    box->setEditText(Q(text));
    return box;
}

// Tab walks the fields in the order they are read, not in the order they were made.
void ChainTabOrder(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        // Optional fields may be null; the chain closes over the gap, so {a, null, b} links a
        // straight to b.
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// A field with the symbol button beside it: a picked name replaces the field's text, as if typed.
// `made` receives the button, for the tab order.
QLayout* WithSymbolButton(QComboBox* box, CMainFrame& frame, QWidget* parent, QWidget** made = nullptr)
{
    auto* button = new DSymbolButton(frame, parent);
    if (made)
        *made = button;
    // setEditText() emits editTextChanged, so a dialog that listens to the box treats a picked
    // name like an edit. The box is the connection's context, which ends the connection when the
    // box is destroyed.
    QObject::connect(button, &DSymbolButton::picked, box, [box](const QString& name) {
        box->setEditText(name);
        box->setFocus(Qt::OtherFocusReason);
    });
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box, 1);
    row->addWidget(button);
    return row;
}

// The cast is unchecked here and in the two runners below: it relies on the dialog id being used
// only with the model type its runner expects.
bool RunChangeRegister(DialogModel& model, DebuggerWindow& window)
{
    DChangeRegisterDialog dialog(static_cast<DChangeRegisterDialogModel&>(model), window.Widget());
    return dialog.exec() == QDialog::Accepted;
}

bool RunMemoryEdit(DialogModel& model, DebuggerWindow& window)
{
    DMemoryEditDialog dialog(static_cast<DMemoryEditModel&>(model), window.Frame(), window.Widget());
    dialog.exec();
    return false;   // the session did its work; EDIT answers 0 either way
}

bool RunMemoryRegion(DialogModel& model, DebuggerWindow& window)
{
    DMemoryRegionDialog dialog(static_cast<DMemoryRegionDialogModel&>(model), window.Frame(), window.Widget());
    return dialog.exec() == QDialog::Accepted;
}

// The comma chain registers all three runners during static initialization; the final true only
// gives the constant its value.
const bool registered = (debugger_windows::RegisterDialog(DialogId::ChangeRegister, &RunChangeRegister),
                         debugger_windows::RegisterDialog(DialogId::MemoryEdit, &RunMemoryEdit),
                         debugger_windows::RegisterDialog(DialogId::MemoryRegion, &RunMemoryRegion), true);

}  // namespace

// ---- Change Register ----

DChangeRegisterDialog::DChangeRegisterDialog(DChangeRegisterDialogModel& model, QWidget* parent)
    : QDialog(parent), m_model(model)
{
    setWindowTitle(QStringLiteral("Change Register"));
    m_value = HistoryCombo(model.History().Items(), model.ValueText(), this);
    m_value->setFont(pane_look::FixedFont());
    m_list = new QListWidget(this);
    m_list->setFont(pane_look::FixedFont());
    for (const std::string& name : model.Names())
        m_list->addItem(Q(name));
    // The row is set before currentRowChanged is connected below, so the initial selection does
    // not call SelectRow() or replace the value text.
    m_list->setCurrentRow(model.SelectedRow());
    m_list->setMinimumHeight(QFontMetrics(m_list->font()).height() * 8);

    auto* valueLabel = new QLabel(QStringLiteral("&Value:"), this);
    valueLabel->setBuddy(m_value);
    auto* listLabel = new QLabel(QStringLiteral("&Register:"), this);
    listLabel->setBuddy(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(valueLabel);
    layout->addWidget(m_value);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Choosing another register tells the model first, since ValueText() is then read back for the
    // new row. Whatever stood in the value field is replaced.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.SelectRow(row);
        m_value->setEditText(Q(m_model.ValueText()));
    });
    // The value starts focused and fully selected, so typing replaces it at once.
    m_value->setFocus();
    m_value->lineEdit()->selectAll();
}

void DChangeRegisterDialog::accept()
{
    // Only the value needs storing here: the chosen row already reached the model through
    // SelectRow(). After a cancel the typed value is dropped.
    m_model.ValueText() = m_value->currentText().toStdString();
    QDialog::accept();
}

// ---- Edit Memory ----

namespace {
// These numbers index m_buttons and the caption array, and the model's DefaultButton() is cast to
// the same numbers. A change of order has to be made in all of these places together.
enum ButtonIndex { kClose = 0, kWrite, kNext, kPrevious, kRead };
}

DMemoryEditDialog::DMemoryEditDialog(DMemoryEditModel& model, CMainFrame& frame, QWidget* parent)
    : QDialog(parent), m_model(model)
{
    setWindowTitle(QStringLiteral("Edit Memory"));
    m_address = HistoryCombo(model.AddressHistory(), model.AddressText(), this);
    // The type table is read only while a good model is loaded; otherwise the list is empty and a
    // type can still be typed in.
    m_type = HistoryCombo(DModel::GoodModel() ? DModel::TypeTable().TopLevelNames(false) : std::vector<std::string>{},
                          model.TypeText(), this);
    m_type->setMinimumContentsLength(10);
    m_value = new QLineEdit(this);
    m_value->setFont(pane_look::FixedFont());
    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setFont(pane_look::FixedFont());
    // Sizes follow the fixed font: with digits 8 pixels wide, tab stops fall every 160 pixels and
    // the log is at least 48 * 8 = 384 pixels wide.
    m_log->setTabStopDistance(QFontMetrics(m_log->font()).horizontalAdvance(QLatin1Char('0')) * 20);
    m_log->setMinimumSize(QFontMetrics(m_log->font()).horizontalAdvance(QLatin1Char('0')) * 48,
                          QFontMetrics(m_log->font()).height() * 8);
    m_skipRead = new QCheckBox(QStringLiteral("&Skip read"), this);
    m_skipRead->setChecked(model.SkipRead());
    m_nextAfterWrite = new QCheckBox(QStringLiteral("Ne&xt after write"), this);
    m_nextAfterWrite->setChecked(model.NextAfterWrite());
    // Captions in ButtonIndex order, not in the order the buttons appear on screen.
    const char* texts[] = {"&Close", "&Write", "&Next", "&Previous", "&Read"};
    for (int i = 0; i < 5; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(texts[i]), this);
        // QDialog makes a focused auto-default button the default one. Here the model chooses the
        // default, so that behaviour is switched off.
        m_buttons[i]->setAutoDefault(false);
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { Act(i); });
    }
    dialog_layout::LookAsClose(m_buttons[kClose]);

    auto* form = new QFormLayout;
    auto* addressRow = new QHBoxLayout;
    QWidget* addressPicker = nullptr;
    addressRow->addLayout(WithSymbolButton(m_address, frame, this, &addressPicker), 1);
    auto* typeLabel = new QLabel(QStringLiteral("&Datatype:"), this);
    typeLabel->setBuddy(m_type);
    addressRow->addWidget(typeLabel);
    addressRow->addWidget(m_type);
    // The label gets its buddy by hand because its field is a layout. The "&Value:" row below
    // holds a plain widget, for which QFormLayout sets the buddy itself.
    auto* addressLabel = new QLabel(QStringLiteral("&Address:"), this);
    addressLabel->setBuddy(m_address);
    form->addRow(addressLabel, addressRow);
    form->addRow(QStringLiteral("&Value:"), m_value);
    auto* options = new QHBoxLayout;
    options->addWidget(m_skipRead);
    options->addWidget(m_nextAfterWrite);
    options->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The order on screen, which the tab order below repeats: Read, Write, Previous, Next, Close.
    for (int i : {kRead, kWrite, kPrevious, kNext, kClose})
        buttons->addWidget(m_buttons[i]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addWidget(m_log, 1);
    layout->addLayout(buttons);
    ChainTabOrder({m_address, addressPicker, m_type, m_value, m_skipRead, m_nextAfterWrite, m_log, m_buttons[kRead],
                   m_buttons[kWrite], m_buttons[kPrevious], m_buttons[kNext], m_buttons[kClose]});

    // setEditText() in ShowModel() emits this signal as well; m_showing keeps that from reaching
    // the model as an edit and from starting ShowModel() again. The type box below needs the same
    // guard.
    connect(m_address, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_showing)
            m_model.EditAddress(text.toStdString()), ShowModel();
    });
    connect(m_type, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_showing)
            m_model.EditType(text.toStdString()), ShowModel();
    });
    // textEdited is emitted for user edits only, not for setText(), so no m_showing test is needed
    // here.
    connect(m_value, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.EditValue(text.toStdString());
        ShowModel();
    });
    // The default button follows the edits only while the keys are not on a button: a button that
    // has the focus is the one Enter presses, and an action it runs leaves the default as it was.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // When the application loses the focus, now is null and matches no button, so the model is
        // told that the focus is not on one.
        m_model.SetFocusOnButton(std::find(std::begin(m_buttons), std::end(m_buttons), now) != std::end(m_buttons));
    });
    connect(m_skipRead, &QCheckBox::toggled, this, [this](bool on) { m_model.SkipRead() = on; });
    connect(m_nextAfterWrite, &QCheckBox::toggled, this, [this](bool on) { m_model.NextAfterWrite() = on; });

    // Asked once, while the dialog is built. Close is left out of the loop and stays enabled when
    // there is nothing to talk to.
    const bool canTalk = model.CanTalk();
    for (int i : {kWrite, kNext, kPrevious, kRead})
        m_buttons[i]->setEnabled(canTalk);
    // Besides the texts, this marks the first default button, so it has to come after the buttons
    // are made.
    ShowModel();
    m_value->setFocus();
    m_value->selectAll();
}

QPushButton* DMemoryEditDialog::Button(int which) const
{
    // The index is a ButtonIndex value and must lie between 0 and 4.
    return m_buttons[which];
}

void DMemoryEditDialog::ShowModel()
{
    // Raised while the widgets are filled, so the change signals of the two combo boxes are
    // ignored. Each text is set only when it differs from the model's, which leaves the cursor
    // alone in the field being typed in.
    m_showing = true;
    if (m_address->currentText().toStdString() != m_model.AddressText())
        m_address->setEditText(Q(m_model.AddressText()));
    if (m_type->currentText().toStdString() != m_model.TypeText())
        m_type->setEditText(Q(m_model.TypeText()));
    if (m_value->text().toStdString() != m_model.ValueText()) {
        m_value->setText(Q(m_model.ValueText()));
        // A value that came from the model is selected whole, so the next key typed replaces it.
        m_value->selectAll();
    }
    if (m_log->toPlainText().toStdString() != m_model.Log()) {
        // The model's line ends become plain newlines and one leading newline is dropped:
        // "\r\nA\r\nB" is shown as the two lines A and B, without an empty line on top.
        QString log = Q(m_model.Log());
        log.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_log->setPlainText(log.startsWith(QLatin1Char('\n')) ? log.mid(1) : log);
        // Moving the cursor to the end scrolls the newest line into view.
        m_log->moveCursor(QTextCursor::End);
    }
    // Read back on each redraw, since an edit or an action may have changed the model's choice.
    const int defaultIndex = static_cast<int>(m_model.DefaultButton());
    for (int i = 0; i < 5; ++i)
        m_buttons[i]->setDefault(i == defaultIndex);
    m_showing = false;
}

void DMemoryEditDialog::Act(int which)
{
    // Clicks, Enter and Escape all arrive here, so an action runs the same way whichever started
    // it.
    switch (which) {
    case kClose:
        // The model is closed before the dialog is rejected, and the return skips the redraw that
        // the other actions end with.
        m_model.Close();
        reject();
        return;
    case kWrite:
        // The text is taken straight from the field, so Write() works on exactly what is on
        // screen.
        m_model.ValueText() = m_value->text().toStdString();
        m_model.Write();
        break;
    case kNext:
        m_model.Next();
        break;
    case kPrevious:
        m_model.Previous();
        break;
    case kRead:
        m_model.Read();
        break;
    }
    // The action may have changed the address, the value, the log or the default button, so
    // everything is redrawn from the model.
    ShowModel();
}

void DMemoryEditDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter is handled here and not passed on, because QDialog would click the default button by
    // itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter runs the default button; on a focused button the button's own action.
        for (int i = 0; i < 5; ++i) {
            if (m_buttons[i]->hasFocus()) {
                Act(i);
                return;
            }
        }
        Act(static_cast<int>(m_model.DefaultButton()));
        return;
    }
    // Goes through Act() so that the model's Close() runs; QDialog's own Escape handling would
    // only reject.
    if (event->key() == Qt::Key_Escape) {
        Act(kClose);
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- region dialogs ----

DMemoryRegionDialog::DMemoryRegionDialog(DMemoryRegionDialogModel& model, CMainFrame& frame, QWidget* parent)
    : QDialog(parent), m_model(model)
{
    // One class serves every kind of region dialog. The third field is made only when the model
    // has one, and the format buttons only for Save; accept() tests both pointers for null.
    setWindowTitle(Q(model.Caption()));
    using Kind = DMemoryRegionDialogModel::Kind;
    m_address = HistoryCombo(model.AddressHistory(), model.AddressText(), this);
    m_size = HistoryCombo(model.SizeHistory(), model.SizeText(), this);
    auto* form = new QFormLayout;
    auto* addressLabel =
        new QLabel(model.GetKind() == Kind::Copy ? QStringLiteral("&Source:") : QStringLiteral("&Address:"), this);
    addressLabel->setBuddy(m_address);
    QWidget* addressPicker = nullptr;
    QWidget* thirdButton = nullptr;
    form->addRow(addressLabel, WithSymbolButton(m_address, frame, this, &addressPicker));
    form->addRow(QStringLiteral("Si&ze:"), m_size);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    if (model.HasThirdField()) {
        m_third = HistoryCombo(model.ThirdHistory(), model.ThirdText(), this);
        if (model.GetKind() == Kind::Save) {
            auto* row = new QHBoxLayout;
            row->addWidget(m_third, 1);
            auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
            browse->setAutoDefault(false);
            thirdButton = browse;
            row->addWidget(browse);
            auto* fileLabel = new QLabel(Q(model.ThirdLabel()), this);
            fileLabel->setBuddy(m_third);
            form->addRow(fileLabel, row);
            auto* group = new QGroupBox(QStringLiteral("File format"), this);
            auto* radios = new QHBoxLayout(group);
            // The button ids 0 to 2 are the numeric values of SaveFormat: the model's format is
            // cast to an id to check a button, and accept() casts the checked id back. The
            // captions must therefore keep the order of that enum.
            m_format = new QButtonGroup(this);
            const char* names[] = {"&Motorola Hex", "&Intel Hex", "Binar&y"};
            for (int i = 0; i < 3; ++i) {
                auto* radio = new QRadioButton(QString::fromLatin1(names[i]), group);
                m_format->addButton(radio, i);
                radios->addWidget(radio);
            }
            m_format->button(static_cast<int>(model.Format()))->setChecked(true);
            layout->addWidget(group);
            // The model may choose another format for the new name, so the checked button is read
            // back from it after each change.
            auto nameChanged = [this](const QString& text) {
                m_model.FileNameChanged(text.toStdString());
                m_format->button(static_cast<int>(m_model.Format()))->setChecked(true);
            };
            connect(m_third, &QComboBox::editTextChanged, this, nameChanged);
            // The program's save-file memory, as SAVE's own file dialog uses it; the path goes in quoted.
            connect(browse, &QPushButton::clicked, this, [this, main = &frame] {
                CMainFrame& frame = *main;
                GrFileDialogSpec& spec = frame.App().FileDialogs().Spec("SaveSpec");
                const FrameUi::FileDialogRequest request{"SaveSpec", GrLoadString(StrId::Save),
                                                         FrameUi::FileDialogKind::Save, &spec};
                std::string path;
                // On a cancel the file field keeps its text.
                if (!frame.Ui().AskFileName(request, path))
                    return;
                frame.Ui().RepaintNow();
                // Setting the text emits editTextChanged, so nameChanged above runs and the format
                // follows a picked file as it does a typed one.
                m_third->setEditText(QLatin1Char('"') + Q(path) + QLatin1Char('"'));
            });
        } else if (model.GetKind() == Kind::Copy) {
            // The destination is an address too.
            auto* label = new QLabel(Q(model.ThirdLabel()), this);
            label->setBuddy(m_third);
            form->addRow(label, WithSymbolButton(m_third, frame, this, &thirdButton));
        } else {
            form->addRow(Q(model.ThirdLabel()), m_third);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // For a kind without a third field the last two entries are null and are skipped, which leaves
    // address, symbol button and size.
    ChainTabOrder({m_address, addressPicker, m_size, m_third, thirdButton});
    m_address->setFocus();
}

void DMemoryRegionDialog::accept()
{
    // The fields go into the model first because Validate() is given no texts of its own. After a
    // refusal the model keeps the refused texts.
    m_model.AddressText() = m_address->currentText().toStdString();
    m_model.SizeText() = m_size->currentText().toStdString();
    if (m_third)
        m_model.ThirdText() = m_third->currentText().toStdString();
    if (m_format)
        m_model.Format() = static_cast<DMemoryRegionDialogModel::SaveFormat>(m_format->checkedId());
    std::string message;
    DMemoryRegionDialogModel::Field field = DMemoryRegionDialogModel::Field::Address;
    // Zero means the fields are valid. Otherwise message and field tell what to show and where the
    // focus goes.
    if (m_model.Validate(message, field) != 0) {
        // warning() blocks until the user closes it, so the focus set afterwards stays on the
        // refused field.
        QMessageBox::warning(this, windowTitle(), Q(message));
        // Any field other than address or size means the third one, so the model may name it only
        // when HasThirdField() is true; otherwise m_third is null.
        QComboBox* box = field == DMemoryRegionDialogModel::Field::Address ? m_address
                         : field == DMemoryRegionDialogModel::Field::Size  ? m_size
                                                                            : m_third;
        box->setFocus();
        return;
    }
    QDialog::accept();
}
