// The one expression history of the run, seen from the dialogs the user meets: what is typed into
// one dialog's address or expression field is offered first by every other one.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "DialogWindowFixture.h"
#include "debugger/app/dialogs/DAddressDialogModel.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/ui/dialogs/DExpressionCombo.h"
#include "debugger/app/ui/dialogs/DWatchDialogs.h"
#include "debugger/app/ui/dialogs/EntryDialogs.h"
#include "debugger/app/ui/dialogs/MemoryDialogs.h"
#include "grlib/GrStrings.h"
#include "grlib/ui/GrHistoryCombo.h"

namespace {

void TypeInto(QComboBox* box, const QString& text)
{
    QLineEdit* edit = box->lineEdit();
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The entries the combo box offers, top first.
QStringList Offered(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

void ClickOk(QWidget& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

}  // namespace

class SharedHistoryQtTest : public QObject {
    Q_OBJECT
private slots:
    void WhatOneDialogTookEveryOtherOffers();
    void MemThroughItsDialogIsDispatchedOnce();
};

void SharedHistoryQtTest::WhatOneDialogTookEveryOtherOffers()
{
    DialogTestWindow window;

    // An entry dialog: Insert Breakpoint at 1234.
    DAddressDialogModel insert(window.Frame(), StrId::InsertBreakpointCaption, StrId::Breakpoint);
    WithModalDialog<AddressDialog>(
        [&](AddressDialog& dialog) {
            TypeInto(qobject_cast<QComboBox*>(dialog.ExpressionBox()), QStringLiteral("1234"));
            ClickOk(dialog);
        },
        [&] { window.ui.RunDialog(insert); });

    // A region dialog (COPY without arguments) starts from it and takes 2000.
    WithModalDialog<DMemoryRegionDialog>(
        [&](DMemoryRegionDialog& dialog) {
            QCOMPARE(dialog.AddressBox()->currentText(), QStringLiteral("1234"));
            QCOMPARE(Offered(dialog.AddressBox()), QStringList{QStringLiteral("1234")});
            TypeInto(dialog.AddressBox(), QStringLiteral("2000"));
            TypeInto(dialog.SizeBox(), QStringLiteral("10"));
            TypeInto(dialog.ThirdBox(), QStringLiteral("3000"));
            ClickOk(dialog);
        },
        [&] { window.frame->InterpretCommand("COPY"); });

    // Add Watch offers both, the newest first, and takes 30.
    WithModalDialog<DAddWatchDialog>(
        [&](DAddWatchDialog& dialog) {
            QComboBox* box = dialog.Expression()->Combo();
            QCOMPARE(Offered(box), (QStringList{QStringLiteral("2000"), QStringLiteral("1234")}));
            TypeInto(box, QStringLiteral("30"));
            ClickOk(dialog);
        },
        [&] { OpenAddWatchDialog(window.Frame()); });

    // Edit Memory's address field offers all three and gives back what it read at.
    WithModalDialog<DMemoryEditDialog>(
        [&](DMemoryEditDialog& dialog) {
            QCOMPARE(Offered(dialog.AddressBox()),
                     (QStringList{QStringLiteral("30"), QStringLiteral("2000"), QStringLiteral("1234")}));
            TypeInto(dialog.AddressBox(), QStringLiteral("44"));
            QTest::keyClick(dialog.AddressBox()->lineEdit(), Qt::Key_Return);
            dialog.reject();
        },
        [&] { window.frame->InterpretCommand("EDIT"); });

    // Back in an entry dialog, the address Edit Memory read at comes first.
    DAddressDialogModel goFrom(window.Frame(), StrId::GoFromCaption, StrId::Go);
    WithModalDialog<AddressDialog>(
        [&](AddressDialog& dialog) {
            auto* box = qobject_cast<QComboBox*>(dialog.ExpressionBox());
            QCOMPARE(Offered(box), (QStringList{QStringLiteral("44"), QStringLiteral("30"), QStringLiteral("2000"),
                                                QStringLiteral("1234")}));
            dialog.reject();
        },
        [&] { window.ui.RunDialog(goFrom); });
}

void SharedHistoryQtTest::MemThroughItsDialogIsDispatchedOnce()
{
    DialogTestWindow window;
    WithModalDialog<AddressDialog>(
        [&](AddressDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Memory in Hex"));
            TypeInto(qobject_cast<QComboBox*>(dialog.ExpressionBox()), QStringLiteral("1234"));
            ClickOk(dialog);
        },
        [&] { QCOMPARE(window.frame->InterpretCommand("MEM"), 0); });
    // MEM itself, and the MEM 1234 its dialog issued: nothing more.
    QCOMPARE(window.ui.commandsFinished, 2);
    QCOMPARE(window.frame->DialogMemory().Expressions().Entry(0), std::string("1234"));
}

QTEST_MAIN(SharedHistoryQtTest)
#include "SharedHistoryQtTest.moc"
