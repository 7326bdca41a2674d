#include "grlib/ui/GrFloatingFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QVBoxLayout>
#include <QWindow>

#include "grlib/GrFramePlacement.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPersistentFrame.h"
#include "grlib/ui/GrViewMaster.h"

namespace {

void CollectActions(const QList<QAction*>& actions, QSet<QAction*>& found)
{
    for (QAction* action : actions) {
        if (found.contains(action))
            continue;
        found.insert(action);
        if (QMenu* menu = action->menu())
            CollectActions(menu->actions(), found);
    }
}

}  // namespace

GrFloatingFrame::GrFloatingFrame(QWidget* owner) : QWidget(owner, Qt::Tool), m_owner(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

GrFloatingFrame::~GrFloatingFrame()
{
    SaveRect();
}

bool GrFloatingFrame::Create(GrViewMaster* master, QWidget* view, const QString& title, const QRect& rect)
{
    if (!view)
        return false;
    m_master = master;
    setWindowTitle(title);
    GrRect stored = GrFromQRect(rect);
    GrLoadFloatingRect(GrTextFromQt(title), stored);
    const GrRect placed = GrFitOnScreens(stored, GrFromQRect(rect), GrPersistentFrame::ScreenAreas());
    setGeometry(GrToQRect(placed));
    m_view = view;
    view->setParent(this);
    layout()->addWidget(view);
    view->show();
    TakeOwnerShortcuts();
    // It stays above its owner because the desktop knows it as the owner's tool window. A desktop
    // that is told so before it has taken the owner on (the owner on its way to the screen, as at
    // a start that floats the tabs the last run left floating) forgets it: then it shows once the
    // owner is on the screen.
    QWindow* ownerWindow = m_owner ? m_owner->window()->windowHandle() : nullptr;
    if (ownerWindow && m_owner->window()->isVisible() && !ownerWindow->isExposed()) {
        m_waitingFor = ownerWindow;
        ownerWindow->installEventFilter(this);
        return true;
    }
    ShowAboveOwner();
    return true;
}

void GrFloatingFrame::ShowAboveOwner()
{
    // A tool window with a parent: the toolkit tells the desktop it belongs to the owner.
    show();
}

bool GrFloatingFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_waitingFor && event->type() == QEvent::Expose && m_waitingFor->isExposed()) {
        m_waitingFor->removeEventFilter(this);
        m_waitingFor = nullptr;
        // Shown after the owner's own exposure has been handled.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_view && !isVisible()) {
                    ShowAboveOwner();
                    activateWindow();
                    raise();
                }
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void GrFloatingFrame::TakeOwnerShortcuts()
{
    if (!m_owner)
        return;
    // The owner's actions, also those only in its menus: a window shortcut works in every window
    // its action is added to.
    QSet<QAction*> actions;
    CollectActions(m_owner->actions(), actions);
    for (QAction* action : m_owner->findChildren<QAction*>())
        actions.insert(action);
    auto* mainWindow = qobject_cast<QMainWindow*>(m_owner.data());
    QMenuBar* menuBar = mainWindow ? mainWindow->menuBar() : nullptr;
    if (menuBar)
        CollectActions(menuBar->actions(), actions);
    for (QAction* action : actions) {
        if (!action->shortcut().isEmpty() && action->shortcutContext() == Qt::WindowShortcut)
            addAction(action);
    }
    if (!menuBar)
        return;
    // Alt+letter opens the owner's menu of that letter.
    for (QAction* menuAction : menuBar->actions()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(menuAction->text());
        if (mnemonic.isEmpty())
            continue;
        auto* opener = new QAction(this);
        opener->setShortcut(mnemonic);
        connect(opener, &QAction::triggered, this, [this, menuBar, menuAction] {
            if (!m_owner)
                return;
            m_owner->activateWindow();
            m_owner->raise();
            menuBar->setActiveAction(menuAction);
        });
        addAction(opener);
    }
}

void GrFloatingFrame::SaveRect()
{
    if (m_rectSaved || windowTitle().isEmpty())
        return;
    m_rectSaved = true;
    GrSaveFloatingRect(GrTextFromQt(windowTitle()), GrFromQRect(geometry()));
}

void GrFloatingFrame::closeEvent(QCloseEvent* event)
{
    SaveRect();
    if (m_master && m_view) {
        QWidget* view = m_view;
        m_view = nullptr;
        m_master->DockView(view);
    }
    event->accept();
}

void GrFloatingFrame::keyPressEvent(QKeyEvent* event)
{
    if (!m_owner) {
        QWidget::keyPressEvent(event);
        return;
    }
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   static_cast<ushort>(event->count()));
    QCoreApplication::sendEvent(m_owner, &copy);
}
