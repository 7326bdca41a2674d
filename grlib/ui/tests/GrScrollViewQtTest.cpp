// The scrolling text view as a widget: what it paints, and what real mouse, key and wheel events
// do to it. The rules themselves are tested headless in GrScrollModelTest.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QMainWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "grlib/GrFontAndColor.h"
#include "grlib/GrTextLines.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrPaneFont.h"
#include "grlib/ui/GrScrollView.h"

namespace {

void Fill(GrTextLines& store, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            store.NewLine(-1);
        store.Append("line " + std::to_string(i) + "\tvalue_" + std::to_string(i * 7));
    }
}

// The middle of a cell, in viewport pixels.
QPoint CellCentre(const GrScrollView& view, const GrCell& cell)
{
    return view.CellOrigin(cell) + QPoint(static_cast<int>(view.CellWidth() / 2), view.LineHeight() / 2);
}

// Whether some pixel of the cells [first, last) of a line has `colour`.
bool CellsHold(const QImage& image, const GrScrollView& view, int line, int first, int last, const QColor& colour)
{
    const QPoint from = view.CellOrigin({first, line});
    const QPoint to = view.CellOrigin({last, line});
    for (int y = from.y(); y < from.y() + view.LineHeight(); ++y)
        for (int x = from.x(); x < to.x(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// A widget that keeps the keys its child leaves.
class KeyCatcher : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

}  // namespace

class GrScrollViewQtTest : public QObject {
    Q_OBJECT
private slots:
    void PaintsTheColoursOfTheSwitchBytes();
    void RightToLeftDragCopiesTheSameText();
    void CtrlHomeAndEndAndTheWheelScroll();
    void CopyWorksBesideAWindowShortcut();
    void UnusedKeysGoToTheParent();
    void CharactersThePaneFontLacksComeFromAFallbackFont();
    void TextKeepsAMarginFromTheLeftEdge();
};

void GrScrollViewQtTest::PaintsTheColoursOfTheSwitchBytes()
{
    GrTextLines store;
    store.Append("\x02HHHH\x01NNNN\x03MMMM");
    GrFontAndColor colours(3);  // all three left at their defaults
    GrScrollView view;
    view.SetFontAndColor(&colours);
    view.SetTextLines(&store);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Default colours follow the palette: its text colour, and a red and a grey that read on its Base.
    const QColor base = view.palette().color(QPalette::Base);
    const QColor normal = view.palette().color(QPalette::Text);
    QCOMPARE(view.TextColor(1), normal);
    const QColor red = view.TextColor(2);
    const QColor grey = view.TextColor(3);
    QVERIFY(red.red() > 2 * std::max(red.green(), red.blue()));
    QVERIFY(grey != normal && grey.red() == grey.green() && grey.green() == grey.blue());
    QVERIFY(GrContrastRatio(red, base) >= kGrReadableContrast);
    QVERIFY(GrContrastRatio(grey, base) >= kGrReadableContrast);

    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    view.viewport()->render(&image);
    QVERIFY(CellsHold(image, view, 0, 0, 4, red));
    QVERIFY(!CellsHold(image, view, 0, 0, 4, normal));
    QVERIFY(CellsHold(image, view, 0, 4, 8, normal));
    QVERIFY(!CellsHold(image, view, 0, 4, 8, red));
    QVERIFY(CellsHold(image, view, 0, 8, 12, grey));

    // A selection paints on the desktop's highlight, made as dark as its text needs.
    view.SelectAll();
    view.viewport()->render(&image);
    const GrSelectionColors selection = GrReadableSelection(view.palette());
    QVERIFY(GrContrastRatio(selection.text, selection.background) >= kGrReadableContrast);
    QVERIFY(CellsHold(image, view, 0, 0, 12, selection.background));
    view.ClearSelection();

    // Colours the user chose are drawn as chosen (a colour equal to its default reads as the default).
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    QCOMPARE(colours.SetColor(1, GrRgb(0, 0, 160)), 0);
    QCOMPARE(colours.SetColor(2, GrRgb(220, 0, 0)), 0);
    QCOMPARE(colours.SetColor(3, GrRgb(0x60, 0x60, 0x60)), 0);
    GrProfileStore::SetCurrent(nullptr);
    view.viewport()->render(&image);
    QVERIFY(CellsHold(image, view, 0, 0, 4, QColor(220, 0, 0)));
    QVERIFY(CellsHold(image, view, 0, 4, 8, QColor(0, 0, 160)));
    QVERIFY(CellsHold(image, view, 0, 8, 12, QColor(0x60, 0x60, 0x60)));
}

void GrScrollViewQtTest::RightToLeftDragCopiesTheSameText()
{
    GrTextLines store;
    Fill(store, 5);
    GrScrollView view;
    view.SetTextLines(&store);
    view.resize(500, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget* viewport = view.viewport();

    auto drag = [&](const GrCell& from, const GrCell& to) {
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, CellCentre(view, from));
        QTest::mouseMove(viewport, CellCentre(view, {(from.column + to.column) / 2, to.line}));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, CellCentre(view, to));
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    };
    const QString leftToRight = drag({2, 1}, {12, 3});
    const QString rightToLeft = drag({12, 3}, {2, 1});
    QCOMPARE(leftToRight, QStringLiteral("ne 1  value_7\r\nline 2  value_14\r\nline 3  valu\r\n"));
    QCOMPARE(rightToLeft, leftToRight);

    // A double click takes the identifier under the pointer.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, CellCentre(view, {10, 2}));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("value_14"));
}

void GrScrollViewQtTest::CtrlHomeAndEndAndTheWheelScroll()
{
    GrTextLines store;
    Fill(store, 1000);
    GrScrollView view;
    view.SetTextLines(&store);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int visible = view.Model().VisibleLines();
    QCOMPARE(visible, (view.viewport()->height() + view.LineHeight()) / view.LineHeight());

    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.Model().FirstLine(), 1000 - visible + 1);
    QCOMPARE(view.verticalScrollBar()->value(), view.Model().FirstLine());
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view.Model().FirstLine(), 0);
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(view.Model().FirstLine(), visible - 1);

    const QPoint centre = view.viewport()->rect().center();
    QWheelEvent turn(centre, view.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &turn);
    QCOMPARE(view.Model().FirstLine(), visible - 1 + QApplication::wheelScrollLines());

    // Moving the bar moves the view.
    view.verticalScrollBar()->setValue(500);
    QCOMPARE(view.Model().FirstLine(), 500);
}

void GrScrollViewQtTest::CopyWorksBesideAWindowShortcut()
{
    GrTextLines store;
    store.Append("copied text");
    QMainWindow window;
    QAction* menuCopy = window.addAction(QStringLiteral("Copy"));
    menuCopy->setShortcut(QKeySequence::Copy);
    QSignalSpy menuCopies(menuCopy, &QAction::triggered);
    auto* view = new GrScrollView;
    view->SetTextLines(&store);
    window.setCentralWidget(view);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("copied text"));
    QCOMPARE(menuCopies.count(), 0);
}

void GrScrollViewQtTest::UnusedKeysGoToTheParent()
{
    GrTextLines store;
    Fill(store, 3);
    KeyCatcher parent;
    auto* view = new GrScrollView(&parent);
    view->SetTextLines(&store);
    view->resize(200, 100);
    parent.resize(200, 100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::keyClick(view, Qt::Key_F5);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(parent.keys, QList<int>{Qt::Key_F5});
}


// A character the pane's font has no glyph for (a comment in another script) is drawn from a font
// that has it, not as the font's empty box, and stays within its cell.
void GrScrollViewQtTest::CharactersThePaneFontLacksComeFromAFallbackFont()
{
    GrFontAndColor colours(3);
    colours.SetFont("DejaVu Sans Mono", 12);
    const QFont font = GrPaneFont(colours);
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    // A character the pane font lacks and the desktop's fonts have.
    char32_t missing = 0;
    for (const char32_t candidate : {U'\u4E2D', U'\u05D0', U'\u10A0', U'\u0915'}) {
        if (!raw.supportsCharacter(candidate) && QFontMetrics(font).inFontUcs4(candidate)) {
            missing = candidate;
            break;
        }
    }
    QVERIFY2(missing != 0, "no installed font has a character the pane font lacks");
    GrTextLines store;
    store.Append("a" + GrTextFromQt(QString::fromUcs4(&missing, 1)) + "  b");
    GrScrollView view;
    view.SetFontAndColor(&colours);
    view.SetTextLines(&store);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QImage shown(view.viewport()->size(), QImage::Format_RGB32);
    view.viewport()->render(&shown);

    // The same cell with the pane font's own glyph for the character: its empty box.
    const QColor base = view.palette().color(QPalette::Base);
    QImage box(shown.size(), QImage::Format_RGB32);
    box.fill(base);
    {
        QPainter painter(&box);
        painter.setPen(view.TextColor(1));
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes({raw.glyphIndexesForString(QString::fromUcs4(&missing, 1)).value(0)});
        run.setPositions({QPointF(0, 0)});
        painter.drawGlyphRun(QPointF(view.CellOrigin({1, 0})) + QPointF(0, QFontMetrics(font).ascent()), run);
    }
    const QPoint cell = view.CellOrigin({1, 0});
    const QPoint next = view.CellOrigin({2, 0});
    bool inked = false;
    bool differs = false;
    for (int y = cell.y(); y < cell.y() + view.LineHeight(); ++y) {
        for (int x = cell.x(); x < next.x(); ++x) {
            inked |= shown.pixelColor(x, y) != base;
            differs |= shown.pixelColor(x, y) != box.pixelColor(x, y);
        }
    }
    QVERIFY(inked);
    QVERIFY2(differs, "drawn as the pane font's empty box");
    // The blank cell after it stays blank: the glyph was fitted into its own cell.
    const QPoint blank = view.CellOrigin({2, 0});
    for (int y = blank.y(); y < blank.y() + view.LineHeight(); ++y)
        for (int x = blank.x() + 1; x < view.CellOrigin({3, 0}).x(); ++x)
            QVERIFY2(shown.pixelColor(x, y) == base, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
}

// The first column does not touch the window's left edge.
void GrScrollViewQtTest::TextKeepsAMarginFromTheLeftEdge()
{
    GrTextLines store;
    store.Append("MOV A,#12");
    GrScrollView view;
    view.SetTextLines(&store);
    view.resize(300, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int inside = view.viewport()->mapTo(&view, view.CellOrigin({0, 0})).x() - view.frameWidth();
    QVERIFY2(inside >= 2, qPrintable(QString::number(inside)));
    // The margin is the text's background.
    const QImage image = view.grab().toImage();
    QCOMPARE(image.pixelColor(QPoint(view.frameWidth(), view.height() / 2) * image.devicePixelRatio()),
             view.palette().color(QPalette::Base));
}

QTEST_MAIN(GrScrollViewQtTest)
#include "GrScrollViewQtTest.moc"
