// The main window's status panes, its help and the Edit commands' enabling.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolButton>
#include <QGuiApplication>

#include <map>
#include <string>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/DMenuPrompts.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/panes/PaneLook.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrScrollView.h"
#include "grlib/ui/GrViewMaster.h"
#include "platform/LockKeys.h"

namespace {

constexpr int kCopy = 57634;
constexpr int kPaste = 57637;
constexpr int kCut = 57635;
constexpr int kHelpKey = 33033;

// The dialogs whose Help button (and F1) open their page: the dialog's class (or, for a dialog
// without a meta-object of its own, its caption) and the help context of its template.
const std::map<std::string, uint32_t>& DialogHelpContexts()
{
    static const std::map<std::string, uint32_t> contexts = {
        {"BreakpointDialog", 144},  {"Set File and Function Scope", 153}, {"DTargetCommDialog", 167},
        {"DWatchTimerDialog", 187}, {"ExtensionsDialog", 182},            {"FontAndColorDialog", 166},
        {"DSymbolListDialog", 152},  {"Select Symbol", 162},
    };
    return contexts;
}

uint32_t DialogHelpContext(const QWidget* dialog)
{
    const auto& contexts = DialogHelpContexts();
    // By title first: one class may serve two dialogs with pages of their own (Symbols and Select Symbol).
    auto found = contexts.find(dialog->windowTitle().toStdString());
    if (found == contexts.end())
        found = contexts.find(dialog->metaObject()->className());
    return found == contexts.end() ? 0 : found->second;
}

}  // namespace

QAction* DMainWindow::CommandAction(int id)
{
    RefreshMenuState();
    return MenuAction(id);
}

QWidget* DMainWindow::KeyWidget() const
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != menuBar() && !qobject_cast<QMenu*>(focus))
        return focus;
    return m_lastKeyWidget;
}

void DMainWindow::RefreshEditActions()
{
    QWidget* focus = KeyWidget();
    // A text pane copies its own selection and takes nothing pasted; elsewhere the command box does.
    auto* pane = qobject_cast<GrScrollView*>(focus);
    QLineEdit* box = m_commandBar->Box()->lineEdit();
    if (QAction* copy = MenuAction(kCopy))
        copy->setEnabled(pane ? pane->CanCopy() : box->hasSelectedText());
    if (QAction* cut = MenuAction(kCut))
        cut->setEnabled(!pane && box->hasSelectedText());
    if (QAction* paste = MenuAction(kPaste))
        paste->setEnabled(!pane && !QApplication::clipboard()->text().isEmpty());
    // Find and Clear Window work on a text pane: greyed where there is none, saying why.
    const bool textPane = EditTextPane() != nullptr;
    for (int id : {kFindCommand, kFindNextCommand, kFindPreviousCommand, kClearWindowCommand}) {
        const QString tip = textPane ? GrTextToQt(debrix_menu::StatusPrompt(id)) : EditUnavailableTip(id);
        // The table's rules enable them in every state; the pane decides.
        if (QAction* action = MenuAction(id)) {
            action->setEnabled(textPane);
            action->setStatusTip(tip);
            // A menu shows the tooltip of a greyed item where it shows no status tip.
            action->setToolTip(textPane ? QString() : tip);
        }
        if (auto note = m_editNotes.find(id); note != m_editNotes.end())
            note->second->setEnabled(!textPane);
        if (QAction* button = ToolbarAction(id)) {
            button->setEnabled(textPane);
            button->setStatusTip(tip);
        }
    }
}

void DMainWindow::UpdateStatusPanes()
{
    // Pane 113: the View pane's line while it has the keys, else the source pane's current line.
    const std::string text = IsFilePaneActive() ? m_filePane->StatusText() : m_frame->SourceView().StatusText();
    const QString line = pane_look::StatusLine(text);
    if (m_status[1]->text() != line)
        m_status[1]->setText(line);
    m_status[1]->setVisible(!line.isEmpty());

    // Only an X11 desktop tells a program the lock keys' state.
    platform::LockKeyState locks;
    if (!m_lockKeys && QGuiApplication::platformName() == QLatin1String("xcb"))
        m_lockKeys = std::make_unique<platform::LockKeyReader>();
    const bool known = m_lockKeys && m_lockKeys->Read(locks);
    m_status[3]->setVisible(known);
    m_status[4]->setVisible(known);
    // An indicator that is off keeps its room, greyed, as a status bar's indicators do.
    m_status[3]->setEnabled(locks.capsLock);
    m_status[4]->setEnabled(locks.numLock);
}

uint32_t DMainWindow::FocusHelpContext() const
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != this) {
        if (auto* dialog = qobject_cast<QDialog*>(focus->window()); dialog && DialogHelpContext(dialog) != 0)
            return DialogHelpContext(dialog);
    }
    // A tab's pane: its Window-menu entry's page.
    for (int tab = 0; tab < m_tabs->TabCount(); ++tab) {
        QWidget* view = m_tabs->TabView(tab);
        if (view && focus && (view == focus || view->isAncestorOf(focus)))
            return static_cast<uint32_t>(kFirstWindowCommand + tab);
    }
    return kHelpKey;
}

void DMainWindow::ShowHelp(uint32_t context)
{
    m_app.ShowHelp(context, m_ui);
}

void DMainWindow::StartContextHelp()
{
    if (m_contextHelp)
        return;
    m_contextHelp = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    SetStatusText("Choose a command or click a pane for its help; Esc ends");
}

void DMainWindow::EndContextHelp()
{
    if (!m_contextHelp)
        return;
    m_contextHelp = false;
    QApplication::restoreOverrideCursor();
    SetStatusText("");
}

bool DMainWindow::ContextHelpEvent(QObject* watched, QEvent* event)
{
    if (!m_contextHelp || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        EndContextHelp();
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress || widget->window() != this)
        return false;
    // Menus and tool buttons run their command, which opens its page instead (RunMenuCommand).
    if (qobject_cast<QToolButton*>(widget) || menuBar()->isAncestorOf(widget) || widget == menuBar())
        return false;
    EndContextHelp();
    uint32_t context = 0;
    for (int tab = 0; tab < m_tabs->TabCount(); ++tab) {
        QWidget* view = m_tabs->TabView(tab);
        if (view && (view == widget || view->isAncestorOf(widget)))
            context = static_cast<uint32_t>(kFirstWindowCommand + tab);
    }
    ShowHelp(context);
    return true;
}

void DMainWindow::AttachDialogHelp(QWidget* window)
{
    auto* dialog = qobject_cast<QDialog*>(window);
    if (!dialog || dialog->property("debrixHelp").toBool())
        return;
    const uint32_t context = DialogHelpContext(dialog);
    if (context == 0)
        return;
    dialog->setProperty("debrixHelp", true);
    // The dialog's Help button, enabled, and F1 open its page.
    for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>()) {
        QPushButton* help = buttons->button(QDialogButtonBox::Help);
        if (!help) {
            help = buttons->addButton(QDialogButtonBox::Help);
            help->setText(tr("&Help"));
        } else {
            // A button the dialog connected itself stays as it is.
            if (help->isEnabled())
                continue;
        }
        help->setEnabled(true);
        connect(help, &QPushButton::clicked, this, [this, context] { ShowHelp(context); });
        break;
    }
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    connect(key, &QShortcut::activated, this, [this, context] { ShowHelp(context); });
}
