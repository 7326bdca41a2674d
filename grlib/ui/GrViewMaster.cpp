#include "grlib/ui/GrViewMaster.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "grlib/ui/GrFloatingFrame.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrScrollView.h"

namespace {

// A docked tab: its top edge on the strip line is 20 pixels longer than its bottom edge, so that
// neighbours overlap by 10 pixels at the top.
// The height of the bar that marks the current tab.
constexpr int kCurrentMarkPx = 3;
// Room between a tab's title and the strip's edges, the mark included.
constexpr int kTitlePaddingPx = kCurrentMarkPx + 2;

QPolygon TabShape(int x, int y, int width, int height)
{
    return QPolygon({QPoint(x, y), QPoint(x + 10, y + height - 1), QPoint(x + width, y + height - 1),
                     QPoint(x + width + 10, y)});
}

}  // namespace

GrViewMaster::GrViewMaster(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setMinimumHeight(StripHeight() * 3);
    // The application closes every window as it quits, and a floating window that closes docks
    // its tab: which tabs float is stored before that happens.
    qApp->installEventFilter(this);
}

GrViewMaster::~GrViewMaster()
{
    // Floating windows belong to the main window, which deletes them; they find this container
    // gone and dock nothing.
    if (!m_statesStoredAtQuit)
        m_model.SaveDockFloatStates();
}

bool GrViewMaster::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit && !m_statesStoredAtQuit) {
        m_model.SaveDockFloatStates();
        m_statesStoredAtQuit = true;
    }
    return QWidget::eventFilter(watched, event);
}

int GrViewMaster::StripHeight() const
{
    // As high as a scroll bar, and higher where the UI font needs it: the titles keep their
    // descenders at any font size.
    return std::max(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
                    fontMetrics().height() + 2 * kTitlePaddingPx);
}

QColor GrViewMaster::CurrentTabMark() const
{
    return GrCurrentTabMark(palette());
}

int GrViewMaster::TitleWidth(const QString& title) const
{
    return fontMetrics().horizontalAdvance(title);
}

void GrViewMaster::SetWindowMenu(QMenu* menu, int firstCommandId)
{
    m_menu = menu;
    m_firstCommandId = firstCommandId;
}

int GrViewMaster::AddView(QWidget* view, const QString& title)
{
    const int index = m_model.AddTab(GrTextFromQt(title), TitleWidth(title));
    Tab tab;
    tab.view = view;
    tab.bar = new QScrollBar(Qt::Horizontal, this);
    tab.bar->hide();
    view->setParent(this);
    view->hide();
    if (m_menu) {
        const std::string text = GrViewMasterModel::MenuEntryText(index, GrTextFromQt(title));
        tab.menuAction = m_menu->addAction(GrTextToQt(text));
        tab.menuAction->setData(GrViewMasterModel::MenuCommandId(m_firstCommandId, index));
        if (index < 9)
            tab.menuAction->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + index)));
        connect(tab.menuAction, &QAction::triggered, this, [this, index] {
            emit windowCommand(GrViewMasterModel::MenuCommandId(m_firstCommandId, index));
            SelectView(index, true);
        });
    }
    m_tabs.push_back(tab);
    AttachBar(index);
    return index;
}

void GrViewMaster::AttachBar(int index)
{
    Tab& tab = m_tabs[static_cast<std::size_t>(index)];
    if (auto* scrollView = qobject_cast<GrScrollView*>(tab.view.data())) {
        scrollView->SetHorizontalBar(tab.bar);
        return;
    }
    auto* area = qobject_cast<QAbstractScrollArea*>(tab.view.data());
    if (!area) {
        tab.bar->setEnabled(false);
        return;
    }
    // Any other scroll area: its own bar is hidden and mirrored both ways.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* own = area->horizontalScrollBar();
    QScrollBar* strip = tab.bar;
    auto copy = [own, strip] {
        strip->setRange(own->minimum(), own->maximum());
        strip->setPageStep(own->pageStep());
        strip->setSingleStep(own->singleStep());
        strip->setValue(own->value());
    };
    connect(own, &QScrollBar::rangeChanged, strip, copy);
    connect(own, &QScrollBar::valueChanged, strip, copy);
    connect(strip, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    copy();
}

void GrViewMaster::DetachBar(int index)
{
    Tab& tab = m_tabs[static_cast<std::size_t>(index)];
    if (auto* scrollView = qobject_cast<GrScrollView*>(tab.view.data())) {
        scrollView->SetHorizontalBar(nullptr);
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(tab.view.data())) {
        disconnect(area->horizontalScrollBar(), nullptr, tab.bar, nullptr);
        disconnect(tab.bar, nullptr, area->horizontalScrollBar(), nullptr);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    tab.bar->hide();
}

QWidget* GrViewMaster::CurrentView() const
{
    return ViewAt(m_model.Current());
}

QWidget* GrViewMaster::ViewAt(int index) const
{
    if (!m_model.IsDocked(index))
        return nullptr;
    return m_tabs[static_cast<std::size_t>(index)].view;
}

QWidget* GrViewMaster::TabView(int index) const
{
    if (index < 0 || index >= TabCount())
        return nullptr;
    return m_tabs[static_cast<std::size_t>(index)].view;
}

GrFloatingFrame* GrViewMaster::FloatingFrame(int index) const
{
    if (index < 0 || index >= TabCount())
        return nullptr;
    return m_tabs[static_cast<std::size_t>(index)].floating;
}

QScrollBar* GrViewMaster::TabScrollBar(int index) const
{
    if (index < 0 || index >= TabCount())
        return nullptr;
    return m_tabs[static_cast<std::size_t>(index)].bar;
}

QAction* GrViewMaster::MenuAction(int index) const
{
    if (index < 0 || index >= TabCount())
        return nullptr;
    return m_tabs[static_cast<std::size_t>(index)].menuAction;
}

int GrViewMaster::TabOf(QWidget* view) const
{
    for (int i = 0; i < TabCount(); ++i)
        if (view && m_tabs[static_cast<std::size_t>(i)].view == view)
            return i;
    return -1;
}

void GrViewMaster::SelectView(int index, bool activate)
{
    if (index < 0 || index >= TabCount())
        return;
    if (m_model.IsFloating(index)) {
        const Tab& tab = m_tabs[static_cast<std::size_t>(index)];
        if (tab.floating) {
            tab.floating->activateWindow();
            tab.floating->raise();
        }
        if (tab.view)
            tab.view->setFocus();
        return;
    }
    m_model.Select(index);
    ShowCurrent(activate);
}

void GrViewMaster::SelectView(QWidget* view, bool activate)
{
    const int index = TabOf(view);
    if (m_model.IsDocked(index))
        SelectView(index, activate);
}

void GrViewMaster::ShowCurrent(bool activate)
{
    const int current = m_model.Current();
    for (int i = 0; i < TabCount(); ++i) {
        Tab& tab = m_tabs[static_cast<std::size_t>(i)];
        if (i == current || !m_model.IsDocked(i))
            continue;
        if (tab.view)
            tab.view->hide();
        tab.bar->hide();
    }
    Relayout();
    if (current >= 0) {
        Tab& tab = m_tabs[static_cast<std::size_t>(current)];
        if (tab.view) {
            tab.view->show();
            if (activate)
                tab.view->setFocus();
        }
        tab.bar->show();
    }
    update();
    if (current != m_shownCurrent) {
        m_shownCurrent = current;
        emit currentChanged(current);
    }
}

void GrViewMaster::FloatView(int index)
{
    const int tabIndex = m_model.FloatCandidate(index);
    if (tabIndex < 0)
        return;
    Tab& tab = m_tabs[static_cast<std::size_t>(tabIndex)];
    if (!tab.view)
        return;
    DetachBar(tabIndex);
    auto* frame = new GrFloatingFrame(window());
    // Where the container's view is, but never so flat that the pane shows only a few lines; its
    // lower edge on the strip, so the tabs stay in sight and at hand.
    const QSize minimum(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 60, fontMetrics().lineSpacing() * 16);
    const QSize frameSize = QSize(width(), StripRect().top()).expandedTo(minimum);
    const QPoint stripTop = mapToGlobal(StripRect().topLeft());
    const QRect defaultRect(QPoint(stripTop.x(), stripTop.y() - frameSize.height()), frameSize);
    if (!frame->Create(this, tab.view, GrTextToQt(m_model.Title(tabIndex)), defaultRect)) {
        delete frame;
        AttachBar(tabIndex);
        return;
    }
    // The window's frame (its border, as the desktop draws it) stays off the strip too. The desktop
    // may tell the new window's border only later: the main window's border tells it meanwhile.
    const int border = std::max(frame->frameGeometry().bottom() - frame->geometry().bottom(),
                                window()->frameGeometry().bottom() - window()->geometry().bottom());
    if (border > 0 && frame->geometry() == defaultRect)
        frame->move(frame->x(), frame->y() - border);
    tab.floating = frame;
    const bool wasCurrent = m_model.Current() == tabIndex;
    m_model.SetFloating(tabIndex);
    if (wasCurrent)
        ShowCurrent(true);
    frame->activateWindow();
    frame->raise();
    update();
}

void GrViewMaster::DockView(QWidget* view)
{
    if (!view) {
        for (int i = 0; i < TabCount(); ++i)
            if (GrFloatingFrame* frame = m_tabs[static_cast<std::size_t>(i)].floating)
                frame->close();  // its close docks the view
        return;
    }
    const int index = TabOf(view);
    if (!m_model.IsFloating(index))
        return;
    Tab& tab = m_tabs[static_cast<std::size_t>(index)];
    tab.floating = nullptr;
    view->setParent(this);
    AttachBar(index);
    m_model.SetDocked(index);
    ShowCurrent(true);
}

void GrViewMaster::RestoreDockFloatStates()
{
    for (int index : m_model.StoredFloatingTabs())
        FloatView(index);
}

QRect GrViewMaster::StripRect() const
{
    return QRect(0, height() - StripHeight(), width(), StripHeight());
}

QRect GrViewMaster::TabRect(int index) const
{
    const QRect strip = StripRect();
    return QRect(m_model.TabLeft(index), strip.top(), m_model.TabWidth(index), strip.height());
}

void GrViewMaster::Relayout()
{
    const int stripHeight = StripHeight();
    const int current = m_model.Current();
    if (current < 0)
        return;
    Tab& tab = m_tabs[static_cast<std::size_t>(current)];
    if (tab.view)
        tab.view->setGeometry(0, 0, width(), std::max(0, height() - stripHeight));
    const int stripWidth = m_model.StripExtent();
    const int verticalBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    tab.bar->setGeometry(stripWidth, height() - stripHeight,
                         std::max(0, width() - stripWidth - verticalBarWidth), stripHeight);
}

void GrViewMaster::resizeEvent(QResizeEvent*)
{
    Relayout();
}

void GrViewMaster::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect strip = StripRect();
    const int y = strip.top();
    const int h = strip.height();
    painter.fillRect(strip, colours.color(QPalette::Window));
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen outline(colours.color(QPalette::Mid), 1);
    painter.setPen(outline);
    painter.drawLine(0, y, GrViewMasterModel::kStripMarginPx, y);
    const int current = m_model.Current();
    auto drawTab = [&](int index, bool isCurrent) {
        const int x = m_model.TabLeft(index);
        const int width = m_model.TabWidth(index);
        const QPolygon shape = TabShape(x, y, width, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isCurrent ? colours.color(QPalette::Base) : colours.color(QPalette::Button));
        painter.drawPolygon(shape);
        painter.setPen(outline);
        if (isCurrent) {
            painter.drawPolyline(shape);  // open at the top: the tab joins the view above
            // Base against Button alone hardly tells the tabs apart on many themes: the current tab
            // carries a bar along its bottom edge that stands out from both.
            painter.fillRect(QRect(x + 11, y + h - 1 - kCurrentMarkPx, width - 11, kCurrentMarkPx), CurrentTabMark());
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(shape);
        }
        painter.setPen(colours.color(isCurrent ? QPalette::Text : QPalette::ButtonText));
        const QRect titleRect(x + 12, y, width, h);
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, GrTextToQt(m_model.Title(index)));
    };
    for (int i = 0; i < TabCount(); ++i) {
        if (m_model.IsFloating(i)) {
            // A floating tab keeps its slot: only the line runs across it, its title greyed.
            painter.setPen(outline);
            painter.drawLine(m_model.TabLeft(i), y, m_model.TabLeft(i) + m_model.TabWidth(i), y);
            painter.setPen(colours.color(QPalette::Disabled, QPalette::ButtonText));
            painter.drawText(QRect(m_model.TabLeft(i) + 12, y, m_model.TabWidth(i), h),
                             Qt::AlignLeft | Qt::AlignVCenter, GrTextToQt(m_model.Title(i)));
            continue;
        }
        if (i != current)
            drawTab(i, false);
    }
    if (current >= 0)
        drawTab(current, true);
    painter.setPen(outline);
    painter.drawLine(m_model.TabLeft(TabCount()), y, m_model.StripExtent(), y);
}

void GrViewMaster::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && StripRect().contains(point)) {
        const int index = m_model.TabAt(point.x());
        if (index >= 0) {
            SelectView(index, true);
            return;
        }
    }
    if (QWidget* view = CurrentView())
        view->setFocus();
    QWidget::mousePressEvent(event);
}

void GrViewMaster::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && StripRect().contains(point)) {
        const int index = m_model.TabAt(point.x());
        if (index >= 0 && m_model.IsDocked(index)) {
            FloatView(index);
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}

void GrViewMaster::keyPressEvent(QKeyEvent* event)
{
    event->ignore();  // the main window has the keys the views leave
}
