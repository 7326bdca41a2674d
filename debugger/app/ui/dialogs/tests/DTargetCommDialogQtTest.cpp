// The Target Communications dialog over the test plug-ins: listing, the chosen interface's page,
// choosing by keyboard and OK; and the change of interface with a message box open in between.
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <set>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/DTargetCommunications.h"
#include "debugger/app/ui/dialogs/DCommSettingsPageWidget.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/dialogs/DTargetCommDialog.h"
#include "debugger/target/DCommFactory.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

// Default interfaces that know whether they still exist, with a page of every kind of field whose
// values OK keeps here.
class TrackedComm : public DFakeComm {
public:
    enum { kRate, kFast, kBase, kPort };
    static inline std::set<const DComm*> alive;
    static inline int rate = 1200;
    static inline bool fast = false;
    static inline int base = 0x10;
    static inline int port = 1;
    explicit TrackedComm(int type) : DFakeComm(type) { alive.insert(this); }
    ~TrackedComm() override { alive.erase(this); }
    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override
    {
        auto page = std::make_unique<DCommSettingsPage>();
        page->description = "A page of every kind of field.";
        page->Add(DCommSettingsField::MakeNumber("&Rate", rate, 1, 9999));
        const int check = page->Add(DCommSettingsField::MakeCheckBox("&Fast", fast));
        DCommSettingsField hex = DCommSettingsField::MakeHex("&Base", 4, base);
        hex.SetEnabledBy(check);
        page->Add(std::move(hex));
        page->Add(DCommSettingsField::MakeChoice("&Port", {"A", "B", "C"}, port));
        return page;
    }
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status) override
    {
        if (status == 1) {
            if (int rc = page->CheckFields(); rc != 0)
                return rc;
            rate = std::atoi(page->Field(kRate).Text().c_str());
            fast = page->Field(kFast).Checked();
            base = page->Field(kBase).Value();
            port = page->Field(kPort).Value();
        }
        page.reset();
        return status;
    }
};

class TrackingApp : public CLibraryApp {
public:
    std::unique_ptr<DComm> MakeDefaultDComm() override
    {
        return std::make_unique<TrackedComm>(DModel::Model().ProcessorType());
    }
};

}  // namespace

class DTargetCommDialogQtTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        GrProfileStore::SetCurrent(&m_profile);
        SetDCommFolder(DEBRIX_TEST_DCOMM_DIR);
        m_app = std::make_unique<TrackingApp>();
        QCOMPARE(m_app->BuildTargetModel(), 0);
        QCOMPARE(m_app->CreateDefaultInterface(), 0);
    }
    void cleanup()
    {
        m_window.reset();
        m_app->Shutdown();
        m_app.reset();
        SetDCommFolder("");
        GrProfileStore::SetCurrent(nullptr);
    }

    void HexFieldsAreAsWideAsTheirDigits();

    void ListsTheInterfacesAndShowsTheChosenOnesPage()
    {
        auto model = MakeTargetCommDialog(*m_app, m_app->CurrentChoice());
        DTargetCommDialog dialog(*model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QComboBox* list = dialog.InterfaceList();
        QCOMPARE(list->count(), 7);
        QCOMPARE(list->itemText(0), QStringLiteral("Dummy Target (memory simulation only)"));
        QCOMPARE(list->itemText(1), QStringLiteral("DComTestGood zero"));
        QCOMPARE(list->currentIndex(), 0);
        // The dummy target's page, not the placeholder; the focus went into the page.
        QVERIFY(dialog.PageWidget() != nullptr);
        QVERIFY(dialog.Placeholder()->isHidden());
        QVERIFY(dialog.PageWidget()->isAncestorOf(QApplication::focusWidget()));

        // Down chooses "DComTestGood zero": an interface without a page.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(model->Choice(), (DCommChoice{"DComTestGood.so", 0}));
        QVERIFY(dialog.PageWidget() == nullptr);
        QVERIFY(!dialog.Placeholder()->isHidden());
        QCOMPARE(dialog.Placeholder()->text(), QStringLiteral("Dialog for interface goes here"));
        // And back: the default's page again, with its stored values.
        QTest::keyClick(list, Qt::Key_Up);
        QVERIFY(dialog.PageWidget() != nullptr);
        dialog.reject();
    }

    // Before the main window exists the dialog stands alone: Help (the button or F1) does what the
    // caller gives; without it the button stays off until a main window gives the dialog its help.
    void StandingAloneItsHelpIsTheCallersHelp()
    {
        auto model = MakeTargetCommDialog(*m_app, m_app->CurrentChoice());
        int helpCalls = 0;
        bool buttonEnabled = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<DTargetCommDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            QPushButton* help = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
            buttonEnabled = help->isEnabled();
            QTest::mouseClick(help, Qt::LeftButton);
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_F1);
            dialog->reject();
        });
        QVERIFY(!RunTargetCommDialog(*model, nullptr, [&helpCalls] { ++helpCalls; }));
        QVERIFY(buttonEnabled);
        QCOMPARE(helpCalls, 2);

        DTargetCommDialog plain(*model);
        QVERIFY(!plain.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->isEnabled());
    }

    // A library of another version is listed; choosing it shows why it cannot be had, and the list
    // goes back to the interface still chosen.
    void ALibraryOfAnotherVersionIsListedAndRefusedWhenChosen()
    {
        auto model = MakeTargetCommDialog(*m_app, m_app->CurrentChoice());
        DTargetCommDialog dialog(*model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QComboBox* list = dialog.InterfaceList();
        QCOMPARE(list->itemText(5), QStringLiteral("DComTestOther.so"));
        QString shown;
        QTimer closer;
        closer.setInterval(5);
        connect(&closer, &QTimer::timeout, this, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        closer.start();
        list->setFocus();
        // Five down from the default: the library of another version.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        closer.stop();
        QVERIFY2(shown.startsWith(QStringLiteral("DComTestOther.so version ")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral(" is not compatible with ")), qPrintable(shown));
        QCOMPARE(list->currentIndex(), 4);
        QCOMPARE(model->Choice(), (DCommChoice{"DComTestNoMake.so", 2}));
        dialog.reject();
    }

    void ThePageRefusesABadValueAndStoresWhatWasTypedOnOk()
    {
        auto model = MakeTargetCommDialog(*m_app, m_app->CurrentChoice());
        DTargetCommDialog dialog(*model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        DCommSettingsPageWidget* page = dialog.PageWidget();
        auto* rate = qobject_cast<QLineEdit*>(page->FieldWidget(TrackedComm::kRate));
        auto* fast = qobject_cast<QCheckBox*>(page->FieldWidget(TrackedComm::kFast));
        auto* base = qobject_cast<QLineEdit*>(page->FieldWidget(TrackedComm::kBase));
        auto* port = qobject_cast<QComboBox*>(page->FieldWidget(TrackedComm::kPort));
        QVERIFY(rate && fast && base && port);
        QCOMPARE(rate->text(), QStringLiteral("1200"));
        QCOMPARE(base->text(), QStringLiteral("0010"));
        QCOMPARE(port->currentText(), QStringLiteral("B"));
        // The hexadecimal field follows its check box, and takes only hexadecimal digits.
        QVERIFY(!base->isEnabled());
        QTest::mouseClick(fast, Qt::LeftButton, {}, QPoint(4, fast->height() / 2));
        QVERIFY(base->isEnabled());
        base->setFocus();
        base->selectAll();
        QTest::keyClick(base, Qt::Key_Backspace);
        QTest::keyClicks(base, "1zA");
        QCOMPARE(base->text(), QStringLiteral("1A"));
        port->setFocus();
        QTest::keyClick(port, Qt::Key_Down);

        rate->setFocus();
        rate->selectAll();
        QTest::keyClicks(rate, "0");
        // The refusal's message box is answered as soon as it shows.
        QString refusal;
        QTimer::singleShot(0, this, [&refusal] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                refusal = box->text();
                box->accept();
            }
        });
        dialog.accept();
        QCOMPARE(refusal, QStringLiteral("Please enter an integer between 1 and 9999."));
        QVERIFY(dialog.isVisible());  // kept open, on the failing field
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(rate));
        QVERIFY(rate->hasSelectedText());
        QTest::keyClicks(rate, "4800");
        dialog.accept();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(TrackedComm::rate, 4800);
        QVERIFY(TrackedComm::fast);
        QCOMPARE(TrackedComm::base, 0x1A);
        QCOMPARE(TrackedComm::port, 2);
    }

    // OK in the dialog with an interface whose library makes nothing: while the message about it is
    // open, timer ticks, the menu rule and the model reach only living interfaces; the old one goes
    // after the new one is installed.
    void ChangingTheInterfaceNeverLeavesAFreedOneReachable()
    {
        m_window = std::make_unique<DMainWindow>(*m_app, platform::TheSystemClock(), "Tester");
        m_app->AttachFrame(m_window->Frame());
        QCOMPARE(m_app->OpenAndSynchronise(m_window->Frame(), true), 0);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const DComm* before = m_app->Interface();

        int dialogsDriven = 0;
        int boxesSeen = 0;
        bool modelAlive = true;
        bool appAlive = true;
        QTimer driver;
        driver.setInterval(5);
        connect(&driver, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<DTargetCommDialog*>(modal)) {
                ++dialogsDriven;
                dialog->InterfaceList()->setFocus();
                // Three down: "DComTestNoMake zero", whose library lacks MakeDComm2.
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(dialog->InterfaceList(), Qt::Key_Down);
                dialog->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                ++boxesSeen;
                modelAlive = modelAlive && DModel::HasCommInterface() && TrackedComm::alive.count(&DModel::TargetComm());
                appAlive = appAlive && TrackedComm::alive.count(m_app->Interface());
                // What a timer tick and a menu update do meanwhile.
                m_window->TimerTick();
                TargetCommunicationsEnabled();
                DModel::TargetComm().CommOK();
                box->accept();
            }
        });
        driver.start();
        RunTargetCommunications(m_window->Frame());
        driver.stop();

        QCOMPARE(dialogsDriven, 1);
        QVERIFY(boxesSeen >= 1);
        QVERIFY(modelAlive);
        QVERIFY(appAlive);
        // The default again, but a new one; the old one is gone.
        QVERIFY(m_app->Interface() != before);
        QCOMPARE(TrackedComm::alive.count(before), size_t(0));
        QCOMPARE(&DModel::TargetComm(), m_app->Interface());
        QVERIFY(m_app->Interface()->IsOpen());
    }

private:
    GrMemoryProfileStore m_profile;
    std::unique_ptr<TrackingApp> m_app;
    std::unique_ptr<DMainWindow> m_window;
};

// A hexadecimal field is as wide as its digits, not as the row: two digits read as two.
void DTargetCommDialogQtTest::HexFieldsAreAsWideAsTheirDigits()
{
    for (const int digits : {2, 4}) {
        DCommSettingsPage page;
        page.Add(DCommSettingsField::MakeText("&Name", "a long name of the interface's port"));
        page.Add(DCommSettingsField::MakeHex("&Address", digits, 0x98));
        DCommSettingsPageWidget widget(page);
        widget.resize(500, 200);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* hex = qobject_cast<QLineEdit*>(widget.FieldWidget(1));
        QVERIFY(hex);
        const QFontMetrics metrics(hex->font());
        const int digitsWide = metrics.horizontalAdvance(QString(digits, QLatin1Char('D')));
        QVERIFY2(hex->width() >= digitsWide, qPrintable(QString::number(hex->width())));
        QVERIFY2(hex->width() <= digitsWide + metrics.horizontalAdvance(QStringLiteral("DDD")) + 16,
                 qPrintable(QStringLiteral("%1 digits, %2 pixels").arg(digits).arg(hex->width())));
        QVERIFY(hex->width() < widget.FieldWidget(0)->width());
    }
}

QTEST_MAIN(DTargetCommDialogQtTest)
#include "DTargetCommDialogQtTest.moc"
