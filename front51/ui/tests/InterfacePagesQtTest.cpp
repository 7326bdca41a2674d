// The settings pages of Debrix51's two interfaces, drawn by the generic page widget in the Target
// Communications dialog: the serial plug-in loaded from the program folder, and the simulated 8051's
// UART. Each page shows the stored values, is edited with keys and stores what OK took.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "debugger/app/dialogs/DTargetCommDialogModel.h"
#include "debugger/app/frame/DTargetCommunications.h"
#include "debugger/app/ui/dialogs/DCommSettingsPageWidget.h"
#include "debugger/app/ui/dialogs/DTargetCommDialog.h"
#include "debugger/target/DCommFactory.h"
#include "front51/DSim51SettingsPage.h"
#include "front51/Debrix51App.h"
#include "plugins/serial/DSerialSettings.h"
#include "grlib/GrProfileStore.h"
#include "platform/SerialPortList.h"

namespace {

// The tests write stored values into these two profile sections before a dialog is built and read
// them back after OK.
constexpr const char* kSerialSection = "Target\\DComSerial";
constexpr const char* kSimSection = "Target\\DComSim51";

// Field indexes of the serial plug-in's page, in its tab order.
enum SerialField { kPort, kBaudRate, kTimeout, kRts, kDtr, kParity, kStopBits, kWaitForEcho };

// Lets a test compare a whole list at once and print it when an entry is missing.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Replaces what an edit holds by typing.
void Retype(QLineEdit* edit, const QString& text)
{
    // Selecting everything first lets one Backspace empty the edit. An empty `text` then sends no
    // further keys, which is how the port name is cleared below.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Moves a drop-down list to the entry `text` with the arrow keys. Home moves the caret of a list
// that takes typing, so the keys go up to the first entry.
void ChooseByKeys(QComboBox* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    // The count bounds the presses, so a list that ignores the keys ends the loop instead of
    // hanging the test. An index of -1, where no entry is current, ends it too.
    for (int i = 0; i < box->count() && box->currentIndex() > 0; ++i)
        QTest::keyClick(box, Qt::Key_Up);
    // The search runs down from the top: the third entry takes two presses. A text that is not in
    // the list ends the loop without an error, so the caller has to check the outcome.
    for (int i = 0; i < box->count() && box->currentText() != text; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

}  // namespace

// QtTest runs init before and cleanup after each test slot, so every test starts with an empty
// profile and an app of its own.
class InterfacePagesQtTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The memory store becomes current before the app is built, so the app never starts on
        // another store. It outlives the single test, hence the Clear.
        GrProfileStore::SetCurrent(&m_profile);
        m_profile.Clear();
        // The plug-ins are found beside the programs, as Debrix51 finds them.
        SetDCommFolder(DEBRIX_BIN_DIR);
        m_app = std::make_unique<CDebrix51App>();
        // The target model is built before the interface is created, and a failure of either stops
        // the set-up here.
        QCOMPARE(m_app->BuildTargetModel(), 0);
        QCOMPARE(m_app->CreateDefaultInterface(), 0);
    }
    void cleanup()
    {
        // The reverse of init: the app shuts down and is destroyed while the profile store is
        // still current, and the store is detached last.
        m_app->Shutdown();
        m_app.reset();
        SetDCommFolder("");
        GrProfileStore::SetCurrent(nullptr);
    }

    void SerialPageListsTheMachinesPortsAndStoresTheProfileValues()
    {
        // These values must be in the profile before the dialog is made. The timeout is left out
        // on purpose of the check below, which expects its default of 1000, while RTS 3 has to
        // show as "On during transmission".
        m_profile.WriteString(kSerialSection, "Port", "/dev/ttyNotHere9");
        m_profile.WriteInteger(kSerialSection, "Baud Rate", 38400);
        m_profile.WriteInteger(kSerialSection, "RTS", 3);

        auto model = MakeTargetCommDialog(*m_app, m_app->CurrentChoice());
        DTargetCommDialog dialog(*model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QComboBox* list = dialog.InterfaceList();
        const int serialRow = list->findText(QStringLiteral("Debrix Serial Protocol"));
        // Rejects both -1, when the plug-in was not loaded, and row 0, which belongs to the
        // simulated 8051. The message lists what was offered instead.
        QVERIFY2(serialRow > 0, qPrintable(Items(list).join(", ")));
        ChooseByKeys(list, QStringLiteral("Debrix Serial Protocol"));
        QCOMPARE(model->Choice(), (DCommChoice{"DComSerial.so", 0}));

        // Fetched only after the choice was made, because the page shown depends on the chosen
        // interface.
        DCommSettingsPageWidget* page = dialog.PageWidget();
        QVERIFY(page != nullptr);
        auto* port = qobject_cast<QComboBox*>(page->FieldWidget(kPort));
        auto* baud = qobject_cast<QComboBox*>(page->FieldWidget(kBaudRate));
        auto* timeout = qobject_cast<QLineEdit*>(page->FieldWidget(kTimeout));
        auto* rts = qobject_cast<QComboBox*>(page->FieldWidget(kRts));
        auto* dtr = qobject_cast<QComboBox*>(page->FieldWidget(kDtr));
        auto* parity = qobject_cast<QComboBox*>(page->FieldWidget(kParity));
        auto* stopBits = qobject_cast<QComboBox*>(page->FieldWidget(kStopBits));
        auto* echo = qobject_cast<QCheckBox*>(page->FieldWidget(kWaitForEcho));
        // A cast gives null when a field is missing or drawn as another kind of widget, so all
        // eight are checked before the first is used.
        QVERIFY(port && baud && timeout && rts && dtr && parity && stopBits && echo);

        // The machine's ports, then the stored one it does not have.
        QStringList expected;
        for (const std::string& name : platform::ListSerialPorts())
            expected << QString::fromStdString(name);
        // Checked before the stored name is appended, since the list could never be empty
        // afterwards. The test needs at least one port on the machine: `expected.front()` is
        // chosen below.
        QVERIFY(!expected.isEmpty());
        expected << QStringLiteral("/dev/ttyNotHere9");
        QCOMPARE(Items(port), expected);
        QCOMPARE(port->currentText(), QStringLiteral("/dev/ttyNotHere9"));
        QCOMPARE(baud->currentText(), QStringLiteral("38400"));
        QCOMPARE(timeout->text(), QStringLiteral("1000"));
        QCOMPARE(rts->currentText(), QStringLiteral("On during transmission"));

        // The stored port is the last entry, so this walks the whole list up: with two machine
        // ports it starts at index 2 and takes two Up presses and no Down.
        ChooseByKeys(port, expected.front());
        // The rate goes in through the list's own edit, as text, and must still be stored as the
        // number 31250.
        Retype(baud->lineEdit(), QStringLiteral("31250"));
        Retype(timeout, QStringLiteral("250"));
        ChooseByKeys(rts, QStringLiteral("On"));
        ChooseByKeys(dtr, QStringLiteral("On"));
        ChooseByKeys(parity, QStringLiteral("Even"));
        ChooseByKeys(stopBits, QStringLiteral("2"));
        echo->setFocus();
        // Space toggles the focused check box. The stored 1 expected below shows that it started
        // unchecked.
        QTest::keyClick(echo, Qt::Key_Space);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        std::string storedPort;
        QVERIFY(m_profile.ReadString(kSerialSection, "Port", storedPort));
        QCOMPARE(QString::fromStdString(storedPort), expected.front());
        // The drop-down lists are stored as numbers, not as their texts: "On" becomes 1 for RTS
        // and DTR, and "Even" becomes 2.
        const struct {
            const char* key;
            int value;
        } kStored[] = {{"Baud Rate", 31250}, {"Timeout msec", 250}, {"RTS", 1},       {"DTR", 1},
                       {"Parity", 2},        {"Stop bits", 2},      {"Wait For Echo", 1}};
        for (const auto& row : kStored) {
            // Starts at a value no row expects, so a read that leaves it untouched cannot pass.
            int value = -1;
            QVERIFY2(m_profile.ReadInteger(kSerialSection, row.key, value), row.key);
            QCOMPARE(value, row.value);
        }
    }

    void SerialPageRefusesATimeoutAndStoresNothing()
    {
        auto model = MakeTargetCommDialog(*m_app, m_app->CurrentChoice());
        DTargetCommDialog dialog(*model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ChooseByKeys(dialog.InterfaceList(), QStringLiteral("Debrix Serial Protocol"));
        auto* timeout = qobject_cast<QLineEdit*>(dialog.PageWidget()->FieldWidget(kTimeout));
        QVERIFY(timeout);
        // One above the largest timeout the page takes, 9999.
        Retype(timeout, QStringLiteral("10000"));
        QString refusal;
        // Queued before accept, because the message box runs its own event loop and accept does
        // not return until the box is closed. The timer fires inside that loop, keeps the text and
        // closes the box. If no box appears, `refusal` stays empty and the comparison fails.
        QTimer::singleShot(0, this, [&refusal] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                refusal = box->text();
                box->accept();
            }
        });
        dialog.accept();
        QCOMPARE(refusal, QStringLiteral("Please enter an integer between 0 and 9999."));
        QVERIFY(dialog.isVisible());
        // The profile was emptied in init, so a key found here would have been written despite the
        // refusal. The port is looked up after the reject, to show that cancelling stores nothing
        // either.
        QVERIFY(!m_profile.Contains(kSerialSection, "Timeout msec"));
        dialog.reject();
        QVERIFY(!m_profile.Contains(kSerialSection, "Port"));
    }

    // The port list takes a name typed into it, which OK stores as typed; an emptied name is
    // refused with the focus back in the list.
    void SerialPageTakesATypedPortName()
    {
        auto model = MakeTargetCommDialog(*m_app, m_app->CurrentChoice());
        DTargetCommDialog dialog(*model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ChooseByKeys(dialog.InterfaceList(), QStringLiteral("Debrix Serial Protocol"));
        auto* port = qobject_cast<QComboBox*>(dialog.PageWidget()->FieldWidget(kPort));
        QVERIFY(port && port->lineEdit());

        // An empty text only clears the edit and leaves no port name for OK to take.
        Retype(port->lineEdit(), QString());
        QString refusal;
        QTimer::singleShot(0, this, [&refusal] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                refusal = box->text();
                box->accept();
            }
        });
        dialog.accept();
        QCOMPARE(refusal, QString::fromLatin1(DSerialCommPage::kPortMissingMessage));
        QVERIFY(dialog.isVisible());
        // An editable combo box is the focus proxy of its line edit, so the focus is reported on
        // the box and not on the edit inside it.
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(port));
        QVERIFY(!m_profile.Contains(kSerialSection, "Port"));

        const QString typed = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9X1-if00-port0");
        // The edit is still empty after the refusal, so the name is typed without clearing
        // anything first.
        QTest::keyClicks(port->lineEdit(), typed);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        std::string stored;
        QVERIFY(m_profile.ReadString(kSerialSection, "Port", stored));
        QCOMPARE(QString::fromStdString(stored), typed);
    }

    // Both pages line their fields up in one column, in a group box or not; check boxes sit under
    // the fields.
    void PagesLineTheirFieldsUpAcrossGroups()
    {
        // The empty name stands for the default interface: no keys are sent and the simulated
        // 8051's page is measured.
        for (const char* name : {"Debrix Serial Protocol", ""}) {
            auto model = MakeTargetCommDialog(*m_app, m_app->CurrentChoice());
            DTargetCommDialog dialog(*model);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            if (*name != 0)
                ChooseByKeys(dialog.InterfaceList(), QString::fromLatin1(name));
            DCommSettingsPageWidget* page = dialog.PageWidget();
            QVERIFY2(page, name);
            QList<int> starts;
            for (QFormLayout* form : page->findChildren<QFormLayout*>()) {
                for (int row = 0; row < form->rowCount(); ++row) {
                    // A row that spans both columns would begin at the labels, not under the
                    // fields, so none is allowed.
                    QVERIFY2(!form->itemAt(row, QFormLayout::SpanningRole), name);
                    // A field's geometry is relative to the widget holding its form, so it is
                    // mapped to the page first. A field at x 80 in a group box at x 12 counts as
                    // 92 and can be compared with fields outside the box.
                    if (QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole))
                        starts << form->parentWidget()->mapTo(page, field->geometry().topLeft()).x();
                }
            }
            // Guards against a pass with nothing measured, as the loop below accepts an empty
            // list.
            QVERIFY2(starts.size() > 2, name);
            for (int start : starts)
                QVERIFY2(start == starts.front(), name);
            dialog.reject();
        }
    }

    void SimulatedUartPageShowsAndStoresItsAddresses()
    {
        // The addresses are shown in hexadecimal without a prefix, so this one must read "C1". The
        // other fields are not stored yet and show their defaults.
        m_profile.WriteInteger(kSimSection, "Tx Data Address", 0xC1);
        auto model = MakeTargetCommDialog(*m_app, m_app->CurrentChoice());
        DTargetCommDialog dialog(*model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The default interface, the simulated 8051, is chosen: its page shows.
        QCOMPARE(dialog.InterfaceList()->currentIndex(), 0);
        DCommSettingsPageWidget* page = dialog.PageWidget();
        QVERIFY(page != nullptr);
        auto* use = qobject_cast<QCheckBox*>(page->FieldWidget(DSim51SettingsPage::kUseSimUart));
        auto* txData = qobject_cast<QLineEdit*>(page->FieldWidget(DSim51SettingsPage::kTxDataAddress));
        auto* rxMask = qobject_cast<QLineEdit*>(page->FieldWidget(DSim51SettingsPage::kRxStatusMask));
        QVERIFY(use && txData && rxMask);
        QVERIFY(use->isChecked());
        QCOMPARE(txData->text(), QStringLiteral("C1"));
        QCOMPARE(rxMask->text(), QStringLiteral("01"));

        // An address outside the SFRs is refused and the dialog stays.
        Retype(txData, QStringLiteral("7F"));
        // 7F lies just below 80, the first SFR address of the 8051. Only the fact of a refusal is
        // checked here, not its wording.
        QString refusal;
        QTimer::singleShot(0, this, [&refusal] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                refusal = box->text();
                box->accept();
            }
        });
        dialog.accept();
        QVERIFY(!refusal.isEmpty());
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(txData));

        Retype(txData, QStringLiteral("9A"));
        Retype(rxMask, QStringLiteral("04"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Just two of these were typed, as hexadecimal text. The other five come from the
        // defaults, so OK writes the whole page and not only what was changed.
        const struct {
            const char* key;
            int value;
        } kStored[] = {{"Use SimUart", 1},       {"Tx Status Address", 0x98}, {"Tx Status Mask", 0x02},
                       {"Tx Data Address", 0x9A}, {"Rx Status Address", 0x98}, {"Rx Status Mask", 0x04},
                       {"Rx Data Address", 0x99}};
        for (const auto& row : kStored) {
            int value = -1;
            QVERIFY2(m_profile.ReadInteger(kSimSection, row.key, value), row.key);
            QCOMPARE(value, row.value);
        }

        // Unchecking the box disables the addresses and is stored too.
        auto second = MakeTargetCommDialog(*m_app, m_app->CurrentChoice());
        DTargetCommDialog again(*second);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        auto* use2 = qobject_cast<QCheckBox*>(again.PageWidget()->FieldWidget(DSim51SettingsPage::kUseSimUart));
        auto* txData2 = qobject_cast<QLineEdit*>(again.PageWidget()->FieldWidget(DSim51SettingsPage::kTxDataAddress));
        QCOMPARE(txData2->text(), QStringLiteral("9A"));
        use2->setFocus();
        QTest::keyClick(use2, Qt::Key_Space);
        // The address is disabled as soon as the box is unchecked, before OK.
        QVERIFY(!txData2->isEnabled());
        again.accept();
        int stored = -1;
        QVERIFY(m_profile.ReadInteger(kSimSection, "Use SimUart", stored));
        QCOMPARE(stored, 0);
    }

private:
    // SetCurrent is given a pointer to this store, so it must live until cleanup clears that
    // pointer. Declared before the app, it is also destroyed after it.
    GrMemoryProfileStore m_profile;
    std::unique_ptr<CDebrix51App> m_app;
};

// Supplies main with the application object that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(InterfacePagesQtTest)
#include "InterfacePagesQtTest.moc"
