/*
 * Sets up the docked bars and status bar panes around the main window, and stores and restores
 * where they all stand. The constructor builds the docks, ties the menu toggles to the bars in
 * both directions, adds the labels and, on X11 only, starts a timer that reads the lock keys and
 * passes them to ShowLockKeys. RestorePlacement needs the docks to exist, as the stored layout is
 * applied to them by object name; SavePlacement gathers the same layout and the window's normal
 * rectangle again.
 */
#include "workbench/ui/FrameBars.h"

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QTimer>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "workbench/ui/QuorbelCommands.h"
#include "grlib/ui/GrWindowFit.h"
#include "workbench/QuorbelPlacement.h"

using Command = QuorbelCommand;

namespace {

// The lock panes' texts while their keys are on, in pane order.
constexpr const char* kLockKeyTexts[] = {"CAP", "NUM", "SCRL"};
// How often the lock keys are read: often enough to follow a key at once, as the panes did.
constexpr int kLockKeyPollMs = 250;

// QRect::right() and bottom() name the last pixel inside, while GrRect holds the edge after it: a
// QRect at 0, 0 of 1280 by 1024 has right 1279 and gives 1280.
GrRect RectOf(const QRect& rect)
{
    return GrRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

std::vector<std::uint8_t> BytesOf(const QByteArray& bytes)
{
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

FrameBars::FrameBars(QMainWindow& window, QToolBar* toolBar, QWidget* output, QWidget* tree,
                     const QuorbelActions& actions)
    : m_window(window)
{
    m_outputBar = MakeBar(QStringLiteral("DosPrint"), output, Qt::BottomDockWidgetArea);
    m_treeBar = MakeBar(QStringLiteral("TreeBar"), tree, Qt::LeftDockWidgetArea);
    const QFontMetrics metrics = window.fontMetrics();
    // Starting sizes, taken from the font so that they scale with it: about 26 letters wide for
    // the tree, 9 lines high for the output. A stored layout replaces them in RestorePlacement.
    window.resizeDocks({m_treeBar}, {metrics.horizontalAdvance(QLatin1Char('x')) * 26}, Qt::Horizontal);
    window.resizeDocks({m_outputBar}, {metrics.height() * 9}, Qt::Vertical);

    // The bar toggles follow the bars, whichever way they were shown or hidden.
    auto bindToggle = [](QAction* action, QWidget* bar) {
        action->setCheckable(true);
        action->setChecked(true);
        // Uses triggered, which only a user's action emits. The setChecked calls below emit
        // toggled instead, so a bar that reports its visibility does not get set visible or hidden
        // in return.
        QObject::connect(action, &QAction::triggered, bar, [bar](bool on) { bar->setVisible(on); });
    };
    bindToggle(actions(Command::ToggleToolbar), toolBar);
    bindToggle(actions(Command::ToggleStatusBar), window.statusBar());
    bindToggle(actions(Command::ToggleProjTree), m_treeBar);
    bindToggle(actions(Command::ToggleOutprint), m_outputBar);
    connect(toolBar, &QToolBar::visibilityChanged, actions(Command::ToggleToolbar), &QAction::setChecked);
    QAction* treeToggle = actions(Command::ToggleProjTree);
    // The signal also comes when a dock is merely covered by another tab, so its argument is not
    // used; isHidden tells whether the bar was really closed.
    connect(m_treeBar, &QDockWidget::visibilityChanged, this,
            [this, treeToggle] { treeToggle->setChecked(!m_treeBar->isHidden()); });
    QAction* outputToggle = actions(Command::ToggleOutprint);
    connect(m_outputBar, &QDockWidget::visibilityChanged, this,
            [this, outputToggle] { outputToggle->setChecked(!m_outputBar->isHidden()); });

    m_position = new QLabel(&window);
    // Room for a long position, so the neighbours do not shift as the caret moves.
    m_position->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("Ln 99999, Col 9999")));
    m_position->setAlignment(Qt::AlignCenter);
    window.statusBar()->addPermanentWidget(m_position);
    // A widget rather than a message: a menu item's prompt covers it for a moment and leaves it
    // standing afterwards, as a message would not.
    m_state = new QLabel(QStringLiteral("Ready"), &window);
    m_state->setObjectName(QStringLiteral("state"));
    window.statusBar()->addWidget(m_state, 1);

    // From here on the constructor deals with lock keys only and may return early; setup needed on
    // every platform belongs above this line.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    m_lockKeys = std::make_unique<platform::LockKeyReader>();
    if (!m_lockKeys->IsAvailable())
        return;
    for (std::size_t i = 0; i < m_lockPanes.size(); ++i) {
        m_lockPanes[i] = new QLabel(&window);
        m_lockPanes[i]->setObjectName(QString::fromLatin1(kLockKeyTexts[i]));
        m_lockPanes[i]->setAlignment(Qt::AlignCenter);
        m_lockPanes[i]->setMinimumWidth(metrics.horizontalAdvance(QString::fromLatin1(kLockKeyTexts[i])) +
                                        metrics.averageCharWidth() * 2);
        window.statusBar()->addPermanentWidget(m_lockPanes[i]);
    }
    // The timer is a child of this object and stops with it, so the captured pointer stays valid.
    // A failed read leaves the panes as they were.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] {
        platform::LockKeyState state;
        if (m_lockKeys->Read(state))
            ShowLockKeys(state);
    });
    poll->start(kLockKeyPollMs);
}

QString FrameBars::LockKeyText(int pane) const
{
    // at() throws for a pane outside 0 to 2, a negative one included, as the cast makes it huge.
    // Without lock panes the text is empty.
    const QLabel* label = m_lockPanes.at(static_cast<std::size_t>(pane));
    return label ? label->text() : QString();
}

void FrameBars::ShowLockKeys(const platform::LockKeyState& state)
{
    // Same order as kLockKeyTexts and m_lockPanes; the three must change together.
    const bool on[] = {state.capsLock, state.numLock, state.scrollLock};
    for (std::size_t i = 0; i < m_lockPanes.size(); ++i)
        if (m_lockPanes[i])
            m_lockPanes[i]->setText(on[i] ? QString::fromLatin1(kLockKeyTexts[i]) : QString());
}

QDockWidget* FrameBars::MakeBar(const QString& title, QWidget* content, Qt::DockWidgetArea area)
{
    auto* bar = new QDockWidget(title, &m_window);
    // saveState and restoreState recognise a dock by this name, so a changed title would no longer
    // match layouts stored earlier.
    bar->setObjectName(title);
    bar->setWidget(content);
    // The bar can float or return to its own side, but not dock at another.
    bar->setAllowedAreas(area);
    bar->setMinimumSize(32, 32);
    bar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable |
                     QDockWidget::DockWidgetMovable);
    m_window.addDockWidget(area, bar);
    return bar;
}

void FrameBars::SetPosition(const QString& text)
{
    m_position->setText(text);
}

void FrameBars::SetState(const QString& text)
{
    m_state->setText(text);
}

void FrameBars::RestorePlacement()
{
    QuorbelPlacement placement;
    LoadQuorbelPlacement(placement);
    // The fixed size stands in when the window has no screen.
    const QRect available = m_window.screen() ? m_window.screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    const GrRect rect = QuorbelOpeningRect(placement, RectOf(available));
    // The bars first: where they stand decides the least size the window can have, which the
    // fitting below must know.
    if (!placement.dockState.empty())
        m_window.restoreState(QByteArray(reinterpret_cast<const char*>(placement.dockState.data()),
                                         static_cast<qsizetype>(placement.dockState.size())));
    // All of the window, its frame included, inside the work area, however large it was stored.
    GrPlaceInsideWorkArea(m_window, QRect(rect.left, rect.top, rect.Width(), rect.Height()));
    // Set last, so the rectangle placed above remains the one the window returns to when it is no
    // longer maximized.
    if (placement.IsMaximized())
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
}

void FrameBars::SavePlacement()
{
    GrFramePlacement frame;
    // For a maximized window this is the rectangle it had before, not the full screen.
    frame.normal = RectOf(m_window.normalGeometry());
    frame.maximized = m_window.isMaximized();
    frame.minimized = m_window.isMinimized();
    QuorbelPlacement placement = QuorbelPlacementOf(frame, BytesOf(m_window.saveState()));
    SaveQuorbelPlacement(placement);
}
