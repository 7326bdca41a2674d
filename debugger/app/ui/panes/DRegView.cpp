/*
 * Shows the registers as a row of cells, name above value, and lets a click change one. The cell
 * positions live in the document's model: Relayout and a resize write them, while painting,
 * hovering and clicks read them, so a new font or new values must be laid out before the next
 * paint. The height of the layout becomes the pane's minimum height. A mouse move starts the hover
 * state and a timer ends it.
 */
#include "debugger/app/ui/panes/DRegView.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QSplitter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DChangeRegisterDialogModel.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/panes/PaneLook.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DModel.h"
#include "grlib/GrStrings.h"

namespace {

constexpr int kHoverTickMs = 100;
constexpr char kReadyText[] = "Ready";

class RegisterPane : public DebuggerPane {
public:
    RegisterPane(DebuggerWindow& window, QWidget* parent) : m_view(new DRegView(window, parent)) {}
    QWidget* Widget() override { return m_view; }
    void UpdatePane(const ViewNotice& notice) override { m_view->UpdatePane(notice); }

private:
    DRegView* m_view;
};

// The comma expression runs the registration during static initialisation; the constant exists
// only to trigger it.
const bool registered = (debugger_windows::RegisterPane(PaneSlot::Registers,
                                                        [](DebuggerWindow& window, QWidget* parent) -> DebuggerPane* {
                                                            return new RegisterPane(window, parent);
                                                        }),
                         true);

}  // namespace

DRegView::DRegView(DebuggerWindow& window, QWidget* parent)
    : QWidget(parent), m_window(window), m_model(window.Frame().Document().RegisterRow())
{
    setFont(pane_look::Font(Look()));
    // Without tracking, Qt sends moves only while a button is down and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);   // the pane never holds the focus: keys belong to the command bar
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Relayout();
}

// The returned function holds its own copy of the font metrics, so it stays usable after this
// method returns.
DRegisterPaneModel::Metrics DRegView::Metrics() const
{
    const QFontMetrics metrics(font());
    return {[metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); },
            metrics.height()};
}

void DRegView::Relayout()
{
    FitHeight(m_model.Layout(width() > 0 ? width() : sizeHint().width(), Metrics()));
    updateGeometry();
}

// Example: a font 16 high gives a floor of 32. Cells that wrap to 64 raise the minimum to 64. When
// they fit in 32 again, a pane standing at 64 can shrink, while one dragged to 100 keeps its
// height.
void DRegView::FitHeight(int cellsHeight)
{
    // The row is never lower than its cells: where they wrap it grows (the splitter keeps a pane
    // at least as high as its minimum), so no value line is cut off.
    const int height = std::max(cellsHeight, 2 * QFontMetrics(font()).height());
    const int before = minimumHeight();
    // Shrinking the pane causes another resizeEvent, which comes back here; the unchanged height
    // ends that round.
    if (before == height)
        return;
    setMinimumHeight(height);
    // A row that stood at the height its cells needed follows them down when they need less (the
    // window grew wider): the splitter gives what it frees to the source pane. Later, once the
    // splitter has laid out the new minimum.
    if (height < before && this->height() <= before) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                auto* splitter = qobject_cast<QSplitter*>(parentWidget());
                const int index = splitter ? splitter->indexOf(this) : -1;
                if (index < 0 || index + 1 >= splitter->count())
                    return;
                QList<int> sizes = splitter->sizes();
                // The neighbour must be changed first, while sizes[index] still holds the old
                // height. With 64 and 300 and a minimum of 32 they become 32 and 332, so the total
                // stays 364.
                sizes[index + 1] += sizes[index] - minimumHeight();
                sizes[index] = minimumHeight();
                splitter->setSizes(sizes);
            },
            Qt::QueuedConnection);
    }
}

QSize DRegView::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.averageCharWidth() * 80, heightForWidth(metrics.averageCharWidth() * 80)};
}

int DRegView::heightForWidth(int width) const
{
    // A layout moves the cells, so it runs on a copy: asking about some other width must not
    // disturb those on screen.
    DRegisterPaneModel copy = m_model;
    return std::max(copy.Layout(width, Metrics()), 2 * QFontMetrics(font()).height());
}

const GrFontAndColor& DRegView::Look() const
{
    return pane_look::Settings(m_window.Frame(), pane_look::Category::Registers);
}

// A notice about another part stops before the repaint, as does a register notice without a good
// model, unless it counts as everything.
void DRegView::UpdatePane(const ViewNotice& notice)
{
    if (pane_look::LookMayHaveChanged(notice)) {
        setFont(pane_look::Font(Look()));
        Relayout();
    }
    // The document's row has read the registers already; the cells may have changed their widths.
    if (DModel::GoodModel() && notice.What() == ViewNotice::Part::Registers) {
        Relayout();
    } else if (!notice.IsEverything()) {
        return;
    }
    update();
}

void DRegView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // WA_OpaquePaintEvent promises Qt that every pixel is painted, so the whole area is filled
    // first.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setFont(font());
    const QColor normal = pane_look::NormalColor(palette(), Look());
    const QColor highlight = pane_look::HighlightColor(palette(), Look());
    for (const DRegisterPaneModel::Cell& cell : m_model.Cells()) {
        if (!cell.visible)
            continue;
        const QRect box(cell.x, cell.y, cell.width, cell.height);
        // The cell before may have left the highlight pen set.
        painter.setPen(normal);
        painter.drawText(QRect(box.x(), box.y(), box.width(), box.height() / 2), Qt::AlignCenter,
                         QString::fromStdString(cell.name));
        painter.setPen(cell.changed ? highlight : normal);
        painter.drawText(QRect(box.x(), box.y() + box.height() / 2, box.width(), box.height() / 2), Qt::AlignCenter,
                         QString::fromStdString(cell.value));
    }
    if (const DRegisterPaneModel::Cell* hot = m_model.HotCell()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = QRect(hot->x, hot->y, hot->width, hot->height);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void DRegView::resizeEvent(QResizeEvent*)
{
    FitHeight(m_model.Layout(width(), Metrics()));
}

void DRegView::mouseMoveEvent(QMouseEvent* event)
{
    const DRegisterPaneModel::Cell* cell = m_model.CellAt(event->position().toPoint().x(), event->position().toPoint().y());
    if (m_model.SetHotCell(cell))
        update();
    // Starting the timer only when it is idle also writes the status text once per hover, not on
    // each move.
    if (cell && !m_hoverTimer.isActive()) {
        m_hoverTimer.start(kHoverTickMs, this);
        m_window.Frame().Ui().SetStatusText(GrLoadString(StrId::ClickToModifyRegister));
    }
}

void DRegView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_hoverTimer.timerId())
        return;
    // No move event arrives once the pointer has left the pane, so the timer asks for the cursor
    // position itself. A gap between cells ends the hover too.
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (rect().contains(at) && m_model.CellAt(at.x(), at.y()))
        return;
    m_hoverTimer.stop();
    m_model.SetHotCell(nullptr);
    update();
    m_window.Frame().Ui().SetStatusText(kReadyText);
}

void DRegView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const DRegisterPaneModel::Cell* cell = m_model.CellAt(event->position().toPoint().x(), event->position().toPoint().y()))
        ChangeRegister(cell->registerIndex);
}

bool DRegView::ChangeRegister(int index)
{
    if (!m_model.Registers())
        return false;
    CMainFrame& frame = m_window.Frame();
    DChangeRegisterDialogModel dialog(frame, *m_model.Registers(), frame.DialogMemory().RegisterValues(), index);
    // Accept runs only after RunDialog has returned true; otherwise nothing is issued and the
    // caller gets false.
    if (!frame.Ui().RunDialog(dialog))
        return false;
    dialog.Accept();
    return true;
}

void DRegView::keyPressEvent(QKeyEvent* event)
{
    m_window.ForwardKeyToCommandBar(event);
}
