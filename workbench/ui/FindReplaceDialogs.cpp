/*
 * Runs the editor's Find and Replace dialogs around one shared record, theSearchState.lastFind.
 * Each dialog opens with the values kept there; its buttons write the fields back first and search
 * afterwards, because FindNextInView takes its options from the record and not from a dialog. A
 * match is left selected in the view, and that selection is both where the next search starts and
 * what Replace tests before it changes text. Replace All does not use FindNextInView but the
 * view's own find and replace calls, from the top of the text.
 */
#include "workbench/ui/FindReplaceDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "grlib/ui/GrCloseButton.h"
#include "grlib/ui/GrFindLayout.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/SearchWord.h"
#include "workbench/WorkbenchUi.h"

namespace {

// The text a dialog starts with: a selection within one line, else what was looked for last.
QString StartText(const QuorbelView& view)
{
    const QString selected = view.selectedText();
    // Both characters are tested because a line may end in either of them or in the pair.
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')) && !selected.contains(QLatin1Char('\r')))
        return selected;
    return TextToQt(theSearchState.lastFind.text);
}

QComboBox* MakeTextBox(const QString& text, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Without this, Enter in the box would add the typed text to its list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(28);
    box->setEditText(text);
    // The first key typed then replaces the proposed text.
    box->lineEdit()->selectAll();
    return box;
}

}  // namespace

bool FindNextInView(QuorbelView& view)
{
    const FindOptions& options = theSearchState.lastFind;
    // FindNextWrapping gets plain numbers and a callback: it chooses the ranges, and the view
    // searches each range it is handed. The positions are Scintilla's, which count bytes from the
    // start of the text, not characters.
    const std::optional<TextRange> found = FindNextWrapping(
        options, static_cast<std::size_t>(view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)),
        static_cast<std::size_t>(view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)),
        static_cast<std::size_t>(view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)),
        [&view, &options](std::size_t from, std::size_t to) { return view.FindInRange(options, from, to); });
    if (!found)
        return false;
    // Selecting the match moves the next search on: after a match from 10 to 14, a search
    // downwards starts at 14 and one upwards at 10.
    view.ShowMatch(found->start, found->end);
    return true;
}

// The dialog keeps a reference to the view, so the view must outlive it.
FindDialog::FindDialog(QuorbelView& view, QWidget* parent) : QDialog(parent), m_view(view)
{
    setWindowTitle(QStringLiteral("Find"));
    // The suite's one find layout: fields, then the options beside the direction, buttons at the right.
    GrFindLayout layout = GrMakeFindLayout(*this);
    m_text = MakeTextBox(StartText(view), this);
    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    // The buddy makes Alt+N in the label move the focus to the text box.
    label->setBuddy(m_text);
    layout.fields->addRow(label, m_text);

    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCase->setChecked(theSearchState.lastFind.matchCase);
    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_wholeWord->setChecked(theSearchState.lastFind.wholeWord);
    layout.optionList->addWidget(m_matchCase);
    layout.optionList->addWidget(m_wholeWord);
    // Only this button is kept as a member: the two exclude each other, so FindNext reads the
    // direction as "not up".
    m_up = new QRadioButton(QStringLiteral("&Up"), this);
    auto* down = new QRadioButton(QStringLiteral("&Down"), this);
    (theSearchState.lastFind.down ? down : m_up)->setChecked(true);
    GrAddFindDirection(layout, m_up, down);

    QDialogButtonBox* buttons = layout.buttons;
    // A button with the action role emits neither accepted nor rejected, so pressing it does not
    // close the dialog.
    m_findNext = buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::ActionRole);
    m_findNext->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(m_findNext, &QPushButton::clicked, this, &FindDialog::FindNext);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(sizeHint().width());
}

void FindDialog::FindNext()
{
    FindOptions& options = theSearchState.lastFind;
    options.text = TextFromQt(m_text->currentText());
    options.matchCase = m_matchCase->isChecked();
    options.wholeWord = m_wholeWord->isChecked();
    options.down = !m_up->isChecked();
    // The dialog stays for the next hit, as Replace does: an Enter meant for it never reaches the
    // editor, where it would replace the selected match by a line break.
    FindNextInView(m_view);
}

ReplaceDialog::ReplaceDialog(QuorbelView& view, QWidget* parent) : QDialog(parent), m_view(view)
{
    setWindowTitle(QStringLiteral("Replace"));
    // The suite's one find layout: fields, then the options, buttons at the right.
    GrFindLayout layout = GrMakeFindLayout(*this);
    m_text = MakeTextBox(StartText(view), this);
    // Starts empty each time, as the shared record is not asked for a replacement.
    m_replacement = MakeTextBox(QString(), this);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(m_text);
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceLabel->setBuddy(m_replacement);
    layout.fields->addRow(findLabel, m_text);
    layout.fields->addRow(replaceLabel, m_replacement);
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCase->setChecked(theSearchState.lastFind.matchCase);
    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_wholeWord->setChecked(theSearchState.lastFind.wholeWord);
    layout.optionList->addWidget(m_matchCase);
    layout.optionList->addWidget(m_wholeWord);
    m_status = new QLabel(this);
    layout.column->addWidget(m_status);

    QDialogButtonBox* buttons = layout.buttons;
    m_findNext = buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::ActionRole);
    m_replace = buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::ActionRole);
    m_replaceAll = buttons->addButton(QStringLiteral("Replace &All"), QDialogButtonBox::ActionRole);
    GrLookAsClose(buttons->addButton(QDialogButtonBox::Close));
    m_findNext->setDefault(true);
    connect(m_findNext, &QPushButton::clicked, this, &ReplaceDialog::FindNext);
    connect(m_replace, &QPushButton::clicked, this, &ReplaceDialog::Replace);
    connect(m_replaceAll, &QPushButton::clicked, this, &ReplaceDialog::ReplaceAll);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Must run before SelectionIsMatch or any search, since both read the shared record. It also wipes
// the count left by an earlier Replace All.
void ReplaceDialog::TakeOptions()
{
    FindOptions& options = theSearchState.lastFind;
    options.text = TextFromQt(m_text->currentText());
    options.matchCase = m_matchCase->isChecked();
    options.wholeWord = m_wholeWord->isChecked();
    // This dialog has no direction buttons and searches downwards. The value stays in the shared
    // record, so a Find dialog opened later starts with Down checked.
    options.down = true;
    m_status->clear();
}

// With the text "cat", a selected "Cat" counts as a match while match case is off and does not
// while it is on. The test for an empty selection matters when the search text is empty too, as
// the two would compare equal.
bool ReplaceDialog::SelectionIsMatch() const
{
    const QString selected = m_view.selectedText();
    const FindOptions& options = theSearchState.lastFind;
    return !selected.isEmpty() &&
           selected.compare(TextToQt(options.text), options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

void ReplaceDialog::FindNext()
{
    TakeOptions();
    FindNextInView(m_view);
}

// With no match selected, or in a read-only view, this only moves to the next match, so the first
// press normally shows what the second will replace. After a replacement the caret stands behind
// the new text, and the search goes on from there.
void ReplaceDialog::Replace()
{
    TakeOptions();
    if (SelectionIsMatch() && !m_view.isReadOnly())
        m_view.replaceSelectedText(m_replacement->currentText());
    FindNextInView(m_view);
}

void ReplaceDialog::ReplaceAll()
{
    TakeOptions();
    const FindOptions& options = theSearchState.lastFind;
    // Leaves before the undo action is opened, so beginUndoAction is always paired with its end;
    // the status stays blank.
    if (options.text.empty() || m_view.isReadOnly())
        return;
    int count = 0;
    // Groups the replacements, so that one Undo takes them all back.
    m_view.beginUndoAction();
    // From the top, without wrapping: each replacement is passed once.
    bool found = m_view.findFirst(TextToQt(options.text), false, options.matchCase, options.wholeWord, false, true, 0,
                                  0, false);
    while (found) {
        m_view.replace(m_replacement->currentText());
        ++count;
        // Goes on behind the inserted text with the options given to findFirst: replacing "a" by
        // "aa" in "aba" gives "aabaa" and a count of 2, not an endless loop.
        found = m_view.findNext();
    }
    m_view.endUndoAction();
    m_status->setText(QStringLiteral("%1 replaced").arg(count));
}
