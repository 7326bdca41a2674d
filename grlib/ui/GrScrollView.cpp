/*
 * Draws the text lines of a GrScrollModel as character cells in a Qt scroll area and turns input
 * into calls on that model, which holds the first line and column. A key, a wheel turn or a scroll
 * code changes the model first; SyncScrollBars then copies the new position to the bars and
 * RepaintScrolled moves or redraws the pixels. The bars work the other way, through BarMoved, and
 * m_syncing keeps the two directions from feeding each other. MeasureFont has to set the cell size
 * before Relayout tells the model how many cells fit. Painting runs from PaintCells through
 * DrawRun to DrawFallback.
 */
#include "grlib/ui/GrScrollView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

#include "grlib/GrUtf8.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrPaneFont.h"

namespace {

using Action = GrScrollModel::Action;

struct KeyMapRow {
    int qtKey;
    GrScrollModel::Key key;
};
// The keys the view handles itself. keyPressEvent searches this table and leaves a key without a
// row to the parent.
constexpr KeyMapRow kKeyMap[] = {
    {Qt::Key_PageUp, GrScrollModel::Key::PageUp}, {Qt::Key_PageDown, GrScrollModel::Key::PageDown},
    {Qt::Key_Home, GrScrollModel::Key::Home},     {Qt::Key_End, GrScrollModel::Key::End},
    {Qt::Key_Left, GrScrollModel::Key::Left},     {Qt::Key_Right, GrScrollModel::Key::Right},
    {Qt::Key_Up, GrScrollModel::Key::Up},         {Qt::Key_Down, GrScrollModel::Key::Down},
};

// Store lines are bytes; one character is one cell: a valid UTF-8 sequence, else a byte as Latin-1.
QString CellText(const std::string& bytes)
{
    return QString::fromStdString(GrToUtf8(bytes));
}

}  // namespace

GrScrollView::GrScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // Qt then does not erase the viewport before a paint, which avoids flicker, so PaintCells has
    // to fill the whole clip with the background itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The band of the left margin (outside the viewport) in the text's background.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // During construction the virtual TextLines and FontAndColor resolve to the versions of this
    // class, whatever a derived pane overrides. A derived store is picked up at the next
    // BindStore, but derived font settings are read only when FontChanged is called.
    BindStore();
    MeasureFont();
}

GrScrollView::~GrScrollView() = default;

// Null goes back to the view's own model. The new model knows neither the store nor the window
// size, so both are given to it before it is drawn.
void GrScrollView::SetModel(GrScrollModel* model)
{
    m_model = model ? model : &m_ownModel;
    BindStore();
    Relayout();
}

GrTextLines* GrScrollView::TextLines()
{
    return m_store ? m_store : &m_ownStore;
}

const GrFontAndColor* GrScrollView::FontAndColor()
{
    return m_settings ? m_settings : &m_defaultSettings;
}

QColor GrScrollView::TextColor(int colorIndex)
{
    return GrPaneTextColor(palette(), *FontAndColor(), colorIndex);
}

// Null goes back to the view's own store, so the model is bound to a store in either case.
void GrScrollView::SetTextLines(GrTextLines* store)
{
    m_store = store;
    BindStore();
    Relayout();
}

void GrScrollView::SetFontAndColor(const GrFontAndColor* settings)
{
    m_settings = settings;
    FontChanged();
}

void GrScrollView::FontChanged()
{
    // The order matters: Relayout divides the viewport by the cell size measured here.
    MeasureFont();
    Relayout();
}

// Called again from several places because TextLines is virtual and its answer may change between
// calls. The comparison keeps SetStore from running when the store is still the same one.
void GrScrollView::BindStore()
{
    if (m_model->Store() != TextLines())
        m_model->SetStore(TextLines());
}

void GrScrollView::MeasureFont()
{
    m_font = GrPaneFont(*FontAndColor());
    m_rawFont = QRawFont::fromFont(m_font);
    const QFontMetricsF metrics(m_font);
    // Whole pixels: glyphs are placed cell by cell, so nothing drifts, and glyphs at whole pixel
    // positions are drawn from one cached image each.
    m_cellWidth = std::max(1.0, std::round(metrics.horizontalAdvance(QLatin1Char('0'))));
    const QFontMetrics whole(m_font);
    m_lineHeight = std::max(1, whole.lineSpacing());
    // Distance from the top of a line to its baseline, which PaintCells adds because text is drawn
    // from the baseline.
    m_ascent = whole.ascent();
    // The first column keeps half a cell off the window's edge, as an editor's text does.
    setViewportMargins(std::max(2, static_cast<int>(std::lround(m_cellWidth / 2))), 0, 0, 0);
}

void GrScrollView::Relayout()
{
    BindStore();
    // The model needs the new window size before the bars are set, since their page steps and
    // ranges are read back from it.
    m_model->Resize(GrScrollModel::CellsFor(viewport()->width(), m_cellWidth),
                   GrScrollModel::CellsFor(viewport()->height(), m_lineHeight));
    SyncScrollBars();
    viewport()->update();
}

bool GrScrollView::UpdateView(const GrTextLines* changed)
{
    BindStore();
    const bool named = m_model->Update(changed);
    // The model has been told of the change, but another store's change alters nothing shown here,
    // so the bars and the repaint are skipped. A null `changed` goes on and repaints.
    if (changed && changed != m_model->Store())
        return false;
    SyncScrollBars();
    viewport()->update();
    return named;
}

bool GrScrollView::ScrollBy(unsigned code, int position)
{
    // Taken before the model moves, because RepaintScrolled works out the distance from the old
    // position.
    const GrCell before{m_model->FirstColumn(), m_model->FirstLine()};
    if (!m_model->Scroll(code, position))
        return false;
    SyncScrollBars();
    RepaintScrolled(before);
    return true;
}

void GrScrollView::RepaintScrolled(const GrCell& before)
{
    // A scroll by fewer lines than the window shows moves the pixels and paints only the lines
    // that came into view.
    const int lines = m_model->FirstLine() - before.line;
    if (m_model->FirstColumn() == before.column && lines != 0 && std::abs(lines) < m_model->VisibleLines())
        viewport()->scroll(0, -lines * m_lineHeight);
    else
        viewport()->update();
}

bool GrScrollView::FindString(const std::string& text, bool forward, bool matchCase)
{
    const bool found = m_model->FindString(text, forward, matchCase);
    // The whole viewport is repainted even when the position stays the same. After a miss the bars
    // and the pixels are left as they are.
    if (found) {
        SyncScrollBars();
        viewport()->update();
    }
    return found;
}

void GrScrollView::Copy()
{
    const std::string text = m_model->SelectedText();
    // Without a selection the clipboard keeps what it held.
    if (!text.empty())
        QApplication::clipboard()->setText(CellText(text));
}

void GrScrollView::SelectAll()
{
    m_model->SelectAll();
    viewport()->update();
}

void GrScrollView::ClearSelection()
{
    if (m_model->ClearSelection())
        viewport()->update();
}

void GrScrollView::SetHorizontalBar(QScrollBar* bar)
{
    // Without this the former bar would go on calling BarMoved whenever it is moved.
    if (m_outsideBar)
        disconnect(m_outsideBar, nullptr, this, nullptr);
    m_outsideBar = bar;
    if (bar) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Qt reports only the area's own bars through scrollContentsBy, so a bar from outside has
        // to be connected directly.
        connect(bar, &QScrollBar::valueChanged, this, [this] { BarMoved(); });
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    Relayout();
}

// m_outsideBar is a QPointer and becomes null when the outside bar is deleted, so the answer then
// is the view's own bar and not a dangling pointer.
QScrollBar* GrScrollView::HorizontalBar() const
{
    return m_outsideBar ? m_outsideBar.data() : horizontalScrollBar();
}

void GrScrollView::SyncScrollBars()
{
    // Setting a range or a value can emit valueChanged at once. Without the flag, moving the
    // vertical bar would make BarMoved read the horizontal bar before it is updated and scroll the
    // model back to the old column.
    m_syncing = true;
    QScrollBar* vertical = verticalScrollBar();
    // The range comes before the value, because a bar clamps its value to the range it has at that
    // moment.
    vertical->setRange(0, m_model->MaxFirstLine());
    vertical->setPageStep(m_model->VisibleLines());
    vertical->setSingleStep(1);
    vertical->setValue(m_model->FirstLine());
    QScrollBar* horizontal = HorizontalBar();
    horizontal->setRange(0, m_model->MaxFirstColumn());
    horizontal->setPageStep(m_model->VisibleColumns());
    horizontal->setSingleStep(1);
    horizontal->setValue(m_model->FirstColumn());
    m_syncing = false;
}

void GrScrollView::BarMoved()
{
    if (m_syncing)
        return;
    const GrCell before{m_model->FirstColumn(), m_model->FirstLine()};
    // The single | is deliberate: both calls have to run, and || would skip the vertical bar once
    // the horizontal one had moved. Each call names kEndScroll for the axis it leaves alone.
    const bool moved = m_model->Scroll(GrScrollModel::Code(Action::kThumbTrack, Action::kEndScroll),
                                      HorizontalBar()->value()) |
                       m_model->Scroll(GrScrollModel::Code(Action::kEndScroll, Action::kThumbTrack),
                                      verticalScrollBar()->value());
    if (moved)
        RepaintScrolled(before);
}

// The pixel distances Qt passes are not used, since the bars count lines and columns; BarMoved
// reads their values instead.
void GrScrollView::scrollContentsBy(int, int)
{
    BarMoved();
}

// The result is relative to the viewport and may be negative or beyond its edge for a cell
// scrolled out of view. With cells of 8 by 16 pixels, a cell two columns right of and one line
// below the first one gives (16, 16).
QPoint GrScrollView::CellOrigin(const GrCell& cell) const
{
    const double x = (cell.column - m_model->FirstColumn()) * m_cellWidth;
    const int y = (cell.line - m_model->FirstLine()) * m_lineHeight;
    return QPoint(static_cast<int>(std::ceil(x)), y);
}

GrCell GrScrollView::CellAt(const QPointF& point) const
{
    return m_model->PointToCell(point.x(), point.y(), m_cellWidth, m_lineHeight);
}

void GrScrollView::PaintCells(QPainter& painter, const QRect& clip)
{
    const GrFontAndColor& settings = *FontAndColor();
    const QPalette& colours = palette();
    // Fills the empty space after short lines and below the last one too; unselected runs rely on
    // it and draw no background of their own.
    painter.fillRect(clip, colours.color(QPalette::Base));
    painter.setFont(m_font);
    int first = 0;
    int last = 0;
    m_model->PaintLines(clip.top(), clip.height(), m_lineHeight, first, last);
    // A clip starting at x = 20 with cells 8 pixels wide begins in the third visible column:
    // floor(20 / 8) = 2 is added to the first column.
    const int firstColumn =
        m_model->FirstColumn() + std::max(0, static_cast<int>(std::floor(clip.left() / m_cellWidth)));
    // The extra column is for a clip that starts inside a cell: 8 pixels from x = 4 touch two
    // cells of width 8.
    const int columnCount = GrScrollModel::CellsFor(clip.width(), m_cellWidth) + 1;
    const GrSelectionColors selection = GrReadableSelection(colours);
    for (int line = first; line < last; ++line) {
        const int top = (line - m_model->FirstLine()) * m_lineHeight;
        for (const GrTextRun& run : m_model->LineRuns(line, firstColumn, columnCount)) {
            const double x = (run.column - m_model->FirstColumn()) * m_cellWidth;
            const QRectF cells(x, top, static_cast<double>(run.Cells()) * m_cellWidth, m_lineHeight);
            if (run.selected) {
                painter.fillRect(cells, selection.background);
                painter.setPen(selection.text);
            } else {
                painter.setPen(GrPaneTextColor(colours, settings, run.colorIndex));
            }
            DrawRun(painter, QPointF(x, top + m_ascent), run.text);
        }
    }
}

void GrScrollView::DrawRun(QPainter& painter, const QPointF& baseline, const std::string& text)
{
    const QString cells = CellText(text);
    if (!m_rawFont.isValid()) {
        painter.drawText(baseline, cells);
        return;
    }
    const QList<uint> characters = cells.toUcs4();
    const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(cells);
    // Glyph i is taken to belong to character i below. When the counts differ that pairing is
    // lost, so the painter lays out the whole run instead.
    if (glyphs.size() != characters.size()) {
        painter.drawText(baseline, cells);
        return;
    }
    QList<quint32> found;
    QList<QPointF> positions;
    found.reserve(glyphs.size());
    positions.reserve(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // The position comes from the index in the whole run, not from the glyphs collected so
        // far, so a character drawn by the fallback leaves its cell free and the next one stays in
        // place.
        const double x = static_cast<double>(i) * m_cellWidth;
        // Glyph 0 is the font's empty box: a character the pane font lacks (a CJK comment) comes
        // from the fallback fonts instead.
        if (glyphs[i] == 0 && characters[i] != ' ') {
            const char32_t code = characters[i];
            DrawFallback(painter, baseline + QPointF(x, 0), QString::fromUcs4(&code, 1));
            continue;
        }
        found.append(glyphs[i]);
        positions.append(QPointF(x, 0));
    }
    if (found.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(found);
    run.setPositions(positions);
    painter.drawGlyphRun(baseline, run);
}

void GrScrollView::DrawFallback(QPainter& painter, const QPointF& baseline, const QString& character)
{
    // The font merges in a font that has the character; a glyph wider than a cell (an ideograph
    // is two) is narrowed to fit, so the characters after it keep their cells.
    const double advance = QFontMetricsF(m_font).horizontalAdvance(character);
    painter.save();
    // Moving the origin to the baseline first makes the scaling start at the cell's left edge. A
    // character 16 pixels wide in an 8 pixel cell is scaled by 0.5 across and keeps its height.
    // The pen set for the run still applies, and restore undoes only the transformation.
    painter.translate(baseline);
    if (advance > m_cellWidth)
        painter.scale(m_cellWidth / advance, 1.0);
    painter.drawText(QPointF(0, 0), character);
    painter.restore();
}

void GrScrollView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    PaintCells(painter, event->rect());
}

void GrScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

bool GrScrollView::event(QEvent* event)
{
    // Copy and Select All belong to the view that has the focus, also where a window's menu
    // holds the same shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            // Once the override is accepted, Qt sends the key to keyPressEvent as an ordinary key
            // press instead of triggering a shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void GrScrollView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    for (const KeyMapRow& row : kKeyMap) {
        if (row.qtKey != event->key())
            continue;
        const GrCell before{m_model->FirstColumn(), m_model->FirstLine()};
        // Alt alone selects AltKeyPress; Ctrl+Alt counts as Ctrl and goes to KeyPress.
        if (alt && !ctrl ? m_model->AltKeyPress(row.key) : m_model->KeyPress(row.key, ctrl)) {
            SyncScrollBars();
            RepaintScrolled(before);
        }
        // A key in the table is used up even when nothing moved, so Page Down at the end of the
        // text does not reach the parent.
        return;
    }
    event->ignore();  // the frame sends it on to the main window
}

void GrScrollView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_model->MousePress(CellAt(event->position()));
    viewport()->update();
}

void GrScrollView::mouseMoveEvent(QMouseEvent* event)
{
    // Only a left press starts a drag, so moves with another button held change nothing.
    if (!m_dragging)
        return;
    m_model->MouseMove(CellAt(event->position()));
    viewport()->update();
}

void GrScrollView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    m_model->MouseRelease(CellAt(event->position()));
    viewport()->update();
}

void GrScrollView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // m_dragging stays false here, so the release that ends a double click is not passed to the
    // model as the end of a drag.
    m_model->DoubleClick(CellAt(event->position()));
    viewport()->update();
}

void GrScrollView::wheelEvent(QWheelEvent* event)
{
    const int lines = QApplication::wheelScrollLines();
    if (lines == 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const GrCell before{m_model->FirstColumn(), m_model->FirstLine()};
    // The raw angle is handed over; an ordinary wheel notch is 120 units, positive when turned
    // away from the user.
    if (m_model->Wheel(event->angleDelta().y(), lines)) {
        SyncScrollBars();
        RepaintScrolled(before);
    }
    // Accepted even at the top or bottom, so that a parent does not start scrolling when this view
    // can go no further.
    event->accept();
}
