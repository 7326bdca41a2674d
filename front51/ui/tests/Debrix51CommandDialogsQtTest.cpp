// The dialogs that complete ASSEMBLE and CALL, on the 8051 front end and the simulated 8051: each
// opened by its command, driven with keys and clicks, its errors keeping it open with the focus on
// the field at fault, and its result carried on by the command.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <vector>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DMemoryAssembleDialogModel.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/dialogs/DExpressionCombo.h"
#include "debugger/app/ui/dialogs/DCallAddressDialog.h"
#include "debugger/app/ui/dialogs/DMemoryAssembleDialog.h"
#include "debugger/app/ui/testing/DialogWindowFixture.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "debugger/target/DComm.h"
#include "front51/Debrix51App.h"

namespace {

std::vector<uint8_t> Code(unsigned address, int count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    // Code memory is page C.
    DModel::TargetComm().ReadMemory(MappedAddress(0xC, address), bytes.data(), count);
    return bytes;
}

void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

std::unique_ptr<CDebrixApp> Make51App()
{
    return std::make_unique<CDebrix51App>();
}

}  // namespace

class Debrix51CommandDialogsQtTest : public QObject {
    Q_OBJECT
private slots:
    void AssembleIntoMemoryWritesLineAfterLine();
    void CallAsksForTheBreakpointAddressUntilOneTakesIt();
};

void Debrix51CommandDialogsQtTest::AssembleIntoMemoryWritesLineAfterLine()
{
    DialogTestWindow window(&Make51App);
    window.Frame().DialogMemory().Expressions().Add("shapes");
    WithModalDialog<DMemoryAssembleDialog>(
        [&](DMemoryAssembleDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Assemble Into Memory"));
            QCOMPARE(dialog.AddressEdit()->text(), QStringLiteral("C:1000"));
            // The address field is every address field: the shared history and the symbol button.
            QVERIFY(dialog.AddressField()->PickerButton()->isVisible());
            QVERIFY(dialog.AddressField()->Combo()->findText(QStringLiteral("shapes")) >= 0);
            QTRY_VERIFY(dialog.InstructionEdit()->hasFocus());
            // Nothing to assemble: Close is the default, Assemble is off.
            QVERIFY(!dialog.AssembleButton()->isEnabled());
            QVERIFY(dialog.CloseButton()->isDefault());
            QVERIFY(dialog.HelpButton()->isEnabled());

            QTest::keyClicks(dialog.InstructionEdit(), "MOV A,#12");
            QVERIFY(dialog.AssembleButton()->isDefault());
            QTest::keyClick(dialog.InstructionEdit(), Qt::Key_Return);
            QCOMPARE(dialog.AddressEdit()->text(), QStringLiteral("C:1002"));
            QVERIFY(dialog.InstructionEdit()->text().isEmpty());
            QVERIFY(dialog.InstructionEdit()->hasFocus());
            QTest::keyClicks(dialog.InstructionEdit(), "LCALL 2000");
            QTest::mouseClick(dialog.AssembleButton(), Qt::LeftButton);
            QCOMPARE(dialog.History()->toPlainText(),
                     QStringLiteral("C:1000  7412\tMOV A,#12\nC:1002  122000\tLCALL 2000"));

            // A value out of range: the error, and the instruction keeps the focus and its text.
            QTest::keyClicks(dialog.InstructionEdit(), "MOV A,#100");
            QTest::keyClick(dialog.InstructionEdit(), Qt::Key_Return);
            QCOMPARE(window.ui.errors.size(), size_t(1));
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.InstructionEdit()->hasFocus());
            QCOMPARE(dialog.InstructionEdit()->selectedText(), QStringLiteral("MOV A,#100"));
            // A bad address: the address takes the focus.
            Retype(dialog.AddressEdit(), QStringLiteral("nosuch"));
            Retype(dialog.InstructionEdit(), QStringLiteral("SETB EA"));
            QTest::keyClick(dialog.InstructionEdit(), Qt::Key_Return);
            QCOMPARE(window.ui.errors.size(), size_t(2));
            QVERIFY(dialog.AddressEdit()->hasFocus());
            Retype(dialog.AddressEdit(), QStringLiteral("1005"));
            dialog.InstructionEdit()->setFocus();
            QTest::keyClick(dialog.InstructionEdit(), Qt::Key_Return);
            SavePicture(dialog, "assemble-into-memory");
            // Enter on an empty instruction closes the dialog.
            QTest::keyClick(dialog.InstructionEdit(), Qt::Key_Return);
            QVERIFY(!dialog.isVisible());
        },
        [&] { QCOMPARE(window.IssueCommand("ASSEMBLE 1000", true), 0); });
    QCOMPARE(Code(0x1000, 7), (std::vector<uint8_t>{0x74, 0x12, 0x12, 0x20, 0x00, 0xD2, 0xAF}));
    // The addresses assembled at went into the shared history, the last first.
    const auto& shared = window.Frame().DialogMemory().Expressions().Items();
    QCOMPARE(shared.at(0), std::string("1005"));
    QCOMPARE(shared.at(1), std::string("C:1002"));
    // ASSEMBLE goes on after the last instruction.
    QCOMPARE(window.Frame().AssembleAddress().Address(), 0x1007u);
}

void Debrix51CommandDialogsQtTest::CallAsksForTheBreakpointAddressUntilOneTakesIt()
{
    DialogTestWindow window(&Make51App);
    window.Frame().DialogMemory().Expressions().Add("shapes");
    // The routine: one RET.
    QCOMPARE(window.IssueCommand("ASM 1000 RET", true), 0);
    WithModalDialog<DCallAddressDialog>(
        [&](DCallAddressDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("CALL Needs a Breakpoint Address"));
            // The text names the 8051's one-byte breakpoint instruction.
            QVERIFY(dialog.Text()->text().contains(QStringLiteral("(A5)")));
            QVERIFY(dialog.Text()->text().contains(QStringLiteral("1 byte(s)")));
            QVERIFY(dialog.AddressField()->PickerButton()->isVisible());
            QVERIFY(dialog.AddressField()->Combo()->findText(QStringLiteral("shapes")) >= 0);
            QTRY_VERIFY(dialog.AddressEdit()->hasFocus());
            Retype(dialog.AddressEdit(), QStringLiteral("nosuch"));
            QTest::keyClick(dialog.AddressEdit(), Qt::Key_Return);
            QCOMPARE(window.ui.errors.size(), size_t(1));
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.AddressEdit()->hasFocus());
            Retype(dialog.AddressEdit(), QStringLiteral("2000"));
            SavePicture(dialog, "call-needs-breakpoint-address");
            QTest::keyClick(dialog.AddressEdit(), Qt::Key_Return);
            QVERIFY(!dialog.isVisible());
        },
        [&] { QCOMPARE(window.IssueCommand("CALL 1000", true), 0); });
    QCOMPARE(DModel::TargetInfo().CallAddress().Address(), 0x2000u);
    QCOMPARE(Code(0x2000, 1), std::vector<uint8_t>{0xA5});
    QCOMPARE(window.Frame().DialogMemory().Expressions().Items().at(0), std::string("2000"));
    // The routine returns onto the breakpoint: the target stops.
    QCOMPARE(window.IssueCommand("WAITFORSTOP 5", true), 0);
    window.ui.PumpPosted();
    QVERIFY(!DModel::TargetComm().IsRunning());
    QCOMPARE(window.ui.errors.size(), size_t(1));
}

QTEST_MAIN(Debrix51CommandDialogsQtTest)
#include "Debrix51CommandDialogsQtTest.moc"
