/*
 * Paints the source text through GrScrollView, lays the program-counter and breakpoint markers
 * over it, and turns mouse and key events into calls on the model or commands for the window. The
 * model and the text store belong to the frame; the view only refers to them. Painting, resizing
 * and keys go to the base class first and are completed here, while a left double click is offered
 * to the model first. For the context menu the model must be given the context cell before the
 * menu is built, because the item states and the text in the labels come from that cell.
 */
#include "debugger/app/ui/panes/DSourceView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DSourceLines.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/panes/PaneLook.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DModel.h"
#include "grlib/GrStrings.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneColors.h"

namespace {

// A yellow arrow pointing right with a black outline.
QPixmap PcMarker()
{
    QPixmap image(DSourceView::kMarkerSize, DSourceView::kMarkerSize);
    // The pixels of a new pixmap are undefined until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // Outline points stay half a pixel inside the 10 by 10 image, leaving room for half of the
    // 1-pixel pen. The arrow is symmetric about y = 5.
    arrow.moveTo(0.5, 3);
    arrow.lineTo(5, 3);
    arrow.lineTo(5, 0.5);
    arrow.lineTo(9.5, 5);
    arrow.lineTo(5, 9.5);
    arrow.lineTo(5, 7);
    arrow.lineTo(0.5, 7);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 230, 0));
    painter.drawPath(arrow);
    return image;
}

// A ring in `red` (the highlight red of the pane's palette, so it reads on dark themes too).
QPixmap BreakMarker(const QColor& red)
{
    QPixmap image(DSourceView::kMarkerSize, DSourceView::kMarkerSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(red, 2.5));
    painter.setBrush(Qt::NoBrush);
    // The pen reaches 1.25 pixels to each side of the ellipse's edge, so the ring covers 0.25 to
    // 9.75 and is not clipped by the 10-pixel image.
    painter.drawEllipse(QRectF(1.5, 1.5, 7, 7));
    return image;
}

class SourcePane : public DebuggerPane {
public:
    SourcePane(DebuggerWindow& window, QWidget* parent) : m_view(new DSourceView(window, parent)) {}
    QWidget* Widget() override { return m_view; }
    void UpdatePane(int hint, const void* changed) override { m_view->UpdatePane(hint, changed); }

private:
    DSourceView* m_view;
};

// Evaluated during static initialisation: the factory is registered for its side effect, and the
// pane itself is made only when the factory is called.
const bool registered = (debugger_windows::RegisterPane(PaneSlot::Source,
                                                        [](DebuggerWindow& window, QWidget* parent) -> DebuggerPane* {
                                                            return new SourcePane(window, parent);
                                                        }),
                         true);

}  // namespace

// The arrow has fixed colours and is drawn once here. The breakpoint image stays null until the
// first paint, which knows the palette's red.
DSourceView::DSourceView(DebuggerWindow& window, QWidget* parent)
    : GrScrollView(parent),
      m_window(window),
      m_model(window.Frame().SourceView()),
      m_pcMarker(PcMarker())
{
    SetModel(&m_model);
    SetFontAndColor(&pane_look::Settings(window.Frame(), pane_look::Category::Source));
    // The model is told when the thumb is let go, since a drag has no other end signal in this
    // view.
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] { m_model.EndThumbDrag(); });
}

GrTextLines* DSourceView::TextLines()
{
    return &m_window.Frame().SourceText();
}

void DSourceView::UpdatePane(int hint, const void* changed)
{
    if (pane_look::LookMayHaveChanged(hint, changed))
        FontChanged();
    const GrTextLines* store = TextLines();
    if (changed == store || changed == nullptr)
        UpdateView(static_cast<const GrTextLines*>(changed));
    else
        viewport()->update();  // the registers or the breakpoints: the markers may have moved
}

QRect DSourceView::MarkerRect(int line, bool shifted) const
{
    const int x = static_cast<int>(m_model.MarkerColumn() * CellWidth()) + (shifted ? kMarkerSize : 0);
    const int y = (line - m_model.FirstLine()) * LineHeight() + LineHeight() / 2 - kMarkerSize / 2;
    return QRect(x, y, kMarkerSize, kMarkerSize);
}

void DSourceView::paintEvent(QPaintEvent* event)
{
    // The text has to be painted before the markers, or it would cover them.
    GrScrollView::paintEvent(event);
    const QColor breakRed = GrHighlightRed(palette());
    // The null test covers the first paint; after that the image is made again only for a
    // different red.
    if (m_breakMarker.isNull() || breakRed != m_breakRed) {
        m_breakRed = breakRed;
        m_breakMarker = BreakMarker(breakRed);
    }
    QPainter painter(viewport());
    const DSourceViewModel::Markers markers = m_model.VisibleMarkers();
    for (int line : markers.breakpointLines)
        painter.drawPixmap(MarkerRect(line, false), m_breakMarker);
    // A negative pcLine means there is no arrow to draw. The shift puts it one marker width to the
    // right, clear of a breakpoint ring on the same line.
    if (markers.pcLine >= 0)
        painter.drawPixmap(MarkerRect(markers.pcLine, markers.pcShifted), m_pcMarker);
}

void DSourceView::resizeEvent(QResizeEvent* event)
{
    GrScrollView::resizeEvent(event);
    if (m_model.FillWindow())
        UpdateView(TextLines());
}

void DSourceView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // When the model takes the click, the base class must not see it as well. A repaint then shows
    // the changed breakpoint; other double clicks keep the base behaviour.
    if (event->button() == Qt::LeftButton && m_model.DoubleClickAddressColumn(CellAt(event->position()))) {
        viewport()->update();
        return;
    }
    GrScrollView::mouseDoubleClickEvent(event);
}

void DSourceView::keyPressEvent(QKeyEvent* event)
{
    // The position is remembered so that the status text is written only when the key really
    // scrolled the view. A key the base class leaves unaccepted goes to the command bar instead.
    const GrCell before{m_model.FirstColumn(), m_model.FirstLine()};
    GrScrollView::keyPressEvent(event);
    if (!event->isAccepted()) {
        m_window.ForwardKeyToCommandBar(event);
        return;
    }
    if (before != GrCell{m_model.FirstColumn(), m_model.FirstLine()})
        m_window.Frame().Ui().SetStatusText(GrTextFromQt(pane_look::StatusLine(m_model.StatusText())));
}

// A selection that spans lines is passed over in favour of the word. The word runs from column up
// to but not including end: 10 and 13 give the characters at 10, 11 and 12. Both start out equal,
// so if GetWordAt leaves them unchanged the result is empty.
std::string DSourceView::ContextText() const
{
    std::string text = m_model.SelectedText();
    if (!text.empty() && text.find('\n') == std::string::npos)
        return text;
    const GrCell cell = m_model.ContextCell();
    int column = cell.column;
    int end = column;
    m_window.Frame().SourceText().GetWordAt(cell.line, column, end);
    std::string word;
    for (int c = column; c < end; ++c)
        word += m_window.Frame().SourceText().CharAt(cell.line, c);
    return word;
}

namespace {
constexpr int kGotoLineCommand = 32822;
}  // namespace

// The menu is used after this method has returned, so the actions capture the text by value.
// Enabled states are worked out once, while building, and do not follow later changes.
QMenu* DSourceView::BuildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const DSourceViewModel::ContextMenuState state = m_model.ContextMenu();
    const std::string text = ContextText();
    auto add = [&](const QString& title, bool enabled, std::function<void()> act) {
        QAction* action = menu->addAction(title);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [act] { act(); });
        return action;
    };
    const QString quoted = QString::fromStdString(text);
    add(tr("&Add Watch of ") + quoted, m_model.CanAddWatch(text), [this, text] { m_model.AddWatch(text); });
    add(tr("Go &Until line"), state.goUntilLine, [this] { m_model.GoUntilContextLine(); });
    add(tr("&View Source at ") + quoted, !text.empty(), [this, text] {
        m_window.IssueCommand(GrLoadString(StrId::Source) + " " + text);
    });
    add(tr("View S&ource at PC"), DModel::GoodModel(), [this] {
        // The program counter is read when the item is chosen, not when the menu opens.
        MappedAddress pc;
        DModel::Registers().GetExeAddress(pc);
        m_window.IssueCommand(GrLoadString(StrId::Source) + " " + pc.String(false));
    });
    add(tr("&Set PC to line"), state.setPcToLine, [this] { m_model.SetPcToContextLine(); });
    // This item and the next run the same toggle; the model's state decides which of them is
    // enabled. The repaint is needed because the markers are drawn by paintEvent.
    add(tr("Set &Breakpoint on line"), state.setBreakpoint, [this] {
        m_model.ToggleContextLineBreakpoint();
        viewport()->update();
    });
    add(tr("&Remove Breakpoint on line"), state.removeBreakpoint, [this] {
        m_model.ToggleContextLineBreakpoint();
        viewport()->update();
    });
    menu->addSeparator();
    add(tr("&Copy"), CanCopy(), [this] { Copy(); });
    add(tr("Select A&ll"), true, [this] { SelectAll(); });
    add(tr("Clear &Window"), false, [] {});
    menu->addSeparator();
    // FIND without text opens the Find dialog while nothing was searched for yet.
    add(tr("&Find..."), true, [this] { m_window.IssueCommand("FIND", false); });
    add(tr("Find Next"), !m_window.Frame().DialogMemory().Search().Text().empty(), [this] { m_window.IssueCommand("FIND +", false); });
    add(tr("Find Previous"), !m_window.Frame().DialogMemory().Search().Text().empty(), [this] { m_window.IssueCommand("FIND -", false); });
    // The action is shared with the main window: adding it does not give it to the menu, so it
    // survives when the menu is deleted.
    if (QAction* gotoLine = m_window.CommandAction(kGotoLineCommand))
        menu->addAction(gotoLine);
    return menu;
}

void DSourceView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened from the keyboard refers to the first visible line.
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    const QPoint point = keyboard ? QPoint(-1, -1) : viewport()->mapFromGlobal(event->globalPos());
    // This must come before BuildContextMenu, which reads the context cell set here.
    m_model.SetContextPoint(point.x(), point.y(), CellWidth(), LineHeight());
    QMenu* menu = BuildContextMenu(this);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(keyboard ? viewport()->mapToGlobal(QPoint(0, 0)) : event->globalPos());
}
