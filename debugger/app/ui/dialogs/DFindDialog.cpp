/*
 * Runs the modeless Find dialog, of which there is at most one at a time. Open creates it over a
 * view or returns the one already there, and closing it destroys it, which clears the shared
 * pointer and the search's open flag. The search object carries the text, direction and case
 * setting from one dialog to the next. FindNext stores them there before it searches the view. The
 * FindText command picks the view to search and opens the dialog without waiting for it.
 */
#include "debugger/app/ui/dialogs/DFindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DTextViewActions.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/panes/DSourceView.h"
#include "debugger/core/DialogModel.h"
#include "debugger/core/FrameUi.h"
#include "grlib/ui/GrFindLayout.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrScrollView.h"

namespace {

// A QPointer turns null by itself when the dialog is deleted, so the next Open makes a new one.
QPointer<DFindDialog> s_open;

}  // namespace

DFindDialog* DFindDialog::Open(GrScrollView& view, DTextSearch& search)
{
    // While a dialog exists it is returned as it is, still tied to the view and search it was
    // created with; the arguments are not used.
    if (!s_open) {
        s_open = new DFindDialog(view, search);
        s_open->show();
    }
    return s_open;
}

DFindDialog* DFindDialog::Current()
{
    return s_open.data();
}

DFindDialog::DFindDialog(GrScrollView& view, DTextSearch& search)
    : QDialog(&view), m_view(&view), m_search(search)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("Find"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The case flag has to be loaded before the check box below reads it through MatchCase().
    search.LoadCaseFlag();
    search.SetDialogOpen(true);

    // The suite's one find layout: fields, then the options beside the direction, buttons at the right.
    GrFindLayout layout = GrMakeFindLayout(*this);
    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    m_text = new QLineEdit(GrTextToQt(search.Text()), this);
    m_text->setObjectName(QStringLiteral("FindWhat"));
    m_text->setMinimumWidth(m_text->fontMetrics().averageCharWidth() * 28);
    label->setBuddy(m_text);
    layout.fields->addRow(label, m_text);
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCase->setChecked(search.MatchCase());
    layout.optionList->addWidget(m_matchCase);
    m_up = new QRadioButton(QStringLiteral("&Up"), this);
    m_down = new QRadioButton(QStringLiteral("&Down"), this);
    (search.Forward() ? m_down : m_up)->setChecked(true);
    GrAddFindDirection(layout, m_up, m_down);

    QDialogButtonBox* buttons = layout.buttons;
    m_findNext = buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::ActionRole);
    m_findNext->setDefault(true);
    // The button starts disabled when there is no remembered text, because the connection below
    // reacts only to later changes.
    m_findNext->setEnabled(!m_text->text().isEmpty());
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_findNext->setEnabled(!text.isEmpty()); });
    connect(m_findNext, &QPushButton::clicked, this, &DFindDialog::FindNext);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    m_text->selectAll();
    m_text->setFocus(Qt::OtherFocusReason);
}

DFindDialog::~DFindDialog()
{
    // Matches SetDialogOpen(true) in the constructor, so the flag holds for exactly the dialog's
    // lifetime.
    m_search.SetDialogOpen(false);
}

void DFindDialog::FindNext()
{
    const std::string text = GrTextFromQt(m_text->text());
    // Leaving before Remember() keeps an empty field from replacing the last text searched for.
    if (text.empty())
        return;
    const bool forward = m_down->isChecked();
    m_search.Remember(text, forward, m_matchCase->isChecked());
    // The dialog's own searches report nothing.
    m_lastFound = m_view && m_view->FindString(text, forward, m_matchCase->isChecked());
}

namespace {

// FIND with nothing to search for: the dialog over the pane FIND searches, the active text pane or
// else the source pane. It stays open beside the window, so FIND returns at once.
bool RunFindText(DialogModel&, DebuggerWindow& window)
{
    GrScrollModel* active = window.Frame().Ui().ActiveTextPane();
    GrScrollView* target = nullptr;
    for (GrScrollView* view : window.Widget()->findChildren<GrScrollView*>()) {
        // The active pane ends the search at once, while a source view is only kept as a fallback
        // and the loop goes on. If a source view comes first and the active pane third, the source
        // view is chosen and then replaced. With neither present no dialog opens.
        if (active && &view->Model() == active) {
            target = view;
            break;
        }
        if (!target && qobject_cast<DSourceView*>(view))
            target = view;
    }
    if (target)
        DFindDialog::Open(*target, window.Frame().DialogMemory().Search());
    // The dialog is still open at this point, so there is no acceptance to report.
    return false;
}

// Registers the runner during static initialization; the constant's value is not used.
const bool registered = (debugger_windows::RegisterDialog(DialogId::FindText, &RunFindText), true);

}  // namespace
