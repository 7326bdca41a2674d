// The Breakpoints dialog over the breakpoint table: rows, Delete by key, Add through the address
// dialog, Delete All, and the layout kept when it closes.
#include <QCheckBox>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>

#include "DialogWindowFixture.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DAddressDialogModel.h"
#include "debugger/app/dialogs/DBreakpointDialogModel.h"
#include "debugger/app/ui/dialogs/BreakpointDialog.h"
#include "debugger/app/ui/dialogs/EntryDialogs.h"
#include "debugger/target/DBreakTable.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrSortListCtrl.h"

namespace {

QStringList Addresses(const GrSortListCtrl& list)
{
    QStringList texts;
    for (int row = 0; row < list.RowCount(); ++row)
        texts << QString::fromStdString(list.RowText(row, DBreakpointDialogModel::kAddress));
    return texts;
}

}  // namespace

class BreakpointDialogQtTest : public QObject {
    Q_OBJECT
private slots:
    void ListDeleteAddAndDeleteAll();
};

void BreakpointDialogQtTest::ListDeleteAddAndDeleteAll()
{
    DialogTestWindow window;
    for (const char* line : {"B 3000", "B 1000", "B 2000"})
        QCOMPARE(window.frame->InterpretCommand(line), 0);
    WithModalDialog<BreakpointDialog>(
        [&](BreakpointDialog& dialog) {
            GrSortListCtrl* list = dialog.List();
            QCOMPARE(list->RowCount(), 3);
            // Number order: as they were set.
            QCOMPARE(Addresses(*list), (QStringList{"3000", "1000", "2000"}));
            QVERIFY(dialog.DeleteButton()->isEnabled());
            // The hardware box is hidden while the table asks each time.
            QVERIFY(!dialog.ReuseBox()->isVisibleTo(&dialog));
            SavePicture(dialog, "breakpoints");

            // Select the second row and press Delete in the list.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
            QTest::keyClick(list, Qt::Key_Delete);
            QCOMPARE(Addresses(*list), (QStringList{"3000", "2000"}));
            QCOMPARE(DModel::BreakTable().Count(), 2);

            // Add... opens the address dialog titled "Insert Breakpoint" inside this one.
            WithModalDialog<AddressDialog>(
                [&](AddressDialog& address) {
                    QCOMPARE(address.windowTitle(), QStringLiteral("Insert Breakpoint"));
                    QTest::keyClicks(address.ExpressionBox()->lineEdit(), QStringLiteral("4000"));
                    QTest::mouseClick(address.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                },
                [&] { QTest::mouseClick(dialog.AddButton(), Qt::LeftButton); });
            QCOMPARE(list->RowCount(), 3);
            QVERIFY(Addresses(*list).contains("4000"));
            // The new breakpoint took the free number 2.
            QVERIFY(QString::fromStdString(list->RowText(1, DBreakpointDialogModel::kNumber)).trimmed() == "2");

            QTest::mouseClick(dialog.DeleteAllButton(), Qt::LeftButton);
            QCOMPARE(list->RowCount(), 0);
            QCOMPARE(DModel::BreakTable().Count(), 0);
            dialog.resize(dialog.width() + 100, dialog.height() + 50);
            dialog.reject();
        },
        [&] { QCOMPARE(window.frame->InterpretCommand("BREAKPOINT"), 0); });
    // The layout of this run keeps the new size for the next opening.
    QVERIFY(window.frame->DialogMemory().BreakpointList().placement.width > 0);
}

QTEST_MAIN(BreakpointDialogQtTest)
#include "BreakpointDialogQtTest.moc"
