// The sortable list, the history combo and the font and colour dialogs with real clicks and keys.
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include "grlib/GrFontAndColor.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrStringHistory.h"
#include "grlib/ui/GrFontColorDialogs.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrPaneFont.h"
#include "grlib/ui/GrSortListCtrl.h"
#include "platform/Clock.h"

namespace {

// Time moves when a test adds to nowMs or something calls SleepMs(). Typing tests can thus set the
// pause between keys exactly, however slowly the machine runs.
class FakeClock : public platform::Clock {
public:
    uint64_t TickMs() override { return nowMs; }
    void SleepMs(uint32_t delayMs) override { nowMs += delayMs; }
    uint64_t nowMs = 1000;
};

// Reads one column from top to bottom in the order the list has now, so a single comparison checks
// a whole sort.
QStringList Column(const GrSortListCtrl& list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.RowCount(); ++row)
        texts << QString::fromStdString(list.RowText(row, column));
    return texts;
}

}  // namespace

class GrListsAndFontsQtTest : public QObject {
    Q_OBJECT
private slots:
    void init() { GrProfileStore::SetCurrent(&m_store); }
    void cleanup()
    {
        GrProfileStore::SetCurrent(nullptr);
        m_store.Clear();
    }
    void HeaderClicksSortAndMarkTheColumn();
    void TypingFindsAnItem();
    void HistoryComboShowsMostRecentFirst();
    void FontDialogOffersFixedPitchFacesOnly();
    void ColourDialogStoresBlueGreenRed();
    void PaneFontIsFixedPitchWhenTheDesktopsFixedFontIsNot();

private:
    GrMemoryProfileStore m_store;
};

void GrListsAndFontsQtTest::HeaderClicksSortAndMarkTheColumn()
{
    FakeClock clock;
    // The clock is declared before the list that gets its address, so it is destroyed after it.
    GrSortListCtrl list(nullptr, &clock);
    list.AddColumn(0, "Name", 10);
    list.AddColumn(1, "Value", 6);
    list.AddColumn(2, "Kind", 8);
    list.AddRow(0, {"b", "2", "y"});
    list.AddRow(1, {"a", "3", "x"});
    list.AddRow(2, {"c", "1", "z"});
    list.resize(400, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.header();
    QCOMPARE(list.headerItem()->text(2), QStringLiteral("Kind"));
    QVERIFY(!header->isSortIndicatorShown());
    QCOMPARE(list.GetColumnChars(1), 6);
    // The last column fills the list's spare room, but its width is still the one it was given:
    // stored and given again it would grow at every opening.
    QVERIFY(header->sectionSize(2) > GrSortListState::ColumnWidthPixels(8, list.fontMetrics().horizontalAdvance('0')));
    QCOMPARE(list.GetColumnChars(2), 8);

    // The header's own arrow marks the sort column and its direction; the titles stay as they are.
    const QPoint kind(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    // The header is a scroll area, so clicks go to its viewport. The point is the middle of the
    // section, because a press near its edge could start a resize instead of a sort.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, kind);
    QCOMPARE(Column(list, 2), (QStringList{"x", "y", "z"}));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), 2);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, kind);
    // A second click on the same column turns the direction round.
    QCOMPARE(Column(list, 2), (QStringList{"z", "y", "x"}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(list.headerItem()->text(2), QStringLiteral("Kind"));
    // The top row is now the one with `z`, which was added last with number 2.
    QCOMPARE(list.RowData(0), std::int64_t(2));  // item data moves with its row

    // Five pixels from the left will do here: the first section has no left neighbour whose width
    // could be dragged.
    const QPoint name(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, name);
    QCOMPARE(Column(list, 0), (QStringList{"a", "b", "c"}));
    QCOMPARE(header->sortIndicatorSection(), 0);
    // The previous sort was descending, so a click on another column must start again with
    // ascending.
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(list.headerItem()->text(0), QStringLiteral("Name"));
}

void GrListsAndFontsQtTest::TypingFindsAnItem()
{
    FakeClock clock;
    GrSortListCtrl list(nullptr, &clock);
    list.AddColumn(0, "Name", 10);
    for (const char* name : {"Alpha", "abc", "Beta"})
        list.AddRow(list.RowCount(), {name});
    // Whether `Alpha` or `abc` comes first depends on how case is compared, so the test looks the
    // row up below and does not assume its number.
    list.SortByColumn(0, 1);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setFocus();
    // With nothing selected a letter only beeps.
    QTest::keyClick(&list, Qt::Key_A);
    // The -1 has two uses: as argument it starts the search before the first row, as result it
    // means that no further row is selected.
    QCOMPARE(list.GetNextSelected(-1), -1);

    const int alpha = static_cast<int>(Column(list, 0).indexOf(QStringLiteral("Alpha")));
    // The search by typing needs a selected row to start from, as the step above shows.
    list.topLevelItem(alpha)->setSelected(true);
    // A pause of 1000 ms ends the typed prefix. Without it the earlier `a` would still count and
    // the keys would read `aab`.
    clock.nowMs += 1000;
    // The clock stands still between these two keys, so they form the prefix `ab`, which fits
    // `abc` but not `Alpha`.
    QTest::keyClicks(&list, QStringLiteral("ab"));
    QCOMPARE(QString::fromStdString(list.RowText(list.GetNextSelected(-1), 0)), QStringLiteral("abc"));
    clock.nowMs += 1000;
    // After the pause `b` starts a new prefix. It finds `Beta`, so case is ignored; joined to the
    // old one it would be `abb` and fit nothing.
    QTest::keyClick(&list, Qt::Key_B);
    QCOMPARE(QString::fromStdString(list.RowText(list.GetNextSelected(-1), 0)), QStringLiteral("Beta"));
    QCOMPARE(list.GetNextSelected(list.GetNextSelected(-1)), -1);  // the only selected one
}

void GrListsAndFontsQtTest::HistoryComboShowsMostRecentFirst()
{
    GrStringHistory history;
    history.Add("a");
    history.Add("b");
    GrHistoryCombo combo(history);
    combo.LoadFromHistory();
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(0), QStringLiteral("b"));
    QCOMPARE(combo.currentText(), QStringLiteral("b"));
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // The field holds `b` from loading. Selecting it makes the typed `a` replace it.
    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("a"));
    // Saving returns the typed text and also rebuilds the combo's list: from b, a it becomes a, b,
    // still with two entries.
    QCOMPARE(combo.SaveToHistory(), std::string("a"));
    QCOMPARE(combo.itemText(0), QStringLiteral("a"));
    QCOMPARE(combo.itemText(1), QStringLiteral("b"));
    QCOMPARE(combo.count(), 2);  // an entry typed again moves to the front
}

void GrListsAndFontsQtTest::FontDialogOffersFixedPitchFacesOnly()
{
    // The number is how many colours the pane has; the colour test uses a pane of two and asks for
    // a third.
    GrFontAndColor pane(3);
    // This name is used twice: as the dialog's title and as the section under which size and face
    // are stored.
    pane.Load("Source Window");
    GrFontDialog dialog(pane);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Source Window"));
    // Without this check an empty face list would pass the loop below, which would then test
    // nothing.
    QVERIFY(dialog.FaceBox()->count() > 0);
    for (int i = 0; i < dialog.FaceBox()->count(); ++i)
        QVERIFY2(QFontDatabase::isFixedPitch(dialog.FaceBox()->itemText(i)), qPrintable(dialog.FaceBox()->itemText(i)));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.SizeBox()->setFocus();
    // Selects the old size, so that the typed 14 replaces it.
    dialog.SizeBox()->selectAll();
    QTest::keyClicks(dialog.SizeBox(), QStringLiteral("14"));
    QTest::mouseClick(dialog.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Accepting the dialog is not the last step: the caller applies the choice to the pane, and
    // the checks below then find it in the store.
    dialog.ApplyTo(pane);
    int size = 0;
    std::string face;
    QVERIFY(m_store.ReadInteger("Source Window", "Size", size));
    QVERIFY(m_store.ReadString("Source Window", "Font", face));
    QCOMPARE(size, 14);
    // The face is compared with the dialog's own choice, because which fonts exist depends on the
    // machine.
    QCOMPARE(QString::fromStdString(face), dialog.FaceName());
    QVERIFY(QFontInfo(GrPaneFont(pane)).fixedPitch());
}

void GrListsAndFontsQtTest::ColourDialogStoresBlueGreenRed()
{
    GrFontAndColor pane(2);
    pane.Load("Watch Window");
    // This must return without opening anything. No timer has been set up yet, so a dialog opened
    // here would wait for an answer that never comes.
    QCOMPARE(GrEditColor(pane, 3, nullptr), int(QDialog::Rejected));  // no third colour: no dialog

    // The dialog runs modally; a timer answers it.
    QString caption;
    // Set up before the call below, which does not return until the dialog is closed. A zero timer
    // fires once the dialog's own event loop runs, and by then the dialog is the active modal
    // widget.
    QTimer::singleShot(0, [&caption] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The title is copied out here because the dialog is out of the test's reach once
        // GrEditColor() has returned.
        caption = dialog->windowTitle();
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    QCOMPARE(GrEditColor(pane, 2, nullptr), int(QDialog::Accepted));
    QCOMPARE(caption, QStringLiteral("Watch Window Highlight Color"));
    int stored = 0;
    QVERIFY(m_store.ReadInteger("Watch Window", "Highlight Color", stored));
    // Red is in the lowest byte: 0x12 red, 0x34 green and 0x56 blue give 0x563412, the reverse of
    // the usual web order.
    QCOMPARE(stored, 0x563412);
    QCOMPARE(GrToQColor(pane.GetColor(2)), QColor(0x12, 0x34, 0x56));
}

// A desktop theme set up without a fixed font hands out its proportional UI font as the "fixed"
// one: a pane whose face is missing, and the dialogs' code fields, still get a fixed-pitch font.
void GrListsAndFontsQtTest::PaneFontIsFixedPitchWhenTheDesktopsFixedFontIsNot()
{
    const QFont proportional(QStringLiteral("DejaVu Sans"), 10);
    // QFontInfo describes the font really used. If this family were replaced by a fixed-pitch one,
    // the rest of the test would prove nothing, so it stops here.
    QVERIFY(!QFontInfo(proportional).fixedPitch());
    // Two ways to lose the wanted face: one that does not exist, and one that exists but is
    // proportional. Both must end in a fixed-pitch font.
    for (const std::string face : {"No Such Face", "DejaVu Sans"}) {
        const QFont pane = GrPaneFont(face, 11, proportional);
        QVERIFY2(QFontInfo(pane).fixedPitch(), face.c_str());
        // The size comes from the argument 11, not from the 10 of the fallback font.
        QCOMPARE(QFontInfo(pane).pointSize(), 11);
    }
    QVERIFY(QFontInfo(GrFixedPitchFont(proportional, 9)).fixedPitch());
    // A desktop fixed font that is fixed-pitch is kept.
    const QFont mono(QStringLiteral("DejaVu Sans Mono"), 10);
    // Families are compared through QFontInfo because the name asked for can differ from the font
    // that was matched.
    QCOMPARE(QFontInfo(GrPaneFont("No Such Face", 12, mono)).family(), QFontInfo(mono).family());
    QVERIFY(QFontInfo(GrDesktopFixedFont()).fixedPitch());
}

QTEST_MAIN(GrListsAndFontsQtTest)
#include "GrListsAndFontsQtTest.moc"
