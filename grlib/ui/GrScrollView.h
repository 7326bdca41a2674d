#pragma once
#include <QAbstractScrollArea>
#include <QPointer>
#include <QRawFont>

#include <memory>

#include "grlib/GrFontAndColor.h"
#include "grlib/GrScrollModel.h"
#include "grlib/GrTextLines.h"

class QScrollBar;

// The base of every text pane: shows a GrTextLines store in character cells of one fixed-pitch
// font, in the pane's three colours chosen by the switch bytes 1, 2 and 3 inside the lines. All
// scrolling, selection and search rules live in GrScrollModel; this widget measures cells, paints
// the model and hands keys, wheel turns and mouse cells to it.
//
// A derived pane says which store and which font-and-colour settings it shows by overriding
// TextLines and FontAndColor (or by setting them). Keys the view does not use are left to the
// parent (the frame sends them on to the main window).
class GrScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GrScrollView(QWidget* parent = nullptr);
    ~GrScrollView() override;

    // The store shown; the base view shows the one given to SetTextLines, else an empty one.
    virtual GrTextLines* TextLines();
    // Font and colours; the base view uses the ones given to SetFontAndColor, else the defaults.
    virtual const GrFontAndColor* FontAndColor();
    // Neither is owned; both must outlive the view or be replaced first.
    void SetTextLines(GrTextLines* store);
    void SetFontAndColor(const GrFontAndColor* settings);
    // The colour text of switch colour `colorIndex` (1 normal, 2 highlight, 3 mixed) is drawn in on
    // the palette's Base (GrPaneColors.h).
    QColor TextColor(int colorIndex);
    // Reads the font again after the settings changed.
    void FontChanged();

    void SetFollowEnd(bool follow) { m_model->SetFollowEnd(follow); }

    // The document changed: `changed` is the store that did (null: every store). See
    // GrScrollModel::Update. Returns true when `changed` named this view's store.
    bool UpdateView(const GrTextLines* changed);

    // A scroll code of GrScrollModel; repaints when the position changes.
    bool ScrollBy(unsigned code, int position = 0);
    // Finds text as GrScrollModel::FindString does and repaints.
    bool FindString(const std::string& text, bool forward, bool matchCase);

    bool CanCopy() const { return m_model->CanCopy(); }
    // Puts the selected text on the clipboard; nothing without a selection.
    void Copy();
    void SelectAll();
    void ClearSelection();

    // Takes a horizontal scroll bar kept outside the view (the tab strip of a GrViewMaster) in
    // place of its own, which it hides; null gives the view its own bar back.
    void SetHorizontalBar(QScrollBar* bar);
    QScrollBar* HorizontalBar() const;

    const GrScrollModel& Model() const { return *m_model; }
    // The cell size in pixels: the advance of one character and the line spacing.
    double CellWidth() const { return m_cellWidth; }
    int LineHeight() const { return m_lineHeight; }
    // The client point at the top-left corner of a cell (for tests and tool tips).
    QPoint CellOrigin(const GrCell& cell) const;

    // Paints the cells that `clip` (viewport pixels) covers; what a paint event does.
    void PaintCells(QPainter& painter, const QRect& clip);

protected:
    // A derived pane with scrolling rules of its own hands its model (not owned; it must outlive
    // the view). The store is bound to it.
    void SetModel(GrScrollModel* model);
    GrScrollModel& MutableModel() { return *m_model; }
    void SyncScrollBars();
    GrCell CellAt(const QPointF& point) const;
    void RepaintScrolled(const GrCell& before);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void BindStore();
    void MeasureFont();
    void Relayout();
    void BarMoved();
    void DrawRun(QPainter& painter, const QPointF& baseline, const std::string& text);
    void DrawFallback(QPainter& painter, const QPointF& baseline, const QString& character);

    GrScrollModel m_ownModel;
    GrScrollModel* m_model = &m_ownModel;
    GrTextLines m_ownStore;
    GrFontAndColor m_defaultSettings{3};
    GrTextLines* m_store = nullptr;
    const GrFontAndColor* m_settings = nullptr;
    QFont m_font;
    // Glyphs are placed cell by cell from the font's character map: no text shaping per paint,
    // and every character sits exactly in its cell.
    QRawFont m_rawFont;
    double m_cellWidth = 8;
    int m_lineHeight = 16;
    int m_ascent = 12;
    QPointer<QScrollBar> m_outsideBar;
    bool m_syncing = false;
    bool m_dragging = false;
};
