/*
 * A scrolling text view with its own find, clear and context menu, whose kind decides where keys
 * go. An Output pane sends keys to the target while it runs and to the command bar, apart from
 * copy and select all, while it is stopped; a File pane reports its position as status text. Keys
 * pass through event() before keyPressEvent, and event() takes the ones that Qt would otherwise
 * use as shortcuts or for moving the focus. A right click stores a cell that SelectedText reads
 * when the menu is built. Search state is kept in the frame's dialog memory, not in the pane.
 */
#include "debugger/app/ui/panes/DTextPane.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DTextViewActions.h"
#include "debugger/app/ui/dialogs/DFindDialog.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/ui/GrMessageBoxes.h"

namespace {

// The interface test comes first, so TargetComm is not asked for when there is none; CommOK keeps
// the same order.
bool TargetRunning()
{
    return DModel::HasCommInterface() && DModel::TargetComm().IsRunning();
}

bool CommOK()
{
    return DModel::HasCommInterface() && DModel::TargetComm().CommOK();
}

// The pane's own keys: Clear Window, Find, Find Next, Find Previous.
enum class PaneKey { None, Clear, Find, Next, Previous };

constexpr int kGotoLineCommand = 32822;

// Both event() and keyPressEvent decide by this function, so a key claimed from the shortcuts is
// one that is then handled. Modifiers must match exactly: Ctrl+Shift+F is not Find. Others, such
// as the keypad flag, are masked out.
PaneKey PaneKeyOf(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_W)
        return PaneKey::Clear;
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_F)
        return PaneKey::Find;
    if (event->key() == Qt::Key_F3 && mods == Qt::NoModifier)
        return PaneKey::Next;
    if (event->key() == Qt::Key_F3 && mods == Qt::ShiftModifier)
        return PaneKey::Previous;
    return PaneKey::None;
}

}  // namespace

DTextPane::DTextPane(DebuggerWindow& window, GrTextLines& store, QWidget* parent)
    : GrScrollView(parent), m_window(window)
{
    SetTextLines(&store);
    setFocusPolicy(Qt::StrongFocus);
}

DTextPane::~DTextPane() = default;

// Choosing File stops the view from following the end of the text; choosing another kind later
// does not turn that on again.
void DTextPane::SetKind(Kind kind)
{
    m_kind = kind;
    if (kind == Kind::File)
        SetFollowEnd(false);
}

DFindDialog* DTextPane::FindDialog()
{
    return DFindDialog::Current();
}

std::string DTextPane::SelectedText() const
{
    // TextLines is not const, hence the cast; the store is only handed on for reading the text.
    GrTextLines* store = const_cast<DTextPane*>(this)->TextLines();
    return TextViewSelectedText(Model(), *store, m_rightClick);
}

// Qt sends ShortcutOverride before a key that could be a shortcut; accepting it makes the key
// arrive as a KeyPress instead. While the target runs, this branch comes before the pane's own
// keys, so Ctrl+F and Ctrl+W go to the target, but F3 without Ctrl still searches.
bool DTextPane::event(QEvent* event)
{
    if (m_kind == Kind::Output && TargetRunning() &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const bool tab = key->key() == Qt::Key_Tab;
        if (ctrl || tab) {
            // Ctrl+C and Tab reach the target, not a menu command or the focus chain.
            event->accept();
            // One key press can bring both events; sending on KeyPress alone gives the target one
            // character.
            if (event->type() == QEvent::KeyPress)
                SendToTarget(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride && PaneKeyOf(static_cast<QKeyEvent*>(event)) != PaneKey::None) {
        event->accept();
        return true;
    }
    return GrScrollView::event(event);
}

// Turns a key into one character, with 0 meaning that there is none, as for an arrow key; the
// result is then false. Ctrl+C becomes 'C' - 'A' + 1 = 3. Other keys count only if their text is a
// single character below 0x100. True means the key had a character, even if no interface was there
// to receive it.
bool DTextPane::SendToTarget(QKeyEvent* event)
{
    char c = 0;
    const int key = event->key();
    if ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        c = static_cast<char>(key - Qt::Key_A + 1);
    else if (key == Qt::Key_Tab)
        c = '\t';
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        c = '\r';
    else if (key == Qt::Key_Backspace)
        c = '\b';
    else if (key == Qt::Key_Escape)
        c = 0x1B;
    else if (event->text().size() == 1 && event->text()[0].unicode() < 0x100)
        c = static_cast<char>(event->text()[0].unicode());
    if (c == 0)
        return false;
    if (DModel::HasCommInterface())
        DModel::TargetComm().SendKeyHit(c);
    return true;
}

void DTextPane::keyPressEvent(QKeyEvent* event)
{
    // The pane's own keys are tried before the kind is looked at, so they work in each kind of
    // pane.
    switch (PaneKeyOf(event)) {
    case PaneKey::Clear: ClearWindow(); return;
    case PaneKey::Find: OpenFind(); return;
    case PaneKey::Next: FindNext(); return;
    case PaneKey::Previous: FindPrevious(); return;
    case PaneKey::None: break;
    }
    if (m_kind == Kind::Output) {
        // The pane is the program's terminal while it runs: typed characters go to the target (and
        // event() has sent the Ctrl keys on already). Stopped, typing goes on in the command box as
        // in any other pane, Ctrl+C copies and Ctrl+A selects all. The pane does not scroll by keys.
        event->accept();
        if (TargetRunning()) {
            if (!(event->modifiers() & Qt::ControlModifier))
                SendToTarget(event);
        } else if (event->matches(QKeySequence::Copy)) {
            Copy();
        } else if (event->matches(QKeySequence::SelectAll)) {
            SelectAll();
        } else {
            m_window.ForwardKeyToCommandBar(event);
        }
        return;
    }
    // The event is marked accepted first, so that afterwards an unaccepted event means the base
    // class had no use for the key.
    event->accept();
    GrScrollView::keyPressEvent(event);
    if (!event->isAccepted())
        m_window.ForwardKeyToCommandBar(event);
    ReportStatus();
}

void DTextPane::mousePressEvent(QMouseEvent* event)
{
    // Stored for SelectedText, which the context menu calls after this press.
    if (event->button() == Qt::RightButton)
        m_rightClick = Model().PointToCell(event->position().x(), event->position().y(), CellWidth(), LineHeight());
    GrScrollView::mousePressEvent(event);
}

// The commands capture the text as it was when the menu was built, so a later change of selection
// does not alter them. An empty command line is not issued.
QMenu* DTextPane::MakeContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TextViewMenu"));
    const std::string text = SelectedText();
    const bool commOk = CommOK();
    QAction* watch = menu->addAction(GrTextToQt(AddWatchLabel(text)));
    watch->setObjectName(QStringLiteral("AddWatch"));
    watch->setEnabled(commOk && TextIsExpression(text, false));
    connect(watch, &QAction::triggered, this, [this, text] {
        const std::string line = AddWatchCommand(text);
        if (!line.empty())
            m_window.IssueCommand(line, false);
    });
    QAction* source = menu->addAction(GrTextToQt(ViewSourceLabel(text)));
    source->setObjectName(QStringLiteral("ViewSource"));
    source->setEnabled(commOk && TextIsExpression(text, true));
    connect(source, &QAction::triggered, this, [this, text] {
        const std::string line = ViewSourceCommand(text);
        if (!line.empty())
            m_window.IssueCommand(line, false);
    });
    menu->addSeparator();
    QAction* copy = menu->addAction(QStringLiteral("&Copy"), this, &GrScrollView::Copy);
    copy->setEnabled(CanCopy());
    menu->addAction(QStringLiteral("Select &All"), this, &GrScrollView::SelectAll);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Clear &Window"), this, &DTextPane::ClearWindow)->setObjectName(QStringLiteral("ClearWindow"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Find..."), this, &DTextPane::OpenFind);
    menu->addAction(QStringLiteral("Find &Next"), this, &DTextPane::FindNext);
    menu->addAction(QStringLiteral("Find Pre&vious"), this, &DTextPane::FindPrevious);
    // Goto Line is the main window's (LINE in the source pane).
    if (QAction* gotoLine = m_window.CommandAction(kGotoLineCommand))
        menu->addAction(gotoLine);
    return menu;
}

void DTextPane::contextMenuEvent(QContextMenuEvent* event)
{
    // A mouse menu already has its cell from mousePressEvent; one opened in another way takes it
    // from the event's position.
    if (event->reason() != QContextMenuEvent::Mouse)
        m_rightClick = Model().PointToCell(event->pos().x(), event->pos().y(), CellWidth(), LineHeight());
    window()->activateWindow();
    QMenu* menu = MakeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void DTextPane::ClearWindow()
{
    // m_fileName gives access to the owner's string, so clearing it here also changes what
    // StatusText returns. It has to happen before ReportStatus below.
    if (m_kind == Kind::File && m_fileName)
        m_fileName().clear();
    GrTextLines* store = TextLines();
    store->Clear();
    // Named as the store that changed: the selection goes with the text, so Copy is greyed.
    UpdateView(store);
    viewport()->update();
    ReportStatus();
}

void DTextPane::OpenFind()
{
    DFindDialog::Open(*this, m_window.Frame().DialogMemory().Search());
}

void DTextPane::FindNext()
{
    SearchAgain(true);
}

void DTextPane::FindPrevious()
{
    SearchAgain(false);
}

// The search memory picks the text and options and calls back into this pane's FindString. If it
// asks for the dialog, the return code is not looked at; otherwise a nonzero code is shown as an
// error, and the status is reported either way.
void DTextPane::SearchAgain(bool forward)
{
    bool openDialog = false;
    const int rc = m_window.Frame().DialogMemory().Search().Again(
        [this](const std::string& text, bool down, bool matchCase) { return FindString(text, down, matchCase); },
        forward, openDialog);
    if (openDialog) {
        OpenFind();
        return;
    }
    if (rc != 0)
        m_window.Frame().Ui().ErrorMessage(GrErrorMessage(rc, ""));
    ReportStatus();
}

// Depends on the focus and on the target's state, so a change of either needs a repaint before the
// caret appears or goes.
bool DTextPane::CaretShown() const
{
    return m_kind == Kind::Output && TargetRunning() && hasFocus();
}

QRect DTextPane::CaretRect() const
{
    GrTextLines* store = const_cast<DTextPane*>(this)->TextLines();
    const int line = std::max(store->CurrentLine(), 0) - Model().FirstLine();
    const int column = store->Column() - Model().FirstColumn();
    const int width = static_cast<int>(CellWidth() + 0.5);
    return QRect(static_cast<int>(column * CellWidth()), line * LineHeight(), std::max(width, 1), LineHeight());
}

void DTextPane::paintEvent(QPaintEvent* event)
{
    GrScrollView::paintEvent(event);
    if (!CaretShown())
        return;
    QPainter painter(viewport());
    // XOR with white inverts what is already there, so the character under the caret stays
    // readable. The text must therefore be painted first.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(CaretRect(), Qt::white);
}

void DTextPane::focusInEvent(QFocusEvent* event)
{
    GrScrollView::focusInEvent(event);
    if (m_kind == Kind::Output)
        viewport()->update();
    ReportStatus();
}

void DTextPane::focusOutEvent(QFocusEvent* event)
{
    GrScrollView::focusOutEvent(event);
    if (m_kind == Kind::Output)
        viewport()->update();
}

void DTextPane::scrollContentsBy(int dx, int dy)
{
    // The base class scrolls first, so that the status is built from the new first line.
    GrScrollView::scrollContentsBy(dx, dy);
    ReportStatus();
}

// Empty unless this is a File pane that has been given a file name function.
std::string DTextPane::StatusText() const
{
    if (m_kind != Kind::File || !m_fileName)
        return {};
    return FileViewStatusText(Model().FirstLine(), m_fileName());
}

// Called after many events, but passes on only a text that differs from the last one. The new text
// is stored even when no callback is set, so a callback set later first hears of the next change.
void DTextPane::ReportStatus()
{
    if (m_kind != Kind::File)
        return;
    const std::string text = StatusText();
    if (text == m_lastStatus)
        return;
    m_lastStatus = text;
    if (statusChanged)
        statusChanged(text);
}
